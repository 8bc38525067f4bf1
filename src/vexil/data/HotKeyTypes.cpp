/*
 * Converts a binding set's device between enum, text, option word and index. Unrecognised input
 * falls back to Keyboard, so no conversion fails, and the text from toString reads back through
 * fromString as the same type.
 */
#include "vexil/data/HotKeyTypes.h"

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

std::string HotKeyTypes::toString(HotKeyType type) {
  return type == HotKeyType::Gamepad ? "Gamepad" : "Keyboard";
}

HotKeyType HotKeyTypes::fromString(std::optional<std::string_view> text) {
  return text && Conventions::lower(*text) == "gamepad" ? HotKeyType::Gamepad
                                                        : HotKeyType::Keyboard;
}

std::string HotKeyTypes::optionWord(HotKeyType type) {
  return type == HotKeyType::Gamepad ? "gamepad" : "keyboard";
}

HotKeyType HotKeyTypes::fromInt(int32_t index) {
  return index == 1 ? HotKeyType::Gamepad : HotKeyType::Keyboard;
}

}  // namespace com::corvanta::vexil
