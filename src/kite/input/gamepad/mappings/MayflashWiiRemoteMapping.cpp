/*
 * Maps a Wii remote behind a Mayflash adapter to the shared gamepad ids, using a separate table
 * for each thing that can be plugged into the remote. set_attachment picks the stick objects and
 * passes the value to the base class; getID and getRawID then switch on the attachment to choose a
 * table. The same raw number can therefore mean different inputs before and after an attachment
 * change, so raw numbers should not be kept across one.
 */
#include "kite/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/MayflashWiiRemoteID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::mappings::MayflashWiiRemoteMapping,
                    "kite.input.gamepad.mappings.MayflashWiiRemoteMapping",
                    kite::input::gamepad::mappings::KtGamepadMapping) {
  c.constructor();
}

namespace kite::input::gamepad::mappings {

namespace {

using ID = KtGamepadInputID;
using id::MayflashWiiRemoteID;

// The bare remote has no shoulder, trigger or stick-click rows; looking up the raw number for one
// of those ids yields -1.
const KtGamepadMapping::Row kDefault[] = {
    {ID::A, MayflashWiiRemoteID::REMOTE_A, true},
    {ID::B, MayflashWiiRemoteID::REMOTE_B, true},
    {ID::X, MayflashWiiRemoteID::REMOTE_ONE, true},
    {ID::Y, MayflashWiiRemoteID::REMOTE_TWO, true},
    {ID::BACK, MayflashWiiRemoteID::REMOTE_MINUS, true},
    {ID::START, MayflashWiiRemoteID::REMOTE_PLUS, true},
    {ID::GUIDE, MayflashWiiRemoteID::REMOTE_HOME, true},
    {ID::DPAD_UP, MayflashWiiRemoteID::REMOTE_DPAD_UP, true},
    {ID::DPAD_DOWN, MayflashWiiRemoteID::REMOTE_DPAD_DOWN, true},
    {ID::DPAD_LEFT, MayflashWiiRemoteID::REMOTE_DPAD_LEFT, true},
    {ID::DPAD_RIGHT, MayflashWiiRemoteID::REMOTE_DPAD_RIGHT, true},
};

// The nunchuk adds C as the left shoulder and Z as the left trigger, with nothing on the right
// side. The pointer rows are axes and carry false, unlike the buttons.
const KtGamepadMapping::Row kNunchuk[] = {
    {ID::A, MayflashWiiRemoteID::NUNCHUK_A, true},
    {ID::B, MayflashWiiRemoteID::NUNCHUK_B, true},
    {ID::X, MayflashWiiRemoteID::NUNCHUK_ONE, true},
    {ID::Y, MayflashWiiRemoteID::NUNCHUK_TWO, true},
    {ID::LEFT_SHOULDER, MayflashWiiRemoteID::NUNCHUK_C, true},
    {ID::BACK, MayflashWiiRemoteID::NUNCHUK_MINUS, true},
    {ID::START, MayflashWiiRemoteID::NUNCHUK_PLUS, true},
    {ID::GUIDE, MayflashWiiRemoteID::NUNCHUK_HOME, true},
    {ID::DPAD_UP, MayflashWiiRemoteID::NUNCHUK_DPAD_UP, true},
    {ID::DPAD_DOWN, MayflashWiiRemoteID::NUNCHUK_DPAD_DOWN, true},
    {ID::DPAD_LEFT, MayflashWiiRemoteID::NUNCHUK_DPAD_LEFT, true},
    {ID::DPAD_RIGHT, MayflashWiiRemoteID::NUNCHUK_DPAD_RIGHT, true},
    {ID::LEFT_TRIGGER, MayflashWiiRemoteID::NUNCHUK_Z, true},
    {ID::POINTER_X, MayflashWiiRemoteID::NUNCHUK_POINTER_X, false},
    {ID::POINTER_Y, MayflashWiiRemoteID::NUNCHUK_POINTER_Y, false},
};

// The face letters cross over: CLASSIC_B answers to A and CLASSIC_A to B, and likewise CLASSIC_Y
// to X and CLASSIC_X to Y. ZL and ZR are the shoulders, while L and R are the triggers. ONE and
// TWO have no standard counterpart and go to the EXTRA ids.
const KtGamepadMapping::Row kClassic[] = {
    {ID::A, MayflashWiiRemoteID::CLASSIC_B, true},
    {ID::B, MayflashWiiRemoteID::CLASSIC_A, true},
    {ID::X, MayflashWiiRemoteID::CLASSIC_Y, true},
    {ID::Y, MayflashWiiRemoteID::CLASSIC_X, true},
    {ID::LEFT_SHOULDER, MayflashWiiRemoteID::CLASSIC_ZL, true},
    {ID::RIGHT_SHOULDER, MayflashWiiRemoteID::CLASSIC_ZR, true},
    {ID::BACK, MayflashWiiRemoteID::CLASSIC_SELECT, true},
    {ID::START, MayflashWiiRemoteID::CLASSIC_START, true},
    {ID::GUIDE, MayflashWiiRemoteID::CLASSIC_HOME, true},
    {ID::DPAD_UP, MayflashWiiRemoteID::CLASSIC_DPAD_UP, true},
    {ID::DPAD_DOWN, MayflashWiiRemoteID::CLASSIC_DPAD_DOWN, true},
    {ID::DPAD_LEFT, MayflashWiiRemoteID::CLASSIC_DPAD_LEFT, true},
    {ID::DPAD_RIGHT, MayflashWiiRemoteID::CLASSIC_DPAD_RIGHT, true},
    {ID::LEFT_TRIGGER, MayflashWiiRemoteID::CLASSIC_L, true},
    {ID::RIGHT_TRIGGER, MayflashWiiRemoteID::CLASSIC_R, true},
    {ID::EXTRA_0, MayflashWiiRemoteID::CLASSIC_ONE, true},
    {ID::EXTRA_1, MayflashWiiRemoteID::CLASSIC_TWO, true},
};

}  // namespace

// The sticks depend on the attachment, so set_attachment chooses them.
void MayflashWiiRemoteMapping::initValues() {
  supportsMotion = false;
  // Set for every attachment, although only the nunchuk table has pointer rows.
  supportsPointer = true;
}

int32_t MayflashWiiRemoteMapping::getID(int32_t rawID) {
  switch (attachment) {
    case KtGamepadAttachment::WII_NUNCHUCK:
      return getIDNunchuk(rawID);
    case KtGamepadAttachment::WII_CLASSIC_CONTROLLER:
      return getIDClassicController(rawID);
    case KtGamepadAttachment::NONE:
      // NONE leaves the switch for the bare remote's lookup, as would a value that matches no
      // case. Leaving out a default label lets compilers warn when a new attachment is not
      // handled.
      break;
  }
  return getIDDefault(rawID);
}

int32_t MayflashWiiRemoteMapping::getRawID(int32_t id) {
  // Must choose the same table as getID for each attachment, or an id would not lead back to the
  // button it came from.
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

KtGamepadAttachment MayflashWiiRemoteMapping::set_attachment(KtGamepadAttachment value) {
  bool attached = value != KtGamepadAttachment::NONE;
  // With a nunchuk the left stick is the analog one and the right is null; a classic controller
  // has both; with NONE the remote's d-pad stands in as the left stick. Code that reads rightStick
  // must therefore accept null.
  leftStick =
      attached ? MayflashWiiRemoteID::LEFT_ANALOG_STICK() : MayflashWiiRemoteID::REMOTE_DPAD();
  rightStick = value == KtGamepadAttachment::WII_CLASSIC_CONTROLLER
                   ? MayflashWiiRemoteID::RIGHT_ANALOG_STICK()
                   : nullptr;
  return KtGamepadMapping::set_attachment(value);
}

int32_t MayflashWiiRemoteMapping::getIDClassicController(int32_t rawID) {
  return idFromTable(kClassic, rawID);
}

int32_t MayflashWiiRemoteMapping::getIDNunchuk(int32_t rawID) {
  return idFromTable(kNunchuk, rawID);
}

int32_t MayflashWiiRemoteMapping::getIDDefault(int32_t rawID) {
  return idFromTable(kDefault, rawID);
}

int32_t MayflashWiiRemoteMapping::getRawClassicController(int32_t id) {
  int32_t raw = rawFromTable(kClassic, id);
  if (raw != -1) return raw;
  return rawFromSticks(MayflashWiiRemoteID::LEFT_ANALOG_STICK().get(),
                       MayflashWiiRemoteID::RIGHT_ANALOG_STICK().get(), id);
}

int32_t MayflashWiiRemoteMapping::getRawNunchuk(int32_t id) {
  int32_t raw = rawFromTable(kNunchuk, id);
  if (raw != -1) return raw;
  // Null takes the place of the right stick, matching the rightStick that set_attachment leaves
  // for a nunchuk.
  return rawFromSticks(MayflashWiiRemoteID::LEFT_ANALOG_STICK().get(), nullptr, id);
}

int32_t MayflashWiiRemoteMapping::getRawDefault(int32_t id) {
  // No stick lookup follows, because the bare remote's only stick is its d-pad and the table
  // already has rows for the four directions. A -1 goes straight to the caller.
  return rawFromTable(kDefault, id);
}

}  // namespace kite::input::gamepad::mappings
