#include "vellum/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "vellum/core/HugePages.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Blend.h"
#include "vellum/display/ImageCodec.h"
#include "vellum/display/Sampling.h"
#include "vellum/display/ScaledRows.h"
#include "vellum/filters/BitmapFilter.h"
#include "vellum/render/TileRasterizer.h"

namespace vellum::display {

using core::Error;
using core::Ref;
using geom::ColorTransform;
using geom::Matrix;
using geom::Point;
using geom::Rectangle;

namespace {

constexpr uint32_t ALPHA = 0xFF000000u;

// Row buffers reused by every operation of the thread, so a steady frame allocates nothing.
struct Scratch {
  std::vector<uint32_t> px;
  std::vector<int32_t> col0, col1;
  std::vector<uint32_t> colFrac, rowFrac, columns;
  std::vector<const uint32_t*> taps;

  uint32_t* pixels(size_t n) {
    if (px.size() < n) px.resize(n);
    return px.data();
  }
};

Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

// The pixels whose centres lie inside the rectangle: [ceil(x − ½), ceil(x + w − ½)).
PixelRect centreRule(const Rectangle& r) {
  if (!(r.width > 0) || !(r.height > 0)) return {};
  auto edge = [](double v) { return PixelRect::coord(std::ceil(v - 0.5)); };
  return {edge(r.x), edge(r.y), edge(r.x + r.width), edge(r.y + r.height)};
}

bool finite(const Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

enum class ThresholdOp { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

ThresholdOp parseThresholdOp(const std::string& op) {
  if (op == "<") return ThresholdOp::Less;
  if (op == "<=") return ThresholdOp::LessEqual;
  if (op == ">") return ThresholdOp::Greater;
  if (op == ">=") return ThresholdOp::GreaterEqual;
  if (op == "==") return ThresholdOp::Equal;
  if (op == "!=") return ThresholdOp::NotEqual;
  throw Error("Invalid threshold operation \"" + op + "\"");
}

template <typename Cmp>
uint32_t thresholdRows(const BitmapData& source, const PixelRect& src, BitmapData& dst, int32_t dx,
                       int32_t dy, uint32_t t, uint32_t color, uint32_t mask, bool copySource,
                       Cmp cmp) {
  uint32_t count = 0;
  const uint32_t force = dst.transparent() ? 0 : ALPHA;
  // The source may be dst: its rows are made before they are read.
  dst.data();
  const BitmapData::Rows from = source.readRows();
  for (int32_t y = 0; y < src.height(); ++y) {
    const uint32_t* sp = from.row(src.y0 + y) + src.x0;
    uint32_t* dp = dst.row(dy + y) + dx;
    for (int32_t x = 0; x < src.width(); ++x) {
      uint32_t p = sp[x];
      if (cmp(p & mask, t)) {
        dp[x] = color;
        ++count;
      } else if (copySource) {
        dp[x] = p | force;
      }
    }
  }
  return count;
}

int channelShift(uint32_t channel) {
  switch (channel) {
    case 1:
      return 16;
    case 2:
      return 8;
    case 4:
      return 0;
    case 8:
      return 24;
    default:
      throw Error("Invalid bitmap channel " + std::to_string(channel));
  }
}

}  // namespace

VELLUM_DEFINE_CLASS(vellum::display::BitmapData, "vellum.display.BitmapData",
                    vellum::core::Object) {
  c.accessor("width", &BitmapData::width)
      .accessor("height", &BitmapData::height)
      .accessor("transparent", &BitmapData::transparent)
      .method("getPixel", &BitmapData::getPixel)
      .method("getPixel32", &BitmapData::getPixel32)
      .method("setPixel", &BitmapData::setPixel)
      .method("setPixel32", &BitmapData::setPixel32)
      .method("dispose", &BitmapData::dispose)
      .constructor([](const core::DynamicArray& a) {
        auto arg = [&](size_t i) { return i < a.size() && !a[i].isNull(); };
        return core::make<BitmapData>(
            arg(0) ? a[0].as<int32_t>() : 0, arg(1) ? a[1].as<int32_t>() : 0,
            arg(2) ? a[2].as<bool>() : true, arg(3) ? a[3].as<uint32_t>() : 0xFFFFFFFFu);
      });
}

void BitmapData::checkSize(int64_t width, int64_t height) {
  if (width < 0 || height < 0 || width > MAX_DIMENSION || height > MAX_DIMENSION ||
      width * height > MAX_PIXELS)
    throw Error("Invalid BitmapData size " + std::to_string(width) + "x" + std::to_string(height));
}

void BitmapData::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  checkSize(width, height);
  _width = width;
  _height = height;
  _transparent = transparent;
  _disposed = false;
  if (!transparent) fillColor |= ALPHA;
  // One row stands for all until the pixels are written or asked for.
  _pixels.assign(height > 0 ? static_cast<size_t>(width) : 0, fillColor);
  _shared = height > 1 && width > 0;
  _rowStep = _shared ? 0 : static_cast<size_t>(width);
  // Not shown by anything yet: whoever shows it marks the display changed.
  ++_version;
}

bool BitmapData::initKeepingRows(int32_t width, int32_t height, bool transparent) {
  if (_shared || _disposed || width != _width || height != _height || width <= 0 || height <= 0 ||
      _pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return false;
  _transparent = transparent;
  ++_version;
  return true;
}

namespace {
// Copies the first `have` pixels over the rest of the `count`, doubling: a few block copies,
// not a store a pixel (which the address sanitizer checks one by one).
void repeatRows(uint32_t* pixels, size_t have, size_t count) {
  while (have < count) {
    const size_t n = std::min(have, count - have);
    std::memcpy(pixels + have, pixels, n * sizeof(uint32_t));
    have += n;
  }
}
}  // namespace

void BitmapData::ownRows() const {
  const uint32_t fill = _pixels.front();
  const size_t count = static_cast<size_t>(_width) * static_cast<size_t>(_height);
  if (_pixels.size() == count) {
    // The store kept from before it was one colour: the first row, written, is copied down.
    repeatRows(_pixels.data(), static_cast<size_t>(_width), count);
  } else if (count * sizeof(uint32_t) >= core::HugePages::MIN_BYTES && _pixels.capacity() < count) {
    // A new store, advised before its first touch.
    std::vector<uint32_t> rows;
    rows.reserve(count);
    core::HugePages::advise(rows.data(), count * sizeof(uint32_t));
    rows.assign(count, fill);
    _pixels.swap(rows);
  } else {
    _pixels.assign(count, fill);
  }
  _shared = false;
  _rowStep = static_cast<size_t>(_width);
}

void BitmapData::dispose() {
  _pixels.clear();
  _pixels.shrink_to_fit();
  _shared = false;
  _rowStep = 0;
  _redrawShown.clear();
  _redrawShown.shrink_to_fit();
  _redrawUnkept = false;
  _width = 0;
  _height = 0;
  _disposed = true;
  touch();
}

void BitmapData::beginRedraw() {
  _redrawing = true;
  _redrawFrom = _version;
  // The pixels the last redraw left uncompared are kept now, before they are drawn over, where
  // this frame is not marked yet and so may compare with them at its end.
  if (_redrawUnkept && !DisplayChange::marked()) {
    keepShown();
    _redrawUnkept = false;
  }
}

void BitmapData::endRedraw() {
  if (!_redrawing) return;
  _redrawing = false;
  if (_version == _redrawFrom) return;
  // Marked already, the frame is composed whatever these pixels are: no compare, and the copy
  // a compare needs waits for a redraw that begins unmarked (most frames of a moving picture are
  // marked, and the compare and the copy read a large window's frame twice and write it once).
  if (DisplayChange::marked()) {
    _redrawKnown = false;
    _redrawUnkept = true;
    // The store for it is made here, though (the rows owned first, so it has their size): an
    // unmarked frame allocates nothing.
    own();
    if (_redrawShown.size() != _pixels.size()) _redrawShown.resize(_pixels.size());
    return;
  }
  own();
  if (_redrawKnown && _redrawShown.size() == _pixels.size() &&
      std::equal(_pixels.begin(), _pixels.end(), _redrawShown.begin()))
    return;
  DisplayChange::mark();
  keepShown();
}

void BitmapData::keepShown() {
  own();
  // Once both have grown, the kept store is copied into (a block copy, as the sanitizer's
  // slow memmove would be a vector's assign of one).
  if (_redrawShown.size() == _pixels.size())
    std::memcpy(_redrawShown.data(), _pixels.data(), _pixels.size() * sizeof(uint32_t));
  else
    _redrawShown.assign(_pixels.begin(), _pixels.end());
  _redrawKnown = true;
}

Ref<BitmapData> BitmapData::disposeInto() {
  auto heir = core::make<BitmapData>();
  heir->_width = _width;
  heir->_height = _height;
  heir->_transparent = _transparent;
  heir->_disposed = _disposed;
  heir->_pixels = std::move(_pixels);
  heir->_shared = _shared;
  heir->_rowStep = _rowStep;
  dispose();
  return heir;
}

void BitmapData::shareRow(uint32_t argb) {
  // An owned store keeps its size, so owning the rows again copies into it rather than
  // growing one a pixel at a time.
  if (_pixels.size() >= static_cast<size_t>(_width))
    std::fill_n(_pixels.begin(), _width, argb);
  else
    _pixels.assign(static_cast<size_t>(_width), argb);
  _shared = true;
  _rowStep = 0;
}

Ref<BitmapData> BitmapData::clone() const {
  auto copy = core::make<BitmapData>();
  copy->_width = _width;
  copy->_height = _height;
  copy->_transparent = _transparent;
  copy->_disposed = _disposed;
  // A plain one's copy holds its one row.
  if (_shared)
    copy->_pixels.assign(_pixels.begin(), _pixels.begin() + _width);
  else
    copy->_pixels = _pixels;
  copy->_shared = _shared;
  copy->_rowStep = _rowStep;
  return copy;
}

void BitmapData::adoptPixels(int32_t width, int32_t height, std::vector<uint32_t> pixels,
                             bool transparent) {
  adopt(width, height, std::move(pixels), transparent, false);
}

void BitmapData::adopt(int32_t width, int32_t height, std::vector<uint32_t> pixels,
                       bool transparent, bool alphaSet) {
  checkSize(width, height);
  if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    throw Error("Image of " + std::to_string(width) + "x" + std::to_string(height) + " has " +
                std::to_string(pixels.size()) + " pixels");
  _pixels = std::move(pixels);
  _shared = false;
  _rowStep = static_cast<size_t>(width);
  _width = width;
  _height = height;
  _transparent = transparent;
  _disposed = false;
  if (!transparent && !alphaSet)
    for (auto& p : _pixels) p |= ALPHA;
  touch();
}

Ref<BitmapData> BitmapData::fromImageData(int32_t width, int32_t height,
                                          std::vector<uint32_t> pixels, bool transparent) {
  auto b = core::make<BitmapData>();
  b->adoptPixels(width, height, std::move(pixels), transparent);
  return b;
}

Ref<BitmapData> BitmapData::fromDecoded(ImageCodec::Decoded decoded) {
  auto b = core::make<BitmapData>();
  b->adopt(decoded.width, decoded.height, std::move(decoded.pixels), decoded.transparent,
           decoded.alphaSet);
  return b;
}

Ref<BitmapData> BitmapData::fromBytes(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) throw Error("No image data");
  return fromDecoded(ImageCodec::get().decode(bytes.data(), bytes.size()));
}

Ref<BitmapData> BitmapData::fromFile(const std::string& path) {
  const std::vector<uint8_t> bytes = vellum::display::ImageCodec::readFile(path);
  try {
    return fromBytes(bytes);
  } catch (const Error& e) {
    throw Error("Cannot decode image file \"" + path + "\": " + e.message());
  }
}

std::vector<uint8_t> BitmapData::encode(const Rectangle& rect,
                                        const PNGEncoderOptions& options) const {
  PixelRect r = PixelRect::fromRect(rect).intersect(bounds());
  if (r.empty()) throw Error("Cannot encode an empty area of a bitmap");
  std::vector<uint32_t> buf(static_cast<size_t>(r.width()) * r.height());
  const Rows from = readRows();
  for (int32_t y = 0; y < r.height(); ++y)
    std::memcpy(buf.data() + static_cast<size_t>(y) * r.width(), from.row(r.y0 + y) + r.x0,
                static_cast<size_t>(r.width()) * sizeof(uint32_t));
  return ImageCodec::get().encodePNG(buf.data(), r.width(), r.height(), _transparent,
                                     options.fastCompression);
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
  PixelRect r = PixelRect::fromRect(rect).intersect(bounds());
  if (r.empty()) return;
  if (!_transparent) argb |= ALPHA;
  if (r == bounds() && r.height() > 1) {
    // The whole bitmap in one colour: one row stands for all again.
    shareRow(argb);
  } else if (r.x0 == 0 && r.x1 == _width) {
    Blend::fill(row(r.y0), argb, r.width() * r.height());
  } else {
    for (int32_t y = r.y0; y < r.y1; ++y) Blend::fill(row(y) + r.x0, argb, r.width());
  }
  touch();
}

bool BitmapData::clipCopy(const BitmapData& source, const Rectangle& sourceRect,
                          const Point& destPoint, PixelRect& src, int32_t& dx, int32_t& dy) const {
  PixelRect s = PixelRect::fromRect(sourceRect);
  PixelRect cs = s.intersect(source.bounds());
  if (cs.empty()) return false;
  dx = PixelRect::coord(destPoint.x) + (cs.x0 - s.x0);
  dy = PixelRect::coord(destPoint.y) + (cs.y0 - s.y0);
  PixelRect d = PixelRect::ofSize(dx, dy, cs.width(), cs.height()).intersect(bounds());
  if (d.empty()) return false;
  src = PixelRect::ofSize(cs.x0 + (d.x0 - dx), cs.y0 + (d.y0 - dy), d.width(), d.height());
  dx = d.x0;
  dy = d.y0;
  return true;
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect,
                            const Point& destPoint, const BitmapData* alphaBitmapData,
                            const Point* alphaPoint, bool mergeAlpha) {
  PixelRect src;
  int32_t dx, dy;
  if (!clipCopy(source, sourceRect, destPoint, src, dx, dy)) return;
  const int32_t w = src.width(), h = src.height();
  const bool opaque = !_transparent;
  const bool self = &source == this;
  if (!source._transparent && !alphaBitmapData) mergeAlpha = false;

  // One colour over all of this one, onto one colour or copied: one colour again, so a
  // full-screen plain picture (a backdrop, a blank buffer) is not given rows it never needs.
  if (source._shared && !self && !alphaBitmapData && (_shared || !mergeAlpha) &&
      PixelRect::ofSize(dx, dy, w, h) == bounds() && _height > 1) {
    uint32_t px = _pixels.front();
    const uint32_t sp = source._pixels.front();
    if (mergeAlpha)
      Blend::span(BlendMode::Normal, &px, &sp, 1, opaque);
    else
      Blend::copy(&px, &sp, 1, opaque && source._transparent);
    shareRow(px);
    touch();
    return;
  }

  // Where the alpha bitmap's pixel for the source pixel (sx, sy) is: alphaPoint stands for
  // the top-left corner of the caller's rectangle.
  int32_t ax = 0, ay = 0;
  if (alphaBitmapData) {
    PixelRect orig = PixelRect::fromRect(sourceRect);
    ax = (alphaPoint ? PixelRect::coord(alphaPoint->x) : 0) - orig.x0;
    ay = (alphaPoint ? PixelRect::coord(alphaPoint->y) : 0) - orig.y0;
  }

  // Moving down within one bitmap: copy the rows bottom-up so none is read after it was
  // written.
  const bool upward = self && dy > src.y0;
  // Into itself the rows are this bitmap's own: reading them after row() has made them.
  if (self) own();
  const Rows from = source.readRows();
  for (int32_t k = 0; k < h; ++k) {
    const int32_t j = upward ? h - 1 - k : k;
    const int32_t sy = src.y0 + j;
    const uint32_t* sp = from.row(sy) + src.x0;
    uint32_t* dp = row(dy + j) + dx;
    if (alphaBitmapData) {
      uint32_t* buf = scratch().pixels(static_cast<size_t>(w));
      for (int32_t i = 0; i < w; ++i) {
        uint32_t am = alphaBitmapData->getPixel32(ax + src.x0 + i, ay + sy) >> 24;
        uint32_t p = sp[i];
        buf[i] = (p & 0x00FFFFFFu) | (((p >> 24) * am + 127) / 255 << 24);
      }
      sp = buf;
    } else if (self && mergeAlpha) {
      uint32_t* buf = scratch().pixels(static_cast<size_t>(w));
      std::memcpy(buf, sp, static_cast<size_t>(w) * sizeof(uint32_t));
      sp = buf;
    }
    if (mergeAlpha)
      Blend::span(BlendMode::Normal, dp, sp, w, opaque);
    else  // an opaque source has alpha 255 already
      Blend::copy(dp, sp, w, opaque && (source._transparent || alphaBitmapData));
  }
  touch();
}

void BitmapData::draw(const IBitmapDrawable& source, const Matrix* matrix,
                      const ColorTransform* colorTransform, BlendMode blendMode,
                      const Rectangle* clipRect, bool smoothing) {
  PixelRect clip = bounds();
  if (clipRect) clip = clip.intersect(centreRule(*clipRect));
  if (clip.empty()) return;
  DrawParams p;
  if (matrix) p.matrix = *matrix;
  p.colorTransform = colorTransform && !colorTransform->isIdentity() ? colorTransform : nullptr;
  p.blendMode = blendMode;
  p.clip = clip;
  p.smoothing = smoothing;
  source.drawInto(*this, p);
  touch();
}

void BitmapData::drawInto(BitmapData& target, const DrawParams& p) const {
  target.drawBitmapRegion(*this, bounds(), p.matrix, p.colorTransform, p.blendMode, p.clip,
                          p.smoothing);
}

void BitmapData::drawBitmapRegion(const BitmapData& source, const PixelRect& regionIn,
                                  const Matrix& m, const ColorTransform* ct, BlendMode mode,
                                  const PixelRect& clipIn, bool smoothing) {
  // Taken before anything else: a draw that returns early, or one this draw makes, keeps
  // nothing for the holder.
  ScaledRows* rows = ScaledRows::take();
  const PixelRect region = regionIn.intersect(source.bounds());
  const PixelRect clip = clipIn.intersect(bounds());
  if (region.empty() || clip.empty() || !finite(m)) return;
  const double det = m.a * m.d - m.b * m.c;
  if (!(det != 0) || !std::isfinite(det)) return;

  if (&source == this) {
    // Drawing a bitmap into itself reads a copy, placed by the region's offset.
    BitmapData tmp;
    tmp.init(region.width(), region.height(), _transparent, 0);
    for (int32_t y = 0; y < region.height(); ++y)
      std::memcpy(tmp.row(y), row(region.y0 + y) + region.x0,
                  static_cast<size_t>(region.width()) * sizeof(uint32_t));
    Matrix shifted(1, 0, 0, 1, region.x0, region.y0);
    shifted.concat(m);
    drawBitmapRegion(tmp, tmp.bounds(), shifted, ct, mode, clip, smoothing);
    return;
  }

  if (smoothing && (m.b != 0 || m.c != 0)) {
    // Turned and smoothed: soft edges, exactly as a tile batch draws the same region.
    thread_local render::TileRasterizer turned;
    turned.drawRegion(*this, clip, source, region, m, ct, mode, true);
    return;
  }

  // Read as held: a plain source's rows are one.
  const Rows from = source.readRows();
  const bool tinted = ct && !ct->isIdentity();
  const Blend::Tint tint = tinted ? Blend::prepare(*ct) : Blend::Tint();
  const bool opaque = !_transparent;
  Scratch& sc = scratch();
  uint32_t* buf = sc.pixels(static_cast<size_t>(clip.width()));

  // Whole-pixel translation: the source rows are used in place, with or without smoothing.
  constexpr double SHIFT_LIMIT = 1 << 28;
  if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) &&
      m.ty == std::floor(m.ty) && std::fabs(m.tx) < SHIFT_LIMIT && std::fabs(m.ty) < SHIFT_LIMIT) {
    const int32_t ox = static_cast<int32_t>(m.tx), oy = static_cast<int32_t>(m.ty);
    const PixelRect d = region.offset(ox, oy).intersect(clip);
    if (d.empty()) return;
    // A holder's picture drawn source over, untinted, and mostly in view: only the runs of
    // its rows that hold some alpha are read and blended (the rest would leave every
    // destination pixel as it is), the runs measured on the way at its first draw.
    const bool sourceOver =
        mode == BlendMode::Normal || mode == BlendMode::Layer || mode == BlendMode::Shader;
    if (rows && sourceOver && !tinted && 2 * d.area() >= region.area() &&
        !source.weak_from_this().expired()) {
      const bool known = rows->hasRuns(source, region);
      if (!known) rows->beginRuns(source, region);
      for (int32_t sy = region.y0; sy < region.y1; ++sy) {
        const uint32_t* sp = from.row(sy) + region.x0;
        if (!known) rows->measureRow(sp, region.width());
        const int32_t y = sy + oy;
        if (y < d.y0 || y >= d.y1) continue;
        uint32_t* dp = row(y);
        const int32_t* end = rows->runsEnd(sy - region.y0);
        for (const int32_t* r = rows->runsBegin(sy - region.y0); r != end; r += 2) {
          const int32_t x0 = std::max(r[0] + region.x0 + ox, d.x0);
          const int32_t x1 = std::min(r[1] + region.x0 + ox, d.x1);
          if (x0 < x1) Blend::span(mode, dp + x0, sp + (x0 - ox - region.x0), x1 - x0, opaque);
        }
      }
      if (!known) rows->finishRuns();
      touch();
      return;
    }
    for (int32_t y = d.y0; y < d.y1; ++y) {
      const uint32_t* sp = from.row(y - oy) + (d.x0 - ox);
      if (tinted) {
        Blend::tint(tint, buf, sp, d.width());
        sp = buf;
      }
      Blend::span(mode, row(y) + d.x0, sp, d.width(), opaque);
    }
    touch();
    return;
  }

