#pragma once

#include "vellum/core/Object.h"

namespace kite {
class KtSubState;
}

namespace com::corvanta::vexil {

// The town screen as its shop panel reaches it.
class ITownHost {
 public:
  virtual ~ITownHost() = default;

  // Opens the popup over the town screen.
  virtual void openTownPopup(const vellum::core::Ref<kite::KtSubState>& popup) = 0;
};

}  // namespace com::corvanta::vexil
