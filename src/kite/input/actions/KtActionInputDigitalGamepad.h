#pragma once

#include "kite/input/actions/KtActionInput.h"

namespace kite::input::actions {

// A gamepad button of an action, by its model-independent id.
class KtActionInputDigitalGamepad : public KtActionInput {
  VELLUM_CLASS(KtActionInputDigitalGamepad)
 public:
  using KtActionInput::init;
};

}  // namespace kite::input::actions