  Matrix inv = m;
  inv.invert();
  const double ia = inv.a, ib = inv.b, ic = inv.c, id = inv.d;
  const double rx0 = region.x0, rx1 = region.x1, ry0 = region.y0, ry1 = region.y1;
  const auto sw = static_cast<int32_t>(from.step);
  const uint32_t* spx = from.base;

  // Rows the region can reach.
  Rectangle reach = m.transformRect(region.toRectangle());
  const int32_t yStart =
      std::max(clip.y0, PixelRect::coord(std::floor(std::max(reach.y, -1e9))) - 1);
  const int32_t yEnd =
      std::min(clip.y1, PixelRect::coord(std::ceil(std::min(reach.bottom(), 1e9))) + 1);

  // The pixels of a row whose centres map inside the region: solved from the two linear
  // constraints, then settled with the same test the samplers' range relies on.
  auto rowSpan = [&](double uRow, double vRow, int32_t& xa, int32_t& xb) -> bool {
    auto inside = [&](int32_t x) {
      double cx = x + 0.5;
      double u = ia * cx + uRow, v = ib * cx + vRow;
      return u >= rx0 && u < rx1 && v >= ry0 && v < ry1;
    };
    double lo = clip.x0, hi = clip.x1;
    auto constrain = [&](double k, double base, double low, double high) {
      if (k == 0) {
        if (!(base >= low && base < high)) hi = lo - 2;
        return;
      }
      double t0 = (low - base) / k - 0.5, t1 = (high - base) / k - 0.5;
      if (k < 0) std::swap(t0, t1);
      lo = std::max(lo, t0);
      hi = std::min(hi, t1);
    };
    constrain(ia, uRow, rx0, rx1);
    constrain(ib, vRow, ry0, ry1);
    if (!(hi >= lo - 2)) return false;
    xa = static_cast<int32_t>(std::clamp(std::ceil(lo), double(clip.x0), double(clip.x1)));
    xb = static_cast<int32_t>(std::clamp(std::ceil(hi), double(clip.x0), double(clip.x1)));
    const int32_t candidates[] = {xa, xa + 1, xa - 1, xb - 1, xb, xa + (xb - xa) / 2};
    int32_t seed = clip.x1;
    for (int32_t c : candidates)
      if (c >= clip.x0 && c < clip.x1 && inside(c)) {
        seed = c;
        break;
      }
    if (seed == clip.x1) return false;
    int32_t l = std::min(std::max(xa, clip.x0), seed);
    while (!inside(l)) ++l;
    while (l > clip.x0 && inside(l - 1)) --l;
    int32_t r = std::max(std::min(xb, clip.x1), seed + 1);
    while (!inside(r - 1)) --r;
    while (r < clip.x1 && inside(r)) ++r;
    xa = l;
    xb = r;
    return true;
  };

