#include "vexil/DefenderSprite.h"

#include <algorithm>

#include "vexil/CharacterClass.h"
#include "vexil/LevelUpTable.h"

namespace com::corvanta::vexil {

void DefenderSprite::init() {
  CreatureSprite::init();
  battleObjectType = "defender";
  charClass = nullptr;
  character = nullptr;
}

std::vector<bool> DefenderSprite::getDisabledAttacks() {
  std::vector<bool> list(static_cast<size_t>(std::max(0, LevelUpTable::hubMaxBoost())), false);
  for (int32_t index : disabledAttacks) {
    if (index < 0) continue;
    if (static_cast<size_t>(index) >= list.size()) list.resize(static_cast<size_t>(index) + 1, false);
    list[static_cast<size_t>(index)] = true;
  }
  return list;
}

}  // namespace com::corvanta::vexil
