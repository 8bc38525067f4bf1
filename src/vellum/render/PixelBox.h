#pragma once

#include <algorithm>
#include <cstdint>

namespace vellum::render {

// A rectangle of whole pixels, [x0, x1) × [y0, y1): the area a draw may write.
struct PixelBox {
  int32_t x0 = 0;
  int32_t y0 = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int32_t width() const { return x1 - x0; }
  int32_t height() const { return y1 - y0; }
  PixelBox intersect(const PixelBox& o) const {
    PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.empty()) r = PixelBox{};
    return r;
  }
};

}  // namespace vellum::render
