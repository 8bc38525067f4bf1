#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::input::actions {

// The device class an action input reads; ALL stands for mouse, keyboard and gamepads when a
// set is activated.
enum class KtInputDevice {
  UNKNOWN = 0,
  MOUSE = 1,
  MOUSE_WHEEL = 2,
  KEYBOARD = 3,
  GAMEPAD = 4,
  STEAM_CONTROLLER = 5,
  IKTINPUT_OBJECT = 6,
  ALL = 7,
};

// Device instances of an input; 0 and up name one instance (a gamepad's id).
struct KtInputDeviceID {
  static constexpr int32_t ALL = -1;
  static constexpr int32_t FIRST_ACTIVE = -2;
  static constexpr int32_t NONE = -3;
};

}  // namespace kite::input::actions

template <>
struct vellum::core::EnumInfo<kite::input::actions::KtInputDevice> {
  using E = kite::input::actions::KtInputDevice;
  static constexpr std::string_view typeName = "KtInputDevice";
  static constexpr std::array<EnumEntry<E>, 8> entries{{{E::UNKNOWN, 0, "UNKNOWN"},
                                                        {E::MOUSE, 1, "MOUSE"},
                                                        {E::MOUSE_WHEEL, 2, "MOUSE_WHEEL"},
                                                        {E::KEYBOARD, 3, "KEYBOARD"},
                                                        {E::GAMEPAD, 4, "GAMEPAD"},
                                                        {E::STEAM_CONTROLLER, 5, "STEAM_CONTROLLER"},
                                                        {E::IKTINPUT_OBJECT, 6, "IKTINPUT_OBJECT"},
                                                        {E::ALL, 7, "ALL"}}};
};