  auto finishRow = [&](int32_t y, int32_t xa, int32_t n) {
    if (tinted) Blend::tint(tint, buf, buf, n);
    Blend::span(mode, row(y) + xa, buf, n, opaque);
  };

  // Smoothing reads pairs of taps, folded inside the region; a region one pixel wide or
  // high has no pairs and clamps instead.
  const bool pairs = smoothing && region.width() >= 2 && region.height() >= 2;
  auto clampedBilinear = [&](double us, double vs) {
    const double flx = std::floor(us), fly = std::floor(vs);
    const int32_t ix = static_cast<int32_t>(flx), iy = static_cast<int32_t>(fly);
    const int32_t x0 = std::clamp(ix, region.x0, region.x1 - 1);
    const int32_t x1 = std::clamp(ix + 1, region.x0, region.x1 - 1);
    const uint32_t* r0 = from.row(std::clamp(iy, region.y0, region.y1 - 1));
    const uint32_t* r1 = from.row(std::clamp(iy + 1, region.y0, region.y1 - 1));
    return Sampling::bilinear(r0[x0], r0[x1], r1[x0], r1[x1], Sampling::weight(us - flx),
                              Sampling::weight(vs - fly));
  };
  sc.taps.resize(static_cast<size_t>(clip.width()));
  sc.colFrac.resize(static_cast<size_t>(clip.width()));
  sc.rowFrac.resize(static_cast<size_t>(clip.width()));
  const uint32_t** taps = sc.taps.data();

