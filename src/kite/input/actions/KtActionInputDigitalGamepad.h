#pragma once

#include <cstdint>

#include "kite/input/actions/KtActionInputDigital.h"

namespace kite::input::actions {

// A gamepad button by its model-independent id, on all pads, the first active pad or the
// pad at one position of the active list.
class KtActionInputDigitalGamepad : public KtActionInputDigital {
  VELLUM_CLASS(KtActionInputDigitalGamepad)
 public:
  void init(int32_t inputID = 0, int32_t trigger = 2,
            int32_t gamepadID = KtInputDeviceID::FIRST_ACTIVE);

  bool check(KtAction* action) override;
};

}  // namespace kite::input::actions
