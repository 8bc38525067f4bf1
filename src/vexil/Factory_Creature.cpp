/*
 * Passes clean-up on to Factory_Basic with nothing of its own to release, and registers the class
 * under that base.
 */
#include "vexil/Factory_Creature.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void Factory_Creature::clean() {
  Factory_Basic::clean();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Creature, "com.corvanta.vexil.Factory_Creature",
                    com::corvanta::vexil::Factory_Basic) {
  c.constructor();
}
