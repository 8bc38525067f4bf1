#include "vexil/Factory_Defender.h"

#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vexil/BattleField.h"
#include "vexil/Character.h"
#include "vexil/CharacterClass.h"
#include "vexil/DefenderSprite.h"
#include "vexil/PartyData.h"
#include "vexil/ProjectileSprite.h"
#include "vexil/State_Battle.h"
#include "vexil/Zone.h"
#include "vexil/DefenderStats.h"
#include "vexil/Item.h"
#include "vexil/ItemIndex.h"
#include "vexil/LevelUpTable.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/VEXILEntitySprite.h"
#include "vexil/CreatureAttack.h"
#include "vexil/CreatureAttackFlavor.h"
#include "vexil/EnemySprite.h"
#include "vexil/ProjectileSprite.h"

namespace com::corvanta::vexil {

void Factory_Defender::clean() {
  Factory_Creature::clean();
  clearPointers();
}

void Factory_Defender::clearPointers() {
  Factory_Creature::clearPointers();
  ptr_battlefield = nullptr;
  ptr_group_defenders = nullptr;
  ptr_group_projectiles = nullptr;
  ptr_group_overlay = nullptr;
}

void Factory_Defender::setPointers(const vellum::core::Ref<State_Battle>& state,
                                   const vellum::core::Ref<BattleField>& battlefield) {
  ptr_state = state;
  ptr_battlefield = battlefield;
}

void Factory_Defender::setGroups(const vellum::core::Ref<Defenders>& defenders,
                                 const vellum::core::Ref<Projectiles>& projectiles,
                                 const vellum::core::Ref<Overlay>& overlay) {
  ptr_group_defenders = defenders;
  ptr_group_projectiles = projectiles;
  ptr_group_overlay = overlay;
}

vellum::core::Ref<DefenderSprite> Factory_Defender::get(const vellum::core::Ref<Character>& hero,
                                                        const vellum::geom::Point& loc, double,
                                                        const std::string&,
                                                        const vellum::core::Ref<BattleModel>&) {
  if (!hero) return nullptr;
  auto defender = vellum::core::make<DefenderSprite>();
  defender->character = hero;
  defender->charClass = PartyData::getCharacterClass(hero->get_charClass());
  defender->name = hero->get_charClass();
  defender->currLoc->set(loc.x, loc.y);
  defender->zone = vellum::core::make<Zone>(defender);
  return defender;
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

// --- projectiles (least form for the splash attacks) ---

vellum::core::Ref<ProjectileSprite> Factory_Defender::getProjectile(
    const vellum::core::Ref<BattleModel>&, const vellum::core::Ref<CreatureAttack>& attack,
    const vellum::core::Ref<CreatureSprite>& owner, const vellum::core::Ref<CreatureSprite>&) {
  vellum::core::Ref<ProjectileSprite> p;
  if (ptr_group_projectiles) p = ptr_group_projectiles->getFirstDead();
  if (p) {
    p->revive();
    p->recycled = true;
  } else {
    p = vellum::core::make<ProjectileSprite>();
    p->recycled = false;
  }
  p->owner = owner;
  p->owner_type = std::dynamic_pointer_cast<EnemySprite>(owner) ? "enemy" : "defender";
  p->attack = attack->copy();
  p->flavors = std::make_shared<ProjectileSprite::Flavors>();
  if (attack->list_flavors)
    for (const auto& f : *attack->list_flavors)
      if (f) p->flavors->push_back(f->copy());
  p->damage = attack->final_damage;
  p->chance_hit = attack->chance_hit;
  p->doSplash = false;
  p->splashAttack = nullptr;
  return p;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Defender, "com.corvanta.vexil.Factory_Defender",
                    com::corvanta::vexil::Factory_Creature) {
  c.constructor();
}
