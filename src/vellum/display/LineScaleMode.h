/*
 * Defines the stroke scaling modes and, through EnumInfo, ties each to a number and a text name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// Which scalings of the object widen its strokes.
enum class LineScaleMode : int32_t { NORMAL = 0, NONE = 1, VERTICAL = 2, HORIZONTAL = 3 };

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::LineScaleMode> {
  using E = vellum::display::LineScaleMode;
  static constexpr std::string_view typeName = "LineScaleMode";
  // Numbers and enumerators must stay in step, as VERTICAL is 2 in both; a fifth mode needs its
  // own entry and an array size of 5.
  static constexpr std::array<EnumEntry<E>, 4> entries{{{E::NORMAL, 0, "normal"},
                                                        {E::NONE, 1, "none"},
                                                        {E::VERTICAL, 2, "vertical"},
                                                        {E::HORIZONTAL, 3, "horizontal"}}};
};
