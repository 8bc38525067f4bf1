#pragma once

#include <cstdint>
#include <vector>

#include "kite/util/GradientDescription.h"
#include "vellum/core/Ref.h"

namespace vellum::display {
class BitmapData;
}

namespace kite::util {

// Linear colour gradients as bitmaps or colour lists, or painted over a bitmap. The colours
// (32-bit ARGB) are spread evenly from one end to the other; the rotation is in degrees (0 runs
// left to right, 90 top to bottom); a chunk size above 1 turns the gradient into bands of that
// many equal rows. Interpolation in stored RGB values, or in linear light when `interpolate`
// is false.
class KtGradient {
 public:
  KtGradient() = delete;

  static GradientDescription createGradientMatrix(int32_t width, int32_t height,
                                                  const std::vector<uint32_t>& colors,
                                                  uint32_t chunkSize = 1, int32_t rotation = 90);
  // The colour of each row's first pixel, top to bottom.
  static std::vector<uint32_t> createGradientArray(uint32_t width, uint32_t height,
                                                   const std::vector<uint32_t>& colors,
                                                   uint32_t chunkSize = 1, int32_t rotation = 90,
                                                   bool interpolate = true);
  // A new transparent bitmap of the size (0 counts as 1) holding the gradient; the caller
  // owns it. Sizes beyond what a bitmap may have raise the system's error.
  static vellum::core::Ref<vellum::display::BitmapData> createGradientBitmapData(
      uint32_t width, uint32_t height, const std::vector<uint32_t>& colors, uint32_t chunkSize = 1,
      int32_t rotation = 90, bool interpolate = true);
  // Blends a gradient of the size (at most the destination's) over the destination at (x, y).
  static const vellum::core::Ref<vellum::display::BitmapData>& overlayGradientOnBitmapData(
      const vellum::core::Ref<vellum::display::BitmapData>& dest, uint32_t width, uint32_t height,
      const std::vector<uint32_t>& colors, int32_t x = 0, int32_t y = 0, uint32_t chunkSize = 1,
      int32_t rotation = 90, bool interpolate = true);
};

}  // namespace kite::util
