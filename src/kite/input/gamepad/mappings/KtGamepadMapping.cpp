/*
 * Provides the neutral base of the controller mappings and the lookup helpers that models build
 * on. init resets the fields, applies the attachment and lets the model fill in its values;
 * afterwards ids are translated on request, by table in either direction or from a stick's
 * direction buttons. Unmapped ids give -1 on the raw side and NONE on the input side.
 */
#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::mappings::KtGamepadMapping,
                    "kite.input.gamepad.mappings.KtGamepadMapping", vellum::core::Object) {
  c.field("supportsMotion", &KtGamepadMapping::supportsMotion)
      .field("supportsPointer", &KtGamepadMapping::supportsPointer)
      .field("leftStick", &KtGamepadMapping::leftStick)
      .field("rightStick", &KtGamepadMapping::rightStick)
      .method("getID", &KtGamepadMapping::getID)
      .method("getRawID", &KtGamepadMapping::getRawID)
      .constructor();
}

namespace kite::input::gamepad::mappings {

using ID = KtGamepadInputID;

void KtGamepadMapping::init(std::optional<KtGamepadAttachment> attachment_) {
  supportsMotion = false;
  supportsPointer = false;
  attachment = KtGamepadAttachment::NONE;
  leftStick = nullptr;
  rightStick = nullptr;
  manufacturer.reset();
  // Comes before initValues so that a model can choose its values by attachment. Without one,
  // set_attachment is not called and NONE stays.
  if (attachment_) set_attachment(*attachment_);
  initValues();
}

vellum::core::Ref<KtGamepadAnalogStick> KtGamepadMapping::getAnalogStick(int32_t id) {
  if (id == ID::LEFT_ANALOG_STICK) return leftStick;
  if (id == ID::RIGHT_ANALOG_STICK) return rightStick;
  return nullptr;
}

int32_t KtGamepadMapping::getID(int32_t) {
  return ID::NONE;
}

int32_t KtGamepadMapping::getRawID(int32_t) {
  return -1;
}

bool KtGamepadMapping::isAxisForMotion(int32_t) {
  return false;
}

bool KtGamepadMapping::isAxisFlipped(int32_t) {
  return false;
}

// Only stores the value; initValues is not run again, so a model whose sticks depend on the
// attachment must override this.
KtGamepadAttachment KtGamepadMapping::set_attachment(KtGamepadAttachment value) {
  attachment = value;
  return value;
}

int32_t KtGamepadMapping::rawFromTable(Table table, int32_t id) {
  for (const auto& row : table)
    if (row.id == id) return row.raw;
  return -1;
}

int32_t KtGamepadMapping::idFromTable(Table table, int32_t rawID) {
  // Lines for missing controls hold raw -1 and map back by default, so without this check -1 would
  // find the first of them.
  if (rawID == -1) return ID::NONE;
  // When lines share a raw id, table order decides: with two lines for raw 4, the first that maps
  // back wins.
  for (const auto& row : table)
    if (row.mapsBack && row.raw == rawID) return row.id;
  return ID::NONE;
}

int32_t KtGamepadMapping::rawFromSticks(const KtGamepadAnalogStick* left,
                                        const KtGamepadAnalogStick* right, int32_t id) {
  const KtGamepadAnalogStick* stick = nullptr;
  // Relies on each stick's four direction ids being consecutive, in the order up, right, down,
  // left.
  if (id >= ID::LEFT_STICK_DIGITAL_UP && id <= ID::LEFT_STICK_DIGITAL_LEFT) stick = left;
  if (id >= ID::RIGHT_STICK_DIGITAL_UP && id <= ID::RIGHT_STICK_DIGITAL_LEFT) stick = right;
  if (!stick) return -1;
  // One switch serves both sticks, which needs the right stick's ids to start a multiple of 4
  // after the left's. LEFT_STICK_DIGITAL_UP + 2 gives 2, so rawDown.
  switch ((id - ID::LEFT_STICK_DIGITAL_UP) % 4) {
    case 0:
      return stick->rawUp;
    case 1:
      return stick->rawRight;
    case 2:
      return stick->rawDown;
    default:
      return stick->rawLeft;
  }
}

}  // namespace kite::input::gamepad::mappings
