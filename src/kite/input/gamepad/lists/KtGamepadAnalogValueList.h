#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace kite::input::gamepad {
class KtGamepad;
}

namespace kite::input::gamepad::lists {

// Stick, trigger and pointer values of a gamepad, as its axis queries give them.
class KtGamepadAnalogValueList : public vellum::core::Object {
  VELLUM_CLASS(KtGamepadAnalogValueList)
 public:
  void init(KtGamepad* gamepad);

  KtGamepad* gamepad = nullptr;  // the owner

  virtual double get_LEFT_STICK_X();
  virtual double get_LEFT_STICK_Y();
  virtual double get_RIGHT_STICK_X();
  virtual double get_RIGHT_STICK_Y();
  virtual double get_LEFT_TRIGGER();
  virtual double get_RIGHT_TRIGGER();
  // Whatever the mapping's pointer support.
  virtual double get_POINTER_X();
  virtual double get_POINTER_Y();
  virtual double getAxis(int32_t id);
  virtual double getXAxis(int32_t id);
  virtual double getYAxis(int32_t id);
};

}  // namespace kite::input::gamepad::lists
