#pragma once

#include "vexil/data/HotKeys.h"

namespace kite {
class KtState;
}

namespace com::corvanta::vexil {

// For a screen that answers hot keys of its own (its Back, its Menu): every closing dialog,
// and a pad plugged in, hands the game's hot keys to the screen's module, so the screen takes
// them back each frame before they are polled, while no dialog stands over it.
class ScreenKeys {
 public:
  static void hold(const kite::KtState& screen, const HotKeys::Callback& mine);
};

}  // namespace com::corvanta::vexil
