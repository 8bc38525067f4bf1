/*
 * Binds an analog input to a Steam action on one controller by passing both handles to the base.
 */
#include "kite/input/actions/KtActionInputAnalogSteam.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputAnalogSteam,
                    "kite.input.actions.KtActionInputAnalogSteam",
                    kite::input::actions::KtActionInputAnalog) {
  c.constructor();
}

namespace kite::input::actions {

void KtActionInputAnalogSteam::init(int32_t actionHandle, int32_t trigger_, int32_t axis_,
                                    int32_t controllerHandle) {
  // The action handle becomes inputID and the controller handle deviceID; KtActionSet looks for
  // that deviceID when it attaches or detaches a controller.
  KtActionInputAnalog::init(KtInputDevice::STEAM_CONTROLLER, actionHandle, trigger_, axis_,
                            controllerHandle);
}

}  // namespace kite::input::actions
