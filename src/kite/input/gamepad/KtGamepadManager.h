#pragma once

#include "kite/input/IKtInputManager.h"
#include "vellum/core/Object.h"

namespace kite::input::gamepad {

// The gamepad manager in its least form: no pads are attached yet, so its lists stay empty.
class KtGamepadManager : public vellum::core::Object, public kite::input::IKtInputManager {
  VELLUM_CLASS(KtGamepadManager)
 public:
  void destroy() override {}
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override { reset(); }
};

}  // namespace kite::input::gamepad