  if (m.b == 0 && m.c == 0) {
    // Rows kept from the same draw of the same pixels: only their tint and blend are left.
    if (rows && rows->matches(source, region, m, clip, smoothing)) {
      const int32_t n = rows->_n;
      for (size_t k = 0; k < rows->_ys.size(); ++k) {
        const uint32_t* sp = rows->pixels() + k * static_cast<size_t>(n);
        if (tinted) {
          Blend::tint(tint, buf, sp, n);
          sp = buf;
        }
        Blend::span(mode, row(rows->_ys[k]) + rows->_xa, sp, n, opaque);
      }
      touch();
      return;
    }
    // Scaled and translated only: u depends on x alone and v on y alone, so the span and
    // the columns to sample are the same on every row.
    int32_t xa, xb;
    if (!rowSpan(inv.tx, 0.5 * (ry0 + ry1), xa, xb)) {
      if (rows) rows->clear();
      return;
    }
    const int32_t n = xb - xa;
    // Only a bitmap something owns can be told apart from one made later in its place.
    if (rows && source.weak_from_this().expired()) rows = nullptr;
    if (rows) rows->begin(source, region, m, clip, smoothing, xa, n, yEnd - yStart);
    const auto emitRow = [&](int32_t y) {
      if (rows) rows->add(y, buf);
      finishRow(y, xa, n);
    };
    sc.col0.resize(static_cast<size_t>(n));
    int32_t* c0 = sc.col0.data();
    uint32_t* cf = sc.colFrac.data();
    uint32_t* rf = sc.rowFrac.data();
    for (int32_t i = 0; i < n; ++i) {
      const double u = ia * (xa + i + 0.5) + inv.tx;
      if (pairs) {
        const double us = u - 0.5, fl = std::floor(us);
        c0[i] = static_cast<int32_t>(fl);
        cf[i] = Sampling::weight(us - fl);
        Sampling::foldTaps(c0[i], cf[i], region.x0, region.x1);
      } else {
        c0[i] = std::clamp(static_cast<int32_t>(std::floor(u)), region.x0, region.x1 - 1);
      }
    }
    // Rows that span at most about twice their samples' count of source columns
    // interpolate each column down once and then across.
    int32_t lo = 0, hi = -1;
    if (pairs && n > 0) {
      lo = *std::min_element(c0, c0 + n);
      hi = *std::max_element(c0, c0 + n) + 1;
      if (hi - lo + 1 <= 2 * n + 2)
        sc.columns.resize(2 * static_cast<size_t>(hi - lo + 1) + 4);
      else
        hi = -1;
    }
    bool byColumns = hi >= lo;
    for (int32_t y = yStart; y < yEnd; ++y) {
      const double v = id * (y + 0.5) + inv.ty;
      if (!(v >= ry0 && v < ry1)) continue;
      if (pairs) {
        const double vs = v - 0.5, fl = std::floor(vs);
        int32_t iy = static_cast<int32_t>(fl);
        uint32_t fy = Sampling::weight(vs - fl);
        Sampling::foldTaps(iy, fy, region.y0, region.y1);
        const uint32_t* r0 = from.row(iy);
        if (byColumns) {
          if (Sampling::bilinearScaledRow(r0, sw, fy, c0, cf, lo, hi, n, sc.columns.data(), buf)) {
            emitRow(y);
            continue;
          }
          byColumns = false;
        }
        for (int32_t i = 0; i < n; ++i) taps[i] = r0 + c0[i], rf[i] = fy;
        Sampling::bilinearRow(taps, cf, rf, sw, n, buf);
      } else if (smoothing) {
        for (int32_t i = 0; i < n; ++i)
          buf[i] = clampedBilinear(ia * (xa + i + 0.5) + inv.tx - 0.5, v - 0.5);
      } else {
        const uint32_t* r0 =
            from.row(std::clamp(static_cast<int32_t>(std::floor(v)), region.y0, region.y1 - 1));
        Sampling::nearestRow(r0, c0, region.x0, region.x1 - 1, n, buf);
      }
      emitRow(y);
    }
    if (rows) rows->finish();
    touch();
    return;
  }

