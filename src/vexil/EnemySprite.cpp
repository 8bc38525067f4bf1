#include "vexil/EnemySprite.h"

namespace com::corvanta::vexil {

void EnemySprite::init() {
  CreatureSprite::init();
  battleObjectType = "enemy";
  unique_id.clear();
}

}  // namespace com::corvanta::vexil
