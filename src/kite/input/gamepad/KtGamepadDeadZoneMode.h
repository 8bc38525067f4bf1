#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::input::gamepad {

// How the dead zone cuts stick axes: each axis on its own, or by the stick's distance from its
// centre.
enum class KtGamepadDeadZoneMode : int32_t {
  INDEPENDENT_AXES = 0,
  CIRCULAR = 1,
};

}  // namespace kite::input::gamepad

template <>
struct vellum::core::EnumInfo<kite::input::gamepad::KtGamepadDeadZoneMode> {
  using E = kite::input::gamepad::KtGamepadDeadZoneMode;
  static constexpr std::string_view typeName = "KtGamepadDeadZoneMode";
  static constexpr std::array<EnumEntry<E>, 2> entries{{
      {E::INDEPENDENT_AXES, 0, "INDEPENDENT_AXES"},
      {E::CIRCULAR, 1, "CIRCULAR"},
  }};
};