  // Any other affine map. A turned picture is read across its rows, so the target is walked
  // in blocks of BAND rows by BLOCK columns, whose source pixels stay in the nearest cache.
  // Within a block's row the source position steps in 32.32 fixed point, anchored afresh at
  // the start of each piece.
  constexpr int32_t BAND = 8, BLOCK = 128;
  int32_t spanA[BAND], spanB[BAND];
  for (int32_t y0 = yStart; y0 < yEnd; y0 += BAND) {
    const int32_t rows = std::min(BAND, yEnd - y0);
    int32_t lo = clip.x1, hi = clip.x0;
    for (int32_t r = 0; r < rows; ++r) {
      const double py = y0 + r + 0.5;
      if (!rowSpan(ic * py + inv.tx, id * py + inv.ty, spanA[r], spanB[r])) {
        spanA[r] = spanB[r] = 0;
        continue;
      }
      lo = std::min(lo, spanA[r]);
      hi = std::max(hi, spanB[r]);
    }
    for (int32_t bx = lo; bx < hi; bx += BLOCK) {
      for (int32_t r = 0; r < rows; ++r) {
        const int32_t xa = std::max(spanA[r], bx), xb = std::min(spanB[r], bx + BLOCK);
        if (xa >= xb) continue;
        const int32_t n = xb - xa;
        const double py = y0 + r + 0.5;
        const double uRow = ic * py + inv.tx, vRow = id * py + inv.ty;
        const double cx = xa + 0.5;
        if (pairs) {
          uint32_t* fxs = sc.colFrac.data();
          uint32_t* fys = sc.rowFrac.data();
          int64_t U = Sampling::toFixed(ia * cx + uRow - 0.5),
                  V = Sampling::toFixed(ib * cx + vRow - 0.5);
          const int64_t dU = n > 1 ? Sampling::toFixed(ia) : 0,
                        dV = n > 1 ? Sampling::toFixed(ib) : 0;
          for (int32_t i = 0; i < n; ++i, U += dU, V += dV) {
            int32_t ix = static_cast<int32_t>(U >> 32), iy = static_cast<int32_t>(V >> 32);
            uint32_t fx = Sampling::fixedWeight(U), fy = Sampling::fixedWeight(V);
            Sampling::foldTaps(ix, fx, region.x0, region.x1);
            Sampling::foldTaps(iy, fy, region.y0, region.y1);
            fxs[i] = fx;
            fys[i] = fy;
            taps[i] = spx + static_cast<size_t>(iy) * sw + ix;
          }
          Sampling::bilinearRow(taps, fxs, fys, sw, n, buf);
        } else if (smoothing) {
          for (int32_t i = 0; i < n; ++i)
            buf[i] = clampedBilinear(ia * (cx + i) + uRow - 0.5, ib * (cx + i) + vRow - 0.5);
        } else {
          int64_t U = Sampling::toFixed(ia * cx + uRow), V = Sampling::toFixed(ib * cx + vRow);
          const int64_t dU = n > 1 ? Sampling::toFixed(ia) : 0,
                        dV = n > 1 ? Sampling::toFixed(ib) : 0;
          for (int32_t i = 0; i < n; ++i, U += dU, V += dV) {
            const int32_t ix = std::clamp(static_cast<int32_t>(U >> 32), region.x0, region.x1 - 1);
            const int32_t iy = std::clamp(static_cast<int32_t>(V >> 32), region.y0, region.y1 - 1);
            buf[i] = spx[static_cast<size_t>(iy) * sw + ix];
          }
        }
        finishRow(y0 + r, xa, n);
      }
    }
  }
  touch();
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& ct) {
  PixelRect r = PixelRect::fromRect(rect).intersect(bounds());
  if (r.empty() || ct.isIdentity()) return;
  const Blend::Tint t = Blend::prepare(ct);
  if (_shared && r == bounds()) {
    // One colour tinted all over is one colour still: a tinted plain shade keeps its one row.
    uint32_t px = _pixels.front();
    Blend::tint(t, &px, &px, 1);
    if (!_transparent) px |= ALPHA;
    std::fill_n(_pixels.begin(), _width, px);
    touch();
    return;
  }
  for (int32_t y = r.y0; y < r.y1; ++y) {
    uint32_t* p = row(y) + r.x0;
    Blend::tint(t, p, p, r.width());
    if (!_transparent)
      for (int32_t x = 0; x < r.width(); ++x) p[x] |= ALPHA;
  }
  touch();
}

