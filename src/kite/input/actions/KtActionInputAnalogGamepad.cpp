/*
 * Reads one stick, trigger or pointer axis of a gamepad and passes it to updateVals on each
 * update. The pad is looked up afresh every time, so a change of the first active pad takes effect
 * without another init.
 */
#include "kite/input/actions/KtActionInputAnalogGamepad.h"

#include "kite/KtG.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputAnalogGamepad,
                    "kite.input.actions.KtActionInputAnalogGamepad",
                    kite::input::actions::KtActionInputAnalog) {
  c.constructor();
}

namespace kite::input::actions {

using kite::input::gamepad::KtGamepadInputID;

void KtActionInputAnalogGamepad::init(int32_t inputID_, int32_t trigger_, int32_t axis_,
                                      int32_t gamepadID) {
  KtActionInputAnalog::init(KtInputDevice::GAMEPAD, inputID_, trigger_, axis_, gamepadID);
}

void KtActionInputAnalogGamepad::update() {
  // An input set to all pads returns before updateVals, so its values and movement records stay as
  // they were.
  if (deviceID == KtInputDeviceID::ALL) return;
  vellum::core::Ref<kite::input::gamepad::KtGamepad> pad;
  const auto& pads = kite::KtG::gamepads;
  if (pads && deviceID == KtInputDeviceID::FIRST_ACTIVE)
    pad = pads->getFirstActiveGamepad();
  else if (pads && deviceID >= 0)
    pad = pads->getByID(deviceID);
  if (!pad) {
    // Without a pad, zeros are passed on, so the last reading of a pad that has gone is not kept.
    updateVals(0, 0);
    return;
  }
  // These ids have one value, which goes in as x with y at 0. An id in neither group calls
  // nothing.
  if (inputID == KtGamepadInputID::LEFT_TRIGGER || inputID == KtGamepadInputID::RIGHT_TRIGGER ||
      inputID == KtGamepadInputID::POINTER_X || inputID == KtGamepadInputID::POINTER_Y)
    updateVals(pad->getAxis(inputID), 0);
  else if (inputID == KtGamepadInputID::LEFT_ANALOG_STICK ||
           inputID == KtGamepadInputID::RIGHT_ANALOG_STICK)
    updateVals(pad->getXAxis(inputID), pad->getYAxis(inputID));
}

}  // namespace kite::input::actions
