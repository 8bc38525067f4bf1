#pragma once

namespace com::corvanta::vexil {

// What a binding set binds: keyboard keys or gamepad inputs (HotKeyTypes gives its texts).
enum class HotKeyType { Keyboard, Gamepad };

}  // namespace com::corvanta::vexil
