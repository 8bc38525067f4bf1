#pragma once

#include "kite/input/IKtInputManager.h"
#include "vellum/core/Object.h"

namespace kite::input::actions {

// The input-action manager in its least form: no action sets are registered yet, so its
// update has nothing to refresh. Reset and the focus hooks do nothing, as in the full one.
class KtActionManager : public vellum::core::Object, public kite::input::IKtInputManager {
  VELLUM_CLASS(KtActionManager)
 public:
  void destroy() override {}
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}
};

}  // namespace kite::input::actions
