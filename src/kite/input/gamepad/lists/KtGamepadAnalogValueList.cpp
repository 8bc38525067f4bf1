/*
 * Reads the current analog values of one gamepad and stores none of them. Stick properties go
 * through getXAxis and getYAxis, which fetch the stick description from the mapping first;
 * triggers and pointer go by input id to the gamepad's own getAxis.
 */
#include "kite/input/gamepad/lists/KtGamepadAnalogValueList.h"

#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::lists::KtGamepadAnalogValueList,
                    "kite.input.gamepad.lists.KtGamepadAnalogValueList", vellum::core::Object) {
  c.accessor("LEFT_STICK_X", &KtGamepadAnalogValueList::get_LEFT_STICK_X)
      .accessor("LEFT_STICK_Y", &KtGamepadAnalogValueList::get_LEFT_STICK_Y)
      .accessor("RIGHT_STICK_X", &KtGamepadAnalogValueList::get_RIGHT_STICK_X)
      .accessor("RIGHT_STICK_Y", &KtGamepadAnalogValueList::get_RIGHT_STICK_Y)
      .accessor("LEFT_TRIGGER", &KtGamepadAnalogValueList::get_LEFT_TRIGGER)
      .accessor("RIGHT_TRIGGER", &KtGamepadAnalogValueList::get_RIGHT_TRIGGER)
      .accessor("POINTER_X", &KtGamepadAnalogValueList::get_POINTER_X)
      .accessor("POINTER_Y", &KtGamepadAnalogValueList::get_POINTER_Y);
}

namespace kite::input::gamepad::lists {

using ID = KtGamepadInputID;

void KtGamepadAnalogValueList::init(KtGamepad* gamepad_) {
  gamepad = gamepad_;
}

double KtGamepadAnalogValueList::get_LEFT_STICK_X() {
  return getXAxis(ID::LEFT_ANALOG_STICK);
}
double KtGamepadAnalogValueList::get_LEFT_STICK_Y() {
  return getYAxis(ID::LEFT_ANALOG_STICK);
}
double KtGamepadAnalogValueList::get_RIGHT_STICK_X() {
  return getXAxis(ID::RIGHT_ANALOG_STICK);
}
double KtGamepadAnalogValueList::get_RIGHT_STICK_Y() {
  return getYAxis(ID::RIGHT_ANALOG_STICK);
}
// This is the trigger's axis value; the button lists test the same id for a state instead.
double KtGamepadAnalogValueList::get_LEFT_TRIGGER() {
  return gamepad->getAxis(ID::LEFT_TRIGGER);
}
double KtGamepadAnalogValueList::get_RIGHT_TRIGGER() {
  return gamepad->getAxis(ID::RIGHT_TRIGGER);
}
// Does not look at supportsPointer, unlike KtGamepadPointerValueList, which gives 0 when the
// mapping lacks a pointer.
double KtGamepadAnalogValueList::get_POINTER_X() {
  return gamepad->getAxis(ID::POINTER_X);
}
double KtGamepadAnalogValueList::get_POINTER_Y() {
  return gamepad->getAxis(ID::POINTER_Y);
}
double KtGamepadAnalogValueList::getAxis(int32_t id) {
  return gamepad->getAxis(id);
}
// The id must name a stick, not an axis. For other ids, or a stick the model lacks, the base
// mapping's getAnalogStick gives null, and that null is handed on to the gamepad.
double KtGamepadAnalogValueList::getXAxis(int32_t id) {
  return gamepad->getAnalogXAxisValue(gamepad->mapping->getAnalogStick(id));
}
// Despite its name, getYAxisRaw is given the stick description here, not a raw axis number.
double KtGamepadAnalogValueList::getYAxis(int32_t id) {
  return gamepad->getYAxisRaw(gamepad->mapping->getAnalogStick(id));
}

}  // namespace kite::input::gamepad::lists
