#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::input::gamepad {

// How a stick's movement reaches the program: ONLY_DIGITAL still reports the axes.
enum class KtAnalogToDigitalMode : int32_t {
  BOTH = 0,
  ONLY_DIGITAL = 1,
  ONLY_ANALOG = 2,
};

}  // namespace kite::input::gamepad

template <>
struct vellum::core::EnumInfo<kite::input::gamepad::KtAnalogToDigitalMode> {
  using E = kite::input::gamepad::KtAnalogToDigitalMode;
  static constexpr std::string_view typeName = "KtAnalogToDigitalMode";
  static constexpr std::array<EnumEntry<E>, 3> entries{{
      {E::BOTH, 0, "BOTH"},
      {E::ONLY_DIGITAL, 1, "ONLY_DIGITAL"},
      {E::ONLY_ANALOG, 2, "ONLY_ANALOG"},
  }};
};
