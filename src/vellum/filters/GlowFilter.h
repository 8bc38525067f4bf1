#pragma once

#include <cstdint>

#include "vellum/filters/BitmapFilter.h"

namespace vellum::filters {

// A halo of one colour around the picture's opaque parts (outer), or inside its edges
// (inner): the alpha is blurred as BlurFilter does, multiplied by strength (capped at full)
// and by alpha. Knockout keeps only the halo.
class GlowFilter : public BitmapFilter {
  VELLUM_CLASS(GlowFilter)
 public:
  uint32_t color = 0xFF0000;
  double alpha = 1;
  double blurX = 6;
  double blurY = 6;
  double strength = 2;
  int32_t quality = 1;
  bool inner = false;
  bool knockout = false;

  void init(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
            double strength = 2, int32_t quality = 1, bool inner = false, bool knockout = false);

  vellum::core::Ref<BitmapFilter> clone() const override;
  void apply(const display::BitmapData& source, const display::PixelRect& area,
             display::BitmapData& target, int32_t dx, int32_t dy) const override;
  // An outer glow spreads as its blur does; an inner one stays inside the picture.
  display::PixelRect generateRect(const display::PixelRect& area) const override;
};

}  // namespace vellum::filters
