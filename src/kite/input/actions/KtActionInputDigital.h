#pragma once

#include "kite/input/KtInputState.h"
#include "kite/input/actions/KtActionInput.h"

namespace kite::input::actions {

// The base of the on/off inputs.
class KtActionInputDigital : public KtActionInput {
  VELLUM_CLASS(KtActionInputDigital)
 public:
  void init(KtInputDevice device = KtInputDevice::UNKNOWN, int32_t inputID = 0, int32_t trigger = 0,
            int32_t deviceID = KtInputDeviceID::FIRST_ACTIVE);

  // Whether a four-state record in `state` meets the trigger: pressed takes just pressed too,
  // released takes just released too, the two "just" triggers only their own state.
  static bool meetsTrigger(int32_t trigger, kite::input::KtInputState state);
};

}  // namespace kite::input::actions
