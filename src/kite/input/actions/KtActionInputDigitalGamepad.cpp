/*
 * Answers whether a gamepad button meets its trigger by asking the pads for exact states at the
 * moment of the check. It keeps no record of its own, so it needs no update before the check.
 */
#include "kite/input/actions/KtActionInputDigitalGamepad.h"

#include <functional>

#include "kite/KtG.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputDigitalGamepad,
                    "kite.input.actions.KtActionInputDigitalGamepad",
                    kite::input::actions::KtActionInputDigital) {
  c.constructor();
}

namespace kite::input::actions {

using kite::input::KtInputState;

void KtActionInputDigitalGamepad::init(int32_t inputID_, int32_t trigger_, int32_t gamepadID) {
  KtActionInputDigital::init(KtInputDevice::GAMEPAD, inputID_, trigger_, gamepadID);
}

bool KtActionInputDigitalGamepad::check(KtAction*) {
  const auto& pads = kite::KtG::gamepads;
  if (!pads) return false;
  std::function<bool(KtInputState)> has;
  if (deviceID == KtInputDeviceID::ALL) {
    has = [&](KtInputState s) { return pads->anyHasState(inputID, s); };
  } else {
    vellum::core::Ref<kite::input::gamepad::KtGamepad> pad;
    if (deviceID == KtInputDeviceID::FIRST_ACTIVE)
      pad = pads->getFirstActiveGamepad();
    else if (deviceID >= 0)
      pad = pads->getByID(deviceID);
    // Without a pad nothing is met, not even the released trigger.
    if (!pad) return false;
    // The pad is captured by value, because the local reference ends with this block while the
    // function is called below it.
    has = [pad, this](KtInputState s) { return pad->checkStatus(inputID, s); };
  }
  // The pads compare exact states, so a released trigger also meets a button just going down.
  switch (trigger) {
    case 1: return has(KtInputState::PRESSED) || has(KtInputState::JUST_PRESSED);
    // With all pads, one may hold the button while another has just let go; the second test lets
    // that release count.
    case 0: return !has(KtInputState::PRESSED) || has(KtInputState::JUST_RELEASED);
    case 2: return has(KtInputState::JUST_PRESSED);
    case -1: return has(KtInputState::JUST_RELEASED);
    default: return false;
  }
}

}  // namespace kite::input::actions
