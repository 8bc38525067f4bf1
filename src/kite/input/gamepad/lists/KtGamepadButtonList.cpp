/*
 * Offers one named property per gamepad input, each answering whether that input is in the list's
 * state. Every getter passes its input id to the inherited check, which translates it through the
 * gamepad's mapping and asks the gamepad for the raw status. The list adds no state of its own, so
 * the same class serves any input state, depending on what init is given.
 */
#include "kite/input/gamepad/lists/KtGamepadButtonList.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "vellum/core/Reflect.h"

// Names the base list as parent, where check, checkRaw and ANY are registered; only the named
// inputs are added here.
VELLUM_DEFINE_CLASS(kite::input::gamepad::lists::KtGamepadButtonList,
                    "kite.input.gamepad.lists.KtGamepadButtonList",
                    kite::input::gamepad::lists::KtBaseGamepadList) {
  // The quoted names are separate from the method names, so renaming a getter does not change the
  // property, and a new getter needs its own line here.
  c.accessor("A", &KtGamepadButtonList::get_A)
      .accessor("B", &KtGamepadButtonList::get_B)
      .accessor("X", &KtGamepadButtonList::get_X)
      .accessor("Y", &KtGamepadButtonList::get_Y)
      .accessor("LEFT_SHOULDER", &KtGamepadButtonList::get_LEFT_SHOULDER)
      .accessor("RIGHT_SHOULDER", &KtGamepadButtonList::get_RIGHT_SHOULDER)
      .accessor("BACK", &KtGamepadButtonList::get_BACK)
      .accessor("START", &KtGamepadButtonList::get_START)
      .accessor("LEFT_STICK_CLICK", &KtGamepadButtonList::get_LEFT_STICK_CLICK)
      .accessor("RIGHT_STICK_CLICK", &KtGamepadButtonList::get_RIGHT_STICK_CLICK)
      .accessor("GUIDE", &KtGamepadButtonList::get_GUIDE)
      .accessor("DPAD_UP", &KtGamepadButtonList::get_DPAD_UP)
      .accessor("DPAD_DOWN", &KtGamepadButtonList::get_DPAD_DOWN)
      .accessor("DPAD_LEFT", &KtGamepadButtonList::get_DPAD_LEFT)
      .accessor("DPAD_RIGHT", &KtGamepadButtonList::get_DPAD_RIGHT)
      .accessor("LEFT_TRIGGER", &KtGamepadButtonList::get_LEFT_TRIGGER)
      .accessor("RIGHT_TRIGGER", &KtGamepadButtonList::get_RIGHT_TRIGGER)
      .accessor("EXTRA_0", &KtGamepadButtonList::get_EXTRA_0)
      .accessor("EXTRA_1", &KtGamepadButtonList::get_EXTRA_1)
      .accessor("EXTRA_2", &KtGamepadButtonList::get_EXTRA_2)
      .accessor("EXTRA_3", &KtGamepadButtonList::get_EXTRA_3);
}

namespace kite::input::gamepad::lists {

// Must run before any getter, because the base's gamepad pointer is null until then and check
// dereferences it.
void KtGamepadButtonList::init(KtInputState status, KtGamepad* gamepad) {
  KtBaseGamepadList::init(status, gamepad);
}

// If the mapping gives raw id 6 for A, this asks the gamepad whether raw input 6 has the list's
// state. Since check is virtual, overriding it changes all the getters at once.
bool KtGamepadButtonList::get_A() {
  return check(KtGamepadInputID::A);
}

bool KtGamepadButtonList::get_B() {
  return check(KtGamepadInputID::B);
}

bool KtGamepadButtonList::get_X() {
  return check(KtGamepadInputID::X);
}

bool KtGamepadButtonList::get_Y() {
  return check(KtGamepadInputID::Y);
}

bool KtGamepadButtonList::get_LEFT_SHOULDER() {
  return check(KtGamepadInputID::LEFT_SHOULDER);
}

bool KtGamepadButtonList::get_RIGHT_SHOULDER() {
  return check(KtGamepadInputID::RIGHT_SHOULDER);
}

bool KtGamepadButtonList::get_BACK() {
  return check(KtGamepadInputID::BACK);
}

bool KtGamepadButtonList::get_START() {
  return check(KtGamepadInputID::START);
}

// Tests the button under the stick; movement of the stick is covered by KtGamepadAnalogStateList.
bool KtGamepadButtonList::get_LEFT_STICK_CLICK() {
  return check(KtGamepadInputID::LEFT_STICK_CLICK);
}

bool KtGamepadButtonList::get_RIGHT_STICK_CLICK() {
  return check(KtGamepadInputID::RIGHT_STICK_CLICK);
}

bool KtGamepadButtonList::get_GUIDE() {
  return check(KtGamepadInputID::GUIDE);
}

bool KtGamepadButtonList::get_DPAD_UP() {
  return check(KtGamepadInputID::DPAD_UP);
}

bool KtGamepadButtonList::get_DPAD_DOWN() {
  return check(KtGamepadInputID::DPAD_DOWN);
}

bool KtGamepadButtonList::get_DPAD_LEFT() {
  return check(KtGamepadInputID::DPAD_LEFT);
}

bool KtGamepadButtonList::get_DPAD_RIGHT() {
  return check(KtGamepadInputID::DPAD_RIGHT);
}

// Gives a yes or no for the trigger's state; how far it is pulled comes from
// KtGamepadAnalogValueList.
bool KtGamepadButtonList::get_LEFT_TRIGGER() {
  return check(KtGamepadInputID::LEFT_TRIGGER);
}

bool KtGamepadButtonList::get_RIGHT_TRIGGER() {
  return check(KtGamepadInputID::RIGHT_TRIGGER);
}

// What the extra inputs stand for depends on the model's mapping. Where it has none, the raw id is
// -1 and the check runs with that.
bool KtGamepadButtonList::get_EXTRA_0() {
  return check(KtGamepadInputID::EXTRA_0);
}

bool KtGamepadButtonList::get_EXTRA_1() {
  return check(KtGamepadInputID::EXTRA_1);
}

bool KtGamepadButtonList::get_EXTRA_2() {
  return check(KtGamepadInputID::EXTRA_2);
}

bool KtGamepadButtonList::get_EXTRA_3() {
  return check(KtGamepadInputID::EXTRA_3);
}

}  // namespace kite::input::gamepad::lists
