#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace kite::input::gamepad {
class KtGamepad;
}

namespace kite::input::gamepad::lists {

// Pointer values, 0 while the mapping reports no pointer.
class KtGamepadPointerValueList : public vellum::core::Object {
  VELLUM_CLASS(KtGamepadPointerValueList)
 public:
  void init(KtGamepad* gamepad);

  KtGamepad* gamepad = nullptr;  // the owner

  virtual double get_X();
  virtual double get_Y();
  virtual double getAxis(int32_t id);
  virtual bool get_isSupported();
};

}  // namespace kite::input::gamepad::lists
