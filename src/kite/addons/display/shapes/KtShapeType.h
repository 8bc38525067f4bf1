#pragma once

#include <cstdint>

namespace kite::addons::display::shapes {

// The kinds of vector shape. The indexes are fixed: the game maps kinds to its zone
// shapes by them.
enum class KtShapeType : int32_t {
  ARROW = 0,
  BOX = 1,
  CIRCLE = 2,
  CROSS = 3,
  DONUT = 4,
  DOUBLE_CIRCLE = 5,
  GRID = 6,
  LIGHTNING = 7,
  LINE = 8,
  SQUARE_DONUT = 9,
  UNKNOWN = 10
};

}  // namespace kite::addons::display::shapes
