#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"
#include "vellum/core/Num.h"

namespace kite::addons::ui {

// How the layout engine turns a computed size, position or border into a whole number.
enum class Rounding : int32_t { Floor = 0, Ceil = 1, Round = 2, None = 3 };

// The value under the mode. Floor, Ceil and Round give a 32-bit whole number (NaN and the
// infinities give 0, as every layout size does); Round takes halves up, also below 0.
inline double applyRounding(Rounding mode, double v) {
  using vellum::core::Num;
  switch (mode) {
    case Rounding::Floor:
      return Num::floorInt(v, 0);
    case Rounding::Ceil:
      return Num::ceilInt(v, 0);
    case Rounding::Round:
      return Num::roundInt(v, 0);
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
