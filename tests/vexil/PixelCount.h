#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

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

// Whether the colour lies within `tolerance` of `rgb` on every channel (alpha aside).
inline bool nearColour(uint32_t c, uint32_t rgb, int32_t tolerance) {
  for (int32_t s : {0, 8, 16})
    if (std::abs(int32_t((c >> s) & 0xFF) - int32_t((rgb >> s) & 0xFF)) > tolerance) return false;
  return true;
}

// The pixels within `tolerance` of the colour in the box at (x, y) of w by h, its fractional
// edges taken outward, held to the picture.
inline int32_t pixelsNear(const vellum::display::BitmapData& shot, uint32_t rgb, int32_t tolerance,
                          double x, double y, double w, double h) {
  int32_t n = 0;
  for (int32_t py = std::max(0, int32_t(std::floor(y)));
       py < std::min(shot.height(), int32_t(std::ceil(y + h))); ++py)
    for (int32_t px = std::max(0, int32_t(std::floor(x)));
         px < std::min(shot.width(), int32_t(std::ceil(x + w))); ++px)
      n += nearColour(shot.getPixel32(px, py), rgb, tolerance);
  return n;
}

}  // namespace com::corvanta::vexil::testing
