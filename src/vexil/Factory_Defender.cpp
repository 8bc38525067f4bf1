#include "vexil/Factory_Defender.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void Factory_Defender::clean() {
  Factory_Creature::clean();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Defender, "com.corvanta.vexil.Factory_Defender",
                    com::corvanta::vexil::Factory_Creature) {
  c.constructor();
}
