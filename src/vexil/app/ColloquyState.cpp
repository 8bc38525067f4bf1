/*
 * Fills the progress popup and passes control to the dialogue runner in mc, which must be set
 * before proceed or finishProgress is called.
 */
#include "vexil/app/ColloquyState.h"

#include "vellum/core/Reflect.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

void ColloquyState::proceed() {
  mc->run();
}

void ColloquyState::updateProgress(const std::string& text, int32_t done, int32_t total,
                                   double fraction) {
  if (!progressPopup.open) return;
  progressPopup.bar = fraction;
  // A fraction of 0.5 gives "50%".
  progressPopup.percent = std::to_string(Conventions::toInt(fraction * 100)) + "%";
  progressPopup.text = text + "\n" + std::to_string(done) + " / " + std::to_string(total);
}

// The runner goes on whether or not a popup was open.
void ColloquyState::finishProgress() {
  progressPopup.open = false;
  mc->run();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::ColloquyState, "com.corvanta.vexil.ColloquyState",
                    com::corvanta::vexil::VEXILState) {
  c.constructor();
}
