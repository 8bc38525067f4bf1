#pragma once

#include <cstdint>

#include "kite/input/KtInputState.h"
#include "vellum/core/Object.h"

namespace kite::input::gamepad {
class KtGamepad;
}

namespace kite::input::gamepad::lists {

// Tests a gamepad's sticks for one state. A stick has it when both axes have it, or when one
// has it and the other is at rest (released or just released).
class KtGamepadAnalogStateList : public vellum::core::Object {
  VELLUM_CLASS(KtGamepadAnalogStateList)
 public:
  void init(KtInputState status, KtGamepad* gamepad);

  KtGamepad* gamepad = nullptr;  // the owner
  KtInputState status = KtInputState::RELEASED;

  virtual bool get_LEFT_STICK();
  virtual bool get_LEFT_STICK_X();
  virtual bool get_LEFT_STICK_Y();
  virtual bool get_RIGHT_STICK();
  virtual bool get_RIGHT_STICK_X();
  virtual bool get_RIGHT_STICK_Y();
  virtual bool checkXY(int32_t id);
  virtual bool checkX(int32_t id);
  virtual bool checkY(int32_t id);
  // With the state given, not the list's own.
  virtual bool checkRaw(int32_t rawID, KtInputState state);
};

}  // namespace kite::input::gamepad::lists
