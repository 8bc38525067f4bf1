/*
 * Groups the analog views of one gamepad by creating a value list and two state lists that all
 * point to the same gamepad.
 */
#include "kite/input/gamepad/lists/KtGamepadAnalogList.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::lists::KtGamepadAnalogList,
                    "kite.input.gamepad.lists.KtGamepadAnalogList", vellum::core::Object) {
  c.field("value", &KtGamepadAnalogList::value)
      .field("justMoved", &KtGamepadAnalogList::justMoved)
      .field("justReleased", &KtGamepadAnalogList::justReleased);
}

namespace kite::input::gamepad::lists {

void KtGamepadAnalogList::init(KtGamepad* gamepad) {
  value = vellum::core::make<KtGamepadAnalogValueList>(gamepad);
  // An axis leaving rest counts as a press, so "moved" is JUST_PRESSED and coming back is
  // JUST_RELEASED.
  justMoved = vellum::core::make<KtGamepadAnalogStateList>(KtInputState::JUST_PRESSED, gamepad);
  justReleased = vellum::core::make<KtGamepadAnalogStateList>(KtInputState::JUST_RELEASED, gamepad);
}

}  // namespace kite::input::gamepad::lists
