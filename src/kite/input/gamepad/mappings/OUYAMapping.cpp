/*
 * Maps an OUYA pad to the shared gamepad ids and back through a single table. getID reads only
 * that table, while getRawID goes on to the analog sticks when the table has no raw number to
 * offer. The table also lists two ids that the pad cannot produce, and these take the same
 * fallback.
 */
#include "kite/input/gamepad/mappings/OUYAMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/OUYAID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::mappings::OUYAMapping,
                    "kite.input.gamepad.mappings.OUYAMapping",
                    kite::input::gamepad::mappings::KtGamepadMapping) {
  c.constructor();
}

namespace kite::input::gamepad::mappings {

namespace {

using ID = KtGamepadInputID;
using id::OUYAID;

// The letters mislead here: the pad's O is A, its A is B and its U is X. BACK and START hold -1 in
// place of a raw number.
const KtGamepadMapping::Row kRows[] = {
    {ID::A, OUYAID::O, true},
    {ID::B, OUYAID::A, true},
    {ID::X, OUYAID::U, true},
    {ID::Y, OUYAID::Y, true},
    {ID::LEFT_SHOULDER, OUYAID::LB, true},
    {ID::RIGHT_SHOULDER, OUYAID::RB, true},
    {ID::BACK, -1, true},
    {ID::START, -1, true},
    {ID::LEFT_STICK_CLICK, OUYAID::LEFT_STICK_CLICK, true},
    {ID::RIGHT_STICK_CLICK, OUYAID::RIGHT_STICK_CLICK, true},
    {ID::GUIDE, OUYAID::HOME, true},
    {ID::DPAD_UP, OUYAID::DPAD_UP, true},
    {ID::DPAD_DOWN, OUYAID::DPAD_DOWN, true},
    {ID::DPAD_LEFT, OUYAID::DPAD_LEFT, true},
    {ID::DPAD_RIGHT, OUYAID::DPAD_RIGHT, true},
    {ID::LEFT_TRIGGER, OUYAID::LEFT_TRIGGER, true},
    {ID::RIGHT_TRIGGER, OUYAID::RIGHT_TRIGGER, true},
};

}  // namespace

void OUYAMapping::initValues() {
  supportsMotion = false;
  supportsPointer = false;
  leftStick = OUYAID::LEFT_ANALOG_STICK();
  rightStick = OUYAID::RIGHT_ANALOG_STICK();
}

int32_t OUYAMapping::getID(int32_t rawID) {
  return idFromTable(kRows, rawID);
}

int32_t OUYAMapping::getRawID(int32_t id) {
  int32_t raw = rawFromTable(kRows, id);
  // A row holding -1 looks the same as a missing row, so getRawID for BACK or START also reaches
  // the stick lookup.
  if (raw != -1) return raw;
  return rawFromSticks(OUYAID::LEFT_ANALOG_STICK().get(), OUYAID::RIGHT_ANALOG_STICK().get(), id);
}

}  // namespace kite::input::gamepad::mappings
