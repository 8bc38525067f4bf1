#include "vexil/Factory_Defender.h"

#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace com::corvanta::vexil {

void Factory_Defender::clean() {
  Factory_Creature::clean();
}

vellum::core::Ref<vellum::display::BitmapData> Factory_Defender::getHead(
    const vellum::core::Ref<Character>&, double) {
  return nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Defender, "com.corvanta.vexil.Factory_Defender",
                    com::corvanta::vexil::Factory_Creature) {
  c.constructor();
}
