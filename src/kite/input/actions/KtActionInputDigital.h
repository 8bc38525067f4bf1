#pragma once

#include "kite/input/actions/KtActionInput.h"

namespace kite::input::actions {

// The base of the on/off inputs.
class KtActionInputDigital : public KtActionInput {
  VELLUM_CLASS(KtActionInputDigital)
 public:
  void init(KtInputDevice device = KtInputDevice::UNKNOWN, int32_t inputID = 0, int32_t trigger = 0,
            int32_t deviceID = KtInputDeviceID::FIRST_ACTIVE);
};

}  // namespace kite::input::actions
