/*
 * Defines the stroke corner styles and, through EnumInfo, ties each to a number and a text name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// The corner where two stroke segments meet.
enum class JointStyle : int32_t { MITER = 0, ROUND = 1, BEVEL = 2 };

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::JointStyle> {
  using E = vellum::display::JointStyle;
  static constexpr std::string_view typeName = "JointStyle";
  // Each number repeats its enumerator's value; a new style needs an entry and a larger array
  // size.
  static constexpr std::array<EnumEntry<E>, 3> entries{
      {{E::MITER, 0, "miter"}, {E::ROUND, 1, "round"}, {E::BEVEL, 2, "bevel"}}};
};
