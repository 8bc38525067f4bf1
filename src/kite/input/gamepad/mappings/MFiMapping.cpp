/*
 * Maps the inputs of an MFi pad to the shared gamepad ids and back. Both directions read one
 * table, and the id-to-raw direction then falls back to the analog sticks. initValues publishes
 * the same two stick objects that the fallback uses, so the two places must name the same sticks.
 */
#include "kite/input/gamepad/mappings/MFiMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/MFiID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::mappings::MFiMapping,
                    "kite.input.gamepad.mappings.MFiMapping",
                    kite::input::gamepad::mappings::KtGamepadMapping) {
  c.constructor();
}

namespace kite::input::gamepad::mappings {

namespace {

using ID = KtGamepadInputID;
using id::MFiID;

// The two trigger rows carry false: they give a raw number for an id but are left out of the way
// back.
const KtGamepadMapping::Row kRows[] = {
    {ID::A, MFiID::A, true},
    {ID::B, MFiID::B, true},
    {ID::X, MFiID::X, true},
    {ID::Y, MFiID::Y, true},
    {ID::LEFT_SHOULDER, MFiID::LB, true},
    {ID::RIGHT_SHOULDER, MFiID::RB, true},
    {ID::BACK, MFiID::BACK, true},
    {ID::START, MFiID::START, true},
    {ID::LEFT_STICK_CLICK, MFiID::LEFT_STICK_CLICK, true},
    {ID::RIGHT_STICK_CLICK, MFiID::RIGHT_STICK_CLICK, true},
    {ID::GUIDE, MFiID::GUIDE, true},
    {ID::DPAD_UP, MFiID::DPAD_UP, true},
    {ID::DPAD_DOWN, MFiID::DPAD_DOWN, true},
    {ID::DPAD_LEFT, MFiID::DPAD_LEFT, true},
    {ID::DPAD_RIGHT, MFiID::DPAD_RIGHT, true},
    {ID::LEFT_TRIGGER, MFiID::LEFT_TRIGGER, false},
    {ID::RIGHT_TRIGGER, MFiID::RIGHT_TRIGGER, false},
};

}  // namespace

void MFiMapping::initValues() {
  supportsMotion = false;
  supportsPointer = false;
  leftStick = MFiID::LEFT_ANALOG_STICK();
  rightStick = MFiID::RIGHT_ANALOG_STICK();
}

int32_t MFiMapping::getID(int32_t rawID) {
  return idFromTable(kRows, rawID);
}

int32_t MFiMapping::getRawID(int32_t id) {
  int32_t raw = rawFromTable(kRows, id);
  // A raw number of -1 cannot be used as a real input here, since it is what sends the id on to
  // the stick lookup.
  if (raw != -1) return raw;
  return rawFromSticks(MFiID::LEFT_ANALOG_STICK().get(), MFiID::RIGHT_ANALOG_STICK().get(), id);
}

}  // namespace kite::input::gamepad::mappings
