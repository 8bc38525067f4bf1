#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::addons::transition {

// The soft edge of the diagonal fade: 128 x 128, opaque grey whose level depends only on
// x + y: 255 up to 84, 0 from 170, an S-shaped fall between. Only its red channel is read.
// The size given does not matter.
class GraphicDiagonalGradient : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicDiagonalGradient)
 public:
  static constexpr int32_t SIZE = 128;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);
  // The level at x + y = sum.
  static int32_t levelAt(int32_t sum);
};

}  // namespace kite::addons::transition
