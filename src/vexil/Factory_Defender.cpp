#include "vexil/Factory_Defender.h"

#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vexil/Character.h"
#include "vexil/DefenderStats.h"
#include "vexil/Item.h"
#include "vexil/ItemIndex.h"
#include "vexil/LevelUpTable.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/VEXILEntitySprite.h"

namespace com::corvanta::vexil {

void Factory_Defender::clean() {
  Factory_Creature::clean();
}

vellum::core::Ref<vellum::display::BitmapData> Factory_Defender::getHead(
    const vellum::core::Ref<Character>&, double) {
  return nullptr;
}

vellum::core::Ref<DefenderStats> Factory_Defender::getAdjustedCharacterStats(
    const vellum::core::Ref<Character>& c, bool includeItems) {
  auto& omni = *vellum::core::Ref<OmniData>(Main::OMNI);
  auto stats = vellum::core::Ref<LevelUpTable>(omni.level_up_table)
                   ->getStats(c->get_charClass(), c->get_level());
  if (!stats || !includeItems || !c->items) return stats;
  for (const auto& item : *c->items) {
    if (!item) continue;
    auto bonus = vellum::core::Ref<ItemIndex>(omni.itemIndex)->getItemStats(item);
    if (!bonus) continue;
    stats->add(bonus);
    bonus->destroy();
  }
  return stats;
}

vellum::core::Ref<VEXILEntitySprite> Factory_Defender::getIconForBattle(
    const vellum::core::Ref<Character>&, double, vellum::core::Ref<VEXILEntitySprite> sprite, bool,
    bool) {
  return sprite ? sprite : vellum::core::make<VEXILEntitySprite>();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Defender, "com.corvanta.vexil.Factory_Defender",
                    com::corvanta::vexil::Factory_Creature) {
  c.constructor();
}
