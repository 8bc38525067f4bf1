#include "vexil/EnemySprite.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void EnemySprite::init(double x_, double y_,
                       const vellum::core::Ref<kite::editors::EntityGraphics>& graphics,
                       const vellum::core::Ref<BattleModel>& model) {
  CreatureSprite::init(x_, y_, graphics, model);
  battleObjectType = "enemy";
  walkDirX = walkDirY = 0;
}

void EnemySprite::startSpawn(bool, bool) {
  spawning = true;
}

void EnemySprite::endSpawn() {
  spawning = false;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::EnemySprite, "com.corvanta.vexil.EnemySprite",
                    com::corvanta::vexil::CreatureSprite) {
  c.constructor();
}
