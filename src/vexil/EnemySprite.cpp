#include "vexil/EnemySprite.h"

namespace com::corvanta::vexil {

void EnemySprite::init() {
  CreatureSprite::init();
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
