#include "vexil/app/BrokenDialog.h"

#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "vexil/app/Main.h"

namespace com::corvanta::vexil {

void BrokenDialog::takeOff(kite::KtState& parent, const std::exception& error) {
  const vellum::core::Ref<kite::KtSubState> broken = parent.subState;
  parent.subState = nullptr;
  // What it built before it broke goes with it; a second failure there adds nothing.
  if (broken) try {
      broken->destroy();
    } catch (const std::exception&) {
    }
  Main::handleError(error, "a dialog could not be built");
}

}  // namespace com::corvanta::vexil
