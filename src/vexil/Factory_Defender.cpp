/*
 * Builds what a battle shows for the party: defender sprites, their icons and their shots, plus a
 * character's stats at its level with items. setPointers and setGroups hand in the running
 * battle's objects; clearPointers, which clean also calls, drops them. getIcon draws through
 * getIconGraphic, which keeps one parsed graphic per class and reworks it for each character.
 * getProjectile looks for a dead sprite in the projectile group first, so until setGroups has run
 * it makes a new one each time.
 */
#include "vexil/Factory_Defender.h"

#include <cmath>

#include "kite/KtSprite.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/addons/ui/U.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "vellum/Assets.h"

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

// The graphics in _iconGraphics are kept, so the next battle need not parse them again.
void Factory_Defender::clean() {
  Factory_Creature::clean();
  clearPointers();
}

// Lets go of the references only; the groups themselves are not destroyed. Afterwards the searches
// for dead sprites find no group and return null.
void Factory_Defender::clearPointers() {
  Factory_Creature::clearPointers();
  ptr_battlefield = nullptr;
  ptr_group_defenders = nullptr;
  ptr_group_projectiles = nullptr;
  ptr_group_overlay = nullptr;
}

// Writes ptr_state directly, so an override of setStatePtr does not run. The sprite groups come
// separately, through setGroups.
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

// Makes a new sprite on each call, or returns null without a hero. The class id serves both as the
// sprite's name and as the key to its class record; the size, the text and the model are not used.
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

// The item bonuses are added straight into the block getStats returns, so that block must belong
// to this call and not be one the table keeps.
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
    // The bonus is only a carrier; add has taken its numbers by now.
    bonus->destroy();
  }
  return stats;
}

// A given sprite comes back untouched, which lets a caller go on using one preview; the hero and
// the size have no effect.
vellum::core::Ref<VEXILEntitySprite> Factory_Defender::getIconForBattle(
    const vellum::core::Ref<Character>&, double, vellum::core::Ref<VEXILEntitySprite> sprite, bool,
    bool) {
  return sprite ? sprite : vellum::core::make<VEXILEntitySprite>();
}

// Characters of one class share one cached graphic, and each call rewrites its skin, colours and
// scale. Use the result before asking for another character of that class.
vellum::core::Ref<kite::editors::EntityGraphics> Factory_Defender::getIconGraphic(
    const vellum::core::Ref<Character>& character, const vellum::core::Ref<CharacterSave>&,
    const std::string&, bool big, bool, bool) {
  using kite::editors::EntityGraphics;
  if (!character) return nullptr;
  const std::string cls = character->get_charClass();
  auto found = _iconGraphics.find(cls);
  vellum::core::Ref<EntityGraphics> g;
  if (found != _iconGraphics.end()) {
    g = found->second;
  } else {
    const std::string id = "entities/defenders/" + cls;
    try {
      // Class "knight" looks for assets/xml/entities/defenders/knight.xml. A miss is not cached,
      // so the next call checks again.
      if (!vellum::Assets::exists("assets/xml/" + id + ".xml")) return nullptr;
    } catch (const vellum::core::Error&) {
      return nullptr;  // a class id the library refuses as a path
    }
    g = vellum::core::make<EntityGraphics>();
    g->fromXML(kite::addons::ui::U::xml(id));
    // Stored only once fromXML has returned, so a parse that throws leaves no half-read entry
    // behind.
    _iconGraphics[cls] = g;
  }
  // A hero at the big size wants "hero_big", anyone else at the small size "generic". If the art
  // has no skin of that name, skinName stays as it was.
  const std::string wanted = std::string(character->get_isHero() ? "hero" : "generic") +
                             (big ? "_big" : "");
  for (const auto& skin : g->getSkins()) {
    if (skin->name.value_or("") == wanted) g->skinName = wanted;
  }
  if (auto skin = g->get_skin()) {
    // The list is new on each call and stays empty for a character without colours, so those of
    // the last character of the class do not linger.
    auto colors = std::make_shared<kite::editors::EntitySkin::Colors>();
    if (auto own = character->get_colors()) {
      for (const auto& c : *own) colors->push_back(static_cast<uint32_t>(c));
    }
    skin->list_colors = colors;
  }
  g->scaleX = g->scaleY = 1;
  return g;
}

