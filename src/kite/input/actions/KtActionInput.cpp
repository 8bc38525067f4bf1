/*
 * Holds what describes one control and gives the defaults that concrete inputs override.
 * Destroying an input here only sets destroyed; the owning KtAction drops it from its list when it
 * next reads its inputs.
 */
#include "kite/input/actions/KtActionInput.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInput, "kite.input.actions.KtActionInput",
                    vellum::core::Object) {
  c.field("inputID", &KtActionInput::inputID)
      .field("deviceID", &KtActionInput::deviceID)
      .field("trigger", &KtActionInput::trigger)
      .field("destroyed", &KtActionInput::destroyed)
      .constructor();
}

namespace kite::input::actions {

void KtActionInput::init(KtInputType type_, KtInputDevice device_, int32_t inputID_,
                         int32_t trigger_, int32_t deviceID_) {
  type = type_;
  device = device_;
  inputID = inputID_;
  trigger = trigger_;
  deviceID = deviceID_;
}

// A plain input is never met, so an action holding only such inputs stays off.
bool KtActionInput::check(KtAction*) { return false; }

bool KtActionInput::compareState(int32_t first, int32_t second) const {
  switch (first) {
    case 0: return second == 0 || second == -1;
    case 1: return second == 1 || second == 2;
    case 2: return second == 1;
    case -1: return second == 0;
    // A first state outside -1 to 2 matches nothing.
    default: return false;
  }
}

}  // namespace kite::input::actions
