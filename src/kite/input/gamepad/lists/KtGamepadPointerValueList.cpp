/*
 * Reads the pointer position of one gamepad, with the same support check in front of both
 * coordinates.
 */
#include "kite/input/gamepad/lists/KtGamepadPointerValueList.h"

#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::lists::KtGamepadPointerValueList,
                    "kite.input.gamepad.lists.KtGamepadPointerValueList", vellum::core::Object) {
  c.accessor("X", &KtGamepadPointerValueList::get_X)
      .accessor("Y", &KtGamepadPointerValueList::get_Y)
      .accessor("isSupported", &KtGamepadPointerValueList::get_isSupported);
}

namespace kite::input::gamepad::lists {

void KtGamepadPointerValueList::init(KtGamepad* gamepad_) {
  gamepad = gamepad_;
}

double KtGamepadPointerValueList::get_X() {
  return getAxis(KtGamepadInputID::POINTER_X);
}

double KtGamepadPointerValueList::get_Y() {
  return getAxis(KtGamepadInputID::POINTER_Y);
}

// The check comes first, so without pointer support the gamepad's axis is not queried. A 0 may
// also be a real coordinate; use get_isSupported to tell.
double KtGamepadPointerValueList::getAxis(int32_t id) {
  return get_isSupported() ? gamepad->getAxis(id) : 0.0;
}

// Reads a plain field of the current mapping, so the mapping must not be null.
bool KtGamepadPointerValueList::get_isSupported() {
  return gamepad->mapping->supportsPointer;
}

}  // namespace kite::input::gamepad::lists
