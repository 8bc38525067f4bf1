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
  cols.resize(static_cast<size_t>(w));
  for (int32_t i = 0; i < w; ++i) {
    const float t = centre(i, w), p = t / sx;
    cols[i] = {area.x0 + texel(p, w), area.x0 + texel(p + ddx, w),
               fract(t * static_cast<float>(w))};
  }
  thread_local std::vector<uint32_t> out;
  out.resize(static_cast<size_t>(w) * h);
  for (int32_t j = 0; j < h; ++j) {
    const float t = centre(j, h), p = t / sy;
    const uint32_t* top = source.row(area.y0 + texel(p, h));
    const uint32_t* bottom = source.row(area.y0 + texel(p + ddy, h));
    const float fv = fract(t * static_cast<float>(h));
    uint32_t* o = out.data() + static_cast<size_t>(j) * w;
    for (int32_t i = 0; i < w; ++i) {
      const Tap& c = cols[i];
      const Premultiplied s4 = load(top[c.near]), s2 = load(top[c.far]);
      const Premultiplied s1 = load(bottom[c.near]), s3 = load(bottom[c.far]);
      o[i] = storeColour(mix(mix(s4, s2, c.weight), mix(s1, s3, c.weight), fv));
    }
  }
  finish(target, dx, dy, w, h, out);
}

}  // namespace vellum::render
