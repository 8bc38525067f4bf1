#pragma once

#include <algorithm>
#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace com::corvanta::vexil::testing {

// The pixels of exactly that colour (alpha aside) in the box x0..x1, y0..y1 of the picture, ends
// included, the box held to the picture.
inline int32_t pixelsOf(const vellum::display::BitmapData& shot, uint32_t rgb, int32_t x0,
                        int32_t y0, int32_t x1, int32_t y1) {
  int32_t n = 0;
  for (int32_t y = std::max(0, y0); y <= std::min(shot.height() - 1, y1); ++y)
    for (int32_t x = std::max(0, x0); x <= std::min(shot.width() - 1, x1); ++x)
      if ((shot.getPixel32(x, y) & 0xFFFFFFu) == (rgb & 0xFFFFFFu)) ++n;
  return n;
}

}  // namespace com::corvanta::vexil::testing
