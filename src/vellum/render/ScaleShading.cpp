#include "vellum/render/ScaleShading.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "vellum/display/BitmapData.h"
#include "vellum/filters/BlurFilter.h"

namespace vellum::render {

using display::BitmapData;
using display::PixelRect;

namespace {

// Scratch larger than this many values is freed after use.
constexpr size_t MAX_KEPT = size_t(1) << 22;

// The texel under a texture coordinate along an axis of n texels; beyond the image (and for
// a coordinate that is not a number) the edge texel.
int32_t texel(float coord, int32_t n) {
  const float v = std::floor(coord * static_cast<float>(n));
  if (!(v >= 0)) return 0;
  if (v >= static_cast<float>(n - 1)) return n - 1;
  return static_cast<int32_t>(v);
}

float fract(float v) {
  return v - std::floor(v);
}

// The texture coordinate of the centre of output pixel i of n.
float centre(int32_t i, int32_t n) {
  return (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
}

struct Premultiplied {
  float a, r, g, b;
};

Premultiplied load(uint32_t p) {
  const float a = static_cast<float>(p >> 24) / 255.0f;
  return {a, static_cast<float>((p >> 16) & 0xFF) / 255.0f * a,
          static_cast<float>((p >> 8) & 0xFF) / 255.0f * a,
          static_cast<float>(p & 0xFF) / 255.0f * a};
}

Premultiplied mix(const Premultiplied& x, const Premultiplied& y, float w) {
  const float k = 1.0f - w;
  return {x.a * k + y.a * w, x.r * k + y.r * w, x.g * k + y.g * w, x.b * k + y.b * w};
}

uint32_t unit8(float v) {
  if (!(v > 0)) return 0;
  return static_cast<uint32_t>(std::min(v, 1.0f) * 255.0f + 0.5f);
}

uint32_t storeColour(const Premultiplied& c) {
  const uint32_t a = unit8(c.a);
  if (a == 0) return 0;
  return a << 24 | unit8(c.r / c.a) << 16 | unit8(c.g / c.a) << 8 | unit8(c.b / c.a);
}

constexpr uint64_t HALF = 32768;

// A mixing weight in 16-bit fixed point, 0 to 65536.
uint64_t fixedWeight(float w) {
  if (!(w > 0)) return 0;
  if (w >= 1) return 65536;
  return static_cast<uint64_t>(w * 65536.0f + 0.5f);
}

// The bilinear mix of four opaque pixels in integers: exact to the 16-bit weights, rounded
// to the nearest, so within one step of the float mix.
uint32_t opaqueMix(uint32_t p4, uint32_t p2, uint32_t p1, uint32_t p3, uint64_t wu,
                   uint64_t wv) {
  const uint64_t ku = 65536 - wu, kv = 65536 - wv;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint64_t top = ((p4 >> shift) & 0xFF) * ku + ((p2 >> shift) & 0xFF) * wu;
    const uint64_t bottom = ((p1 >> shift) & 0xFF) * ku + ((p3 >> shift) & 0xFF) * wu;
    out |= static_cast<uint32_t>((top * kv + bottom * wv + (uint64_t{1} << 31)) >> 32) << shift;
  }
  return out;
}

// An opaque pixel's channels in 16-bit lanes of a word: blue, red, green.
uint64_t lanes(uint32_t p) {
  return (p & 0x00FF00FFu) | static_cast<uint64_t>(p & 0x0000FF00u) << 24;
}

// Four opaque pixels mixed half and half both ways (the weights of every pixel centre): their
// rounded mean, all channels at once.
uint32_t opaqueMean(uint32_t p4, uint32_t p2, uint32_t p1, uint32_t p3) {
  const uint64_t sum = (lanes(p4) + lanes(p2) + lanes(p1) + lanes(p3) + 0x0000000200020002u) >> 2;
  return 0xFF000000u | static_cast<uint32_t>(sum & 0x00FF00FFu) |
         static_cast<uint32_t>((sum >> 24) & 0x0000FF00u);
}

void finish(BitmapData& target, int32_t dx, int32_t dy, int32_t w, int32_t h,
            std::vector<uint32_t>& out) {
  filters::BlurFilter::store(target, dx, dy, w, h, out.data());
  if (out.capacity() > MAX_KEPT) std::vector<uint32_t>().swap(out);
}

}  // namespace

void ScaleShading::nearest(const BitmapData& source, const PixelRect& area, BitmapData& target,
                           int32_t dx, int32_t dy, double scaleX, double scaleY) {
  const int32_t w = area.width(), h = area.height();
  if (w <= 0 || h <= 0) return;
  const float sx = static_cast<float>(scaleX), sy = static_cast<float>(scaleY);
  thread_local std::vector<int32_t> cols;
  cols.resize(static_cast<size_t>(w));
  for (int32_t i = 0; i < w; ++i) cols[i] = area.x0 + texel(centre(i, w) / sx, w);
  thread_local std::vector<uint32_t> out;
  out.resize(static_cast<size_t>(w) * h);
  for (int32_t j = 0; j < h; ++j) {
    const uint32_t* row = source.row(area.y0 + texel(centre(j, h) / sy, h));
    uint32_t* o = out.data() + static_cast<size_t>(j) * w;
    for (int32_t i = 0; i < w; ++i) o[i] = row[cols[i]];
  }
  finish(target, dx, dy, w, h, out);
}

void ScaleShading::bilinear(const BitmapData& source, const PixelRect& area, BitmapData& target,
                            int32_t dx, int32_t dy, double scaleX, double scaleY, double strength) {
  const int32_t w = area.width(), h = area.height();
  if (w <= 0 || h <= 0) return;
  const float sx = static_cast<float>(scaleX), sy = static_cast<float>(scaleY);
  const float st = static_cast<float>(strength);
  const float ddx = st * (1.0f / sx) / static_cast<float>(w);
  const float ddy = st * (1.0f / sy) / static_cast<float>(h);
  // Per column: the texels at p.x and p.x + d.x, and the weight fu.
  struct Tap {
    int32_t near, far;
    float weight;
  };
  thread_local std::vector<Tap> cols;
  thread_local std::vector<uint64_t> colWeights;
  cols.resize(static_cast<size_t>(w));
  colWeights.resize(static_cast<size_t>(w));
  for (int32_t i = 0; i < w; ++i) {
    const float t = centre(i, w), p = t / sx;
    cols[i] = {area.x0 + texel(p, w), area.x0 + texel(p + ddx, w),
               fract(t * static_cast<float>(w))};
    colWeights[i] = fixedWeight(cols[i].weight);
  }
  thread_local std::vector<uint32_t> out;
  out.resize(static_cast<size_t>(w) * h);
  for (int32_t j = 0; j < h; ++j) {
    const float t = centre(j, h), p = t / sy;
    const uint32_t* top = source.row(area.y0 + texel(p, h));
    const uint32_t* bottom = source.row(area.y0 + texel(p + ddy, h));
    const float fv = fract(t * static_cast<float>(h));
    const uint64_t wv = fixedWeight(fv);
    const bool half = wv == HALF;
    uint32_t* o = out.data() + static_cast<size_t>(j) * w;
    for (int32_t i = 0; i < w; ++i) {
      const Tap& c = cols[i];
      const uint32_t p4 = top[c.near], p2 = top[c.far], p1 = bottom[c.near], p3 = bottom[c.far];
      // A whole frame is nearly always opaque, and there premultiplying changes nothing.
      if ((p4 & p2 & p1 & p3) >= 0xFF000000u) {
        o[i] = half && colWeights[i] == HALF ? opaqueMean(p4, p2, p1, p3)
                                            : opaqueMix(p4, p2, p1, p3, colWeights[i], wv);
        continue;
      }
      const Premultiplied s4 = load(p4), s2 = load(p2), s1 = load(p1), s3 = load(p3);
      o[i] = storeColour(mix(mix(s4, s2, c.weight), mix(s1, s3, c.weight), fv));
    }
  }
  finish(target, dx, dy, w, h, out);
}

}  // namespace vellum::render
