#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::input::gamepad {

// Extension plugged into a Wii remote.
enum class KtGamepadAttachment : int32_t {
  WII_NUNCHUCK = 0,
  WII_CLASSIC_CONTROLLER = 1,
  NONE = 2,
};

}  // namespace kite::input::gamepad

template <>
struct vellum::core::EnumInfo<kite::input::gamepad::KtGamepadAttachment> {
  using E = kite::input::gamepad::KtGamepadAttachment;
  static constexpr std::string_view typeName = "KtGamepadAttachment";
  static constexpr std::array<EnumEntry<E>, 3> entries{{
      {E::WII_NUNCHUCK, 0, "WII_NUNCHUCK"},
      {E::WII_CLASSIC_CONTROLLER, 1, "WII_CLASSIC_CONTROLLER"},
      {E::NONE, 2, "NONE"},
  }};
};
