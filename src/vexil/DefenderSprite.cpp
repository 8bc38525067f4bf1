#include "vexil/DefenderSprite.h"

#include "vellum/core/Reflect.h"
#include "vexil/CharacterClass.h"

namespace com::corvanta::vexil {

void DefenderSprite::init(double x_, double y_,
                          const vellum::core::Ref<kite::editors::EntityGraphics>& graphics,
                          const vellum::core::Ref<BattleModel>& model) {
  CreatureSprite::init(x_, y_, graphics, model);
  battleObjectType = "defender";
  charClass = nullptr;
  character = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::DefenderSprite, "com.corvanta.vexil.DefenderSprite",
                    com::corvanta::vexil::CreatureSprite) {
  c.constructor();
}
