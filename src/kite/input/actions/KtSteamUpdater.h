#pragma once

#include "kite/input/IKtInputManager.h"
#include "vellum/core/Object.h"

namespace kite::input::actions {

// The input manager that would poll Steam controllers each step; with no controller service
// linked it does nothing, and nothing installs it.
class KtSteamUpdater : public vellum::core::Object, public kite::input::IKtInputManager {
  VELLUM_CLASS(KtSteamUpdater)
 public:
  void destroy() override {}
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}
};

}  // namespace kite::input::actions
