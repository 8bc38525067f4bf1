/*
 * Translates between the raw numbers of a Logitech pad and the shared KtGamepadInputID values, in
 * both directions. One table serves both lookups, so an edited row changes getID and getRawID
 * together. Going from id to raw has a second stage that asks the two analog sticks, while raw to
 * id uses the table alone.
 */
#include "kite/input/gamepad/mappings/LogitechMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/LogitechID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::mappings::LogitechMapping,
                    "kite.input.gamepad.mappings.LogitechMapping",
                    kite::input::gamepad::mappings::KtGamepadMapping) {
  c.constructor();
}

namespace kite::input::gamepad::mappings {

namespace {

using ID = KtGamepadInputID;
using id::LogitechID;

// The numbered face buttons do not follow the order A, B, X, Y: A is TWO, B is THREE, X is ONE and
// Y is FOUR. The triggers are the numbered inputs SEVEN and EIGHT.
const KtGamepadMapping::Row kRows[] = {
    {ID::A, LogitechID::TWO, true},
    {ID::B, LogitechID::THREE, true},
    {ID::X, LogitechID::ONE, true},
    {ID::Y, LogitechID::FOUR, true},
    {ID::LEFT_SHOULDER, LogitechID::FIVE, true},
    {ID::RIGHT_SHOULDER, LogitechID::SIX, true},
    {ID::BACK, LogitechID::NINE, true},
    {ID::START, LogitechID::TEN, true},
    {ID::LEFT_STICK_CLICK, LogitechID::LEFT_STICK_CLICK, true},
    {ID::RIGHT_STICK_CLICK, LogitechID::RIGHT_STICK_CLICK, true},
    {ID::GUIDE, LogitechID::LOGITECH, true},
    {ID::DPAD_UP, LogitechID::DPAD_UP, true},
    {ID::DPAD_DOWN, LogitechID::DPAD_DOWN, true},
    {ID::DPAD_LEFT, LogitechID::DPAD_LEFT, true},
    {ID::DPAD_RIGHT, LogitechID::DPAD_RIGHT, true},
    {ID::LEFT_TRIGGER, LogitechID::SEVEN, true},
    {ID::RIGHT_TRIGGER, LogitechID::EIGHT, true},
};

}  // namespace

void LogitechMapping::initValues() {
  supportsMotion = false;
  supportsPointer = false;
  leftStick = LogitechID::LEFT_ANALOG_STICK();
  rightStick = LogitechID::RIGHT_ANALOG_STICK();
}

int32_t LogitechMapping::getID(int32_t rawID) {
  return idFromTable(kRows, rawID);
}

int32_t LogitechMapping::getRawID(int32_t id) {
  int32_t raw = rawFromTable(kRows, id);
  // -1 means the table gave no raw number, so a table row wins over a stick for the same id.
  if (raw != -1) return raw;
  return rawFromSticks(LogitechID::LEFT_ANALOG_STICK().get(),
                       LogitechID::RIGHT_ANALOG_STICK().get(), id);
}

}  // namespace kite::input::gamepad::mappings
