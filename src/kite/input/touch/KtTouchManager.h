#pragma once

#include "kite/input/IKtInputManager.h"
#include "vellum/core/Object.h"

namespace kite::input::touch {

// The touch manager in its least form: this platform delivers no touches, so its lists stay
// empty and every operation has nothing to act on.
class KtTouchManager : public vellum::core::Object, public kite::input::IKtInputManager {
  VELLUM_CLASS(KtTouchManager)
 public:
  void destroy() override {}
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override { reset(); }
};

}  // namespace kite::input::touch