uint32_t BitmapData::threshold(const BitmapData& source, const Rectangle& sourceRect,
                               const Point& destPoint, const std::string& operation,
                               uint32_t thresholdValue, uint32_t color, uint32_t mask,
                               bool copySource) {
  const ThresholdOp op = parseThresholdOp(operation);
  PixelRect src;
  int32_t dx, dy;
  if (!clipCopy(source, sourceRect, destPoint, src, dx, dy)) return 0;
  if (&source == this && (dx != src.x0 || dy != src.y0)) {
    // Shifted onto itself: test a copy, so every pixel is tested as it was.
    BitmapData tmp;
    tmp.init(src.width(), src.height(), _transparent, 0);
    for (int32_t y = 0; y < src.height(); ++y)
      std::memcpy(tmp.row(y), row(src.y0 + y) + src.x0,
                  static_cast<size_t>(src.width()) * sizeof(uint32_t));
    return threshold(tmp, tmp.rect(), Point(dx, dy), operation, thresholdValue, color, mask,
                     copySource);
  }
  if (!_transparent) color |= ALPHA;
  const uint32_t t = thresholdValue & mask;
  uint32_t n = 0;
  switch (op) {
    case ThresholdOp::Less:
      n = thresholdRows(source, src, *this, dx, dy, t, color, mask, copySource,
                        [](uint32_t a, uint32_t b) { return a < b; });
      break;
    case ThresholdOp::LessEqual:
      n = thresholdRows(source, src, *this, dx, dy, t, color, mask, copySource,
                        [](uint32_t a, uint32_t b) { return a <= b; });
      break;
    case ThresholdOp::Greater:
      n = thresholdRows(source, src, *this, dx, dy, t, color, mask, copySource,
                        [](uint32_t a, uint32_t b) { return a > b; });
      break;
    case ThresholdOp::GreaterEqual:
      n = thresholdRows(source, src, *this, dx, dy, t, color, mask, copySource,
                        [](uint32_t a, uint32_t b) { return a >= b; });
      break;
    case ThresholdOp::Equal:
      n = thresholdRows(source, src, *this, dx, dy, t, color, mask, copySource,
                        [](uint32_t a, uint32_t b) { return a == b; });
      break;
    case ThresholdOp::NotEqual:
      n = thresholdRows(source, src, *this, dx, dy, t, color, mask, copySource,
                        [](uint32_t a, uint32_t b) { return a != b; });
      break;
  }
  touch();
  return n;
}

