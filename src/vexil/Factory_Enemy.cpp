#include "vexil/Factory_Enemy.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void Factory_Enemy::clean() {
  Factory_Creature::clean();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Enemy, "com.corvanta.vexil.Factory_Enemy",
                    com::corvanta::vexil::Factory_Creature) {
  c.constructor();
}
