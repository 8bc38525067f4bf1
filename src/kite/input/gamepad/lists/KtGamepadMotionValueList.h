#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace kite::input::gamepad {
class KtGamepad;
}

namespace kite::input::gamepad::lists {

// Tilt values, 0 while the mapping reports no motion.
class KtGamepadMotionValueList : public vellum::core::Object {
  VELLUM_CLASS(KtGamepadMotionValueList)
 public:
  void init(KtGamepad* gamepad);

  KtGamepad* gamepad = nullptr;  // the owner

  virtual double get_TILT_PITCH();
  virtual double get_TILT_ROLL();
  virtual double getAxis(int32_t id);
  virtual bool get_isSupported();
};

}  // namespace kite::input::gamepad::lists
