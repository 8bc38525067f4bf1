#pragma once

#include <cstdint>

namespace kite::addons::display::shapes {

// How a vector shape strokes its outline: a width in pixels and an ARGB colour.
struct KtLineStyle {
  double thickness = 0;
  uint32_t color = 0;
};

}  // namespace kite::addons::display::shapes
