#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::addons::ui {

// How the layout engine turns a computed size, position or border into a whole number.
enum class Rounding : int32_t { Floor = 0, Ceil = 1, Round = 2, None = 3 };

// The value under the mode, still a double. Round takes halves up, also below 0.
inline double applyRounding(Rounding mode, double v) {
  switch (mode) {
    case Rounding::Floor:
      return std::floor(v);
    case Rounding::Ceil:
      return std::ceil(v);
    case Rounding::Round:
      return std::floor(v + 0.5);
    case Rounding::None:
      break;
  }
  return v;
}

}  // namespace kite::addons::ui

namespace vellum::core {

template <>
struct EnumInfo<kite::addons::ui::Rounding> {
  using R = kite::addons::ui::Rounding;
  static constexpr std::string_view typeName = "Rounding";
  static constexpr std::array<EnumEntry<R>, 4> entries{
      {{R::Floor, 0, "Floor"}, {R::Ceil, 1, "Ceil"}, {R::Round, 2, "Round"}, {R::None, 3, "None"}}};
};

}  // namespace vellum::core
