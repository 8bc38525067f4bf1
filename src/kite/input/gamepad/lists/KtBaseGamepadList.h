#pragma once

#include <cstdint>

#include "kite/input/KtInputState.h"
#include "vellum/core/Object.h"

namespace kite::input::gamepad {
class KtGamepad;
}

namespace kite::input::gamepad::lists {

// A view of one gamepad that tests its inputs for one state, exactly (the pressed list does
// not count a just-pressed input). Stores nothing else; the gamepad owns it.
class KtBaseGamepadList : public vellum::core::Object {
  VELLUM_CLASS(KtBaseGamepadList)
 public:
  void init(KtInputState status, KtGamepad* gamepad);

  KtInputState status = KtInputState::RELEASED;
  KtGamepad* gamepad = nullptr;  // the owner

  // The raw id of the input id through the gamepad's mapping, in the list's state.
  virtual bool check(int32_t id);
  virtual bool checkRaw(int32_t rawID);
  // Any input of the gamepad, axes included, in the list's state.
  virtual bool get_ANY();
};

}  // namespace kite::input::gamepad::lists
