#pragma once

#include <cstdint>
#include <cstdlib>

#include "vellum/core/Object.h"
#include "vellum/display/BitmapData.h"

namespace rendertest {

using vellum::core::Ref;
using vellum::display::BitmapData;

inline Ref<BitmapData> bitmap(int w, int h, uint32_t fill = 0, bool transparent = true) {
  return vellum::core::make<BitmapData>(w, h, transparent, fill);
}

inline int alphaOf(uint32_t c) {
  return int(c >> 24);
}
inline int redOf(uint32_t c) {
  return int((c >> 16) & 0xFF);
}
inline int greenOf(uint32_t c) {
  return int((c >> 8) & 0xFF);
}
inline int blueOf(uint32_t c) {
  return int(c & 0xFF);
}

// Sum of the alpha channel in pixel units: the covered area when an opaque fill is drawn
// onto a transparent bitmap.
inline double coveredArea(const BitmapData& b) {
  double sum = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) sum += alphaOf(b.getPixel32(x, y));
  return sum / 255;
}

inline bool near(uint32_t a, uint32_t b, int tol) {
  for (int sh = 0; sh < 32; sh += 8)
    if (std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > tol) return false;
  return true;
}

}  // namespace rendertest
