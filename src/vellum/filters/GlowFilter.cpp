#include "vellum/filters/GlowFilter.h"

#include <algorithm>
#include <vector>

#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Blend.h"
#include "vellum/filters/BlurFilter.h"

namespace vellum::filters {

using display::BitmapData;
using display::Blend;
using display::BlendMode;
using display::PixelRect;

VELLUM_DEFINE_CLASS(vellum::filters::GlowFilter, "vellum.filters.GlowFilter",
                    vellum::filters::BitmapFilter) {
  c.field("color", &GlowFilter::color)
      .field("alpha", &GlowFilter::alpha)
      .field("blurX", &GlowFilter::blurX)
      .field("blurY", &GlowFilter::blurY)
      .field("strength", &GlowFilter::strength)
      .field("quality", &GlowFilter::quality)
      .field("inner", &GlowFilter::inner)
      .field("knockout", &GlowFilter::knockout)
      .constructor();
}

void GlowFilter::init(uint32_t color_, double alpha_, double blurX_, double blurY_,
                      double strength_, int32_t quality_, bool inner_, bool knockout_) {
  color = color_;
  alpha = alpha_;
  blurX = blurX_;
  blurY = blurY_;
  strength = strength_;
  quality = quality_;
  inner = inner_;
  knockout = knockout_;
}

vellum::core::Ref<BitmapFilter> GlowFilter::clone() const {
  return vellum::core::make<GlowFilter>(color, alpha, blurX, blurY, strength, quality, inner,
                                        knockout);
}

PixelRect GlowFilter::generateRect(const PixelRect& area) const {
  if (inner) return area;
  const int32_t rx = BlurFilter::reach(blurX, quality), ry = BlurFilter::reach(blurY, quality);
  return {area.x0 - rx, area.y0 - ry, area.x1 + rx, area.y1 + ry};
}

void GlowFilter::apply(const BitmapData& source, const PixelRect& area, BitmapData& target,
                       int32_t dx, int32_t dy) const {
  const int32_t w = area.width(), h = area.height();
  if (w <= 0 || h <= 0) return;
  // The halo's shape: the source alpha (an inner glow grows from outside the picture).
  // Scratch kept by the thread: a layer filtered every frame allocates nothing.
  thread_local std::vector<float> plane;
  plane.resize(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* sp = source.row(area.y0 + y) + area.x0;
    float* o = plane.data() + static_cast<size_t>(y) * w;
    for (int32_t x = 0; x < w; ++x) {
      float a = static_cast<float>(sp[x] >> 24);
      o[x] = inner ? 255.0f - a : a;
    }
  }
  BlurFilter::blurPlanes(plane, w, h, 1, blurX, blurY, quality);

  // NaN (settings from data) counts as 0: std::clamp would pass it on to the byte cast.
  const float gain = strength > 0 ? static_cast<float>(std::min(strength, 255.0)) : 0.0f;
  const float opacity = alpha > 0 ? static_cast<float>(std::min(alpha, 1.0)) : 0.0f;
  const uint32_t rgb = color & 0x00FFFFFFu;
  thread_local std::vector<uint32_t> out;
  out.resize(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* sp = source.row(area.y0 + y) + area.x0;
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const uint32_t s = sp[x], sa = s >> 24;
      const uint32_t g = static_cast<uint32_t>(std::min(plane[i] * gain, 255.0f) * opacity + 0.5f);
      uint32_t p;
      if (!inner) {
        // Behind the picture; knockout leaves the halo with the picture cut out.
        p = knockout ? (((g * (255 - sa) + 127) / 255) << 24 | rgb)
                     : Blend::pixel(BlendMode::Normal, g ? (g << 24 | rgb) : 0, s, false);
      } else if (knockout) {
        p = ((g * sa + 127) / 255) << 24 | rgb;
      } else {
        // Over the picture, inside its alpha: the colour moves toward the glow, alpha stays.
        p = (Blend::pixel(BlendMode::Normal, s | 0xFF000000u, g << 24 | rgb, true) & 0x00FFFFFFu) |
            (sa << 24);
      }
      out[i] = (p >> 24) ? p : 0;
    }
  }
  BlurFilter::store(target, dx, dy, w, h, out.data());
  // A one-off huge area does not keep its memory.
  constexpr size_t MAX_KEPT = size_t(1) << 22;
  if (plane.capacity() > MAX_KEPT) std::vector<float>().swap(plane);
  if (out.capacity() > MAX_KEPT) std::vector<uint32_t>().swap(out);
}

}  // namespace vellum::filters
