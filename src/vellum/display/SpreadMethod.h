#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// What a gradient does beyond its box: pad extends the end colours.
enum class SpreadMethod : int32_t { PAD = 0, REFLECT = 1, REPEAT = 2 };

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::SpreadMethod> {
  using E = vellum::display::SpreadMethod;
  static constexpr std::string_view typeName = "SpreadMethod";
  static constexpr std::array<EnumEntry<E>, 3> entries{
      {{E::PAD, 0, "pad"}, {E::REFLECT, 1, "reflect"}, {E::REPEAT, 2, "repeat"}}};
};
