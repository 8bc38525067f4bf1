/*
 * Keeps an on/off record for a Steam action: update polls the controller and presses or releases
 * the record, and check tests that record. A check therefore sees the state of the last update,
 * not the controller's present one.
 */
#include "kite/input/actions/KtActionInputDigitalSteam.h"

#include "kite/input/actions/KtSteamController.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputDigitalSteam,
                    "kite.input.actions.KtActionInputDigitalSteam",
                    kite::input::actions::KtActionInputDigital) {
  c.constructor();
}

namespace kite::input::actions {

void KtActionInputDigitalSteam::init(int32_t actionHandle, int32_t trigger_,
                                     int32_t controllerHandle) {
  KtActionInputDigital::init(KtInputDevice::STEAM_CONTROLLER, actionHandle, trigger_,
                             controllerHandle);
  // Both update and check use the record without a null test, so init must run before either.
  steamInput = vellum::core::make<kite::input::KtInput>(0);
}

bool KtActionInputDigitalSteam::getSteamControllerData(int32_t controllerHandle) const {
  // The first active controller is asked for on every update; deviceID keeps the request.
  if (controllerHandle == KtInputDeviceID::FIRST_ACTIVE)
    controllerHandle = KtSteamController::getFirstActiveHandle();
  auto data = KtSteamController::getDigitalActionData(controllerHandle, inputID);
  // An action that is on but not active counts as off, so update releases the record.
  return data.bActive && data.bState;
}

void KtActionInputDigitalSteam::update() {
  if (getSteamControllerData(deviceID))
    steamInput->press();
  else
    steamInput->release();
}

bool KtActionInputDigitalSteam::check(KtAction*) {
  return meetsTrigger(trigger, steamInput->current);
}

}  // namespace kite::input::actions
