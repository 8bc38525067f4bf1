#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace kite::input::actions {

// One input of an action: the key, button or axis it reads, by id. Keyboard, mouse and
// gamepad inputs are its subclasses.
class KtActionInput : public vellum::core::Object {
  VELLUM_CLASS(KtActionInput)
 public:
  void init(int32_t inputID = 0) { this->inputID = inputID; }

  int32_t inputID = 0;
};

}  // namespace kite::input::actions
