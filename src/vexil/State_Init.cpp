#include "vexil/State_Init.h"

#include "kite/KtG.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void State_Init::create() {
  kite::KtState::create();
  kite::KtG::autoPause = false;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Init, "com.corvanta.vexil.State_Init",
                    kite::KtState) {
  c.constructor();
}
