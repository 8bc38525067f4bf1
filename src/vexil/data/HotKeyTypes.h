#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vexil/data/HotKeyType.h"

namespace com::corvanta::vexil {

// The text forms of a binding set's device.
struct HotKeyTypes {
  // "Keyboard" or "Gamepad", as the type is named.
  static std::string toString(HotKeyType type);
  // The table's "type" attribute: "gamepad" in any case is Gamepad; any other text, or none,
  // Keyboard.
  static HotKeyType fromString(std::optional<std::string_view> text);
  // The middle word of a binding's option key: "gamepad" or "keyboard".
  static std::string optionWord(HotKeyType type);
  static int32_t toInt(HotKeyType type) { return static_cast<int32_t>(type); }
  // 1 is Gamepad, every other index Keyboard.
  static HotKeyType fromInt(int32_t index);
};

}  // namespace com::corvanta::vexil
