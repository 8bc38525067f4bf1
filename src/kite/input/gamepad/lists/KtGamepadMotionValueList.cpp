/*
 * Reads the tilt of one gamepad, letting the mapping decide first whether there is motion to read.
 * Both properties go through getAxis, which holds the only support check.
 */
#include "kite/input/gamepad/lists/KtGamepadMotionValueList.h"

#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::lists::KtGamepadMotionValueList,
                    "kite.input.gamepad.lists.KtGamepadMotionValueList", vellum::core::Object) {
  c.accessor("TILT_PITCH", &KtGamepadMotionValueList::get_TILT_PITCH)
      .accessor("TILT_ROLL", &KtGamepadMotionValueList::get_TILT_ROLL)
      .accessor("isSupported", &KtGamepadMotionValueList::get_isSupported);
}

namespace kite::input::gamepad::lists {

void KtGamepadMotionValueList::init(KtGamepad* gamepad_) {
  gamepad = gamepad_;
}

double KtGamepadMotionValueList::get_TILT_PITCH() {
  return getAxis(KtGamepadInputID::TILT_PITCH);
}

double KtGamepadMotionValueList::get_TILT_ROLL() {
  return getAxis(KtGamepadInputID::TILT_ROLL);
}

// Support is checked on each read, so the result follows a change of mapping. A 0 can mean either
// level or unsupported; get_isSupported tells them apart.
double KtGamepadMotionValueList::getAxis(int32_t id) {
  return get_isSupported() ? gamepad->getAxis(id) : 0.0;
}

bool KtGamepadMotionValueList::get_isSupported() {
  return gamepad->mapping->supportsMotion;
}

}  // namespace kite::input::gamepad::lists
