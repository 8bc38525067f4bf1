/*
 * Builds enemies, bosses and their shots from the hub's enemy records and keeps the sprites in
 * group_enemy and group_projectiles, where get and getProjectile look for dead ones to reuse. get
 * and getBoss follow one path: getEnemyParams finds the record, getEnemyGraphic supplies the
 * cached art, and the art is scaled to the square before the sprite is built. getMidSpawn goes
 * through get, then hands on the parent's targets and nodes. clean replaces groups that have
 * members and empties the art cache, so nothing taken from them should be kept from one battle to
 * the next.
 */
#include "vexil/Factory_Enemy.h"

#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/BattleModel.h"
#include "vexil/Conventions.h"
#include "vexil/EnemyParams.h"
#include "vexil/EnemySprite.h"
#include "vexil/EnemyStats.h"
#include "vexil/GraphicStyleData.h"
#include "vexil/IndexData.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/ProjectileSprite.h"
#include "vexil/EnemyAttack.h"
#include "vexil/EnemyAttackStats.h"
#include "vexil/StructStringPoint.h"
#include "vexil/Zone.h"
#include "vexil/UU.h"
#include "vexil/enums/Difficulty.h"

namespace com::corvanta::vexil {

using kite::editors::EntityGraphics;
using vellum::core::make;
using vellum::core::Ref;

namespace {
// Without a model the battle counts as not casual.
bool isCasual(const Ref<BattleModel>& model) {
  return model && model->difficulty == enums::Difficulty::CASUAL;
}

// Battle pixels per art pixel of the selection box.
double boxRatio(double squareHeight) {
  const double square =
      Main::OMNI && Main::OMNI->GRAPHICS ? Main::OMNI->GRAPHICS->getHeight("square") : 0;
  // A square 48 pixels high against art 32 high gives 1.5. Without graphics data, or with a height
  // of 0, the ratio is 1 and nothing is divided by zero.
  return square > 0 ? squareHeight / square : 1;
}
}  // namespace

// Makes only the groups that are missing, so calling it again keeps their members. get and getBoss
// call it when there is no enemy group yet.
void Factory_Enemy::init() {
  if (!group_enemy) group_enemy = make<kite::group::KtTypedGroup<EnemySprite>>();
  if (!group_projectiles) group_projectiles = make<kite::group::KtTypedGroup<ProjectileSprite>>();
}

void Factory_Enemy::clean() {
  Factory_Creature::clean();
  // An empty group is kept as it is. A destroyed one is replaced at once, so later calls never
  // meet a dead group.
  if (group_enemy && !group_enemy->members->empty()) {
    group_enemy->destroy();
    group_enemy = make<kite::group::KtTypedGroup<EnemySprite>>();
  }
  if (group_projectiles && !group_projectiles->members->empty()) {
    group_projectiles->destroy();
    group_projectiles = make<kite::group::KtTypedGroup<ProjectileSprite>>();
  }
  _graphics.clear();
}

// With neither flag the result is the hub's own record, shared by its callers. Casual always works
// on a copy, because the scaling multiplies in place and would otherwise build up in the hub with
// each call.
Ref<EnemyParams> Factory_Enemy::getEnemyParams(const std::string& id, bool copy, bool casual) {
  if (!Main::OMNI || !Main::OMNI->list_enemies) return nullptr;
  for (const auto& found : *Main::OMNI->list_enemies) {
    if (!found || !found->name || *found->name != id) continue;
    if (!copy && !casual) return found;
    auto params = found->copy();
    if (casual) {
      const auto& index = Main::OMNI->index;
      // Without index data both factors are 1, and the copy keeps its values.
      const double hp = index ? index->CASUAL_ENEMY_HP_MULT : 1;
      const double atk = index ? index->CASUAL_ENEMY_ATK_MULT : 1;
      for (CreatureStats* s : {params->stats.get(), params->stats_up.get()}) {
        if (!s) continue;
        s->hp *= hp;
        // Flat armour follows the hit point factor, not the attack factor.
        s->armor_abs *= hp;
      }
      // Scaling must not wear flat armour down to a fraction: 2 at a factor of 0.25 gives 0.5,
      // which is raised to 1. Armour of 0 stays 0, and stats_up is left as scaled.
      if (params->stats && params->stats->armor_abs > 0 && params->stats->armor_abs < 1)
        params->stats->armor_abs = 1;
      for (CreatureStats* s : {params->stats.get(), params->stats_up.get()})
        if (s) s->attack *= atk;
    }
    return params;
  }
  return nullptr;
}

// One graphic is kept per art name and shared by the enemies that use it. Skin and scale are set
// on it just before a sprite is built, so it should not be fetched ahead of time. An empty skin
// name keeps the current skin.
Ref<EntityGraphics> Factory_Enemy::getEnemyGraphic(const Ref<EnemyParams>& params) {
  const std::string name = params->graphicName.value_or("");
  auto& graphics = _graphics[name];
  if (!graphics) {
    graphics = make<EntityGraphics>();
    graphics->fromXML(kite::addons::ui::U::xml("entities/enemies/" + name));
  }
  if (params->skinName && !params->skinName->empty()) graphics->skinName = *params->skinName;
  return graphics;
}

Ref<EnemySprite> Factory_Enemy::get(const std::string& type, int32_t level,
                                    const std::string& startLoc, const Ref<BattleModel>& model,
                                    double size) {
  if (!group_enemy) init();
  auto params = getEnemyParams(type, false, isCasual(model));
  if (!params) throw vellum::core::Error("no enemy type \"" + type + "\"");
  params->level = level;
  auto graphics = getEnemyGraphic(params);
  graphics->scaleX = graphics->scaleY = UU::getSquareScale(size);
  // Null when no enemy in the group is dead; then a new sprite is made and added below.
  auto pooled = group_enemy->getFirstDead();
  // params may be the hub's own record, so the start location is only lent to it while the sprite
  // is set up, and put back afterwards.
  const auto savedStart = params->start_loc;
  params->start_loc = startLoc;
  Ref<EnemySprite> enemy;
  try {
    if (pooled) {
      enemy = pooled;
      enemy->recycle(params, graphics);
    } else {
      enemy = make<EnemySprite>(params, graphics, model);
      group_enemy->add(enemy);
    }
  } catch (...) {
    // A failed set-up must not leave this spawn's location in the record either, so it is put back
    // before the error goes on.
    params->start_loc = savedStart;
    throw;
  }
  params->start_loc = savedStart;
  const double ratio = boxRatio(size);
  // The offset is given in art pixels: 10 at a ratio of 1.5 becomes 15 on the battle square.
  if (params->select_box_offset)
    enemy->setSelectBoxOffset(Conventions::toInt(params->select_box_offset->x * ratio),
                              Conventions::toInt(params->select_box_offset->y * ratio));
  return enemy;
}

// A boss always gets a new sprite, even when dead ones wait in the group, and it joins the group
// like other enemies.
Ref<EnemySprite> Factory_Enemy::getBoss(const std::string& name, int32_t level,
                                        const vellum::geom::Point& loc,
                                        const Ref<BattleModel>& model, double size) {
  if (!group_enemy) init();
  auto found = getEnemyParams(name, false, isCasual(model));
  if (!found) throw vellum::core::Error("no enemy type \"" + name + "\"");
  // The copy comes before the changes below, so the boss's name, place and nickname never reach
  // the hub's record.
  auto params = found->copy();
  params->name = name;
  params->level = level;
  params->loc = std::make_shared<vellum::geom::Point>(loc);
  params->nickname = "boss";
  params->offset = nullptr;
  auto graphics = getEnemyGraphic(params);
  graphics->scaleX = graphics->scaleY = UU::getSquareScale(size);
  auto enemy = make<EnemySprite>(params, graphics, model);
  group_enemy->add(enemy);
  const double ratio = boxRatio(size);
  if (params->select_box_offset)
    enemy->setSelectBoxOffset(Conventions::toInt(ratio * params->select_box_offset->x),
                              Conventions::toInt(params->select_box_offset->y * ratio));
  if (params->select_box)
    enemy->setSelectBoxSize(Conventions::toInt(params->select_box->x * ratio),
                            Conventions::toInt(ratio * params->select_box->y));
  enemy->currLoc->set(loc.x, loc.y);
  // The spawn starts only once the boss stands at its place.
  enemy->startSpawn(false, true);
  return enemy;
}

// The parent must exist, since its level is used. One that is not an EnemySprite passes on no
// targets or nodes, and the start location is then empty.
Ref<EnemySprite> Factory_Enemy::getMidSpawn(const std::string& id, const Ref<CreatureSprite>& parent,
                                            double squareHeight, const Ref<BattleModel>& model,
                                            bool, const std::string&, bool) {
  auto carrier = std::dynamic_pointer_cast<EnemySprite>(parent);
  const std::string startLoc = carrier ? carrier->startLocId : std::string();
  std::shared_ptr<std::vector<std::string>> alt;
  if (carrier && carrier->altTargets)
    alt = std::make_shared<std::vector<std::string>>(*carrier->altTargets);
  auto enemy = get(id, parent->level, startLoc, model, squareHeight);
  enemy->altTargets = alt;
  // A recycled sprite may still carry nodes from its earlier use.
  enemy->previousNodes = nullptr;
  if (carrier && carrier->previousNodes) {
    enemy->previousNodes = std::make_shared<EnemySprite::Nodes>();
    // The points are copied too, so moving one does not shift the other enemy's node.
    for (const auto& node : *carrier->previousNodes)
      enemy->previousNodes->push_back(make<kite::math::KtPoint>(node->x, node->y));
  }
  return enemy;
}

// ---------------------------------------------------------------- projectiles

Ref<ProjectileSprite> Factory_Enemy::getFirstDeadProjectile() {
  // The type need not match the coming attack exactly, as refurbish is given that attack.
  if (!group_projectiles) return nullptr;
  const auto& members = *group_projectiles->members;
  for (size_t i = 0; i < members.size(); ++i) {
    const Ref<ProjectileSprite>& p = members[i];
    if (!p || p->alive) continue;
    if (p->type == CreatureAttack::GUIDED_PROJECTILE || p->type == CreatureAttack::UNGUIDED_PROJECTILE ||
        p->type == CreatureAttack::SPREAD_PROJECTILE)
      return p;
  }
  return nullptr;
}

// The shooter needs a zone, whose centre is the starting point, and the attack needs stats for the
// range.
Ref<ProjectileSprite> Factory_Enemy::getProjectile(const Ref<BattleModel>& model,
                                                   const Ref<EnemyAttack>& attack,
                                                   const Ref<EnemySprite>& shooter,
                                                   const Ref<CreatureSprite>& target,
                                                   const Ref<kite::math::KtPoint>& vector,
                                                   const std::string& text) {
  if (!group_projectiles) group_projectiles = make<kite::group::KtTypedGroup<ProjectileSprite>>();
  const Ref<Zone>& area = shooter->zone;
  vellum::geom::Point start(area->centerX, area->centerY);
  if (vector) {
    // Direction (1, 0) or (1, -1) lifts the start by 0.5 and (0, -1) by 1; (0, 1) and (1, 1) leave
    // it at the centre.
    if (vector->y != 1 && vector->x != 0) start.y -= 0.5;
    if (vector->y == -1 && vector->x == 0) start.y -= 1;
  }
  // The shooter's art and the way it faces pick the offset: art "orc" with flipX set looks for
  // "orc_left". The first entry of that name ends the search, even if it holds no point.
  const std::string offsetName = shooter->graphicName + "_" + (shooter->flipX ? "left" : "right");
  if (attack->list_offsets)
    for (const auto& entry : *attack->list_offsets) {
      if (!entry || entry->str.value_or("") != offsetName) continue;
      if (entry->pt) start = vellum::geom::Point(start.x + entry->pt->x, start.y + entry->pt->y);
      break;
    }
  const std::string type = attack->type.value_or("");
  Ref<ProjectileSprite> p;
  // Other types, spread projectiles among them, get a new sprite each time.
  if (type == CreatureAttack::GUIDED_PROJECTILE || type == CreatureAttack::UNGUIDED_PROJECTILE)
    p = getFirstDeadProjectile();
  if (p) {
    p->refurbish(model, attack, start, target, vector, text);
  } else {
    p = make<ProjectileSprite>(model, attack, start, target, vector, text);
    p->recycled = false;
    // Joining the group is what lets a later shot find this sprite once it is dead.
    group_projectiles->add(p);
  }
  // Set for new and reused sprites alike, so a reused one does not keep the range of its last
  // shot.
  p->range = Ref<EnemyAttackStats>(attack->stats)->range;
  p->setOwner(shooter);
  p->doCalcPath();
  return p;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Enemy, "com.corvanta.vexil.Factory_Enemy",
                    com::corvanta::vexil::Factory_Creature) {
  c.constructor();
}
