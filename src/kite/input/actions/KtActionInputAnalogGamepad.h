#pragma once

#include "kite/input/actions/KtActionInput.h"

namespace kite::input::actions {

// A gamepad stick or trigger of an action, by its model-independent id.
class KtActionInputAnalogGamepad : public KtActionInput {
  VELLUM_CLASS(KtActionInputAnalogGamepad)
 public:
  using KtActionInput::init;
};

}  // namespace kite::input::actions