// Returns a still picture of the class art, or a plain coloured square when getIconGraphic finds
// none, so the result is never null.
vellum::core::Ref<kite::KtSprite> Factory_Defender::getIcon(
    const vellum::core::Ref<Character>& character, const vellum::core::Ref<CharacterSave>& save,
    bool big, bool, bool, double, double scale, const std::string&) {
  vellum::core::Ref<kite::KtSprite> icon;
  if (auto g = getIconGraphic(character, save, "icon", big)) {
    auto s = vellum::core::make<VEXILEntitySprite>(0.0, 0.0, g);
    if (s->animation && s->animation->getByName(big ? "icon_big" : "icon"))
      s->animation->play(std::string(big ? "icon_big" : "icon"), true);
    // The icon frame as a flat picture whose top left is the sprite's place (an entity sprite
    // stands on its feet through the skin's offset).
    icon = vellum::core::make<kite::KtSprite>(0.0, 0.0);
    // The frame has to be drawn after the animation is chosen and before its pixels are read.
    s->drawFrame(true);
    // A clone, so that the icon's pixels do not depend on the temporary sprite.
    if (s->framePixels) icon->loadGraphic(s->framePixels->clone());
    if (scale > 0) {
      icon->scale->set(scale, scale);
      icon->updateHitbox();
    }
  } else {
    uint32_t colour = 0xFF8090A0;
    // The character's first colour is made opaque: 0x00336699 becomes 0xFF336699. Without colours
    // the default above stays.
    if (character && character->get_colors() && !character->get_colors()->empty())
      colour = static_cast<uint32_t>(character->get_colors()->front()) | 0xFF000000u;
    icon = vellum::core::make<kite::KtSprite>(0.0, 0.0);
    // A scale of 1.5 gives 36 pixels. A scale of 0.01 gives 0.24, which truncates to 0 and is
    // raised to 1, so the picture never has an empty side.
    const double side = 24 * (scale > 0 ? scale : 1);
    icon->makeGraphic(std::max(1, static_cast<int32_t>(std::trunc(side))),
                      std::max(1, static_cast<int32_t>(std::trunc(side))), colour, true);
  }
  return icon;
}

// --- projectiles ---

namespace {
// The first dead member of the group whose type is one of the given.
vellum::core::Ref<ProjectileSprite> firstDead(const Factory_Defender::Projectiles* group,
                                              std::initializer_list<const char*> types) {
  if (!group) return nullptr;
  const auto& members = *group->members;
  for (size_t i = 0; i < members.size(); ++i) {
    const vellum::core::Ref<ProjectileSprite>& p = members[i];
    if (!p || p->alive) continue;
    for (const char* t : types)
      if (p->type == t) return p;
  }
  return nullptr;
}
}  // namespace

// Any of the three projectile types will do here, whereas getProjectile asks for the attack's own
// type.
vellum::core::Ref<ProjectileSprite> Factory_Defender::getFirstDeadProjectile() {
  return firstDead(ptr_group_projectiles.get(),
                   {CreatureAttack::GUIDED_PROJECTILE, CreatureAttack::UNGUIDED_PROJECTILE,
                    CreatureAttack::SPREAD_PROJECTILE});
}

vellum::core::Ref<ProjectileSprite> Factory_Defender::getFirstDeadSplash() {
  return firstDead(ptr_group_projectiles.get(), {CreatureAttack::SPLASH});
}

// Needs an attack; without an owner the shot starts at (0, 0). A reused sprite and a new one get
// the same arguments and the same last steps.
vellum::core::Ref<ProjectileSprite> Factory_Defender::getProjectile(
    const vellum::core::Ref<BattleModel>& model, const vellum::core::Ref<CreatureAttack>& attack,
    const vellum::core::Ref<CreatureSprite>& owner, const vellum::core::Ref<CreatureSprite>& target,
    const vellum::core::Ref<kite::math::KtVector>& vector, const std::string& facing,
    const vellum::core::Ref<kite::math::KtPoint>& point) {
  vellum::geom::Point start(0, 0);
  if (owner) start = vellum::geom::Point(owner->get_locX(), owner->get_locY());
  // A shot going up starts one unit higher: from an owner at (5, 3) it leaves from (5, 2).
  if ((vector && vector->x == 0 && vector->y == -1) || facing == "up") start.y -= 1;
  const std::string type = attack->type.value_or("");
  vellum::core::Ref<ProjectileSprite> p;
  // A dead sprite is reused only for an attack of its own type. Other types, or none, always get a
  // new sprite.
  if (type == CreatureAttack::GUIDED_PROJECTILE || type == CreatureAttack::UNGUIDED_PROJECTILE ||
      type == CreatureAttack::SPREAD_PROJECTILE)
    p = firstDead(ptr_group_projectiles.get(), {type.c_str()});
  else if (type == CreatureAttack::SPLASH)
    p = getFirstDeadSplash();
  // Set on the attack itself before the sprite receives it; 1 stands in when there is no owner or
  // it has no stats.
  attack->range = owner && owner->cStats ? owner->cStats->range : 1;
  if (p) {
    p->refurbish(model, attack, start, target, vector, facing, point);
  } else {
    p = vellum::core::make<ProjectileSprite>(model, attack, start, target, vector, facing, point);
    p->recycled = false;
  }
  p->setOwner(owner);
  // The path comes last, once the sprite has its start, target and owner.
  p->doCalcPath();
  return p;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Defender, "com.corvanta.vexil.Factory_Defender",
                    com::corvanta::vexil::Factory_Creature) {
  c.constructor();
}
