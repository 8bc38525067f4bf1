#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "vellum/core/Num.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {

// An integer pixel rectangle, left and top inside, right and bottom outside. Bitmap
// operations turn the caller's rectangle into one of these once at entry and clip it.
struct PixelRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  PixelRect() = default;
  PixelRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
      : x0(left), y0(top), x1(right), y1(bottom) {}
  static PixelRect ofSize(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {x, y, x + w, y + h};
  }

  int32_t width() const { return x1 - x0; }
  int32_t height() const { return y1 - y0; }
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool contains(int32_t x, int32_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  PixelRect intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  PixelRect offset(int32_t dx, int32_t dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
  geom::Rectangle toRectangle() const {
    return {double(x0), double(y0), double(width()), double(height())};
  }
  bool operator==(const PixelRect&) const = default;
  int64_t area() const { return empty() ? 0 : int64_t(width()) * height(); }
  // Calls f(piece) for each of the at most four rectangles that make up this one less `cut`:
  // the rows above and below it, then the parts left and right of it.
  template <typename F>
  void forEachOutside(const PixelRect& cut, F&& f) const {
    if (empty()) return;
    const PixelRect in = intersect(cut);
    if (in.empty()) {
      f(*this);
      return;
    }
    if (y0 < in.y0) f(PixelRect(x0, y0, x1, in.y0));
    if (in.y1 < y1) f(PixelRect(x0, in.y1, x1, y1));
    if (x0 < in.x0) f(PixelRect(x0, in.y0, in.x0, in.y1));
    if (in.x1 < x1) f(PixelRect(in.x1, in.y0, x1, in.y1));
  }

  // A coordinate from the caller: truncated toward zero like every float→int of the system,
  // but saturated instead of wrapped, so a huge rectangle still clips to the bitmap; NaN is 0.
  static int32_t coord(double v) {
    constexpr double LIMIT = 1 << 28;
    if (!(v == v)) return 0;
    return core::Num::toInt(std::clamp(v, -LIMIT, LIMIT));
  }
  // x, y, width and height each truncated.
  static PixelRect fromRect(const geom::Rectangle& r) {
    int32_t x = coord(r.x), y = coord(r.y);
    return {x, y, x + coord(r.width), y + coord(r.height)};
  }
};

}  // namespace vellum::display
