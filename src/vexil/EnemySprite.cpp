#include "vexil/EnemySprite.h"

namespace com::corvanta::vexil {

void EnemySprite::init() {
  CreatureSprite::init();
  battleObjectType = "enemy";
}

}  // namespace com::corvanta::vexil
