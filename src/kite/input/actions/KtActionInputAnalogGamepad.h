#pragma once

#include <cstdint>

#include "kite/input/actions/KtActionInputAnalog.h"

namespace kite::input::actions {

// A gamepad stick, trigger or pointer axis by its model-independent id.
class KtActionInputAnalogGamepad : public KtActionInputAnalog {
  VELLUM_CLASS(KtActionInputAnalogGamepad)
 public:
  void init(int32_t inputID = 0, int32_t trigger = 1, int32_t axis = KtInputAxis::EITHER_AXIS,
            int32_t gamepadID = KtInputDeviceID::FIRST_ACTIVE);

  void update() override;
};

}  // namespace kite::input::actions