void BitmapData::floodFill(int32_t x, int32_t y, uint32_t argb) {
  if (!bounds().contains(x, y)) return;
  if (!_transparent) argb |= ALPHA;
  const uint32_t target = getPixel32(x, y);
  if (target == argb) return;
  // Scan-line fill with an explicit stack: one entry per run still to visit.
  std::vector<std::pair<int32_t, int32_t>> stack;
  stack.emplace_back(x, y);
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    uint32_t* r = row(sy);
    if (r[sx] != target) continue;
    int32_t l = sx, rr = sx;
    while (l > 0 && r[l - 1] == target) --l;
    while (rr + 1 < _width && r[rr + 1] == target) ++rr;
    std::fill(r + l, r + rr + 1, argb);
    for (int32_t ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= _height) continue;
      const uint32_t* nr = row(ny);
      for (int32_t i = l; i <= rr; ++i) {
        if (nr[i] == target && (i == l || nr[i - 1] != target)) stack.emplace_back(i, ny);
      }
    }
  }
  touch();
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect,
                             const Point& destPoint, uint32_t sourceChannel, uint32_t destChannel) {
  const int ss = channelShift(sourceChannel), ds = channelShift(destChannel);
  PixelRect src;
  int32_t dx, dy;
  if (!clipCopy(source, sourceRect, destPoint, src, dx, dy)) return;
  if (!_transparent && ds == 24) return;
  if (&source == this) {
    BitmapData tmp;
    tmp.init(src.width(), src.height(), _transparent, 0);
    for (int32_t y = 0; y < src.height(); ++y)
      std::memcpy(tmp.row(y), row(src.y0 + y) + src.x0,
                  static_cast<size_t>(src.width()) * sizeof(uint32_t));
    copyChannel(tmp, tmp.rect(), Point(dx, dy), sourceChannel, destChannel);
    return;
  }
  const uint32_t keep = ~(0xFFu << ds);
  const Rows from = source.readRows();
  for (int32_t y = 0; y < src.height(); ++y) {
    const uint32_t* sp = from.row(src.y0 + y) + src.x0;
    uint32_t* dp = row(dy + y) + dx;
    for (int32_t x = 0; x < src.width(); ++x)
      dp[x] = (dp[x] & keep) | (((sp[x] >> ss) & 0xFFu) << ds);
  }
  touch();
}

