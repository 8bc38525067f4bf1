#pragma once

#include "kite/input/gamepad/lists/KtGamepadAnalogStateList.h"
#include "kite/input/gamepad/lists/KtGamepadAnalogValueList.h"

namespace kite::input::gamepad::lists {

// A gamepad's stick values and the two stick movement states.
class KtGamepadAnalogList : public vellum::core::Object {
  VELLUM_CLASS(KtGamepadAnalogList)
 public:
  void init(KtGamepad* gamepad);

  vellum::core::Ref<KtGamepadAnalogValueList> value;
  // The stick left its rest position on this step.
  vellum::core::Ref<KtGamepadAnalogStateList> justMoved;
  // The stick came back to rest on this step.
  vellum::core::Ref<KtGamepadAnalogStateList> justReleased;
};

}  // namespace kite::input::gamepad::lists
