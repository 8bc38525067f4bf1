#pragma once

#include <cstdint>
#include <vector>

#include "vellum/filters/BitmapFilter.h"

namespace vellum::filters {

// A box blur of blurX by blurY pixels, run `quality` times (three passes come close to a
// Gaussian). Colours are blurred weighted by their alpha, so transparent pixels do not
// darken the edges.
class BlurFilter : public BitmapFilter {
  VELLUM_CLASS(BlurFilter)
 public:
  double blurX = 4;
  double blurY = 4;
  int32_t quality = 1;

  void init(double blurX = 4, double blurY = 4, int32_t quality = 1);

  vellum::core::Ref<BitmapFilter> clone() const override;
  void apply(const display::BitmapData& source, const display::PixelRect& area,
             display::BitmapData& target, int32_t dx, int32_t dy) const override;
  display::PixelRect generateRect(const display::PixelRect& area) const override;

  // How far, in pixels, `quality` passes of a blur of that size carry a pixel along its axis.
  static int32_t reach(double blur, int32_t quality);

  // Blurs `channels` interleaved float planes of width × height in place; values beyond the
  // edges count as 0. A blur under 2 pixels leaves its axis alone.
  static void blurPlanes(std::vector<float>& planes, int32_t width, int32_t height,
                         int32_t channels, double blurX, double blurY, int32_t quality);
  // Writes width × height pixels (row-major) to target at (dx, dy), dropping what falls
  // outside it; an opaque target keeps alpha 255.
  static void store(display::BitmapData& target, int32_t dx, int32_t dy, int32_t width,
                    int32_t height, const uint32_t* pixels);
};

}  // namespace vellum::filters
