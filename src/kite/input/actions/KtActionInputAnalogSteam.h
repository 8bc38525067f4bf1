#pragma once

#include <cstdint>

#include "kite/input/actions/KtActionInputAnalog.h"

namespace kite::input::actions {

// A Steam controller's analog action by its action handle. No controller service is linked,
// so it reads nothing: its values stay 0 and its movement records released.
class KtActionInputAnalogSteam : public KtActionInputAnalog {
  VELLUM_CLASS(KtActionInputAnalogSteam)
 public:
  void init(int32_t actionHandle = -1, int32_t trigger = 1, int32_t axis = KtInputAxis::EITHER_AXIS,
            int32_t controllerHandle = KtInputDeviceID::ALL);

  void update() override {}
};

}  // namespace kite::input::actions
