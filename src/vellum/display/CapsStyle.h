/*
 * Numbers the ways an open stroke can end and gives each value its lower-case name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// The end of an open stroke.
enum class CapsStyle : int32_t { NONE = 0, ROUND = 1, SQUARE = 2 };

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::CapsStyle> {
  using E = vellum::display::CapsStyle;
  static constexpr std::string_view typeName = "CapsStyle";
  // Each row repeats the enum's own number, so both change together.
  static constexpr std::array<EnumEntry<E>, 3> entries{
      {{E::NONE, 0, "none"}, {E::ROUND, 1, "round"}, {E::SQUARE, 2, "square"}}};
};
