#pragma once

#include <cstdint>

namespace vellum::render {

// Floor and ceiling for values already known to lie well inside the int32 range (pixel and
// texel coordinates after clipping). Without SSE4.1, std::floor is a library call; these
// are a conversion and a compare, and the hot loops call them per row and per pixel.
inline int32_t floorToInt(double v) {
  auto i = static_cast<int32_t>(v);
  return i - (v < i ? 1 : 0);
}

inline int32_t ceilToInt(double v) {
  auto i = static_cast<int32_t>(v);
  return i + (v > i ? 1 : 0);
}

}  // namespace vellum::render
