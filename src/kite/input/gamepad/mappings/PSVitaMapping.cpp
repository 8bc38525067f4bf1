/*
 * Maps the PS Vita's controls to the shared gamepad ids and back, and reports which of its axes
 * are flipped. Both lookups share one table, and getRawID adds a search of the two analog sticks.
 * Ids for controls the device lacks stay in the table without a raw number.
 */
#include "kite/input/gamepad/mappings/PSVitaMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/PSVitaID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::mappings::PSVitaMapping,
                    "kite.input.gamepad.mappings.PSVitaMapping",
                    kite::input::gamepad::mappings::KtGamepadMapping) {
  c.constructor();
}

namespace kite::input::gamepad::mappings {

namespace {

using ID = KtGamepadInputID;
using id::PSVitaID;

// Stick clicks, GUIDE and both triggers hold -1; L and R serve as the shoulders.
const KtGamepadMapping::Row kRows[] = {
    {ID::A, PSVitaID::X, true},
    {ID::B, PSVitaID::CIRCLE, true},
    {ID::X, PSVitaID::SQUARE, true},
    {ID::Y, PSVitaID::TRIANGLE, true},
    {ID::LEFT_SHOULDER, PSVitaID::L, true},
    {ID::RIGHT_SHOULDER, PSVitaID::R, true},
    {ID::BACK, PSVitaID::SELECT, true},
    {ID::START, PSVitaID::START, true},
    {ID::LEFT_STICK_CLICK, -1, true},
    {ID::RIGHT_STICK_CLICK, -1, true},
    {ID::GUIDE, -1, true},
    {ID::DPAD_UP, PSVitaID::DPAD_UP, true},
    {ID::DPAD_DOWN, PSVitaID::DPAD_DOWN, true},
    {ID::DPAD_LEFT, PSVitaID::DPAD_LEFT, true},
    {ID::DPAD_RIGHT, PSVitaID::DPAD_RIGHT, true},
    {ID::LEFT_TRIGGER, -1, false},
    {ID::RIGHT_TRIGGER, -1, false},
};

}  // namespace

void PSVitaMapping::initValues() {
  supportsMotion = false;
  supportsPointer = false;
  leftStick = PSVitaID::LEFT_ANALOG_STICK();
  rightStick = PSVitaID::RIGHT_ANALOG_STICK();
}

int32_t PSVitaMapping::getID(int32_t rawID) {
  return idFromTable(kRows, rawID);
}

int32_t PSVitaMapping::getRawID(int32_t id) {
  int32_t raw = rawFromTable(kRows, id);
  // The -1 rows fall through to the sticks just as unlisted ids do.
  if (raw != -1) return raw;
  return rawFromSticks(PSVitaID::LEFT_ANALOG_STICK().get(), PSVitaID::RIGHT_ANALOG_STICK().get(),
                       id);
}

bool PSVitaMapping::isAxisFlipped(int32_t axisID) {
  // The axis numbers come from the stick objects themselves, so a renumbered stick needs no change
  // here. The x axes and any other number give false.
  return axisID == PSVitaID::LEFT_ANALOG_STICK()->y || axisID == PSVitaID::RIGHT_ANALOG_STICK()->y;
}

}  // namespace kite::input::gamepad::mappings
