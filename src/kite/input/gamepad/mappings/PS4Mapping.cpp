/*
 * Maps a PS4 pad to the shared gamepad ids and back, with one table behind both directions.
 * getRawID tries the table first and the two analog sticks second, whereas getID has no stick
 * stage. The sticks stored by initValues are the ones getRawID searches.
 */
#include "kite/input/gamepad/mappings/PS4Mapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/PS4ID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::mappings::PS4Mapping,
                    "kite.input.gamepad.mappings.PS4Mapping",
                    kite::input::gamepad::mappings::KtGamepadMapping) {
  c.constructor();
}

namespace kite::input::gamepad::mappings {

namespace {

using ID = KtGamepadInputID;
using id::PS4ID;

// PS4ID::X is the cross button and becomes A, while the shared id X belongs to SQUARE. L2 and R2
// carry false, so a raw trigger number does not turn into an id, though the trigger ids still have
// raw numbers.
const KtGamepadMapping::Row kRows[] = {
    {ID::A, PS4ID::X, true},
    {ID::B, PS4ID::CIRCLE, true},
    {ID::X, PS4ID::SQUARE, true},
    {ID::Y, PS4ID::TRIANGLE, true},
    {ID::LEFT_SHOULDER, PS4ID::L1, true},
    {ID::RIGHT_SHOULDER, PS4ID::R1, true},
    {ID::BACK, PS4ID::SHARE, true},
    {ID::START, PS4ID::OPTIONS, true},
    {ID::LEFT_STICK_CLICK, PS4ID::LEFT_STICK_CLICK, true},
    {ID::RIGHT_STICK_CLICK, PS4ID::RIGHT_STICK_CLICK, true},
    {ID::GUIDE, PS4ID::PS, true},
    {ID::DPAD_UP, PS4ID::DPAD_UP, true},
    {ID::DPAD_DOWN, PS4ID::DPAD_DOWN, true},
    {ID::DPAD_LEFT, PS4ID::DPAD_LEFT, true},
    {ID::DPAD_RIGHT, PS4ID::DPAD_RIGHT, true},
    {ID::LEFT_TRIGGER, PS4ID::L2, false},
    {ID::RIGHT_TRIGGER, PS4ID::R2, false},
};

}  // namespace

void PS4Mapping::initValues() {
  supportsMotion = false;
  supportsPointer = false;
  leftStick = PS4ID::LEFT_ANALOG_STICK();
  rightStick = PS4ID::RIGHT_ANALOG_STICK();
}

int32_t PS4Mapping::getID(int32_t rawID) {
  return idFromTable(kRows, rawID);
}

int32_t PS4Mapping::getRawID(int32_t id) {
  int32_t raw = rawFromTable(kRows, id);
  // Reached with -1 for ids that have no row, such as stick directions.
  if (raw != -1) return raw;
  return rawFromSticks(PS4ID::LEFT_ANALOG_STICK().get(), PS4ID::RIGHT_ANALOG_STICK().get(), id);
}

}  // namespace kite::input::gamepad::mappings
