#include "vellum/render/SpanPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "vellum/render/PixelMath.h"

namespace vellum::render {

namespace {

bool finite(const geom::Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Texel column or row of coordinate u on an axis of `size` texels. The value is brought
// into 0..size − 1 before it is converted, so the conversion is always defined.
inline int32_t texel(double u, int32_t size, bool repeat) {
  if (u >= 0 && u < size) return static_cast<int32_t>(u);
  if (repeat) {
    u -= std::floor(u / size) * size;
    return u >= 0 && u < size ? static_cast<int32_t>(u) : 0;
  }
  return u >= size ? size - 1 : 0;  // NaN too gives 0
}

// Coordinate u brought near an axis of `size` texels: wrapped, or pinned to [-1, size].
inline double nearAxis(double u, int32_t size, bool repeat) {
  if (u >= 0 && u < size) return u;
  if (repeat) {
    u -= std::floor(u / size) * size;
    return u >= 0 && u < size ? u : 0;
  }
  return u >= size ? size : (u >= -1 ? u : -1);  // NaN too gives -1
}

inline int32_t wrapIndex(int32_t i, int32_t size, bool repeat) {
  if (static_cast<uint32_t>(i) < static_cast<uint32_t>(size)) return i;
  if (!repeat) return i < 0 ? 0 : size - 1;
  i %= size;
  return i < 0 ? i + size : i;
}

// ceil(2³² / a) for a in 1..255 (0 unused): n / a is (n · RECIPROCAL[a]) >> 32 for every
// n below 2¹⁶, as the error stays under 2⁻¹⁶ and a fraction n / a is at most 1 − 1/255.
// The unpremultiply below divides by a texel's alpha three times a pixel; a hardware
// division there costs more than the whole rest of the sample.
constexpr auto RECIPROCAL = [] {
  std::array<uint64_t, 256> r{};
  for (uint64_t a = 1; a < 256; ++a) r[a] = ((uint64_t(1) << 32) + a - 1) / a;
  return r;
}();

inline uint32_t divideSmall(uint32_t n, uint32_t a) {
  return static_cast<uint32_t>((n * RECIPROCAL[a]) >> 32);
}

// (c · a + 127) / 255, row a: a channel premultiplied by its alpha. A texture of one alpha
// reads one row, which stays in the first-level cache.
constexpr auto PREMULTIPLIED = [] {
  std::array<std::array<uint8_t, 256>, 256> t{};
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t c = 0; c < 256; ++c) t[a][c] = static_cast<uint8_t>((c * a + 127) / 255);
  return t;
}();

// Texels mix premultiplied, so transparent texels lend no colour to their neighbours.
inline uint32_t mix4(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t wx,
                     uint32_t wy) {
  uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy,
           w11 = wx * wy;
  if ((c00 & c10 & c01 & c11) >> 24 == 255) {
    // All opaque, the usual case: plain weighted channels.
    uint32_t out = 0xFF000000u;
    for (int sh = 0; sh <= 16; sh += 8)
      out |= ((((c00 >> sh) & 0xFF) * w00 + ((c10 >> sh) & 0xFF) * w10 +
               ((c01 >> sh) & 0xFF) * w01 + ((c11 >> sh) & 0xFF) * w11 + 32768) >>
              16)
             << sh;
    return out;
  }
  uint32_t acc[4] = {0, 0, 0, 0};
  const uint32_t cs[4] = {c00, c10, c01, c11}, ws[4] = {w00, w10, w01, w11};
  for (int i = 0; i < 4; ++i) {
    uint32_t c = cs[i], a = c >> 24;
    if (a == 0 || ws[i] == 0) continue;
    const auto& premultiplied = PREMULTIPLIED[a];
    const uint32_t r = premultiplied[(c >> 16) & 0xFF], g = premultiplied[(c >> 8) & 0xFF],
                   b = premultiplied[c & 0xFF];
    acc[0] += a * ws[i], acc[1] += r * ws[i], acc[2] += g * ws[i], acc[3] += b * ws[i];
  }
  uint32_t a = (acc[0] + 32768) >> 16;
  if (a == 0) return 0;
  uint32_t r = (acc[1] + 32768) >> 16, g = (acc[2] + 32768) >> 16, b = (acc[3] + 32768) >> 16;
  if (a != 255) {
    r = std::min(255u, divideSmall(r * 255 + a / 2, a));
    g = std::min(255u, divideSmall(g * 255 + a / 2, a));
    b = std::min(255u, divideSmall(b * 255 + a / 2, a));
  }
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

bool SpanPainter::prepare(const Paint& paint, const geom::Matrix& toDevice) {
  switch (paint.kind()) {
    case Paint::Kind::SOLID:
      _mode = Mode::SOLID;
      _color = paint.color();
      return (_color >> 24) != 0;
    case Paint::Kind::LINEAR_GRADIENT: {
      if (!paint.ramp()) return false;
      geom::Matrix m = paint.matrix();
      m.concat(toDevice);  // gradient space to target pixels
      if (!finite(m)) return false;
      // Only the gradient's x matters. With an invertible box it is the inverse's first
      // row; a box flattened to a line still has a direction: project onto it.
      double det = m.a * m.d - m.b * m.c, ga, gc, gt;
      if (det != 0 && std::isfinite(1 / det)) {
        ga = m.d / det, gc = -m.c / det;
        gt = -(ga * m.tx + gc * m.ty);
      } else {
        double len2 = m.a * m.a + m.b * m.b;
        if (len2 > 0) {
          ga = m.a / len2, gc = m.b / len2;
          gt = -(ga * m.tx + gc * m.ty);
        } else {
          ga = gc = 0, gt = -Paint::HALF_SPAN;  // no direction at all: the start colour
        }
      }
      constexpr double SPAN = 2 * Paint::HALF_SPAN;
      _ta = ga / SPAN, _tc = gc / SPAN, _tt = (gt + Paint::HALF_SPAN) / SPAN;
      _ramp = paint.ramp();
      _spread = paint.spread();
      _mode = Mode::GRADIENT;
      return true;
    }
    case Paint::Kind::BITMAP: {
      geom::Matrix m = paint.matrix();
      m.concat(toDevice);  // texels to target pixels
      double det = m.a * m.d - m.b * m.c;
      if (!finite(m) || det == 0 || !std::isfinite(1 / det)) return false;
      m.invert();
      return prepareTexels(paint, m);
    }
  }
  return false;
}

bool SpanPainter::prepareTexels(const Paint& paint, const geom::Matrix& deviceToTexel) {
  const auto& bmp = paint.bitmapData();
  if (paint.kind() != Paint::Kind::BITMAP || !bmp || bmp->width() <= 0 || bmp->height() <= 0 ||
      !bmp->data() || !finite(deviceToTexel))
    return false;
  _toTexel = deviceToTexel;
  _texels = bmp->data();
  _tw = bmp->width();
  _th = bmp->height();
  _repeat = paint.repeat();
  _mode = paint.smooth() ? Mode::BILINEAR : Mode::NEAREST;
  return true;
}

void SpanPainter::paint(int32_t x, int32_t y, int32_t len, uint32_t* out) const {
  switch (_mode) {
    case Mode::SOLID:
      std::fill(out, out + len, _color);
      break;
    case Mode::GRADIENT:
      paintGradient(x, y, len, out);
      break;
    case Mode::NEAREST:
      paintNearest(x, y, len, out);
      break;
    case Mode::BILINEAR:
      paintBilinear(x, y, len, out);
      break;
  }
}

void SpanPainter::paintGradient(int32_t x, int32_t y, int32_t len, uint32_t* out) const {
  double t0 = _ta * (x + 0.5) + _tc * (y + 0.5) + _tt;
  constexpr double LAST = Paint::RAMP_SIZE - 1;
  for (int32_t i = 0; i < len; ++i) {
    double t = t0 + _ta * i;
    switch (_spread) {
      case SpreadMethod::PAD:
        break;
      case SpreadMethod::REPEAT:
        t -= std::floor(t);
        break;
      case SpreadMethod::REFLECT:
        t -= 2 * std::floor(t / 2);
        if (t > 1) t = 2 - t;
        break;
    }
    t = std::clamp(t, 0.0, 1.0);  // pads, and keeps the conversion below defined
    out[i] = _ramp[static_cast<int32_t>(t * LAST + 0.5)];
  }
}

void SpanPainter::paintNearest(int32_t x, int32_t y, int32_t len, uint32_t* out) const {
  const geom::Matrix& m = _toTexel;
  double px = x + 0.5, py = y + 0.5;
  double u0 = m.a * px + m.c * py + m.tx, v0 = m.b * px + m.d * py + m.ty;
  for (int32_t i = 0; i < len; ++i) {
    int32_t tx = texel(u0 + m.a * i, _tw, _repeat);
    int32_t ty = texel(v0 + m.b * i, _th, _repeat);
    out[i] = _texels[static_cast<size_t>(ty) * static_cast<size_t>(_tw) + static_cast<size_t>(tx)];
  }
}

void SpanPainter::paintBilinear(int32_t x, int32_t y, int32_t len, uint32_t* out) const {
  const geom::Matrix& m = _toTexel;
  double px = x + 0.5, py = y + 0.5;
  // Texel centres sit at half coordinates: shift so that whole numbers hit them.
  double u0 = m.a * px + m.c * py + m.tx - 0.5, v0 = m.b * px + m.d * py + m.ty - 0.5;
  const size_t w = static_cast<size_t>(_tw);
  for (int32_t i = 0; i < len; ++i) {
    // Far coordinates come near the bitmap first so the integer parts fit.
    double u = nearAxis(u0 + m.a * i, _tw, _repeat), v = nearAxis(v0 + m.b * i, _th, _repeat);
    int32_t ix = floorToInt(u), iy = floorToInt(v);  // u, v lie in [-1, size]
    auto wx = static_cast<uint32_t>((u - ix) * 256 + 0.5);
    auto wy = static_cast<uint32_t>((v - iy) * 256 + 0.5);
    size_t x0 = static_cast<size_t>(wrapIndex(ix, _tw, _repeat));
    size_t x1 = static_cast<size_t>(wrapIndex(ix + 1, _tw, _repeat));
    size_t r0 = static_cast<size_t>(wrapIndex(iy, _th, _repeat)) * w;
    size_t r1 = static_cast<size_t>(wrapIndex(iy + 1, _th, _repeat)) * w;
    out[i] = mix4(_texels[r0 + x0], _texels[r0 + x1], _texels[r1 + x0], _texels[r1 + x1], wx, wy);
  }
}

}  // namespace vellum::render
