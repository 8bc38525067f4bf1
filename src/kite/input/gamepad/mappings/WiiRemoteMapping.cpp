/*
 * Maps a Wii remote to the shared gamepad ids, with one table each for the remote alone, with a
 * nunchuk and with a classic controller. The attachment is the state that ties the methods
 * together: set_attachment selects the sticks and forwards the value to the base class, and the
 * lookups and the motion test read it afterwards. Going from id to raw can also search the analog
 * sticks, but only when something is attached.
 */
#include "kite/input/gamepad/mappings/WiiRemoteMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/WiiRemoteID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::mappings::WiiRemoteMapping,
                    "kite.input.gamepad.mappings.WiiRemoteMapping",
                    kite::input::gamepad::mappings::KtGamepadMapping) {
  c.constructor();
}

namespace kite::input::gamepad::mappings {

namespace {

using ID = KtGamepadInputID;
using id::WiiRemoteID;

// Tilt pitch and roll are axes and carry false, unlike the button rows. There are no shoulder or
// trigger rows, so those ids have no raw number on a bare remote.
const KtGamepadMapping::Row kDefault[] = {
    {ID::A, WiiRemoteID::REMOTE_A, true},
    {ID::B, WiiRemoteID::REMOTE_B, true},
    {ID::X, WiiRemoteID::REMOTE_ONE, true},
    {ID::Y, WiiRemoteID::REMOTE_TWO, true},
    {ID::BACK, WiiRemoteID::REMOTE_MINUS, true},
    {ID::START, WiiRemoteID::REMOTE_PLUS, true},
    {ID::GUIDE, WiiRemoteID::REMOTE_HOME, true},
    {ID::DPAD_UP, WiiRemoteID::REMOTE_DPAD_UP, true},
    {ID::DPAD_DOWN, WiiRemoteID::REMOTE_DPAD_DOWN, true},
    {ID::DPAD_LEFT, WiiRemoteID::REMOTE_DPAD_LEFT, true},
    {ID::DPAD_RIGHT, WiiRemoteID::REMOTE_DPAD_RIGHT, true},
    {ID::TILT_PITCH, WiiRemoteID::REMOTE_TILT_PITCH, false},
    {ID::TILT_ROLL, WiiRemoteID::REMOTE_TILT_ROLL, false},
};

// C and Z become the left shoulder and left trigger. Tilt has its own raw constants here, separate
// from those of the bare remote.
const KtGamepadMapping::Row kNunchuk[] = {
    {ID::A, WiiRemoteID::NUNCHUK_A, true},
    {ID::B, WiiRemoteID::NUNCHUK_B, true},
    {ID::X, WiiRemoteID::NUNCHUK_ONE, true},
    {ID::Y, WiiRemoteID::NUNCHUK_TWO, true},
    {ID::LEFT_SHOULDER, WiiRemoteID::NUNCHUK_C, true},
    {ID::BACK, WiiRemoteID::NUNCHUK_MINUS, true},
    {ID::START, WiiRemoteID::NUNCHUK_PLUS, true},
    {ID::GUIDE, WiiRemoteID::NUNCHUK_HOME, true},
    {ID::DPAD_UP, WiiRemoteID::NUNCHUK_DPAD_UP, true},
    {ID::DPAD_DOWN, WiiRemoteID::NUNCHUK_DPAD_DOWN, true},
    {ID::DPAD_LEFT, WiiRemoteID::NUNCHUK_DPAD_LEFT, true},
    {ID::DPAD_RIGHT, WiiRemoteID::NUNCHUK_DPAD_RIGHT, true},
    {ID::LEFT_TRIGGER, WiiRemoteID::NUNCHUK_Z, true},
    {ID::TILT_PITCH, WiiRemoteID::NUNCHUK_TILT_PITCH, false},
    {ID::TILT_ROLL, WiiRemoteID::NUNCHUK_TILT_ROLL, false},
};

// A and B swap letters, as do X and Y: getRawID for A returns CLASSIC_B. There are no tilt rows,
// and ONE and TWO use the EXTRA ids.
const KtGamepadMapping::Row kClassic[] = {
    {ID::A, WiiRemoteID::CLASSIC_B, true},
    {ID::B, WiiRemoteID::CLASSIC_A, true},
    {ID::X, WiiRemoteID::CLASSIC_Y, true},
    {ID::Y, WiiRemoteID::CLASSIC_X, true},
    {ID::LEFT_SHOULDER, WiiRemoteID::CLASSIC_ZL, true},
    {ID::RIGHT_SHOULDER, WiiRemoteID::CLASSIC_ZR, true},
    {ID::BACK, WiiRemoteID::CLASSIC_SELECT, true},
    {ID::START, WiiRemoteID::CLASSIC_START, true},
    {ID::GUIDE, WiiRemoteID::CLASSIC_HOME, true},
    {ID::DPAD_UP, WiiRemoteID::CLASSIC_DPAD_UP, true},
    {ID::DPAD_DOWN, WiiRemoteID::CLASSIC_DPAD_DOWN, true},
    {ID::DPAD_LEFT, WiiRemoteID::CLASSIC_DPAD_LEFT, true},
    {ID::DPAD_RIGHT, WiiRemoteID::CLASSIC_DPAD_RIGHT, true},
    {ID::LEFT_TRIGGER, WiiRemoteID::CLASSIC_L, true},
    {ID::RIGHT_TRIGGER, WiiRemoteID::CLASSIC_R, true},
    {ID::EXTRA_0, WiiRemoteID::CLASSIC_ONE, true},
    {ID::EXTRA_1, WiiRemoteID::CLASSIC_TWO, true},
};

}  // namespace

// The sticks depend on the attachment, so set_attachment chooses them.
void WiiRemoteMapping::initValues() {
  // Describes the remote as a whole and does not change with the attachment; isAxisForMotion gives
  // the answer for a single axis.
  supportsMotion = true;
  supportsPointer = false;
}

int32_t WiiRemoteMapping::getID(int32_t rawID) {
  switch (attachment) {
    case KtGamepadAttachment::WII_NUNCHUCK:
      return getIDNunchuk(rawID);
    case KtGamepadAttachment::WII_CLASSIC_CONTROLLER:
      return getIDClassicController(rawID);
    case KtGamepadAttachment::NONE:
      // NONE shares the final return with any value outside the cases, so the bare remote's table
      // is the fallback.
      break;
  }
  return getIDDefault(rawID);
}

int32_t WiiRemoteMapping::getRawID(int32_t id) {
  // Keep these cases in step with getID: both directions have to use the table of the same
  // attachment.
  switch (attachment) {
    case KtGamepadAttachment::WII_NUNCHUCK:
      return getRawNunchuk(id);
    case KtGamepadAttachment::WII_CLASSIC_CONTROLLER:
      return getRawClassicController(id);
    case KtGamepadAttachment::NONE:
      break;
  }
  return getRawDefault(id);
}

bool WiiRemoteMapping::isAxisForMotion(int32_t axisID) {
  // The classic controller's table has no tilt, so with it no axis counts as motion, even one
  // whose number equals a tilt constant.
  if (attachment == KtGamepadAttachment::WII_CLASSIC_CONTROLLER) return false;
  return axisID == WiiRemoteID::REMOTE_TILT_PITCH || axisID == WiiRemoteID::REMOTE_TILT_ROLL;
}

bool WiiRemoteMapping::isAxisFlipped(int32_t axisID) {
  // Depends on the axis number alone; the attachment plays no part.
  return axisID == WiiRemoteID::REMOTE_NULL_AXIS;
}

KtGamepadAttachment WiiRemoteMapping::set_attachment(KtGamepadAttachment value) {
  bool attached = value != KtGamepadAttachment::NONE;
  // NONE makes the d-pad the left stick, and any attachment switches to the analog stick. The
  // right stick exists only for the classic controller and is null otherwise, so a change from
  // classic to nunchuk clears it.
  leftStick = attached ? WiiRemoteID::LEFT_ANALOG_STICK() : WiiRemoteID::REMOTE_DPAD();
  rightStick = value == KtGamepadAttachment::WII_CLASSIC_CONTROLLER
                   ? WiiRemoteID::RIGHT_ANALOG_STICK()
                   : nullptr;
  return KtGamepadMapping::set_attachment(value);
}

int32_t WiiRemoteMapping::getIDClassicController(int32_t rawID) {
  return idFromTable(kClassic, rawID);
}

int32_t WiiRemoteMapping::getIDNunchuk(int32_t rawID) {
  return idFromTable(kNunchuk, rawID);
}

int32_t WiiRemoteMapping::getIDDefault(int32_t rawID) {
  return idFromTable(kDefault, rawID);
}

int32_t WiiRemoteMapping::getRawClassicController(int32_t id) {
  int32_t raw = rawFromTable(kClassic, id);
  if (raw != -1) return raw;
  return rawFromSticks(WiiRemoteID::LEFT_ANALOG_STICK().get(),
                       WiiRemoteID::RIGHT_ANALOG_STICK().get(), id);
}

int32_t WiiRemoteMapping::getRawNunchuk(int32_t id) {
  int32_t raw = rawFromTable(kNunchuk, id);
  if (raw != -1) return raw;
  // The nunchuk brings one stick, so null is passed for the right one and only left-stick ids can
  // match.
  return rawFromSticks(WiiRemoteID::LEFT_ANALOG_STICK().get(), nullptr, id);
}

int32_t WiiRemoteMapping::getRawDefault(int32_t id) {
  // The table's answer is final, -1 included: the bare remote has no analog stick, and its d-pad
  // directions are ordinary rows.
  return rawFromTable(kDefault, id);
}

}  // namespace kite::input::gamepad::mappings
