#pragma once

#include "vellum/geom/Rectangle.h"

namespace vellum::display {
class BitmapData;
}

namespace vellum::text {

class TextLayout;

// Draws laid-out text into a bitmap: each glyph's coverage times its colour's alpha,
// blended source-over (through Blend) onto the bitmap's pixels; underlines as solid bars.
class TextRenderer {
 public:
  // Draws with the layout's field origin at (tx, ty) of the target, rounded to whole
  // pixels, clipped to the target and, when given, to `clip` (target coordinates).
  static void draw(const TextLayout& layout, display::BitmapData& target, double tx = 0,
                   double ty = 0, const geom::Rectangle* clip = nullptr);
};

}  // namespace vellum::text
