#include "vexil/EnemySprite.h"

namespace com::corvanta::vexil {

void EnemySprite::init() {
  CreatureSprite::init();
  battleObjectType = "enemy";
  unique_id.clear();
  walkDirX = walkDirY = 0;
}

}  // namespace com::corvanta::vexil