Rectangle BitmapData::getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor) const {
  int32_t minX = _width, maxX = -1, minY = _height, maxY = -1;
  const Rows from = readRows();
  for (int32_t y = 0; y < _height; ++y) {
    const uint32_t* r = from.row(y);
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < _width; ++x)
      if (((r[x] & mask) == color) == findColor) {
        first = x;
        break;
      }
    if (first < 0) continue;
    for (int32_t x = _width - 1; x >= first; --x)
      if (((r[x] & mask) == color) == findColor) {
        last = x;
        break;
      }
    minX = std::min(minX, first);
    maxX = std::max(maxX, last);
    minY = std::min(minY, y);
    maxY = y;
  }
  if (maxY < 0) return {};
  return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

std::vector<uint8_t> BitmapData::getPixels(const Rectangle& rect) const {
  PixelRect r = PixelRect::fromRect(rect).intersect(bounds());
  std::vector<uint8_t> out;
  if (r.empty()) return out;
  out.resize(static_cast<size_t>(r.width()) * r.height() * 4);
  uint8_t* o = out.data();
  const Rows from = readRows();
  for (int32_t y = r.y0; y < r.y1; ++y) {
    const uint32_t* p = from.row(y) + r.x0;
    for (int32_t x = 0; x < r.width(); ++x, o += 4) {
      o[0] = static_cast<uint8_t>(p[x] >> 24);
      o[1] = static_cast<uint8_t>(p[x] >> 16);
      o[2] = static_cast<uint8_t>(p[x] >> 8);
      o[3] = static_cast<uint8_t>(p[x]);
    }
  }
  return out;
}

void BitmapData::setPixels(const Rectangle& rect, const std::vector<uint8_t>& bytes) {
  PixelRect r = PixelRect::fromRect(rect).intersect(bounds());
  if (r.empty()) return;
  const uint32_t force = _transparent ? 0 : ALPHA;
  size_t at = 0;
  for (int32_t y = r.y0; y < r.y1; ++y) {
    uint32_t* p = row(y) + r.x0;
    for (int32_t x = 0; x < r.width(); ++x, at += 4) {
      if (at + 4 > bytes.size()) {
        touch();
        throw Error("End of file was encountered.");
      }
      p[x] = force | (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) |
             (uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
    }
  }
  touch();
}

std::vector<uint32_t> BitmapData::getVector(const Rectangle& rect) const {
  PixelRect r = PixelRect::fromRect(rect).intersect(bounds());
  std::vector<uint32_t> out;
  if (r.empty()) return out;
  out.reserve(static_cast<size_t>(r.width()) * r.height());
  const Rows from = readRows();
  for (int32_t y = r.y0; y < r.y1; ++y)
    out.insert(out.end(), from.row(y) + r.x0, from.row(y) + r.x1);
  return out;
}

void BitmapData::setVector(const Rectangle& rect, const std::vector<uint32_t>& pixels) {
  PixelRect r = PixelRect::fromRect(rect).intersect(bounds());
  if (r.empty()) return;
  const size_t need = static_cast<size_t>(r.width()) * r.height();
  if (pixels.size() < need)
    throw Error("setVector needs " + std::to_string(need) + " pixels, got " +
                std::to_string(pixels.size()));
  for (int32_t y = r.y0; y < r.y1; ++y)
    Blend::copy(row(y) + r.x0, pixels.data() + static_cast<size_t>(y - r.y0) * r.width(), r.width(),
                !_transparent);
  touch();
}

void BitmapData::scroll(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  copyPixels(*this, rect(), Point(dx, dy));
}

void BitmapData::applyFilter(const BitmapData& source, const Rectangle& sourceRect,
                             const Point& destPoint, const filters::BitmapFilter& filter) {
  if (_disposed) return;
  PixelRect orig = PixelRect::fromRect(sourceRect);
  PixelRect area = orig.intersect(source.bounds());
  if (area.empty()) return;
  filter.apply(source, area, *this, PixelRect::coord(destPoint.x) + (area.x0 - orig.x0),
               PixelRect::coord(destPoint.y) + (area.y0 - orig.y0));
  touch();
}

}  // namespace vellum::display
