/*
 * Defines the window modes and their table of numbers and texts. Zero is FULL_SCREEN, so a zeroed
 * value does not mean a normal window; Stage therefore starts its field explicitly at NORMAL.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// The window mode. The engine stores these numbers.
enum class StageDisplayState : int32_t { FULL_SCREEN = 0, FULL_SCREEN_INTERACTIVE = 1, NORMAL = 2 };

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::StageDisplayState> {
  using E = vellum::display::StageDisplayState;
  static constexpr std::string_view typeName = "StageDisplayState";
  static constexpr std::array<EnumEntry<E>, 3> entries{
      {{E::FULL_SCREEN, 0, "fullScreen"},
       {E::FULL_SCREEN_INTERACTIVE, 1, "fullScreenInteractive"},
       {E::NORMAL, 2, "normal"}}};
};
