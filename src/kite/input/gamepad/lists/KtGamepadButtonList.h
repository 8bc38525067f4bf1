#pragma once

#include "kite/input/gamepad/lists/KtBaseGamepadList.h"

namespace kite::input::gamepad::lists {

// One property per gamepad input, each the list's check of the input id of the same name.
// LEFT_TRIGGER is the trigger axis, not LEFT_TRIGGER_BUTTON.
class KtGamepadButtonList : public KtBaseGamepadList {
  VELLUM_CLASS(KtGamepadButtonList)
 public:
  void init(KtInputState status, KtGamepad* gamepad);

  virtual bool get_A();
  virtual bool get_B();
  virtual bool get_X();
  virtual bool get_Y();
  virtual bool get_LEFT_SHOULDER();
  virtual bool get_RIGHT_SHOULDER();
  virtual bool get_BACK();
  virtual bool get_START();
  virtual bool get_LEFT_STICK_CLICK();
  virtual bool get_RIGHT_STICK_CLICK();
  virtual bool get_GUIDE();
  virtual bool get_DPAD_UP();
  virtual bool get_DPAD_DOWN();
  virtual bool get_DPAD_LEFT();
  virtual bool get_DPAD_RIGHT();
  virtual bool get_LEFT_TRIGGER();
  virtual bool get_RIGHT_TRIGGER();
  virtual bool get_EXTRA_0();
  virtual bool get_EXTRA_1();
  virtual bool get_EXTRA_2();
  virtual bool get_EXTRA_3();
};

}  // namespace kite::input::gamepad::lists
