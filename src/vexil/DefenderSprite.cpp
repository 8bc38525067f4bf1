#include "vexil/DefenderSprite.h"

#include "vexil/CharacterClass.h"

namespace com::corvanta::vexil {

void DefenderSprite::init() {
  CreatureSprite::init();
  battleObjectType = "defender";
  charClass = nullptr;
  character = nullptr;
}

}  // namespace com::corvanta::vexil
