#pragma once

#include <cstdint>

#include "kite/input/KtInput.h"
#include "kite/input/actions/KtActionInputDigital.h"

namespace kite::input::actions {

// One direction of the mouse wheel as a four-state record of its own: each update presses it
// while the wheel turns that way this frame and releases it otherwise, so one notch is just
// pressed for a frame, then just released.
class KtActionDigitalMouseWheel : public KtActionInputDigital {
  VELLUM_CLASS(KtActionDigitalMouseWheel)
 public:
  void init(bool positive = true, int32_t trigger = 2);

  vellum::core::Ref<kite::input::KtInput> input;
  // +1 for the positive direction, -1 for the other; fixed at construction.
  int32_t sign = 1;

  void update() override;
  bool check(KtAction* action) override;
};

}  // namespace kite::input::actions
