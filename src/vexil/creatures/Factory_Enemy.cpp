#include "vexil/creatures/Factory_Enemy.h"

#include <cmath>
#include <cstdio>
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntitySkin.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyAttackStats.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/EntityGraphicsReader.h"
#include "vexil/creatures/ICreatureWorld.h"
#include "vexil/creatures/Zone.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace {

// What the stand-in enemy is for: an enemy or its art that is not there.
struct MissingEnemy : vellum::core::Error {
  using vellum::core::Error::Error;
};

// Art that is there but lacks a skin its record names.
struct MissingSkin : vellum::core::Error {
  using vellum::core::Error::Error;
};

// Serves the missing-skin message only; getEnemyGraphic loads the same art by its shorter id,
// without the folder prefix and ".xml".
std::string artFile(const EnemyParams& params) {
  return "assets/xml/entities/enemies/" + params.graphicName.value_or("") + ".xml";
}

void tell(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

using kite::editors::EntityGraphics;
using vellum::core::make;
using vellum::core::Ref;

namespace {
// Without a model the enemy counts as not casual, so its record is used unscaled.
bool isCasual(const Ref<ICreatureWorld>& model) {
  return model && model->difficulty == enums::Difficulty::CASUAL;
}

// Battle pixels per original art pixel of the selection box: the size the enemy stands at in
// either style.
double boxRatio(double squareHeight) {
  return SquareScale::originalSquareScale(squareHeight);
}
}  // namespace

// Groups that exist are kept, so a repeated call loses no living enemy. build and getBoss call
// this themselves when there is no enemy group yet.
void Factory_Enemy::init() {
  if (!group_enemy) group_enemy = make<kite::group::KtTypedGroup<EnemySprite>>();
  if (!group_projectiles) group_projectiles = make<kite::group::KtTypedGroup<ProjectileSprite>>();
}

// A group with members is destroyed and replaced by a new object, so a pointer to the old group
// must not be used after this call; an empty group stays the same object. Clearing the art cache
// makes the next request read its definition again.
void Factory_Enemy::clean() {
  Factory_Creature::clean();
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

// Gives the first record of that name, or null; unlike the lookups further down it has no "error"
// fallback. With neither flag set the caller holds the table's own record, and what it writes
// there is seen by every later user. Casual always works on a copy, or the multipliers would pile
// up with each enemy built.
Ref<EnemyParams> Factory_Enemy::getEnemyParams(const std::string& id, bool copy, bool casual) {
  if (!OmniData::OMNI || !OmniData::OMNI->list_enemies) return nullptr;
  for (const auto& found : *OmniData::OMNI->list_enemies) {
    if (!found || !found->name || *found->name != id) continue;
    if (!copy && !casual) return found;
    auto params = found->copy();
    if (casual) {
      const auto& index = OmniData::OMNI->index;
      const double hp = index ? index->CASUAL_ENEMY_HP_MULT : 1;
      const double atk = index ? index->CASUAL_ENEMY_ATK_MULT : 1;
      // Base and level-up stats are both scaled, so a casual enemy stays weaker at higher levels
      // too.
      for (CreatureStats* s : {params->stats.get(), params->stats_up.get()}) {
        if (!s) continue;
        s->hp *= hp;
        s->armor_abs *= hp;
      }
      // Keeps weak armour from fading to a fraction: with a multiplier of 0.5, an armour of 1
      // becomes 0.5 and is lifted back to 1. Zero armour stays zero, and the level-up armour is
      // not lifted.
      if (params->stats && params->stats->armor_abs > 0 && params->stats->armor_abs < 1)
        params->stats->armor_abs = 1;
      for (CreatureStats* s : {params->stats.get(), params->stats_up.get()})
        if (s) s->attack *= atk;
    }
    return params;
  }
  return nullptr;
}

Ref<EntityGraphics> Factory_Enemy::battleGraphic(const Ref<EnemyParams>& params, double size) {
  auto graphics = getEnemyGraphic(params);
  const double s = SquareScale::figureScale(SquareScale::originalSquareScale(size),
                                            EntityGraphicsReader::fineness(*graphics));
  graphics->scaleX = graphics->scaleY = s;
  // The record is shared with the enemy's icons, which smooth theirs: the original style's
  // whole steps stay sharp.
  graphics->scaleSmooth = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  // Has to follow the scale assignment, because processScale picks its skin by the scaleY already
  // on the graphics.
  processScale(graphics, s);
  return graphics;
}

Ref<EntityGraphics> Factory_Enemy::getEnemyGraphic(const Ref<EnemyParams>& params) {
  const std::string name = params->graphicName.value_or("");
  // A reference into the cache: when the art is missing or does not read, the slot stays null and
  // the next call tries again.
  auto& graphics = _graphics[name];
  if (!graphics) {
    const std::string id = "entities/enemies/" + name;
    auto xml = kite::addons::ui::U::xml(id);
    if (!xml) throw MissingEnemy("there is no enemy art " + id);
    // Kept only once read whole: a broken definition is not taken for a read one next time.
    auto read = make<EntityGraphics>();
    read->fromXML(xml);
    graphics = read;
  }
  // The object is shared by every enemy with this art, and earlier users leave their own choice on
  // it: getIcon ends on an "_icon" skin and processScale may add a size suffix. The record's skin
  // is therefore set again on each call, before "_hd" is added.
  if (params->skinName && !params->skinName->empty()) graphics->skinName = *params->skinName;
  // HD art is optional: the "_hd" skin where the art has one.
  if (OmniData::OMNI && OmniData::OMNI->isSpriteModeHD() &&
      graphics->hasSkin(graphics->skinName + "_hd"))
    graphics->skinName += "_hd";
  return graphics;
}

Ref<EnemySprite> Factory_Enemy::get(const std::string& type, int32_t level,
                                    const std::string& startLoc, const Ref<ICreatureWorld>& model,
                                    double size) {
  try {
    return build(type, level, startLoc, model, size);
  } catch (const MissingEnemy& first) {
    if (type == "error") throw;
    // Once: an "error" enemy that cannot be built either names the enemy asked for.
    try {
      return build("error", 1, startLoc, model, size);
    } catch (const vellum::core::Error& second) {
      throw vellum::core::Error("enemy \"" + type + "\" cannot be built (" + first.what() +
                                "), nor its stand-in \"error\" (" + second.what() + ")");
    }
  } catch (const vellum::core::Error& broken) {
    // The stand-in is for an enemy that is not there: one whose definition does not read
    // would change the battle without a word.
    if (type == "error") throw;
    throw vellum::core::Error("enemy \"" + type + "\": " + broken.what());
  }
}

Ref<EnemySprite> Factory_Enemy::build(const std::string& type, int32_t level,
                                      const std::string& startLoc, const Ref<ICreatureWorld>& model,
                                      double size) {
  if (!group_enemy) init();
  auto params = getEnemyParams(type, false, isCasual(model));
  if (!params) throw MissingEnemy("no enemy type \"" + type + "\"");
  params->level = level;
  auto graphics = battleGraphic(params, size);
  // A dead enemy whose removal is still pending is passed over, so a sprite still waiting to be
  // taken out is not brought back to life.
  auto pooled = group_enemy->getFirstDeadWhere([](const EnemySprite& e) { return !e.removalPending; });
  // The record may be the table's own, so the start location is lent to it only while the sprite
  // is recycled or constructed. It is put back on the failure path as well, or the next enemy of
  // this type would inherit it.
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
    params->start_loc = savedStart;
    throw;
  }
  params->start_loc = savedStart;
  const double ratio = boxRatio(size);
  // The record's offset is in original art pixels: at a ratio of 2, an offset of (3, -1) becomes
  // (6, -2) battle pixels.
  if (params->select_box_offset)
    enemy->setSelectBoxOffset(Conventions::toInt(params->select_box_offset->x * ratio),
                              Conventions::toInt(params->select_box_offset->y * ratio));
  return enemy;
}

// Bypasses the pool when building: a boss is always a new sprite, though it joins the same group.
// It is placed at an explicit location and starts its spawn here, and both the offset and the size
// of its selection box are scaled.
Ref<EnemySprite> Factory_Enemy::getBoss(const std::string& name, int32_t level,
                                        const vellum::geom::Point& loc,
                                        const Ref<ICreatureWorld>& model, double size) {
  if (!group_enemy) init();
  auto found = getEnemyParams(name, false, isCasual(model));
  if (!found) throw vellum::core::Error("no enemy type \"" + name + "\"");
  // Copied even when not casual, because the name, level, location, nickname and offset set below
  // belong to this one boss and not to the table.
  auto params = found->copy();
  params->name = name;
  params->level = level;
  params->loc = std::make_shared<vellum::geom::Point>(loc);
  params->nickname = "boss";
  params->offset = nullptr;
  auto graphics = battleGraphic(params, size);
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
  enemy->startSpawn(false, true);
  return enemy;
}

// The child takes over its parent's level, start location, alternative targets and visited nodes.
// The parent must not be null, since its level is read directly; one that is not an EnemySprite
// passes on its level only. The unnamed parameters have no effect.
Ref<EnemySprite> Factory_Enemy::getMidSpawn(const std::string& id,
                                            const Ref<CreatureSprite>& parent, double squareHeight,
                                            const Ref<ICreatureWorld>& model, bool,
                                            const std::string&, bool) {
  auto carrier = std::dynamic_pointer_cast<EnemySprite>(parent);
  const std::string startLoc = carrier ? carrier->startLocId : std::string();
  std::shared_ptr<std::vector<std::string>> alt;
  if (carrier && carrier->altTargets)
    alt = std::make_shared<std::vector<std::string>>(*carrier->altTargets);
  auto enemy = get(id, parent->level, startLoc, model, squareHeight);
  // Assigned even when null, so that a recycled sprite does not keep targets from its former life.
  // The lists are copies, so parent and child can change theirs independently.
  enemy->altTargets = alt;
  enemy->previousNodes = nullptr;
  if (carrier && carrier->previousNodes) {
    enemy->previousNodes = std::make_shared<EnemySprite::Nodes>(*carrier->previousNodes);
  }
  return enemy;
}

Ref<EntityGraphics> Factory_Enemy::getEnemyGraphic(const std::optional<std::string>& name,
                                                   const Ref<EnemyParams>& params) {
  // The name wins when both are given. The empty suffix leaves the skin as the one-argument
  // getEnemyGraphic chose it.
  if (name) return getGraphicEnemySub(name, nullptr, "", false, false);
  if (params) return getGraphicEnemySub(std::nullopt, params, "", false, false);
  throw vellum::core::Error("must supply either name or params!");
}

Ref<EntityGraphics> Factory_Enemy::getGraphicEnemySub(const std::optional<std::string>& name,
                                                      Ref<EnemyParams> params,
                                                      const std::string& suffix, bool, bool) {
  // The name is looked up only when no record came along, so a given record takes precedence here.
  if (name && !params) params = getEnemyParams(*name);
  if (!params)
    throw vellum::core::Error("can't find params. (name = " + name.value_or("null") +
                              ", params = null)");
  auto graphics = getEnemyGraphic(params);
  // Built from the record's plain skin, without "_hd": skin "red" with suffix "icon" asks for
  // "red_icon". If the art has no such skin, the one already chosen stays.
  const std::string wanted = params->skinName.value_or("") + "_" + suffix;
  if (!suffix.empty() && graphics->hasSkin(wanted)) graphics->skinName = wanted;
  return graphics;
}

void Factory_Enemy::processScale(const Ref<EntityGraphics>& graphics, double scale) {
  if (!OmniData::OMNI || !OmniData::OMNI->isSpriteModeHD()) return;
  // Must stay in descending order, as the loop stops at the first factor not above the current
  // scale. At scale 0.6 that is 0.5: the "_50" skin is taken and drawn at 0.6 / 0.5 = 1.2. Below
  // 0.25 no factor fits and nothing changes.
  static constexpr double factors[] = {1, 0.75, 2.0 / 3, 0.5, 1.0 / 3, 0.25};
  for (double f : factors) {
    if (!(f <= graphics->scaleY)) continue;
    const std::string skin = graphics->skinName + "_" + std::to_string(Conventions::toInt(100 * f));
    if (graphics->hasSkin(skin)) {
      graphics->skinName = skin;
      graphics->scaleX = graphics->scaleY = scale / f;
    }
    // Reached for the first fitting factor whether or not its skin exists; smaller factors are not
    // tried, and without the skin both name and scale stay as they were.
    return;
  }
}

// ---------------------------------------------------------------- icons

Ref<kite::editors::EntitySprite> Factory_Enemy::getIcon(const std::string& id, double scale,
                                                        double size, bool fit, bool isShort,
                                                        int32_t level) {
  try {
    auto params = Ref<EnemyParams>(getEnemyParams(id));
    auto graphics = getEnemyGraphic(std::nullopt, params);
    const bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
    const std::string skin = params->skinName.value_or("");
    // High-definition art is optional: art drawn in the original style only is shown as it is.
    const bool hasHD = hd && graphics->hasSkin(skin + "_hd") && graphics->hasSkin(skin + "_hd_icon");
    const std::string base = skin + (hasHD ? "_hd" : "");
    // Both skins are needed: the base one supplies the colours, the "_icon" one the picture.
    for (const std::string& wanted : {base, base + "_icon"})
      if (!graphics->hasSkin(wanted))
        throw MissingSkin(artFile(*params) + ": enemy \"" + id + "\" has no skin \"" + wanted + "\"");
    graphics->skinName = base;
    // Read while the base skin is selected and handed to the icon skin further down, so the icon
    // wears the same colours as the figure.
    auto colors = Ref<kite::editors::EntitySkin>(graphics->get_skin())->list_colors;
    // How many times finer the HD icon is than the original's, by which it is drawn smaller.
    double fineness = 1;
    // An original icon 20 high and an HD one 80 high give a fineness of 4. When either height is
    // not above zero it stays 1.
    if (hasHD && graphics->hasSkin(skin + "_icon")) {
      graphics->skinName = skin + "_icon";
      const double original = Ref<kite::editors::EntitySkin>(graphics->get_skin())->height;
      graphics->skinName = base + "_icon";
      const double fine = Ref<kite::editors::EntitySkin>(graphics->get_skin())->height;
      if (original > 0 && fine > 0) fineness = fine / original;
    }
    graphics->skinName = base + "_icon";
    // Smoothed only where finer art is drawn smaller: the original's pixels stay sharp at its
    // steps in both styles, as the field's figures do.
    graphics->scaleSmooth = fineness > 1;
    Ref<kite::editors::EntitySkin>(graphics->get_skin())->list_colors = colors;
    _processIconStuff(graphics, scale, size, fit, fineness);
    auto icon = make<kite::editors::EntitySprite>(0.0, 0.0, graphics);
    const auto& stats = *Ref<CreatureStats>(params->stats);
    // The sum is only compared with zero to choose the animation, so the level-up armour is added
    // once and not per level. An unarmoured enemy asked for as short plays "icon_naked_short".
    double armour = stats.armor_abs + stats.armor_mult;
    if (level > 1 && params->stats_up) armour += params->stats_up->armor_abs + params->stats_up->armor_mult;
    const std::string anim =
        std::string("icon") + (armour > 0 ? "_armor" : "_naked") + (isShort ? "_short" : "");
    Ref<kite::animation::KtAnimationController>(icon->animation)->play(anim, true);
    return icon;
  } catch (const MissingSkin& missing) {
    // Art that lacks a skin is the content's fault, told once; a menu goes on without it.
    const bool standIn = id != "error";
    // The set remembers each message, so a menu that asks for the same icon repeatedly reports it
    // once.
    if (_toldSkins.insert(missing.message()).second)
      tell(missing.message() + (standIn ? "; the \"error\" enemy's icon is shown"
                                         : "; no icon is shown"));
    // The result is null when "error" itself lacks a skin, which also keeps the recursion to one
    // step; callers have to expect it.
    return standIn ? getIcon("error", scale, size, fit, isShort, 1) : nullptr;
  } catch (const vellum::core::Error&) {
    if (id == "error") throw;
    // The stand-in is laid out as the icon asked for would have been (a height taken as a
    // scale would blow the art up past any bitmap).
    return getIcon("error", scale, size, fit, isShort, 1);
  }
}

// A positive scale wins over size, which is otherwise the wanted height in pixels; with neither,
// the factor is 1. The unnamed flag is ignored.
Ref<EntityGraphics> Factory_Enemy::_processIconStuff(const Ref<EntityGraphics>& graphics,
                                                     double scale, double size, bool,
                                                     double fineness) {
  // Written as a negation so that NaN is replaced too, before the division below.
  if (!(fineness > 0)) fineness = 1;
  double s = 1;
  if (scale > 0) {
    s = scale;
  } else if (size > 0) {
    auto skin = graphics->get_skin();
    // The height the icon would have in original art: 80 pixels at fineness 4 count as 20, so a
    // size of 50 gives a factor of 2.5. Without a usable skin height the size stands in for it and
    // the factor becomes 1.
    const double h = skin && skin->height > 0 ? skin->height / fineness : size;
    s = size / h;
  }
  // The factor is raised to at least 1 before it is brought to a whole step, so a small requested
  // size does not push it below the original's own size.
  graphics->scaleX = graphics->scaleY =
      SquareScale::figureScale(SquareScale::wholeFactor(std::max(1.0, s)), fineness);
  return graphics;
}

// ---------------------------------------------------------------- lookups

namespace {
bool any(const EnemyParams&) { return true; }
// Makes findRecord pass over a record without an attack list and go on to "error"; a list that is
// there but empty is accepted.
bool hasAttacks(const EnemyParams& p) { return p.list_attacks != nullptr; }

// The first record of that name that `wanted` accepts, else that of "error", else none.
EnemyParams* findRecord(const std::string& id, bool (*wanted)(const EnemyParams&) = any) {
  const auto& list = OmniData::OMNI ? OmniData::OMNI->list_enemies : nullptr;
  if (!list) return nullptr;
  // The whole table is searched for the id before "error" is tried, so the order of the records
  // does not matter. The pointer returned belongs to the table and is not to be kept or deleted.
  for (const std::string& name : {id, std::string("error")}) {
    for (const auto& p : *list)
      if (p && p->name && *p->name == name && wanted(*p)) return p.get();
    if (id == "error") break;
  }
  return nullptr;
}
}  // namespace

// Hands out a copy of the base stats, without level-up or casual changes. An unknown id gives the
// stats of "error", and null only when that is missing too.
Ref<CreatureStats> Factory_Enemy::getStats(const std::string& id) {
  EnemyParams* p = findRecord(id);
  return p ? Ref<CreatureStats>(p->stats)->copy() : nullptr;
}

Ref<CreatureStats> Factory_Enemy::getCreatureStats(const std::string& id) { return getStats(id); }

std::shared_ptr<std::vector<std::string>> Factory_Enemy::getTypes(const std::string& id) {
  EnemyParams* p = findRecord(id);
  if (!p) return nullptr;
  // A record without types gives an empty list; null means that neither the id nor "error" was
  // found.
  auto out = std::make_shared<std::vector<std::string>>();
  if (p->list_types) *out = *p->list_types;
  return out;
}

std::shared_ptr<std::vector<Ref<EnemyAttack>>> Factory_Enemy::getEnemyAttacks(const std::string& id) {
  EnemyParams* p = findRecord(id, hasAttacks);
  if (!p) return nullptr;
  // The list is new but its attacks are the record's own, so a caller may reorder the list yet
  // must not alter an attack.
  return std::make_shared<std::vector<Ref<EnemyAttack>>>(*p->list_attacks);
}

Ref<EnemyAttack> Factory_Enemy::getEnemyAttack(const std::string& id) {
  const auto& list = OmniData::OMNI ? OmniData::OMNI->list_enemy_attacks : nullptr;
  for (const std::string& name : {id, std::string("error")}) {
    if (list)
      for (const auto& a : *list)
        if (a && a->name && *a->name == name) return a;
    if (id == "error") break;
  }
  return nullptr;
}

// ---------------------------------------------------------------- projectiles

Ref<ProjectileSprite> Factory_Enemy::getFirstDeadProjectile() {
  if (!group_projectiles) return nullptr;
  const auto& members = *group_projectiles->members;
  for (size_t i = 0; i < members.size(); ++i) {
    const Ref<ProjectileSprite>& p = members[i];
    // Types other than these three are skipped, so a dead splash is not handed out as a flying
    // projectile.
    if (!p || p->alive) continue;
    if (p->type == CreatureAttack::GUIDED_PROJECTILE || p->type == CreatureAttack::UNGUIDED_PROJECTILE ||
        p->type == CreatureAttack::SPREAD_PROJECTILE)
      return p;
  }
  return nullptr;
}

// Starts at the centre of the shooter's zone, shifts that by aim and art, then revives or creates
// the projectile. The shooter must have a zone and the attack its stats.
Ref<ProjectileSprite> Factory_Enemy::getProjectile(const Ref<ICreatureWorld>& model,
                                                   const Ref<EnemyAttack>& attack,
                                                   const Ref<EnemySprite>& shooter,
                                                   const Ref<CreatureSprite>& target,
                                                   const Ref<kite::math::KtPoint>& vector,
                                                   const std::string& text) {
  if (!group_projectiles) group_projectiles = make<kite::group::KtTypedGroup<ProjectileSprite>>();
  const Ref<Zone>& area = shooter->zone;
  vellum::geom::Point start(area->centerX, area->centerY);
  if (vector) {
    // At most one of the two shifts applies, since one needs a sideways part and the other none.
    // From a centre of (4, 6), the vector (1, 0) starts at (4, 5.5), (0, -1) at (4, 5) and (0, 1)
    // at (4, 6).
    if (vector->y != 1 && vector->x != 0) start.y -= 0.5;
    if (vector->y == -1 && vector->x == 0) start.y -= 1;
  }
  // The offsets are listed by art and facing: art "wolf", flipped, looks for "wolf_left".
  const std::string offsetName = shooter->graphicName + "_" + (shooter->flipX ? "left" : "right");
  if (attack->list_offsets)
    for (const auto& entry : *attack->list_offsets) {
      if (!entry || entry->str.value_or("") != offsetName) continue;
      // Added on top of the shift for the aim. The first entry of that name ends the search even
      // when it has no point.
      if (entry->pt) start = vellum::geom::Point(start.x + entry->pt->x, start.y + entry->pt->y);
      break;
    }
  const std::string type = attack->type.value_or("");
  Ref<ProjectileSprite> p;
  // Only guided and unguided attacks reuse a dead projectile, which may itself have been a spread
  // one because refurbish receives the new attack. Other types get a new projectile each time.
  if (type == CreatureAttack::GUIDED_PROJECTILE || type == CreatureAttack::UNGUIDED_PROJECTILE)
    p = getFirstDeadProjectile();
  if (p) {
    p->refurbish(model, attack, start, target, vector, text);
  } else {
    p = make<ProjectileSprite>(model, attack, start, target, vector, text);
    p->recycled = false;
    group_projectiles->add(p);
  }
  // Range and owner are passed to neither refurbish nor the constructor, so they are set here for
  // both cases, ahead of the path calculation.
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
