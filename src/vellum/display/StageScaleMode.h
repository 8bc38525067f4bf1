/*
 * Defines the scale modes and the table that gives each its number and text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// How the stage content is fitted to the window.
enum class StageScaleMode : int32_t { EXACT_FIT = 0, NO_BORDER = 1, NO_SCALE = 2, SHOW_ALL = 3 };

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::StageScaleMode> {
  using E = vellum::display::StageScaleMode;
  static constexpr std::string_view typeName = "StageScaleMode";
  // Numbers must agree with the enumerators above. Zero is EXACT_FIT, while a new Stage starts at
  // SHOW_ALL, 3, so a zeroed value is not the stage's default.
  static constexpr std::array<EnumEntry<E>, 4> entries{{{E::EXACT_FIT, 0, "exactFit"},
                                                        {E::NO_BORDER, 1, "noBorder"},
                                                        {E::NO_SCALE, 2, "noScale"},
                                                        {E::SHOW_ALL, 3, "showAll"}}};
};
