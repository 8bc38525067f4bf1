/*
 * Answers whether a stick, or one of its axes, is in the state given at init. The properties pass
 * a stick id to checkXY, checkX or checkY, which look up the stick in the gamepad's current
 * mapping and test its raw axes through checkRaw.
 */
#include "kite/input/gamepad/lists/KtGamepadAnalogStateList.h"

#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::lists::KtGamepadAnalogStateList,
                    "kite.input.gamepad.lists.KtGamepadAnalogStateList", vellum::core::Object) {
  c.accessor("LEFT_STICK", &KtGamepadAnalogStateList::get_LEFT_STICK)
      .accessor("LEFT_STICK_X", &KtGamepadAnalogStateList::get_LEFT_STICK_X)
      .accessor("LEFT_STICK_Y", &KtGamepadAnalogStateList::get_LEFT_STICK_Y)
      .accessor("RIGHT_STICK", &KtGamepadAnalogStateList::get_RIGHT_STICK)
      .accessor("RIGHT_STICK_X", &KtGamepadAnalogStateList::get_RIGHT_STICK_X)
      .accessor("RIGHT_STICK_Y", &KtGamepadAnalogStateList::get_RIGHT_STICK_Y);
}

namespace kite::input::gamepad::lists {

using ID = KtGamepadInputID;

void KtGamepadAnalogStateList::init(KtInputState status_, KtGamepad* gamepad_) {
  gamepad = gamepad_;
  status = status_;
}

bool KtGamepadAnalogStateList::get_LEFT_STICK() {
  return checkXY(ID::LEFT_ANALOG_STICK);
}
bool KtGamepadAnalogStateList::get_LEFT_STICK_X() {
  return checkX(ID::LEFT_ANALOG_STICK);
}
bool KtGamepadAnalogStateList::get_LEFT_STICK_Y() {
  return checkY(ID::LEFT_ANALOG_STICK);
}
bool KtGamepadAnalogStateList::get_RIGHT_STICK() {
  return checkXY(ID::RIGHT_ANALOG_STICK);
}
bool KtGamepadAnalogStateList::get_RIGHT_STICK_X() {
  return checkX(ID::RIGHT_ANALOG_STICK);
}
bool KtGamepadAnalogStateList::get_RIGHT_STICK_Y() {
  return checkY(ID::RIGHT_ANALOG_STICK);
}

// With JUST_PRESSED, x just pressed and y released gives true, but x just pressed while y is
// already held gives false, since the stick had left rest before. With JUST_RELEASED, x just
// released while y is still held gives false.
bool KtGamepadAnalogStateList::checkXY(int32_t id) {
  auto stick = gamepad->mapping->getAnalogStick(id);
  // A mapping without this stick gives false for every state, RELEASED included.
  if (!stick) return false;
  bool xPass = checkRaw(stick->x, status);
  bool yPass = checkRaw(stick->y, status);
  if (xPass && yPass) return true;
  // States are tested exactly, so rest needs both checks: an axis that came back on this step is
  // not yet RELEASED.
  auto atRest = [this](int32_t axis) {
    bool released = checkRaw(axis, KtInputState::RELEASED);
    bool justReleased = checkRaw(axis, KtInputState::JUST_RELEASED);
    return released || justReleased;
  };
  if (xPass && atRest(stick->y)) return true;
  if (yPass && atRest(stick->x)) return true;
  return false;
}

// Ignores the y axis, so this can be true while checkXY for the same stick is false.
bool KtGamepadAnalogStateList::checkX(int32_t id) {
  auto stick = gamepad->mapping->getAnalogStick(id);
  return stick && checkRaw(stick->x, status);
}

bool KtGamepadAnalogStateList::checkY(int32_t id) {
  auto stick = gamepad->mapping->getAnalogStick(id);
  return stick && checkRaw(stick->y, status);
}

bool KtGamepadAnalogStateList::checkRaw(int32_t rawID, KtInputState state) {
  return gamepad->checkStatusRaw(rawID, state);
}

}  // namespace kite::input::gamepad::lists
