/*
 * Maps an XInput pad to the shared gamepad ids and back. Both directions read one table, which
 * keeps a button's two translations in agreement, and getRawID then turns to the analog sticks for
 * ids the table does not hold. initValues exposes those same sticks and declares that the pad has
 * neither motion nor pointer input.
 */
#include "kite/input/gamepad/mappings/XInputMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::mappings::XInputMapping,
                    "kite.input.gamepad.mappings.XInputMapping",
                    kite::input::gamepad::mappings::KtGamepadMapping) {
  c.constructor();
}

namespace kite::input::gamepad::mappings {

namespace {

using ID = KtGamepadInputID;
using id::XInputID;

// getID is the exact inverse of getRawID (A is 6 both ways): a binding captured from a raw
// button must name the button that was pressed.
const KtGamepadMapping::Row kRows[] = {
    {ID::A, XInputID::A, true},
    {ID::B, XInputID::B, true},
    {ID::X, XInputID::X, true},
    {ID::Y, XInputID::Y, true},
    {ID::LEFT_SHOULDER, XInputID::LB, true},
    {ID::RIGHT_SHOULDER, XInputID::RB, true},
    {ID::BACK, XInputID::BACK, true},
    {ID::START, XInputID::START, true},
    {ID::LEFT_STICK_CLICK, XInputID::LEFT_STICK_CLICK, true},
    {ID::RIGHT_STICK_CLICK, XInputID::RIGHT_STICK_CLICK, true},
    {ID::GUIDE, XInputID::GUIDE, true},
    {ID::DPAD_UP, XInputID::DPAD_UP, true},
    {ID::DPAD_DOWN, XInputID::DPAD_DOWN, true},
    {ID::DPAD_LEFT, XInputID::DPAD_LEFT, true},
    {ID::DPAD_RIGHT, XInputID::DPAD_RIGHT, true},
    {ID::LEFT_TRIGGER, XInputID::LEFT_TRIGGER, true},
    {ID::RIGHT_TRIGGER, XInputID::RIGHT_TRIGGER, true},
};

}  // namespace

void XInputMapping::initValues() {
  supportsMotion = false;
  supportsPointer = false;
  // These must stay the sticks that getRawID searches, since that method asks XInputID for them
  // directly and does not read these fields.
  leftStick = XInputID::LEFT_ANALOG_STICK();
  rightStick = XInputID::RIGHT_ANALOG_STICK();
}

int32_t XInputMapping::getID(int32_t rawID) {
  // Triggers are included, as their rows carry true like the buttons.
  return idFromTable(kRows, rawID);
}

int32_t XInputMapping::getRawID(int32_t id) {
  int32_t raw = rawFromTable(kRows, id);
  // The table comes first, so the sticks never override a button row; -1 is the only value that
  // lets the search go on.
  if (raw != -1) return raw;
  return rawFromSticks(XInputID::LEFT_ANALOG_STICK().get(), XInputID::RIGHT_ANALOG_STICK().get(),
                       id);
}

}  // namespace kite::input::gamepad::mappings
