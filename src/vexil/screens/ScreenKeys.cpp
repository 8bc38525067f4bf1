/*
 * Puts a screen's hot key callback in force unless a sub-state is open over it, replacing it only
 * when it differs.
 */
#include "vexil/screens/ScreenKeys.h"

#include "kite/KtState.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {

void ScreenKeys::hold(const kite::KtState& screen, const HotKeys::Callback& mine) {
  const auto& hub = OmniData::OMNI;
  if (screen.subState || !hub || !hub->the_hotkeys) return;
  if (hub->the_hotkeys->_callback != mine) hub->the_hotkeys->setCallback(mine);
}

}  // namespace com::corvanta::vexil
