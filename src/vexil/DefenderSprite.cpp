#include "vexil/DefenderSprite.h"

#include <algorithm>

#include "vellum/core/Reflect.h"
#include "vexil/CharacterClass.h"
#include "vexil/LevelUpTable.h"

namespace com::corvanta::vexil {

void DefenderSprite::init(double x_, double y_,
                          const vellum::core::Ref<kite::editors::EntityGraphics>& graphics,
                          const vellum::core::Ref<BattleModel>& model) {
  CreatureSprite::init(x_, y_, graphics, model);
  battleObjectType = "defender";
  // The idle pose looks down until the graphics name a facing.
  defaultFacing = kite::editors::Facing::DOWN;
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

VELLUM_DEFINE_CLASS(com::corvanta::vexil::DefenderSprite, "com.corvanta.vexil.DefenderSprite",
                    com::corvanta::vexil::CreatureSprite) {
  c.constructor();
}
