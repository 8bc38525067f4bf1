/*
 * Puts the shared frame time and speed factor back to their defaults, through a callback
 * registered with the hub during static initialisation.
 */
#include "vexil/VEXILState.h"

#include "kite/KtG.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void VEXILState::resetStatics() {
  elapsed = 0;
  timeMult = 1;
}

namespace {
const bool staticsReset = kite::KtG::addStartReset(&VEXILState::resetStatics);
}  // namespace

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::VEXILState, "com.corvanta.vexil.VEXILState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
