/*
 * Runs one defender through a battle, from set-up to removal. setupDefender builds stats, attacks,
 * passives and item specials, and set_boost then applies a level to them. Enemies arrive through
 * onOverlap, which fills the target slots and curr_attack; updateAttacks uses these on its next
 * step to start a heal or an attack. Starting only plays an animation and marks the attack
 * pending: sweet frames and the animation's end call launchAttack, which delivers pending attacks
 * through the world model. The last delivery then frees the targets, unless the bulldog option
 * holds them.
 */
#include "vexil/creatures/DefenderSprite.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/system/KtAssets.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderParams.h"
#include "vexil/creatures/DefenderSprite_AttackHelperVars.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/FlavorConflicts.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/creatures/ICreatureWorld.h"
#include "vexil/creatures/Zone.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/enums/DamageSignal.h"
#include "vexil/enums/DefenderSignal.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/enums/TargetType.h"
#include "vexil/items/Item.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/party/SkillTree.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/DamageData.h"
#include "vexil/spells/Formula.h"
#include "vexil/spells/SpecialAddFlavor.h"
#include "vexil/spells/SpecialAugmentFlavor.h"
#include "vexil/spells/SpecialStrong.h"
#include "vexil/spells/SpecialThorns.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/spells/Thorns.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/EggTimer.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::math::KtPoint;
using kite::math::KtVector;
using vellum::core::make;
using vellum::core::Ref;
using TT = enums::TargetType;

namespace {

// The hub can be null, so each caller here tests the result and falls back, for example to a boost
// cap of 0.
Ref<OmniData> hub() {
  return OmniData::OMNI;
}

// The model is held weakly. Once it is gone the width is 0, and code that sizes or centres by the
// square goes on with that number.
double squareW(const vellum::core::WeakRef<ICreatureWorld>& model) {
  auto m = model.lock();
  return m ? m->getSquareWidth() : 0;
}

double squareH(const vellum::core::WeakRef<ICreatureWorld>& model) {
  auto m = model.lock();
  return m ? m->getSquareHeight() : 0;
}

// A stat of a passive at its level: the leading number of its text, 0 (with one log line
// naming skill and stat) when there is none, so a typo never poisons an attack with NaN.
double passiveStat(const Skill& skill, int32_t level, const char* stat) {
  const double v = vellum::core::Num::parseFloat(skill.GetLevelStat(level, stat));
  if (!std::isnan(v)) return v;
  vellum::core::Trace::trace(vellum::core::Dynamic("passive \"" + skill.name.value_or("") + "\": its \"" + stat +
                                                   "\" is not a number; 0 is used"));
  return 0;
}

// The flavours named `name` of the attack's own list (own) or of its splash part's.
template <typename F>
int32_t forNamed(const std::shared_ptr<CreatureAttack::Flavors>& list, const std::string& name,
                 F&& f) {
  // The count tells checkForDamageFlavor whether an entry was found. A missing list and a list
  // without the name both give 0.
  int32_t n = 0;
  if (!list) return n;
  for (const auto& fl : *list)
    if (fl && fl->flavor == name) {
      f(*fl);
      ++n;
    }
  return n;
}

// Hands out the live list, not a copy, so pushing to it changes the splash part. It is null when
// the attack has no splash part; the attack itself must not be null.
std::shared_ptr<CreatureAttack::Flavors> splashList(const Ref<CreatureAttack>& attack) {
  return attack->splashDamageAttack ? attack->splashDamageAttack->list_flavors : nullptr;
}

// Kept squared so it can be compared with a zone's radius2 without a root: offsets 3 and 4 give
// 25, which matches a radius of 5.
double squaredDistance(const KtPoint& a, const KtPoint& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Removes every entry the test picks, keeping the walk on the entry that moved in.
template <typename F>
void removeIf(const std::shared_ptr<DefenderSprite::Creatures>& list, F&& drop) {
  if (!list) return;
  // remove_if keeps the remaining entries in their order, so the targets that stay are still
  // visited in the order they were recorded.
  list->erase(std::remove_if(list->begin(), list->end(), drop), list->end());
}

}  // namespace

// ---------------------------------------------------------------- construction and set-up

void DefenderSprite::init(double x_, double y_, const Ref<kite::editors::EntityGraphics>& graphics,
                          const Ref<ICreatureWorld>& model) {
  // This form only places the sprite. It loads no character, attacks or stats; recycle() with
  // parameters does that through setupDefender.
  CreatureSprite::init(x_, y_, graphics, model);
  battleObjectType = "defender";
  bulldog_timer = make<EggTimer>(1.0);
  // The idle pose looks down until the graphics name a facing.
  defaultFacing = kite::editors::Facing::DOWN;
}

void DefenderSprite::init(const Ref<DefenderParams>& params, const Ref<ICreatureWorld>& model) {
  // setupDefender ends by resetting this timer without a null test, so the timer has to exist
  // before that call.
  bulldog_timer = make<EggTimer>(1.0);
  CreatureSprite::init(0, 0, nullptr, model);
  battleObjectType = "defender";
  setupDefender(params);
}

// Reuses the sprite for other parameters. It relies on the timer and model given by init, and
// destroy() drops the timer, so a destroyed sprite must go through init again first.
void DefenderSprite::recycle(const Ref<DefenderParams>& params) {
  recycled = true;
  setupDefender(params);
}

// The order of the calls matters. The character is stored before the attacks are built, because
// setupAttacksSub reads its learned levels; setupStats must precede set_boost, which multiplies
// the base stats; and passives come before item specials, so an item can augment a flavour that a
// passive added.
void DefenderSprite::setupDefender(const Ref<DefenderParams>& params) {
  if (!params) throw vellum::core::NullReferenceError();
  isMainMcguffin = false;
  setupDoodads(params);
  character = params->char_;
  charClass = params->charClass;
  setupCreature(params);
  setupAttacks(params->attacks ? params->attacks : std::make_shared<Attacks>());
  if (!character || !charClass) throw vellum::core::NullReferenceError();
  level = character->get_level();
  hasTakenAction = false;
  dying = false;
  recalled = false;
  range_shape = charClass->range_shape;
  zone->set_min_radius(charClass->range_min);
  // A double circle means separate inner and outer reach, so such a defender keeps a melee target
  // and a ranged target side by side instead of using curr_target alone.
  dual_range = range_shape == CreatureAttack::SHAPE_DOUBLE_CIRCLE;
  curr_targets = std::make_shared<Creatures>();
  curr_melee_targets = dual_range ? std::make_shared<Creatures>() : nullptr;
  setupStats();
  setupPassives();
  setupSpecials();
  // The facing is stored with its underscore so it can be appended to an animation's base name:
  // "idle" with "_down" gives "idle_down".
  targetString = "_" + kite::editors::Facing::toDirectionStr(defaultFacing);
  if (!targetVector) targetVector = make<KtVector>(0.0, 0.0);
  atk = make<DefenderSprite_AttackHelperVars>();
  updateHPSprite();
  // Each set-up starts at level 1. This call also works out which attacks are available and, for a
  // healer, who is in reach, so it needs the stats and attack list built above.
  set_boost(1);
  bulldog_timer->reset();
}

// Gives an attack its owner and the level the character has learned for it. The owner is read back
// through lock() in trySpellAttack, so the attack does not keep the defender alive. A min_boost of
// -1 marks an attack whose level is left as the base class set it.
Ref<CreatureAttack> DefenderSprite::setupAttacksSub(const Ref<CreatureAttack>& attack) {
  auto a = CreatureSprite::setupAttacksSub(attack);
  a->ptr_owner = self<CreatureSprite>();
  if (a->min_boost != -1) {
    if (!character) throw vellum::core::NullReferenceError();
    // Learned levels are stored per boost level from slot 0, so min_boost 3 reads slot 2, while 0
    // and 1 both read slot 0.
    const std::size_t index = a->min_boost > 0 ? static_cast<std::size_t>(a->min_boost - 1) : 0;
    const auto& learned = character->skillLevels;
    // An attack beyond the learned list gets level 0, and updateStats then keeps it unavailable
    // because it asks for a skill level above 0.
    const int32_t skillLevel =
        learned && index < learned->attacks.size() ? learned->attacks[index] : 0;
    a->setLevel(skillLevel);
  }
  return a;
}

void DefenderSprite::setupDoodads(const Ref<DefenderParams>& params) {
  // The badge is made once and kept when the sprite is recycled. Each early return below leaves it
  // null, which the drawing and bar code accepts as having no badge.
  if (boostDoodad) return;
  auto omni = hub();
  if (!omni) return;
  // The strip holds one frame per level above the first; a cap below 2 has none to show.
  const int32_t frames = omni->boostCap - 1;
  if (frames < 1) return;
  const bool hd = omni->isSpriteModeHD();
  const std::string path = kite::addons::ui::U::gfx("boost_doodad", hd ? "_hd" : "_orig", "ui",
                                                    "doodads");
  auto bmp = kite::system::KtAssets::getBitmapData(path);
  if (!bmp) return;
  // With a cap of 5 the strip has 4 frames, so a picture 80 pixels wide gives frames of 20.
  const int32_t fw = Conventions::toInt(bmp->width() / static_cast<double>(frames));
  const double s = params->squareScale;
  const int32_t sw = Conventions::toInt(fw * s);
  const int32_t sh = Conventions::toInt(bmp->height() * s);
  // A very small scale can round a side down to 0, and a sheet cannot be cut into frames without
  // width or height.
  if (fw < 1 || sw < 1 || sh < 1) return;
  const std::string key = UU::scaleAndStoreTileset(path, s, fw, bmp->height(), sw, sh, hd);
  boostDoodad = make<KtSprite>(0.0, 0.0);
  boostDoodad->loadGraphic(key, true, sw, sh);
}

void DefenderSprite::setupStats() {
  // The copy keeps the stats as they are before any boost. updateStats multiplies from it, so
  // going from one level to another never multiplies an already boosted value.
  baseStats = cStats->copy();
  for (const auto& entry : boostStats)
    if (entry) entry->destroy();
  boostStats.clear();
  auto omni = hub();
  Ref<LevelUpTable> table = omni ? Ref<LevelUpTable>(omni->level_up_table) : nullptr;
  const int32_t cap = omni ? omni->boostCap : 0;
  const std::string id = character->get_charClass();
  for (int32_t level_ = 1; level_ <= cap; ++level_) {
    auto stats = std::make_shared<std::map<std::string, double>>(
        table ? table->getBoostStats(id, level_) : std::map<std::string, double>{});
    // Entries are pushed from level 1 upwards, so level n sits at index n - 1. Without a table the
    // entry has cost -1 and an empty map, and applying it changes no stat.
    boostStats.push_back(make<BoostStatCostMap>(table ? table->getBoostCost(id, level_) : -1.0,
                                                stats));
  }
}

void DefenderSprite::updateStats() {
  // Only a level the table has an entry for changes stats (none without a boost cap).
  if (boost >= 1 && static_cast<std::size_t>(boost) <= boostStats.size() &&
      boostStats[static_cast<std::size_t>(boost - 1)]->stats) {
    // Multipliers apply to the base, not to the current value: with a base attack of 10, a factor
    // of 1.5 at level 2 gives 15 and a factor of 2 at level 3 gives 20, not 30. A stat the level
    // does not list keeps the value it has.
    const auto& mults = *boostStats[static_cast<std::size_t>(boost - 1)]->stats;
    for (const std::string& name : CreatureStats::getList()) {
      auto it = mults.find(name);
      if (it != mults.end()) cStats->set(name, it->second * baseStats->get(name));
    }
  }
  // Reach follows the boosted range, so whatever depends on the zone, such as the healer's friends
  // and the splash radius in set_boost, has to be worked out after this.
  zone->set_radius(cStats->range);
  mult_cool_speed = cStats->attack_speed;
  if (!list_attacks) return;
  for (const auto& a : *list_attacks) {
    // Three gates must all pass: the boost level reached, the character's level reached, and the
    // skill learned at least once.
    a->available = boost >= a->min_boost && level >= a->min_level && a->get_skill_level() > 0;
    // Filling the count lets an available attack that is cooling become ready at the next counting
    // step of updateAttacks, so a boost does not leave it waiting.
    if (a->available) a->coolCount = a->coolDown;
  }
}

// Sets the level and refreshes what hangs on it, returning the level really used. With a cap of 5,
// asking for 7 gives 5 and asking for 0 gives 1.
int32_t DefenderSprite::set_boost(int32_t value) {
  auto omni = hub();
  // Reported as asked, before the level is capped.
  if (omni && boostReported) boostReported(*omni, value);
  // Without the hub the cap is 0, and the lower bound then turns any request into level 1.
  const int32_t cap = omni ? omni->boostCap : 0;
  // Never below 1: level 0 would read before the boost table.
  boost = std::max(1, value > cap ? cap : value);
  updateStats();
  if (boostDoodad) {
    if (boost > 1) {
      boostDoodad->set_visible(true);
      // Level 1 has no badge, so the strip begins with level 2: boost 2 shows frame 0 and boost 4
      // shows frame 2.
      boostDoodad->animation->set_frameIndex(boost - 2);
      updateHPBar();
    } else {
      boostDoodad->set_visible(false);
    }
  }
  // updateStats has just set the zone's radius, so a friend may have come into or gone out of
  // reach and the list is gathered again.
  if (charClass && charClass->isHealer) updateHealTargets();
  if (list_attacks)
    for (const auto& a : *list_attacks) {
      if (!a->type || *a->type != CreatureAttack::SPLASH) continue;
      const double r = a->skill_ptr ? vellum::core::Num::parseFloat(a->skill_ptr->GetLevelStat(
                                          1, "radius"))
                                    : std::nan("");
      if (!std::isnan(r) && r >= 0) continue;
      // A splash attack without a usable "radius" stat, meaning none that parses or a negative
      // one, reaches as far as the defender does: the inner ring with dual range, otherwise the
      // whole zone. Its damage part must get the same number.
      a->splash_radius = dual_range ? zone->min_radius : zone->radius;
      if (a->splashDamageAttack) a->splashDamageAttack->splash_radius = a->splash_radius;
    }
  return boost;
}

// ---------------------------------------------------------------- passives and specials

void DefenderSprite::setupPassives() {
  // Turns learned passive skills of type "flavor" into attack flavours. The tree's passives and
  // the learned levels run in parallel by index, so their order must match; a skill with no slot
  // or a level of 0 or less adds nothing.
  if (!charClass || !charClass->skillTree || !charClass->skillTree->passives) return;
  const auto& skills = *charClass->skillTree->passives;
  const auto& learned = character->skillLevels;
  for (std::size_t k = 0; k < skills.size(); ++k) {
    if (!learned || k >= learned->passives.size() || learned->passives[k] <= 0) continue;
    const auto& skill = skills[k];
    if (!skill) continue;
    const int32_t n = ArrayStringPair::pairLength(skill->skillInfo);
    std::string type;
    // The first "type" pair decides and ends the search. The loop further down has no break, so
    // there the last "flav" and the last "attack" pair count.
    for (int32_t i = 0; i < n; ++i)
      if (ArrayStringPair::a(skill->skillInfo, i).value_or("") == "type") {
        type = ArrayStringPair::b(skill->skillInfo, i).value_or("");
        break;
      }
    if (type != "flavor") continue;
    std::string flav, attack;
    for (int32_t i = 0; i < n; ++i) {
      const std::string name = ArrayStringPair::a(skill->skillInfo, i).value_or("");
      if (name == "flav") flav = ArrayStringPair::b(skill->skillInfo, i).value_or("");
      if (name == "attack") attack = ArrayStringPair::b(skill->skillInfo, i).value_or("");
    }
    // Both names are needed: without the flavour there is nothing to add, and without the attack
    // nothing to add it to.
    if (!flav.empty() && !attack.empty()) addAttackFlavor(attack, flav, skill, learned->passives[k]);
  }
}

// Adds one flavour, with numbers taken from the skill at its learned level, to the attack of that
// name, or to each attack when the name is "all".
void DefenderSprite::addAttackFlavor(const std::string& attackName, const std::string& flavorName,
                                     const Ref<Skill>& skill, int32_t skillLevel) {
  if (!skill || !list_attacks) return;
  auto flavor = make<CreatureAttackFlavor>(
      flavorName, passiveStat(*skill, skillLevel, "amount"), passiveStat(*skill, skillLevel, "time"),
      passiveStat(*skill, skillLevel, "rate"), std::string(), 0.0, std::string());
  // Each attack gets its own copy, so checkForDamageFlavor or an augment changing the entry of one
  // attack leaves the others alone.
  for (const auto& a : *list_attacks)
    if (attackName == "all" || a->name.value_or("") == attackName) a->addFlavor(flavor->copy());
}

// Applies the abilities of carried items in item order. The order shows: an augment changes the
// flavours present at that moment, so a flavour added by a later item is not touched by it.
void DefenderSprite::setupSpecials() {
  if (!character || !character->items) return;
  for (const auto& item : *character->items) {
    if (!item) continue;
    // The ability list is built on first need, when an item has a special but no list yet. Later
    // set-ups find the list and skip this.
    if (!item->specials && !item->special.empty()) item->forceMakeSpecials();
    if (!item->specials) continue;
    for (const auto& ability : *item->specials) {
      if (!ability) continue;
      switch (ability->type) {
        case enums::SpecialAbilityType::STRONG:
          if (auto s = vellum::core::cast<SpecialStrong>(ability); s && s->interaction)
            addStrong(*s->interaction);
          break;
        case enums::SpecialAbilityType::THORNS:
          if (auto s = vellum::core::cast<SpecialThorns>(ability)) addThorns(s->getThorns());
          break;
        case enums::SpecialAbilityType::AUGMENT_FLAVOR:
          if (auto s = vellum::core::cast<SpecialAugmentFlavor>(ability)) augmentFlavors(s);
          break;
        case enums::SpecialAbilityType::ADD_FLAVOR:
          if (auto s = vellum::core::cast<SpecialAddFlavor>(ability); s && s->flavor)
            addGlobalFlavor(s->flavor->copy());
          break;
        default:
          break;
      }
    }
  }
}

void DefenderSprite::addStrong(const FlavorInteraction& interaction) {
  // The entry goes into cStats after setupStats has taken its copy, so baseStats does not hold it.
  // updateStats writes single listed stats into cStats and never replaces the block, so the entry
  // outlasts a boost.
  if (!cStats->strongs) cStats->strongs = std::make_shared<CreatureStats::Interactions>();
  cStats->strongs->push_back(interaction);
}

void DefenderSprite::addThorns(const Ref<Thorns>& t) {
  if (!thorns) thorns = std::make_shared<std::vector<Ref<Thorns>>>();
  thorns->push_back(t);
}

// The same flavour object goes into each list, so the attacks share it. The caller passes a copy,
// which keeps the item's own flavour out of it.
void DefenderSprite::addGlobalFlavor(const Ref<CreatureAttackFlavor>& flavor) {
  if (!list_attacks) return;
  for (const auto& a : *list_attacks) {
    if (auto splash = splashList(a)) splash->push_back(flavor);
    if (a->list_flavors) a->list_flavors->push_back(flavor);
  }
}

// Lets the item's ability rework flavours of one name wherever they sit, in an attack's own list
// as well as in the list of its splash part.
void DefenderSprite::augmentFlavors(const Ref<SpecialAugmentFlavor>& special) {
  if (!list_attacks || !special || !special->flavor) return;
  const std::string& name = *special->flavor;
  auto augment = [&](const std::shared_ptr<CreatureAttack::Flavors>& list) {
    if (!list)
      return;
    for (const auto& f : *list)
      if (f && f->flavor == name) special->apply(f, false);
  };
  for (const auto& a : *list_attacks) {
    augment(splashList(a));
    augment(a->list_flavors);
  }
}

// Switches a named flavour on an attack on or off. launchAttack calls this for "inspired_hit"
// before each delivery, so the flavour follows the defender's present state rather than the state
// at the start of the animation.
void DefenderSprite::checkForDamageFlavor(bool on, const Ref<CreatureAttack>& attack,
                                          const std::string& flavor, double amount, double time,
                                          double rate, const std::string& vs_type,
                                          double amount2) {
  if (!attack) return;
  auto splash = splashList(attack);
  // Switching off keeps the entry and sets it to neutral values, an amount of 1 with no time or
  // rate. Switching on again then finds it by name instead of adding a second one.
  if (!on) {
    auto reset = [](CreatureAttackFlavor& f) {
      f.amount = 1;
      f.time = 0;
      f.rate = 0;
      f.vs_type.clear();
    };
    forNamed(attack->list_flavors, flavor, reset);
    forNamed(splash, flavor, reset);
    return;
  }
  auto set = [&](CreatureAttackFlavor& f) {
    f.amount = amount;
    f.amount2 = amount2;
    f.time = time;
    f.rate = rate;
    f.vs_type = vs_type;
  };
  // A match in the attack's own list ends the work, and the splash list is looked at only when
  // there was none. Only if both lack the name is a new entry made.
  if (forNamed(attack->list_flavors, flavor, set) > 0) return;
  if (forNamed(splash, flavor, set) > 0) return;
  // Called once per list, so the two lists hold separate entries and not one shared object.
  auto made = [&] {
    return make<CreatureAttackFlavor>(flavor, amount, time, rate, vs_type, amount2, std::string());
  };
  if (attack->list_flavors) attack->list_flavors->push_back(made());
  if (splash) splash->push_back(made());
}

// The argument is ignored: whatever name is asked for, the base class is given "defender".
int32_t DefenderSprite::countStrongs(const std::string&) {
  return CreatureSprite::countStrongs("defender");
}

bool DefenderSprite::takeDamage(double damage, const std::shared_ptr<Flavors>& flavors, bool first,
                                bool second, bool playSound, bool showNumbers, int32_t signal,
                                bool ignoreDefense, bool undodgeable, bool third,
                                const Ref<CreatureSprite>& attacker) {
  // The base class runs first, so the damage data and health read below already include this hit.
  const bool result = CreatureSprite::takeDamage(damage, flavors, first, second, playSound,
                                                 showNumbers, signal, ignoreDefense, undodgeable,
                                                 third, attacker);
  // Fires on a hit that did some damage and left less than half the health: 49 of 100 triggers,
  // exactly 50 does not. The hit need not be the one that crossed the line.
  if (dmgData && dmgData->dmg != 0 && health / get_maxHealth() < 0.5)
    tutTrigger("weak_defender", heroParams());
  if (auto m = _model.lock(); m && m->signalDefender)
    m->signalDefender->dispatch(enums::DefenderSignal::DAMAGED, self<DefenderSprite>());
  return result;
}

// While the defender is in its countering stance, a usable counter attack notes who struck and the
// base class is not called for the hit. The answering blow is not struck here: the next step's
// updateAttacksTryAttackDoIt starts it against jerkWhoHitMe.
void DefenderSprite::hitByMelee(const Ref<CreatureAttack>& attack,
                                const Ref<CreatureSprite>& attacker, bool dodgeable) {
  bool countered = false;
  if (isCountering && attacker && list_attacks) {
    for (const auto& a : *list_attacks) {
      // A counter that is cooling, switched off or not yet available cannot answer, and the hit
      // then takes the normal path at the end.
      if (!a->is_counter || !a->available || !a->ready || a->man_disabled) continue;
      if (!attacker->alive || attacker->dying || attacker->phasedOut) continue;
      jerkWhoHitMe = attacker;
      if (auto m = _model.lock()) m->emitDamage(enums::DamageSignal::COUNTER, 0.0, this);
      countered = true;
    }
  }
  if (countered) return;
  (void)dodgeable;
  CreatureSprite::hitByMelee(attack, attacker);
}

void DefenderSprite::makeShadow() {
  auto omni = hub();
  if (omni && omni->GRAPHICS) {
    const bool hd = omni->isSpriteModeHD();
    // Both styles draw the shadow as the original picture at the defender's whole step; the HD
    // picture, finer, at that size.
    const double square = squareH(_model);
    const std::string path = kite::addons::ui::U::gfx(std::string(hd ? "_hd" : "_orig") +
                                                      "/defenders/shadow");
    double scale = square <= 0 ? 0 : SquareScale::originalSquareScale(square);
    if (hd && scale > 0) {
      auto fine = vellum::Assets::getBitmapData(path);
      auto original =
          vellum::Assets::getBitmapData(kite::addons::ui::U::gfx("_orig/defenders/shadow"));
      // The ratio of heights tells how much finer the HD picture is: 64 pixels against 16 gives 4.
      // The height test keeps the division away from zero.
      if (fine && original && original->height() > 0)
        scale = SquareScale::figureScale(scale, double(fine->height()) / original->height());
    }
    // A battle without a square (never set up) has nothing to scale the shadow to.
    if (scale > 0) {
      auto key = kite::addons::ui::U::loadMonoScaledImage(
          path, scale, kite::addons::ui::U::ScaleOptions{.smooth = hd});
      if (key) {
        // A recycled defender already has a shadow sprite, so only its picture is replaced.
        if (shadow)
          shadow->loadGraphic(*key);
        else
          shadow = make<kite::addons::ui::KtUISprite>(0.0, 0.0, *key);
        shadow->set_alpha(0.5);
      }
    }
  }
  CreatureSprite::makeShadow();
}

// Centres the effect on the defender's square: with a square of 40 and an effect 20 wide it starts
// 10 to the right of x. The width is read from the finished effect, so the base call has to come
// first.
Ref<KtSprite> DefenderSprite::showEffect(const std::string& name, bool flag, bool front) {
  auto effect = CreatureSprite::showEffect(name, flag, front);
  if (!effect) return effect;
  effect->set_x(x + Conventions::toInt((squareW(_model) - effect->get_width()) * 0.5));
  effect->set_y(y + Conventions::toInt((squareH(_model) - effect->get_height()) * 0.5));
  return effect;
}

// ---------------------------------------------------------------- battle steps and drawing

void DefenderSprite::startSummon() {
  // While spawning is set, updateAttacks starts nothing and onOverlap ignores a creature in that
  // state. onAnimationFinish clears it when an animation beginning with "summon" ends, so the name
  // must keep that prefix.
  const std::string name = "summon_" + kite::editors::Facing::toDirectionStr(defaultFacing);
  // Art without the summoning would never end it: such a defender stands at once.
  spawning = animation && animation->getByName(name);
  if (spawning) animation->play(name, true);
}

// The base step comes first, so attacks are chosen from positions already brought up to date. The
// main mcguffin never gets an attack step.
void DefenderSprite::updateFromModel(double elapsed) {
  CreatureSprite::updateFromModel(elapsed);
  if (!isMainMcguffin) updateAttacks(elapsed);
  if (target_bulldog && bulldog_blink_on) updateBulldog(elapsed);
}

void DefenderSprite::makeHpBmp() {
  CreatureSprite::makeHpBmp();
  // The bar's three sprites, as one-pixel graphics, while the creature makes none.
  const uint32_t colors[] = {0xFF000000, 0xFF003F00, 0xFF00FF00};
  // The counter moves on even when a sprite already exists, so each bar part keeps its own colour
  // from the table.
  int i = 0;
  for (Ref<KtSprite>* s : {&hp_black, &hp_sprite_bkg, &hp_sprite}) {
    if (!*s) {
      *s = make<KtSprite>(0.0, 0.0);
      (*s)->makeGraphic(1, 1, colors[i]);
    }
    ++i;
  }
  const double sw = squareW(_model), sh = squareH(_model);
  // Without a badge the bar spans the square.
  const int32_t W = Conventions::toInt(boostDoodad ? boostDoodad->get_width() : sw);
  const int32_t H = Conventions::toInt(sh / 5);
  auto size = [](KtSprite& s, int32_t w, int32_t h) {
    // The sprites are stretched rather than redrawn: a one-pixel graphic meant to be 30 wide gets
    // a scale of 30. A frame without size gets 0 instead of a division by zero.
    s.scale->set(s.frameWidth > 0 ? w / static_cast<double>(s.frameWidth) : 0,
                 s.frameHeight > 0 ? h / static_cast<double>(s.frameHeight) : 0);
    s.updateHitbox();
  };
  // The inner bars are 2 pixels smaller each way. updateHPSprite puts the black one a pixel up and
  // to the left of them, which leaves an even border of one pixel.
  size(*hp_black, W, H);
  size(*hp_sprite_bkg, W - 2, H - 2);
  size(*hp_sprite, W - 2, H - 2);
  hpOffsetX = Conventions::toInt((sw - hp_sprite->get_width()) * 0.5);
  // Negative, so the bar sits above y: a square 40 high gives an offset of -25.
  hpOffsetY = -Conventions::toInt(sh * 0.625);
  if (boostDoodad) {
    boostDoodad->set_x(x);
    boostDoodad->set_y(hp_sprite->y - boostDoodad->get_height() + 1);
  }
}

// hp_sprite leads and the other parts are placed from it. It must therefore be final, with the
// screen limit applied, before the black frame, the background and the badge are set.
void DefenderSprite::updateHPSprite() {
  if (!hp_sprite) return;
  hp_sprite->set_x(x + hpOffsetX);
  hp_sprite->set_y(y + hpOffsetY);
  if (auto m = _model.lock()) {
    const double top = m->getTopVisibleY();
    // Near the upper edge the bar is held at the top visible line, so it can sit lower than its
    // normal offset.
    if (top > hp_sprite->y) hp_sprite->set_y(top);
  }
  if (hp_black) {
    hp_black->set_x(hp_sprite->x - 1);
    hp_black->set_y(hp_sprite->y - 1);
  }
  if (hp_sprite_bkg) {
    hp_sprite_bkg->set_x(hp_sprite->x);
    hp_sprite_bkg->set_y(hp_sprite->y);
  }
  updateBoostDoodad();
}

void DefenderSprite::updateHPBar() {
  CreatureSprite::updateHPBar();
  updateHPSprite();
  updateBoostDoodad();
}

void DefenderSprite::updateBoostDoodad() {
  if (!boostDoodad || !hp_sprite) return;
  boostDoodad->set_x(x + (squareW(_model) - boostDoodad->get_width()) * 0.5);
  // A wounded defender shows its bar, so the badge moves on top of it, overlapping by one pixel so
  // the borders join. Otherwise the badge takes the bar's own place.
  if (wounded && boost > 1) {
    boostDoodad->set_y(hp_sprite->y - boostDoodad->get_height() + 1);
    // If the badge would leave the screen it is pinned to 0 and the bar moves below it: with the
    // bar at 5 and a badge 12 high the badge lands at -6, so it goes to 0 and the bar to 11.
    if (boostDoodad->y < 0) {
      boostDoodad->set_y(0);
      hp_sprite->set_y(boostDoodad->get_height() - 1);
    }
  } else {
    boostDoodad->set_y(hp_sprite->y);
  }
}

void DefenderSprite::draw() {
  CreatureSprite::draw();
  // Drawn after the base sprite so the badge lies on top, and left out once the defender is dying.
  if (!dying) drawBoostDoodad();
}

void DefenderSprite::drawBoostDoodad() {
  if (boostDoodad && boostDoodad->visible) boostDoodad->draw();
}

void DefenderSprite::tutTrigger(const std::string& name, const std::vector<std::string>& params) {
  // The array is reused from call to call to avoid making a new one. If someone else still holds
  // it, a fresh one is made, so clearing it does not change a list that a listener kept.
  if (!_tutParams || _tutParams.use_count() > 1) _tutParams = vellum::core::Dynamic::array();
  _tutParams->clear();
  for (const auto& p : params) _tutParams->push_back(vellum::core::Dynamic(p));
  // Held for the call: a listener may make the defender let go of it.
  const vellum::core::Ref<vellum::core::DynamicArray> list = _tutParams;
  kite::addons::ui::KtUI::event("tut_trigger", nullptr, vellum::core::Dynamic(name), list);
}

const std::vector<std::string>& DefenderSprite::heroParams() {
  // Returns the member itself, always with two entries: class name and handle, both empty without
  // a character. The next call overwrites them, so a caller that keeps the values has to copy
  // them.
  _heroParams.resize(2);
  if (!character) {
    _heroParams[0].clear();
    _heroParams[1].clear();
  } else {
    _heroParams[0].assign(character->get_charClass());
    _heroParams[1].assign(character->get_handle());
  }
  return _heroParams;
}

// ---------------------------------------------------------------- death and removal

void DefenderSprite::showDeath(const std::optional<std::string>&) {
  // Ends a second call while the death is already running, so sound and signal come once. The
  // animation name passed in is not used; the base gets "death_defender" instead.
  if (dying) return;
  if (SoundManager::GAME) SoundManager::GAME->playRandomSFX("defender_killed");
  CreatureSprite::showDeath(std::string("death_defender"));
  if (auto m = _model.lock(); m && m->signalDefender)
    m->signalDefender->dispatch(enums::DefenderSignal::START_KILL, self<DefenderSprite>());
}

void DefenderSprite::startDeath() {
  CreatureSprite::startDeath();
  if (auto m = _model.lock(); m && m->signalDefender)
    m->signalDefender->dispatch(enums::DefenderSignal::START_KILL, self<DefenderSprite>());
}

// The order keeps the character readable for listeners: it is first marked as off the field and
// cooling down, then END_KILL is sent, and only after that does clearData drop it.
void DefenderSprite::kill() {
  hasTakenAction = false;
  if (character) {
    character->set_onField(false);
    character->setCoolingDown(true);
  }
  if (auto m = _model.lock(); m && m->signalDefender)
    m->signalDefender->dispatch(enums::DefenderSignal::END_KILL, self<DefenderSprite>());
  clearData();
  if (shadow) shadow->kill();
  CreatureSprite::kill();
}

// Lets go of the references only. The character belongs to the party as well and lives on there.
void DefenderSprite::clearData() {
  character = nullptr;
  charClass = nullptr;
}

// Drops what the defender holds, its own parts destroyed first and the base class last. Methods
// that may still run afterwards, such as refreshBulldog, test these members for null.
void DefenderSprite::destroy() {
  clearData();
  target_specific = nullptr;
  bulldog_timer = nullptr;
  curr_heal = nullptr;
  curr_target = nullptr;
  // Emptied before it is dropped, so anyone else holding the same list sees no targets and keeps
  // no creature alive through it.
  if (curr_targets) curr_targets->clear();
  curr_targets = nullptr;
  last_target_loc = nullptr;
  curr_target_friend = nullptr;
  curr_range_target = curr_melee_target = nullptr;
  curr_range_targets = curr_melee_targets = nullptr;
  jerkWhoHitMe = nullptr;
  if (atk) atk->destroy();
  atk = nullptr;
  if (baseStats) baseStats->destroy();
  baseStats = nullptr;
  for (const auto& entry : boostStats)
    if (entry) entry->destroy();
  boostStats.clear();
  // The friend lists hold strong references to defenders, possibly this one as well. Emptying them
  // breaks such circles, which would otherwise keep the sprites alive.
  if (list_friends) list_friends->clear();
  if (list_all_friends) list_all_friends->clear();
  list_friends = list_all_friends = nullptr;
  targetVector = nullptr;
  if (boostDoodad) boostDoodad->destroy();
  boostDoodad = nullptr;
  if (splashZone) splashZone->destroy();
  splashZone = nullptr;
  pendingJerk = nullptr;
  CreatureSprite::destroy();
}

// Slots are numbered by min_boost itself, not by min_boost - 1 as in techBarValues: a switched-off
// attack of level 2 sets slot 2.
std::vector<bool> DefenderSprite::getDisabledAttacks() {
  std::vector<bool> list(static_cast<size_t>(std::max(0, LevelUpTable::hubMaxBoost())), false);
  if (!list_attacks) return list;
  for (const auto& a : *list_attacks) {
    if (!a->man_disabled) continue;
    const int32_t index = a->min_boost;
    if (index < 0) continue;
    // With a highest boost of 5 the list has slots 0 to 4, so an attack of level 5 makes it grow
    // to six.
    if (static_cast<size_t>(index) >= list.size()) list.resize(static_cast<size_t>(index) + 1, false);
    list[static_cast<size_t>(index)] = true;
  }
  return list;
}

// ---------------------------------------------------------------- targeting

bool DefenderSprite::setTargetPriority(int32_t priority) {
  // One comparison rejects both ends: a negative number turns into a very large unsigned one, so
  // -1 fails just as a value above BOTH does.
  if (static_cast<uint32_t>(priority) > static_cast<uint32_t>(TT::BOTH)) return false;
  // A real change opens the way for a new target. new_target_priority lets considerAttack replace
  // the present one, and setting the same priority again leaves the target alone.
  if (priority != target_priority) {
    new_target_priority = true;
    refreshBulldog();
  }
  target_priority = priority;
  return true;
}

void DefenderSprite::setTargetOption(int32_t option, bool value,
                                     const Ref<CreatureSprite>& specific) {
  bool changed = false;
  // The old value has to be compared before it is overwritten, since changed decides whether the
  // present target is put up for replacement.
  auto store = [&](bool& flag) {
    changed = flag != value;
    flag = value;
  };
  switch (option) {
    case TT::CHEAP: store(target_cheap); break;
    case TT::EFFECT: store(target_effect); break;
    case TT::CHANCE: store(target_chance); break;
    case TT::BOSS: store(target_boss); break;
    case TT::BULLDOG: store(target_bulldog); break;
    case TT::SPECIFIC:
      changed = target_specific != specific;
      target_specific = specific;
      break;
    // An unknown option changes nothing and leaves the target choice alone.
    default:
      return;
  }
  if (changed) {
    new_target_priority = true;
    refreshBulldog();
  }
}

// Asks whether candidate should replace current. The tests run from strongest to weakest: boss
// rule, then hit chance, then effects, then the chosen mode. Each one decides only when the ones
// before it are level.
bool DefenderSprite::isBetterTarget(const Ref<CreatureSprite>& candidate,
                                    const Ref<CreatureSprite>& current,
                                    const Ref<CreatureAttack>& attack) {
  // Negative means the candidate wins, positive that the current target stays, and 0 passes the
  // question on. The chance test uses the same signs.
  const int32_t boss = isBetterTarget_boss(candidate, current);
  if (boss != 0) return boss < 0;
  std::vector<std::string> names;
  if (attack) {
    // Names are gathered only with the effect option on, and hidden flavours are left out. An
    // empty list sends the choice on to the mode.
    if (target_effect && attack->list_flavors)
      for (const auto& f : *attack->list_flavors)
        if (f && !GameTexts::isHiddenFlavor(f->flavor)) names.push_back(f->flavor);
    const int32_t chance = isBetterTarget_chance(candidate, current, attack);
    if (chance != 0) return chance < 0;
  }
  if (!names.empty()) return isBetterTargetByEffect(candidate, current, attack, names);
  return isBetterTargetByMode(candidate, current);
}

bool DefenderSprite::isBetterTargetByMode(const Ref<CreatureSprite>& candidate,
                                          const Ref<CreatureSprite>& current) {
  // The distance is the creature's own way to its goal, not its distance from this defender, so
  // FIRST means the one furthest along.
  const double dc = candidate->distanceToTarget, dt = current->distanceToTarget;
  // On equal values the closer one to its goal wins; NaN decides nothing, so false.
  auto rank = [&](double c, double t, bool larger) {
    if (larger ? c > t : c < t) return true;
    return c == t && dc < dt;
  };
  switch (target_priority) {
    case TT::FIRST:
    case TT::HEAL:
    case TT::FIGHT:
    case TT::BOTH:
      return dc < dt && !candidate->isStationary;
    case TT::LAST:
      return dc > dt;
    // Toughness counts what has to be worn down in all, so cargo and extra health pools are added
    // to the effective health. WEAKEST further down compares the creature's own effective health
    // alone.
    case TT::STRONGEST: {
      auto strength = [](CreatureSprite& c) {
        return c.cStats->effectiveHealth(c.health) + c.cargoHealth +
               (c.hasMultiHealth ? c.getExtraMultiHealth() : 0);
      };
      return rank(strength(*candidate), strength(*current), true);
    }
    case TT::WEAKEST:
      return rank(candidate->cStats->effectiveHealth(candidate->health),
                  current->cStats->effectiveHealth(current->health), false);
    case TT::FASTEST:
      return rank(candidate->get_currSpeed(), current->get_currSpeed(), true);
    default:
      return true;
  }
}

bool DefenderSprite::isBetterTargetByEffect(const Ref<CreatureSprite>& candidate,
                                            const Ref<CreatureSprite>& current,
                                            const Ref<CreatureAttack>& attack,
                                            const std::vector<std::string>& names) {
  // A creature counts as conflicting as soon as one of the flavours does. Such a creature loses to
  // one without a conflict before any status is counted.
  auto conflicts = [&](CreatureSprite& c) {
    for (const auto& n : names)
      if (FlavorConflicts::checkFlavorConflict(&c, n)) return true;
    return false;
  };
  const bool cc = conflicts(*candidate), tc = conflicts(*current);
  if (tc && !cc) return true;
  if (cc && !tc) return false;
  auto count = [&](CreatureSprite& c) {
    int32_t n = 0;
    for (const auto& name : names) n += c.hasStatus(name, true) ? 1 : 0;
    return n;
  };
  // The creature carrying fewer of these effects is preferred, which spreads them: one status
  // beats two.
  const int32_t nc = count(*candidate), nt = count(*current);
  if (nc != nt) return nc < nt;
  // With equal counts the weaker remainder wins, measured as time left times amount: 2 left at 5
  // gives 10 and beats 3 left at 4, which gives 12.
  auto remaining = [&](CreatureSprite& c) {
    double sum = 0;
    for (const auto& name : names)
      if (auto s = c.getStatus(name, true, attack->final_damage))
        sum += (s->time - s->curr_time) * s->amount;
    return sum;
  };
  const double rc = remaining(*candidate), rt = remaining(*current);
  if (std::isnan(rc) || std::isnan(rt)) return false;
  if (rc != rt) return rc < rt;
  // Passing no attack leaves the name list empty, so this call ends in the mode comparison and
  // cannot come back here.
  return isBetterTarget(candidate, current, nullptr);
}

int32_t DefenderSprite::isBetterTarget_boss(const Ref<CreatureSprite>& candidate,
                                            const Ref<CreatureSprite>& current) {
  // With target_boss on, bosses are treated like anyone else. With it off, a boss loses to a
  // creature that is not one, whatever the later tests would say.
  if (target_boss) return 0;
  const bool cb = candidate->checkHasType("boss"), tb = current->checkHasType("boss");
  if (cb && !tb) return 1;
  if (tb && !cb) return -1;
  return 0;
}

// Compares the odds of the attack on both creatures, with h for hitting and d for the share of
// damage that gets through. Only used when the chance option is on.
int32_t DefenderSprite::isBetterTarget_chance(const Ref<CreatureSprite>& candidate,
                                              const Ref<CreatureSprite>& current,
                                              const Ref<CreatureAttack>& attack) {
  if (!target_chance || !attack) return 0;
  struct Odds {
    double h = 1, d = 1;
  } c, t;
  if (candidate->isExalted && candidate->isMultiHealthInvincible) {
    c.h = 0;
  } else if (current->isExalted && current->isMultiHealthInvincible) {
    t.h = 0;
    t.d = 0;
  }
  // The factors multiply. A dodge of 0.25 against a flavour brings h to 0.75, and a second one of
  // 0.5 brings it to 0.375; damage_mult entries work on d in the same way.
  auto weigh = [&](CreatureSprite& who, Odds& o) {
    if (attack->list_flavors)
      for (const auto& f : *attack->list_flavors) {
        if (!f) continue;
        if (auto strongs = who.getStrong(f->flavor))
          for (const auto& s : *strongs) {
            if (s.effect == "damage_mult") o.d *= s.amount;
            if (s.effect == "dodge") o.h *= 1 - s.amount;
          }
      }
    // Defence enters as a ratio: if 10 raw damage would come out as 8, d is multiplied by 0.8.
    if (who.cStats->get_effective_defense_abs() > 0 || who.cStats->get_effective_defense_mult() > 0)
      o.d *= Formula::damageVsDefense(*who.cStats, attack->final_damage, 0, 0) /
             attack->final_damage;
    if (who.cStats->strongs) o.h *= who.isLit ? 1.1 : 1 - who.dark_dodge;
  };
  weigh(*candidate, c);
  weigh(*current, t);
  // A NaN on either side counts as a draw, so the later tests decide instead of a comparison that
  // is false both ways.
  if (std::isnan(c.h) || std::isnan(t.h) || std::isnan(c.d) || std::isnan(t.d)) return 0;
  // The chance to hit outranks damage: odds of 0.9 with half damage beat odds of 0.8 with full
  // damage.
  if (c.h != t.h) return c.h > t.h ? -1 : 1;
  if (c.d != t.d) return c.d > t.d ? -1 : 1;
  return 0;
}

// Called right before a delivery, since the target may have died while the animation ran. It
// replaces a target that can no longer be hit.
void DefenderSprite::checkTargetDead(const Ref<CreatureAttack>& attack) {
  if (!attack) return;
  const bool all = attack->type && *attack->type == CreatureAttack::HEAL_ATTACK_ALL;
  // Plain heals go to friends and have no enemy to check. The kind that heals and attacks together
  // goes on.
  if (attack->isHeal && !all) return;
  Ref<CreatureSprite> target;
  std::string which;
  if (dual_range) {
    const bool melee = attack->type && *attack->type == CreatureAttack::MELEE;
    target = melee ? curr_melee_target : curr_range_target;
    which = melee ? "melee" : "range";
  } else {
    target = curr_target;
    which = "curr";
  }
  if (target && (!target->alive || target->dying || target->phasedOut)) fixInvalidTarget(which);
}

// Empties the named slot and then offers the enemies in range again, so the attack under way can
// still find a victim. Any name other than "melee", "range" or "ranged" means the single main
// target.
void DefenderSprite::fixInvalidTarget(const std::string& which) {
  if (which == "melee") {
    curr_melee_target = nullptr;
  } else if (which == "range" || which == "ranged") {
    curr_range_target = nullptr;
  } else {
    curr_target = nullptr;
    refreshTargets();
    refreshBulldog();
  }
  auto m = _model.lock();
  if (!m || !zone) return;
  // The defender's position is copied into a new point, so what happens inside the walk does not
  // move the centre being asked about.
  const auto at = make<KtPoint>(currLoc->x, currLoc->y);
  for (const auto& enemy : m->getAllEnemiesInRange(*at, zone->radius, false))
    if (enemy) onOverlap(*enemy, -1, curr_attack);
}

// Drops targets that have left the reach. launchAttack uses it after a delivery when the bulldog
// option keeps the target, so a kept target still has to be in range.
void DefenderSprite::checkTargetRange() {
  if (curr_target) {
    const double s = squaredDistance(*currLoc, *curr_target->currLoc);
    if (s > zone->radius2) {
      untargetEnemy(curr_target);
      curr_target = nullptr;
    }
    // A ring has a hole as well: with a radius of 5 and an inner radius of 2 the squared distance
    // has to lie between 4 and 25. curr_target is tested again because the block above may have
    // cleared it.
    if (curr_target && range_shape == CreatureAttack::SHAPE_CIRCLE && s < zone->min_radius2) {
      untargetEnemy(curr_target);
      curr_target = nullptr;
    }
  }
  removeIf(curr_targets, [&](const Ref<CreatureSprite>& c) {
    return c && squaredDistance(*currLoc, *c->currLoc) > zone->radius2;
  });
  if (dual_range)
    removeIf(curr_melee_targets, [&](const Ref<CreatureSprite>& c) {
      if (!c || !c->zone) return true;
      return !(zone->testCollisionVsPoint(*c->zone) && !zone->testCollisionVsPoint_Inner(*c->zone));
    });
}

// Far narrower than checkTargetRange: it drops a target only if it is out of reach and has also
// just died or is still spawning. A living enemy that walked out of range during the animation
// stays a target.
void DefenderSprite::checkTargetValidity() {
  const double cx = zone->centerX, cy = zone->centerY, limit = zone->radius2;
  auto far = [&](double px, double py) {
    const double dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy > limit;
  };
  if (curr_target && (curr_target->justDied || curr_target->spawning) &&
      far(curr_target->currLoc->x, curr_target->currLoc->y)) {
    untargetEnemy(curr_target);
    curr_target = nullptr;
  }
  removeIf(curr_targets, [&](const Ref<CreatureSprite>& c) {
    return c && (c->justDied || c->spawning) && far(c->x, c->y);
  });
}

void DefenderSprite::untargetEnemy(const Ref<CreatureSprite>& enemy) {
  // A copy: callers pass the main target itself, which is cleared first.
  const Ref<CreatureSprite> gone = enemy;
  // The creature is removed from each slot and each list, since it may be main target in one reach
  // and a recorded extra in another. With a null enemy only empty list entries go.
  for (Ref<CreatureSprite>* t : {&curr_target, &curr_melee_target, &curr_range_target})
    if (*t == gone) *t = nullptr;
  for (const auto& list : {curr_targets, curr_melee_targets, curr_range_targets})
    removeIf(list, [&](const Ref<CreatureSprite>& c) { return c == gone; });
  refreshTargets();
  refreshBulldog();
}

// Empties a list only when its main slot is already null. A caller that wants the lists gone has
// to clear the slots first, as launchAttack does.
void DefenderSprite::clearTargets() {
  use_last_target = false;
  auto clearList = [&](const Ref<CreatureSprite>& main, const std::shared_ptr<Creatures>& list) {
    if (main || !list) return;
    // A copy: untargetEnemy edits the list being walked.
    const Creatures held = *list;
    for (const auto& c : held) untargetEnemy(c);
    list->clear();
  };
  clearList(curr_target, curr_targets);
  clearList(curr_melee_target, curr_melee_targets);
  clearList(curr_range_target, curr_range_targets);
  refreshTargets();
}

// Recomputes the flag from slots and lists, so it must run after they change. Healers read it on
// their friends to see whether an inspiring heal is worth starting.
void DefenderSprite::refreshTargets() {
  auto any = [](const std::shared_ptr<Creatures>& l) { return l && !l->empty(); };
  has_any_targets = curr_target || any(curr_targets);
  if (dual_range)
    has_any_targets = has_any_targets || curr_range_target || curr_melee_target ||
                      any(curr_range_targets) || any(curr_melee_targets);
}

// Keeps the place and not the creature, so a later shot still has something to aim at when the
// target is gone.
void DefenderSprite::setLastTarget(const Ref<CreatureSprite>& target) {
  if (!target) return;
  if (!last_target_loc) last_target_loc = make<KtPoint>(0.0, 0.0);
  last_target_loc->set(target->get_locX(), target->get_locY());
  use_last_target = true;
}

void DefenderSprite::determineTargetVector(int32_t dx, int32_t dy) {
  if (!targetVector) targetVector = make<KtVector>(0.0, 0.0);
  // Sideways wins over up and down: (-3, 5) gives "_left" with the vector (-3, 0). With (0, 0) the
  // old facing stays. Downwards is positive.
  if (dx < 0 || dx > 0) {
    targetVector->set(dx, 0);
    targetString = dx < 0 ? "_left" : "_right";
  } else if (dy != 0) {
    targetVector->set(0, dy);
    targetString = dy < 0 ? "_up" : "_down";
  }
}

std::string DefenderSprite::getTargetFacingString() {
  std::string out = targetString;
  out.erase(std::remove(out.begin(), out.end(), '_'), out.end());
  return out;
}

// Opens a window in which a defender that otherwise clings to its target may switch. A window
// already open is not made longer.
void DefenderSprite::refreshBulldog() {
  if (target_bulldog && !bulldog_blink_on) {
    bulldog_blink_on = true;
    if (bulldog_timer) bulldog_timer->reset();
  }
}

void DefenderSprite::updateBulldog(double elapsed) {
  // When the timer runs out the window closes, and considerAttack no longer lets a better enemy
  // push the target out unless the priority changed.
  if (bulldog_timer && bulldog_timer->tick(elapsed)) {
    bulldog_timer->reset();
    bulldog_blink_on = false;
  }
}


// ---------------------------------------------------------------- attack choice

namespace {

// False for a missing attack and for one without a type, so callers need no tests of their own.
bool isType(const Ref<CreatureAttack>& a, const char* type) {
  return a && a->type && *a->type == type;
}

bool isProjectile(const Ref<CreatureAttack>& a) {
  return isType(a, CreatureAttack::GUIDED_PROJECTILE) ||
         isType(a, CreatureAttack::UNGUIDED_PROJECTILE) ||
         isType(a, CreatureAttack::SPREAD_PROJECTILE);
}

constexpr const char* SPELL = "spell";

// Targets are recorded for several victims.
bool multiTarget(const CreatureAttack& a) {
  return a.num_attacks > 1 || !a.single_target || a.hit_all ||
         (a.type && *a.type == CreatureAttack::SPLASH);
}

// The start strikes more than once.
bool multiHit(const CreatureAttack& a) {
  return a.num_attacks > 1 || a.hit_all;
}

bool standing(const CreatureSprite& c) {
  return c.alive && !c.dying && !c.phasedOut;
}

template <typename List, typename T>
void appendUnique(const std::shared_ptr<List>& list, const T& item) {
  if (list && std::find(list->begin(), list->end(), item) == list->end()) list->push_back(item);
}

void sound(const std::string& id) {
  if (!id.empty() && SoundManager::GAME) SoundManager::GAME->playRandomSFX(id);
}

// rfind with position 0 looks only at the start of the text, so a match further in does not count.
bool startsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

}  // namespace

// One step of fighting, in a fixed order: start something if nothing is running, let the attacks
// cool, pick the pose, refresh the bars and finally look for a spell. What becomes ready here is
// used at the next step.
void DefenderSprite::updateAttacks(double elapsed) {
  if (!alive || dying || dont_attack) return;
  if (isBoosting) boostDebugCounter += elapsed;
  if (!attackAnimating && !isBoosting && !spawning && atk) {
    // Held: a start may drop the defender's own reference.
    const Ref<DefenderSprite_AttackHelperVars> vars = atk;
    // The helper is scratch space for a single step. Without the reset, decisions of the last step
    // would leak into this one.
    vars->reset();
    // Healing is asked first because its answer sets doTryAttack. The attack part can then turn
    // the step back into a heal when it finds no usable enemy.
    updateAttacksTryHeal(*vars);
    if (vars->doTryAttack) updateAttacksTryAttack(*vars);
    if (vars->doTryHeal && curr_heal && !curr_heal->man_disabled)
      updateAttacksTryHealDoIt(*vars);
    else if (curr_attack)
      updateAttacksTryAttackDoIt(*vars);
  }
  idleWait += elapsed;
  int32_t readyCount = 0;
  bool spell = false;
  if (list_attacks)
    for (const auto& a : *list_attacks) {
      if (a->available && (!a->ready || a->man_disabled)) {
        // An attack that has started but not been delivered does not cool yet; launchAttack starts
        // its count from 0.
        if (a->pending) continue;
        // The two speeds are added: 1 and 1 with a step of 0.1 give 0.2, so a coolDown of 2 takes
        // about ten steps. Raising one of them to 1.5 gives 0.25 a step.
        a->coolCount += mult_fix_speed * ((mult_attack_speed + mult_cool_speed) * elapsed);
        if (a->coolCount >= a->coolDown) {
          a->coolCount = 0;
          a->ready = true;
          ++readyCount;
        }
      } else {
        // Of the ready heals the one with the highest priority is kept. Equal priority leaves the
        // earlier one in place.
        if (a->isHeal && a->available && (!curr_heal || a->priority > curr_heal->priority))
          curr_heal = a;
        if (isType(a, SPELL)) spell = true;
        ++readyCount;
      }
    }
  if (!(charClass && charClass->isMcguffin) && !spawning && !isBoosting) {
    if (readyCount == 0) {
      isAttackReady = false;
      if (!attackAnimating) playIdle(targetString);
    } else if (attackAnimating) {
      isAttackReady = false;
    } else {
      isAttackReady = true;
      // idleWait grows each step and goes back to 0 when an attack on a target is tried. After 3
      // without one, the ready pose gives way to the idle one.
      if (idleWait >= 3) {
        playIdle(targetString);
      } else {
        // Most steps the ready pose plays on, with nothing looked up.
        const std::string ready = "ready" + targetString;
        if (!animation || !animation->playOn(ready)) {
          if (animation && animation->getByName(ready))
            animation->play(ready, false);
          else
            playIdle(targetString);
        }
      }
    }
  }
  if (isSelected) doRefreshTechBars(true);
  // Done after the loop, when the ready flags are settled. The spell becomes curr_attack and is
  // tried in the next step.
  if (spell) considerSpellAttack();
}

// Fills in whom to attack and decides, when a heal is waiting, whether to heal instead. A
// dual-range defender takes the pair of slots that curr_attack_type names; at -1 neither is taken
// and the target stays empty.
DefenderSprite_AttackHelperVars& DefenderSprite::updateAttacksTryAttack(
    DefenderSprite_AttackHelperVars& vars) {
  if (dual_range) {
    if (curr_attack_type == 0) {
      vars.the_target = curr_range_target;
      vars.the_targets = curr_range_targets;
    } else if (curr_attack_type == 1) {
      vars.the_target = curr_melee_target;
      vars.the_targets = curr_melee_targets;
    }
  } else {
    vars.the_target = curr_target;
    vars.the_targets = curr_targets;
  }
  const auto& list = vars.the_targets;
  vars.hasEnemyTarget = true;
  if (!vars.the_target && list &&
      std::none_of(list->begin(), list->end(), [](const auto& c) { return c != nullptr; }))
    vars.hasEnemyTarget = false;
  // With a heal at hand the test is stricter: recorded enemies that are dead, dying or phased out
  // no longer count, and a splash attack must reach someone. If nothing is left, the step turns to
  // healing.
  if (curr_heal) {
    if (!vars.the_target &&
        (!list || std::none_of(list->begin(), list->end(),
                               [](const auto& c) { return c && standing(*c); })))
      vars.hasEnemyTarget = false;
    if (vars.hasEnemyTarget && isType(curr_attack, CreatureAttack::SPLASH)) {
      vars.inSplashRange = checkSplashAttack(vars.the_target, curr_targets, curr_attack);
      if (!vars.inSplashRange) vars.hasEnemyTarget = false;
    }
    if (!vars.hasEnemyTarget) {
      vars.doTryAttack = false;
      vars.doTryHeal = true;
    }
  }
  return vars;
}

// Starts the chosen attack by its kind: a spell needs no target, a counter first waits to be hit,
// and the rest go straight to the target.
void DefenderSprite::updateAttacksTryAttackDoIt(DefenderSprite_AttackHelperVars& vars) {
  const Ref<CreatureAttack> attack = curr_attack;
  if (!attack) return;
  if (isType(attack, SPELL)) {
    if (attack->ready) trySpellAttack(attack);
    return;
  }
  if (!vars.the_target) return;
  if (attack->is_counter) {
    bool noted = false;
    // A counter takes two rounds. The first only raises the stance and returns; once hitByMelee
    // has noted an attacker, a later step comes by with noted set and strikes back.
    if (isCountering)
      noted = jerkWhoHitMe != nullptr;
    else
      jerkWhoHitMe = nullptr;
    isCountering = isTaunting = true;
    if (!noted) return;
    const Ref<CreatureSprite> jerk = jerkWhoHitMe;
    const bool started = multiHit(*attack) ? tryMultiAttacks(jerk, vars.the_targets, attack)
                                           : tryAttack(jerk, attack);
    if (started) {
      // The attacker is handed on to launchAttack, which makes it the target at delivery, because
      // the blow falls when the animation gets there and curr_target may be someone else by then.
      pendingJerk = jerk;
      jerkWhoHitMe = nullptr;
      isCountering = isTaunting = false;
    }
    return;
  }
  if (multiHit(*attack))
    tryMultiAttacks(vars.the_target, vars.the_targets, attack);
  else if (isType(attack, CreatureAttack::SPLASH))
    tryAttack(vars.the_target, attack, vars.the_targets, vars.inSplashRange);
  else
    tryAttack(vars.the_target, attack);
  idleWait = 0;
}

// Starts an attack on a standing target and reports whether it did. With the cheap option a
// lower-level attack that would kill is tried first, even while the asked one is still cooling.
bool DefenderSprite::tryAttack(const Ref<CreatureSprite>& target, const Ref<CreatureAttack>& attack,
                               const std::shared_ptr<Creatures>& targets, bool inSplashRange) {
  if (!target || !standing(*target) || !attack) return false;
  if (target_cheap && tryCheaperAttack(target, targets, attack, inSplashRange)) return true;
  if (!attack->ready || !attack->available) return false;
  // A caller that has already tested the splash reach passes true, and the collision test is not
  // repeated.
  if (isType(attack, CreatureAttack::SPLASH) && !inSplashRange &&
      !checkSplashAttack(target, targets, attack))
    return false;
  doAttack(target, attack);
  attack->ready = false;
  attack->coolCount = 0;
  return true;
}

// The variant for attacks with several hits. It does not test the target, so the caller must have
// one, and it refuses to start while another attack is being animated.
bool DefenderSprite::tryMultiAttacks(const Ref<CreatureSprite>& target,
                                     const std::shared_ptr<Creatures>& targets,
                                     const Ref<CreatureAttack>& attack) {
  if (!attack) return false;
  if (target_cheap && tryCheaperMultiAttacks(target, targets, attack)) return true;
  if (!attack->ready || !attack->available || attackAnimating) return false;
  if (isType(attack, CreatureAttack::SPLASH) && !checkSplashAttack(target, targets, attack))
    return false;
  doAttack(target, attack);
  attack->ready = false;
  attack->coolCount = 0;
  return true;
}

namespace {

// A candidate of a lower boost level, usable now; its expected damage against the target
// after the target's strengths, NaN when it is not a candidate or would not kill.
double cheaperDamage(CreatureSprite& target, const CreatureAttack& candidate,
                     const CreatureAttack& asked, double attack) {
  if (&candidate == &asked || candidate.min_boost >= asked.min_boost || !candidate.ready ||
      !candidate.available || candidate.man_disabled)
    return std::nan("");
  // With an attack_mult of 1.5 and 10 attack this is 15 before the target's strengths. A target
  // with 12 health left would then be killed, one with 20 would not, and the attack is no
  // candidate.
  const double expected =
      target.checkVsStrongs(candidate.attack_mult * attack, candidate.list_flavors).amount;
  return expected >= target.health ? expected : std::nan("");
}

bool anyTougher(const std::shared_ptr<DefenderSprite::Creatures>& targets, double expected) {
  // A missing list counts as having no tougher target, so it does not stand in the way of the
  // cheaper attack.
  return targets && std::any_of(targets->begin(), targets->end(),
                                [&](const auto& c) { return c && c->health > expected; });
}

}  // namespace

// Takes the first attack in list order that would kill the target at a lower boost level, and
// starts it in place of the asked one.
bool DefenderSprite::tryCheaperAttack(const Ref<CreatureSprite>& target,
                                      const std::shared_ptr<Creatures>& targets,
                                      const Ref<CreatureAttack>& attack, bool inSplashRange) {
  if (!target || !attack || !list_attacks) return false;
  bool splashOk = true;
  for (const auto& c : *list_attacks) {
    const double expected = cheaperDamage(*target, *c, *attack, cStats->attack);
    if (std::isnan(expected)) continue;
    if (isType(c, CreatureAttack::SPLASH)) {
      if (inSplashRange) {
        splashOk = true;
      } else {
        splashOk = checkSplashAttack(target, targets, c);
        // A cheaper splash has to finish the whole group: if one recorded target has more health
        // than the expected damage, it is passed over.
        if (splashOk && anyTougher(targets, expected)) splashOk = false;
      }
      if (!splashOk) continue;
    } else if (!splashOk) {
      continue;
    }
    doAttack(target, c);
    c->ready = false;
    c->coolCount = 0;
    return true;
  }
  return false;
}

bool DefenderSprite::tryCheaperMultiAttacks(const Ref<CreatureSprite>& target,
                                            const std::shared_ptr<Creatures>& targets,
                                            const Ref<CreatureAttack>& attack) {
  if (!target || !attack || !list_attacks) return false;
  Ref<CreatureAttack> kept;
  for (const auto& c : *list_attacks) {
    const double expected = cheaperDamage(*target, *c, *attack, cStats->attack);
    if (std::isnan(expected)) continue;
    if (isType(attack, CreatureAttack::SPLASH) &&
        (!checkSplashAttack(target, targets, attack) || anyTougher(targets, expected)))
      continue;
    // Here the whole list is searched and the lowest min_boost wins, while tryCheaperAttack stops
    // at the first fit. Equal levels keep the earlier one.
    if (!kept || c->min_boost < kept->min_boost) kept = c;
  }
  if (!kept) return false;
  doAttack(target, kept);
  kept->ready = false;
  kept->coolCount = 0;
  return true;
}

// Rolls for a spell and, if the world agrees, starts its animation. The spell itself is cast by
// launchAttack when that animation ends; force skips the roll but not the world's check.
bool DefenderSprite::trySpellAttack(const Ref<CreatureAttack>& attack, bool force) {
  if (!attack) return false;
  // A spell without a readable "chance" gets NaN, and a draw is never below NaN, so such a spell
  // starts only when forced. With a chance of 0.25 a draw of 0.1 succeeds and 0.3 fails.
  const double chance =
      attack->skill_ptr
          ? vellum::core::Num::parseFloat(
                attack->skill_ptr->GetLevelStat(attack->get_skill_level(), "chance"))
          : std::nan("");
  // One draw per try, whatever follows.
  bool go = force || kite::KtG::random->float_() < chance;
  if (go) {
    auto m = _model.lock();
    auto owner = std::dynamic_pointer_cast<DefenderSprite>(attack->ptr_owner.lock());
    go = m && m->checkDefenderSpell(attack, owner);
  }
  if (go) {
    playAnim(attack->anim.value_or("") + "_down", true);
    attack->pending = true;
    attack->ready = false;
    attack->coolCount = 0;
    return true;
  }
  // A failed try costs the full cooldown too. Otherwise the draw would be repeated each step and
  // the chance would mean little. Clearing curr_attack leaves room for other attacks.
  curr_attack = nullptr;
  attack->ready = false;
  attack->coolCount = 0;
  return false;
}

// A spell takes over from the current attack only with a strictly higher priority, so on equal
// priority the attack already chosen stays.
void DefenderSprite::considerSpellAttack() {
  if (!list_attacks) return;
  for (const auto& a : *list_attacks)
    if (a->available && a->ready && !a->man_disabled && isType(a, SPELL) &&
        (!curr_attack || a->priority > curr_attack->priority))
      curr_attack = a;
}

// Offers a target for an attack and returns whether it was taken, either as main target or as an
// extra. curr_attack is set before that choice, so it changes even when the target is refused.
bool DefenderSprite::considerAttack(const Ref<CreatureSprite>& target,
                                    const Ref<CreatureAttack>& attack, int32_t facingX,
                                    int32_t facingY, int32_t rangeType) {
  if (dual_range) return considerDualRangeAttack(target, attack, facingX, facingY, rangeType);
  curr_attack = attack;
  checkTargetValidity();
  const bool multi = attack && multiTarget(*attack);
  const bool bulldogOpen = !target_bulldog || bulldog_blink_on;
  if (!curr_targets) curr_targets = std::make_shared<Creatures>();
  if (curr_target && curr_target != target) {
    // A switch needs permission and a reason: the priority was changed or the bulldog window is
    // open, and the newcomer also ranks better. Without the permission the present target stays,
    // however good the other is.
    if ((new_target_priority || bulldogOpen) && isBetterTarget(target, curr_target, attack)) {
      // An attack with several victims keeps the replaced target as an extra instead of losing it.
      if (multi) appendUnique(curr_targets, curr_target);
    } else {
      if (!multi) return false;
      // The newcomer lost but a multi-target attack can still hit it, so it is recorded behind the
      // main target and told who aims at it.
      target->targetedBy(self<CreatureSprite>());
      appendUnique(curr_targets, target);
      return true;
    }
  }
  determineTargetVector(facingX, facingY);
  curr_target = target;
  refreshTargets();
  curr_target->targetedBy(self<CreatureSprite>());
  // The permission given by a priority change is used up by one accepted main target.
  new_target_priority = false;
  return true;
}

bool DefenderSprite::considerDualRangeAttack(const Ref<CreatureSprite>& target,
                                             const Ref<CreatureAttack>& attack, int32_t,
                                             int32_t, int32_t rangeType) {
  curr_attack = attack;
  // The type number chooses the pair of slots later on: 1 for melee and splash, 0 for projectiles
  // and for the heal that also attacks. Other types leave it as it was.
  if (isType(attack, CreatureAttack::MELEE) || isType(attack, CreatureAttack::SPLASH))
    curr_attack_type = 1;
  else if (isProjectile(attack) || isType(attack, CreatureAttack::HEAL_ATTACK_ALL))
    curr_attack_type = 0;
  const bool multi = attack && multiTarget(*attack);
  const Ref<CreatureSprite> current = rangeType == 0 ? curr_range_target : curr_melee_target;
  std::shared_ptr<Creatures> list;
  // The list stays null for an attack with one victim, and appendUnique ignores a null list, so
  // the code below needs no separate case.
  if (multi) list = rangeType == 0 ? curr_range_targets : rangeType == 1 ? curr_melee_targets : nullptr;
  if (current) {
    // Unlike the single-range version this asks neither the bulldog window nor
    // new_target_priority: a better enemy always takes the slot.
    if (isBetterTarget(target, current, attack)) {
      appendUnique(list, current);
    } else {
      if (!multi) return false;
      appendUnique(list, target);
      return true;
    }
  }
  if (target) {
    face(target);
    if (rangeType == 0) curr_range_target = target;
    if (rangeType == 1) curr_melee_target = target;
  }
  return true;
}

// ---------------------------------------------------------------- attack launch

void DefenderSprite::face(const Ref<CreatureSprite>& target) {
  // Sets both targetVector and targetString, so it must run before an animation name is built from
  // the facing.
  if (!target) return;
  const auto f = getTargetFacing(target);
  determineTargetVector(static_cast<int32_t>(f->x), static_cast<int32_t>(f->y));
}

void DefenderSprite::playAnim(const std::string& name, bool force, bool reversed, int32_t frame) {
  if (animation) animation->play(name, force, reversed, frame);
}

std::pair<std::string, std::string> DefenderSprite::splitFacing(const std::string& name) {
  // The last underscore separates the facing, so "strike_low_left" gives "strike_low" and "left".
  // A name without one comes back whole with an empty facing.
  const auto cut = name.rfind('_');
  if (cut == std::string::npos) return {name, std::string()};
  return {name.substr(0, cut), name.substr(cut + 1)};
}

// Shares the hits out over the animation's sweet frames. It works on the animation that is
// playing, so it is called after the start. Without sweet spots it does nothing, and the
// animation's end delivers the attack.
void DefenderSprite::spreadHits(const Ref<CreatureAttack>& attack) {
  const auto spots = getSweetSpotList();
  if (!_hasSweetSpots || !spots) return;
  const int32_t count = countSweetSpots(spots);
  sweetHitIndex = 0;
  if (attack->num_attacks == 1) {
    hitsPerSweet = 1;
    lastHits = 0;
  } else {
    // No sweet frame at all leaves every hit to the end.
    hitsPerSweet = count > 0 ? attack->num_attacks / count : 0;
    // What does not divide evenly falls due at the end: 7 hits over 3 sweet frames are 2 each,
    // with 1 left for the last launch.
    if (count * hitsPerSweet < attack->num_attacks)
      lastHits = attack->num_attacks - count * hitsPerSweet;
  }
  // A repeating animation delivers one hit per round, whatever the sharing above gave.
  if (repeatAnim) hitsPerSweet = 1;
}

// Starts an attack without delivering it: it turns the defender, plays the animation, fixes the
// damage and marks the attack pending. onSweetFrame and onAnimationFinish do the rest.
void DefenderSprite::doAttack(const Ref<CreatureSprite>& target, const Ref<CreatureAttack>& attack) {
  attackAnimating = true;
  const std::string anim = attack->anim.value_or("");
  // The animation text may carry options after a colon: "shoot:repeat" plays "shoot" once for each
  // of the attack's hits. Without a colon the whole text is the name.
  const auto colon = anim.find(':');
  const std::string base = anim.substr(0, colon);
  repeatAnim = false;
  repeatHitIndex = 0;
  repeats = 0;
  if (colon != std::string::npos) {
    const auto next = anim.find(':', colon + 1);
    if (anim.substr(colon + 1, next == std::string::npos ? next : next - colon - 1) == "repeat") {
      repeatAnim = true;
      repeats = attack->num_attacks;
    }
  }
  if (!base.empty()) {
    // Facing comes first because the next line appends targetString to the name.
    face(target);
    playAnim(base + targetString, true);
    attack->animating = true;
    // With sweet frames, launchAttack plays the sound at each hit. This covers the animations
    // without any, which would otherwise start in silence.
    if (!attack->sfx.empty() && attack->sfx_each.empty() && countSweetSpots(getSweetSpotList()) == 0)
      sound(attack->sfx);
    spreadHits(attack);
  }
  // Damage is fixed at the start, so a boost during the animation does not change it. An
  // attack_mult of 1.5 with 10 attack gives 15, and a splash_mult of 0.5 then gives 7.5 for the
  // splash.
  attack->final_damage = attack->attack_mult * cStats->attack;
  if (attack->splashProjectile && attack->splashDamageAttack)
    attack->splashDamageAttack->final_damage = attack->final_damage * attack->splash_mult;
  attack->ready = false;
  // launchAttack passes over attacks that are not pending, so this has to be set before the direct
  // delivery below.
  attack->pending = true;
  if (base.empty()) {
    // No animation means no sweet frame and no end to deliver it: deliver it now.
    repeatAnim = false;
    repeats = 0;
    launchAttack(base, -1, true);
    attackAnimating = false;
  }
}

void DefenderSprite::onSweetFrame(const std::string& animName, const std::string&, double, double) {
  // A repeating attack counts its rounds here and leaves the replay to the animation's end, hence
  // the false. Any other attack delivers this frame's share of hits and stays pending.
  if (repeatAnim)
    resolveRepeatAnim(splitFacing(animName).first, false);
  else
    launchAttack(targetString.empty() ? targetString : targetString.substr(1), hitsPerSweet, false);
}

// Counts one round down. With 3 repeats the first two launches keep the attack pending and the
// third is final, which also resets the repeat state.
void DefenderSprite::resolveRepeatAnim(const std::string& baseName, bool playAgain) {
  const int32_t n = repeats;
  repeats = n - 1;
  if (n > 1) {
    launchAttack(baseName, 1, false);
    if (playAgain) playAnim(baseName + targetString, true);
    return;
  }
  repeats = 0;
  repeatAnim = false;
  repeatHitIndex = 0;
  launchAttack(baseName, 1, true);
}

void DefenderSprite::onAnimationFinish(const std::optional<std::string>& animName) {
  CreatureSprite::onAnimationFinish(animName);
  const std::string name = animName.value_or("");
  // These poses are not attacks, so their end must neither deliver anything nor choose a pose
  // again.
  if (startsWith(name, "idle_") || startsWith(name, "ready_")) return;
  const auto [base, facing] = splitFacing(name);
  const std::string first = name.substr(0, name.find('_'));
  // These animations belong to no attack. Treating their end as a final launch would deliver an
  // attack that is still pending.
  const bool special = first == "summon" || first == "boost" || first == "death";
  if (!special) {
    if (repeatAnim) {
      auto spots = _sweetSpotMap ? _sweetSpotMap->find(name) : decltype(_sweetSpotMap->end()){};
      // An animation without sweet frames counts down at its end, or it would replay for ever.
      const bool sweet = _hasSweetSpots && _sweetSpotMap && spots != _sweetSpotMap->end() &&
                         countSweetSpots(spots->second) > 0;
      if (sweet) {
        // onSweetFrame has already counted this round, so here the animation is only started again
        // while rounds are left.
        if (repeats > 0) {
          playAnim(base + targetString, true);
          return;
        }
      } else {
        resolveRepeatAnim(base, true);
        if (repeats > 0) return;
      }
    } else if (_hasSweetSpots && _sweetSpotMap && _sweetSpotMap->count(name)) {
      // The sweet frames have delivered their shares, so only the remainder is due, and the launch
      // is marked final to close the attack.
      launchAttack(base, lastHits, true);
    } else {
      // -1 says that no sweet frame shared out the hits, so this single launch stands for the
      // whole attack.
      launchAttack(base, -1, true);
    }
  }
  playIdle(facing);
  if (first == "summon") {
    spawning = false;
    tutTrigger("summon_defender", heroParams());
  } else if (first == "boost") {
    // A boost can cut the summoning short. Its end then counts as the end of the summoning too,
    // because the summon animation itself will not finish.
    if (spawning) {
      spawning = false;
      tutTrigger("summon_defender", heroParams());
    }
    isBoosting = false;
    boostDebugCounter = 0;
    tutTrigger("boost_defender", heroParams());
    // An attack interrupted by the boost goes on at the frame it had reached. Without this its
    // sweet frames and end would not come, and the pending attack would not be delivered.
    if (!interruptedAnim.empty()) {
      playAnim(interruptedAnim, true, false, interruptedFrame);
      interruptedAnim.clear();
      interruptedFrame = 0;
    }
  }
  setTargetVectorFromString();
}

// Delivers the pending attacks. A call that is not final strikes some hits and keeps attack and
// targets for the next ones; the final call also starts the cooldown and lets the targets go.
void DefenderSprite::launchAttack(const std::string&, int32_t hitCount, bool final) {
  if (!list_attacks || list_attacks->empty()) return;
  checkTargetValidity();
  // doMelee gets the raw hitCount and reads -1 as all of num_attacks, while the other kinds get
  // this value, where -1 has become a single round.
  const int32_t count = hitCount == -1 ? 1 : hitCount;
  auto m = _model.lock();
  const auto me = self<DefenderSprite>();
  bool delivered = false;
  // By index with a held attack: a delivery may reach back into the defender.
  for (std::size_t k = 0; list_attacks && k < list_attacks->size(); ++k) {
    const Ref<CreatureAttack> a = (*list_attacks)[k];
    // Done before the pending test, so the animation lock is lifted even when the attack has
    // nothing left to deliver.
    if (final && a->animating) {
      a->animating = false;
      attackAnimating = false;
    }
    if (!a->pending) continue;
    if (final) {
      if (a->sfx_each.empty()) sound(a->sfx_end);
      a->pending = false;
      a->coolCount = 0;
      a->ready = false;
    } else {
      sound(!a->sfx_each.empty() ? a->sfx_each : a->sfx);
    }
    // Must come before the target is read below, because it may put another enemy in the place of
    // a dead one.
    checkTargetDead(a);
    // The counter aims at the creature that struck. Both slots are set, so it works with one reach
    // or two.
    if (a->is_counter && pendingJerk) {
      curr_target = curr_melee_target = pendingJerk;
      pendingJerk = nullptr;
    }
    // The amount is the defender's present attack multiplier. When not inspired, the same call
    // sets an older entry back to neutral.
    checkForDamageFlavor(isInspired, a, "inspired_hit", mult_attack, 0, 1);
    const bool meleeReach = isType(a, CreatureAttack::MELEE) || isType(a, CreatureAttack::SPLASH);
    const Ref<CreatureSprite> target =
        !dual_range ? curr_target : meleeReach ? curr_melee_target : curr_range_target;
    const std::shared_ptr<Creatures> list =
        !dual_range ? curr_targets : meleeReach ? curr_melee_targets : curr_range_targets;
    if (isType(a, CreatureAttack::MELEE)) {
      doMelee(target, a, list, true, hitCount);
    } else if (isProjectile(a)) {
      doProjectile(target, a, list, !isType(a, CreatureAttack::UNGUIDED_PROJECTILE), count);
    } else if (isType(a, CreatureAttack::HEAL_ATTACK_ALL)) {
      for (int32_t i = 0; i < count; ++i) {
        if (list_friends) {
          // Walks a copy, because healing can reach back and change the friend list. The healer
          // leaves itself out of this kind of heal.
          const Defenders friends = *list_friends;
          for (const auto& f : friends)
            if (f && f != me) doHeal(f, a);
        }
        if (m) m->damageEnemiesHealAttack(a, me);
      }
    } else if (isType(a, CreatureAttack::SPLASH) && !a->isHeal) {
      if (count > 0) doSplash(target, a, list);
    } else if (isType(a, CreatureAttack::SPLASH)) {
      if (a->single_target) {
        // tryHeal sorted the list by need when the heal started, so the first living friend is
        // normally the one in most need. One heal is given, whatever the count.
        if (count > 0 && list_friends)
          for (const auto& f : *list_friends)
            if (f && f->alive) {
              doHeal(f, a);
              break;
            }
      } else if (list_friends) {
        const Defenders friends = *list_friends;
        for (int32_t i = 0; i < count; ++i)
          for (const auto& f : friends)
            if (f) doHeal(f, a);
      }
    } else if (isType(a, SPELL)) {
      launchSpellAttack(a);
    }
    delivered = true;
    // More hits of the same animation are still to come, so the targets and the chosen attack have
    // to stay.
    if (!final) continue;
    curr_attack = nullptr;
    curr_attack_type = -1;
    a->ready = a->pending = false;
    // A bulldog defender keeps its target after the blow while its window is closed and the
    // priority has not changed; the target only has to be in range. In other cases it starts the
    // next round with no target.
    if (!new_target_priority && target_bulldog && !bulldog_blink_on && !a->isHeal) {
      checkTargetRange();
    } else {
      untargetEnemy(curr_target);
      // The slots are cleared before clearTargets, since that empties only lists whose main slot
      // is null.
      curr_target = curr_range_target = curr_melee_target = nullptr;
      clearTargets();
      if (a->isHeal) {
        curr_heal = nullptr;
        curr_target_friend = nullptr;
      }
    }
  }
  if (!delivered) return;
  // Tested before hasTakenAction is set, so the selected defender's panel hears only about the
  // first action.
  if (!hasTakenAction && isSelected && m && m->signalUI)
    m->signalUI->dispatch("update_selected_defender_health",
                          vellum::core::Dynamic(std::static_pointer_cast<vellum::core::Object>(me)));
  hasTakenAction = true;
}

void DefenderSprite::doMelee(const Ref<CreatureSprite>& target, const Ref<CreatureAttack>& attack,
                             const std::shared_ptr<Creatures>& targets, bool, int32_t hitCount) {
  if (hitCount == -1) hitCount = attack->num_attacks;
  auto m = _model.lock();
  if (!m) return;
  const auto me = self<CreatureSprite>();
  // With a single target all the hits of this launch go to that creature, one call per hit.
  if (attack->single_target) {
    for (int32_t i = 0; i < hitCount; ++i) m->fireMelee(me, target, attack, targetVector, "");
    return;
  }
  if (!targets) return;
  const Creatures held = *targets;
  // The main target goes in front when the list does not hold it yet, so it is not struck twice
  // and comes first when hits are short.
  const bool withTarget = target && std::find(held.begin(), held.end(), target) == held.end();
  const int32_t victims = static_cast<int32_t>(held.size()) + (withTarget ? 1 : 0);
  const int32_t total = attack->hit_all ? victims * hitCount : hitCount;
  int32_t strikes = 0;
  auto strike = [&](const Ref<CreatureSprite>& v) {
    // Each entry is struck at most once per launch. Without hit_all, 2 hits and four victims mean
    // that the first two are struck.
    if (!v || strikes >= total) return;
    sound(attack->sfx_each);
    m->fireMelee(me, v, attack, targetVector, "");
    ++strikes;
  };
  if (withTarget) strike(target);
  for (const auto& v : held) strike(v);
}

// Fires the shots of one launch. The aim has to be settled first, because targetVector and
// last_target_loc go along with each shot.
void DefenderSprite::doProjectile(const Ref<CreatureSprite>& target,
                                  const Ref<CreatureAttack>& attack,
                                  const std::shared_ptr<Creatures>& targets, bool, int32_t count) {
  if (count == -1) count = attack->num_attacks;
  if (count <= 0) return;
  auto m = _model.lock();
  if (!m) return;
  const auto me = self<DefenderSprite>();
  const std::string facing = targetString.empty() ? targetString : targetString.substr(1);
  const bool spread = isType(attack, CreatureAttack::SPREAD_PROJECTILE);
  if (!targetVector) targetVector = make<KtVector>(0.0, 0.0);
  auto fire = [&](const Ref<CreatureSprite>& victim) {
    sound(attack->sfx_each);
    if (spread)
      m->fireSpreadProjectile(me, victim, attack, targetVector, facing, last_target_loc);
    else
      m->fireProjectile(me, victim, attack, targetVector, facing, last_target_loc);
  };
  // Nothing has been aimed at yet, so a point 100 units ahead in the present facing stands in for
  // a target.
  if (!last_target_loc) {
    setTargetVectorFromString();
    last_target_loc = KtPoint::get(get_locX() + 100 * targetVector->x,
                                   get_locY() + 100 * targetVector->y);
  }
  // A standing target refreshes the remembered place. For a fallen or missing one the direction is
  // worked out to its place, or to the remembered one, and brought to length 1.
  if (target && standing(*target)) {
    setLastTarget(target);
  } else {
    const double tx = target ? target->get_locX() : last_target_loc->x;
    const double ty = target ? target->get_locY() : last_target_loc->y;
    targetVector->set(tx - get_locX(), ty - get_locY());
    targetVector->normalize();
  }
  if (attack->single_target) {
    // A piercing shot is fired once, whatever the count.
    if (attack->is_pierce) {
      fire(target);
      return;
    }
    for (int32_t i = 0; i < count; ++i) fire(target);
    if (repeatAnim && target) face(target);
    return;
  }
  // The main target comes first and takes a slot even when it is null, so the list is never empty
  // and each volley fires at least one shot.
  Creatures victims{target};
  if (targets) victims.insert(victims.end(), targets->begin(), targets->end());
  // Worked out in 64 bits so that many victims times many shots cannot overflow.
  const int64_t maxVolleys = static_cast<int64_t>(victims.size()) * count * 2;
  int32_t shots = 0;
  Ref<CreatureSprite> last;
  // Shots go round the victims in turn until the count is used up: two victims and 5 shots give
  // first, second, first, second, first.
  for (int64_t volley = 0; shots < count && volley < maxVolleys; ++volley)
    for (const auto& v : victims) {
      if (shots >= count) break;
      fire(v);
      if (_hasSweetSpots) ++sweetHitIndex;
      if (repeatAnim) ++repeatHitIndex;
      ++shots;
      last = v;
    }
  if (repeatAnim && last) face(last);
}

void DefenderSprite::doSplash(const Ref<CreatureSprite>& target, const Ref<CreatureAttack>& attack,
                              const std::shared_ptr<Creatures>& targets) {
  if (!targets) return;
  auto list = std::make_shared<ICreatureWorld::SplashTargets>(targets->begin(), targets->end());
  // The main target may already be in the list, so duplicates are removed after adding it.
  // Otherwise it would be passed on twice.
  list->push_back(target);
  removeDuplicates(list);
  if (auto m = _model.lock()) m->fireSplash(self<DefenderSprite>(), attack, list);
}

void DefenderSprite::launchSpellAttack(const Ref<CreatureAttack>& attack) {
  auto m = _model.lock();
  auto omni = hub();
  // Without the world, the skill or the party data there is no spell to look up, and the attack's
  // state is left as it is.
  if (!m || !attack->skill_ptr || !omni || !omni->party_data) return;
  const std::string name = attack->skill_ptr->GetInfo("spell");
  auto spell = omni->party_data->getSpell(name, character, attack->get_skill_level());
  // The world can turn the spell down, and then the state below is not touched. On success the
  // spell is closed here at once, even in a launch that is not final.
  if (!m->fireCreatureSpell(spell, self<CreatureSprite>(), attack)) return;
  curr_attack = nullptr;
  attack->ready = false;
  attack->pending = false;
  attack->coolCount = 0;
}

void DefenderSprite::playIdle(const std::string& suffix) {
  if (!animation) return;
  // Read in place: this runs every step and most steps it is already idling.
  if (const auto& playing = animation->_curAnim)
    if (playing->name && playing->name->find("idle_") != std::string::npos) return;
  // Callers pass the facing with or without its underscore: "_down" and "down" both give
  // "idle_down".
  animation->play(startsWith(suffix, "_") ? "idle" + suffix : "idle_" + suffix, false);
}

// Tests whether a splash around the defender would touch the target or, failing that, one of the
// others. A missing main target means false, even if others are near.
bool DefenderSprite::checkSplashAttack(const Ref<CreatureSprite>& target,
                                       const std::shared_ptr<Creatures>& targets,
                                       const Ref<CreatureAttack>& attack) {
  if (!splashZone) splashZone = make<Zone>(nullptr);
  // One zone is reused for all splash attacks, so radius, shape and centre have to be set again on
  // each call.
  splashZone->set_radius(attack->radius);
  splashZone->shape = attack->shape;
  splashZone->set_centerX(currLoc->x);
  splashZone->set_centerY(currLoc->y);
  if (!target || !target->zone) return false;
  if (splashZone->testCollisionVsPoint(*target->zone)) return true;
  if (!targets) return false;
  return std::any_of(targets->begin(), targets->end(), [&](const Ref<CreatureSprite>& c) {
    return c && c->zone && splashZone->testCollisionVsPoint(*c->zone);
  });
}

// Offers an enemy in reach to the defender's attacks. Reach 0 asks for projectiles, 1 for melee
// and splash, and another value such as -1 for any kind.
void DefenderSprite::onOverlap(CreatureSprite& enemy, int32_t reach,
                               const Ref<CreatureAttack>& attack) {
  // When an attack is passed in, as fixInvalidTarget does while one is under way, the ready state
  // is not asked for. Otherwise overlaps are ignored until the defender can strike.
  if (!isAttackReady && !attack) return;
  if (!enemy.alive || enemy.dying || enemy.phasedOut || enemy.spawning) return;
  if (!list_attacks) return;
  auto fits = [reach](const Ref<CreatureAttack>& a) {
    if (reach == 0) return isProjectile(a);
    if (reach == 1) return isType(a, CreatureAttack::MELEE) || isType(a, CreatureAttack::SPLASH);
    return true;
  };
  Ref<CreatureSprite> target;
  for (std::size_t k = 0; list_attacks && k < list_attacks->size(); ++k) {
    // Unheld: the attack list changes only when the defender is set up.
    const Ref<CreatureAttack>* considered = &attack;
    if (!attack) {
      const Ref<CreatureAttack>& a = (*list_attacks)[k];
      if (!a->available || !a->ready || a->isHeal || a->man_disabled || !fits(a)) continue;
      // A usable current attack with a higher priority is not pushed aside. Equal priority lets
      // the other one in, and a counter never blocks, since it may wait long for a hit.
      if (curr_attack && curr_attack->ready && curr_attack->available && !curr_attack->is_counter &&
          curr_attack->priority > a->priority)
        continue;
      considered = &a;
    }
    const bool counter = (*considered)->is_counter;
    const Facing f = facingTowards(enemy);
    // The owning reference is made only once an attack is really considered, which spares the work
    // for the many overlaps that lead to nothing.
    if (!target) target = enemy.self<CreatureSprite>();
    // The first accepted attack ends the search. After a counter it goes on, so an ordinary attack
    // can still be chosen for the same enemy.
    if (considerAttack(target, *considered, f.x, f.y, reach) && !counter) return;
  }
}

// ---------------------------------------------------------------- healing triage

void DefenderSprite::updateHealTargets() {
  auto m = _model.lock();
  if (!m) return;
  // New lists are made instead of emptying the old ones, so a holder of the old list sees no
  // change.
  list_friends = std::make_shared<Defenders>();
  list_all_friends = std::make_shared<Defenders>();
  for (const auto& d : m->getAllDefenders()) {
    if (!d || !d->alive || d->dying) continue;
    // A mcguffin is left out of both lists, so these heals never choose it.
    if (d->charClass && d->charClass->isMcguffin) continue;
    list_all_friends->push_back(d);
    // The hole honoured: a friend inside the inner ring is out of reach.
    if (zone && d->zone && zone->testCollisionVsPointXY(d->zone->centerX, d->zone->centerY, true))
      list_friends->push_back(d);
  }
  updateTriage();
}

void DefenderSprite::updateTriage() {
  if (!list_friends) return;
  // A stable sort keeps friends with equal need in the order the world gave them, so the choice
  // does not jump about between steps.
  std::stable_sort(list_friends->begin(), list_friends->end(),
                   [this](const Ref<DefenderSprite>& a, const Ref<DefenderSprite>& b) {
                     return triage(a, b) < 0;
                   });
}

// Negative puts a first. Missing entries go last, the wounded come before the unhurt, and among
// the wounded the smaller share of health wins: 30 of 100 comes before 20 of 40.
int32_t DefenderSprite::triage(const Ref<DefenderSprite>& a, const Ref<DefenderSprite>& b) {
  if (!a || !b) return !a && !b ? 0 : !a ? 1 : -1;
  if (a->wounded != b->wounded) return a->wounded ? -1 : 1;
  if (!a->wounded) return 0;
  auto fraction = [](const DefenderSprite& d) {
    const double hp = d.cStats ? d.cStats->hp : 0;
    // A defender without a positive maximum counts as 0, which avoids a division by zero and puts
    // it among those most in need.
    return hp > 0 ? d.health / hp : 0.0;
  };
  const double fa = fraction(*a), fb = fraction(*b);
  return fa < fb ? -1 : fa > fb ? 1 : 0;
}

namespace {

bool needsHeal(const Ref<DefenderSprite>& d) {
  return d && d->wounded && d->alive && !d->dying;
}

}  // namespace

// Decides whether this step should heal or attack and notes it in vars; nothing is started here.
// Without a heal at hand the answer is to attack.
DefenderSprite_AttackHelperVars& DefenderSprite::updateAttacksTryHeal(
    DefenderSprite_AttackHelperVars& vars) {
  if (!curr_heal) {
    vars.doTryHeal = false;
    vars.doTryAttack = true;
    return vars;
  }
  if (!isType(curr_heal, CreatureAttack::HEAL_ATTACK_ALL)) {
    if (!list_friends) return vars;
    // With no attack chosen there is nothing to weigh the heal against, so it may be tried.
    // tryHeal still refuses when nobody needs it.
    if (!curr_attack) {
      vars.doTryHeal = true;
      return vars;
    }
    auto healFirst = [&](bool markHurt) {
      if (!list_friends->empty()) {
        // Only the front is looked at, because the list is sorted by need. If that friend needs
        // nothing, the step goes to the attack.
        vars.friend_ = list_friends->front();
        if (needsHeal(vars.friend_)) {
          if (markHurt) vars.hasHurtFriend = true;
          vars.doTryHeal = true;
        }
      }
      if (!vars.doTryHeal) vars.doTryAttack = true;
    };
    switch (target_priority) {
      case TT::HEAL: healFirst(true); break;
      case TT::FIGHT: vars.doTryAttack = true; break;
      case TT::BOTH:
        // On equal priority the heal comes first: 2 against 2 looks for a hurt friend, 1 against 2
        // attacks.
        if (curr_heal->priority >= curr_attack->priority)
          healFirst(false);
        else
          vars.doTryAttack = true;
        break;
      default: break;
    }
    return vars;
  }
  // A heal that also inspires is useful without wounds, so it is noted here and judged in
  // updateAttacksTryHealDoIt.
  if (curr_heal->list_flavors)
    for (const auto& f : *curr_heal->list_flavors)
      if (f && f->flavor == "inspire" && f->amount > 0) vars.hasInspire = true;
  if (target_priority != TT::HEAL) {
    vars.doTryHeal = true;
    return vars;
  }
  if (!list_friends || list_friends->empty()) return vars;
  vars.friend_ = list_friends->front();
  if (needsHeal(vars.friend_)) {
    vars.hasHurtFriend = vars.doTryHeal = true;
    return vars;
  }
  // The only friend in reach is the healer itself, and it is not hurt, so the heal would have no
  // use and the step goes to the attack.
  if (list_friends->size() == 1 && vars.friend_.get() == this) {
    vars.hasHurtFriend = vars.doTryHeal = false;
    vars.doTryAttack = true;
    return vars;
  }
  vars.hasHurtFriend = std::any_of(list_friends->begin(), list_friends->end(), needsHeal);
  if (!vars.hasHurtFriend) {
    vars.doTryHeal = false;
    vars.doTryAttack = true;
  }
  return vars;
}

void DefenderSprite::updateAttacksTryHealDoIt(DefenderSprite_AttackHelperVars& vars) {
  const Ref<CreatureAttack> heal = curr_heal;
  if (!heal) return;
  if (!vars.hasInspire) {
    tryHeal(heal);
    return;
  }
  if (!vars.hasHurtFriend && list_friends)
    vars.hasHurtFriend = std::any_of(list_friends->begin(), list_friends->end(),
                                     [](const auto& f) { return f && f->wounded; });
  // Inspiration pays off when someone is hurt or there is an enemy to fight. Failing that, one
  // friend with targets of its own is enough, which is tested next.
  if (vars.hasHurtFriend || vars.hasEnemyTarget) {
    tryHeal(heal, "inspire");
    return;
  }
  if (list_friends && std::any_of(list_friends->begin(), list_friends->end(),
                                  [](const auto& f) { return f && f->has_any_targets; }))
    tryHeal(heal, "inspire");
}

// Starts a heal on the friend in most need, if the conditions allow it. As with attacks, this
// plays the animation and marks the heal pending; launchAttack gives the health.
void DefenderSprite::tryHeal(const Ref<CreatureAttack>& attack, const std::string& mode) {
  if (!attack || !list_friends) return;
  // Wounds change between steps, so the order is brought up to date before the front is taken.
  updateTriage();
  auto& friends = *list_friends;
  while (!friends.empty() && !friends.front()) friends.erase(friends.begin());
  if (friends.empty()) return;
  const Ref<DefenderSprite> f = friends.front();
  const bool inspire = mode == "inspire";
  bool start = f->wounded;
  // With nobody hurt, only the heal that also attacks may start: for its enemies, or to inspire
  // someone besides the healer itself.
  if (!start && isType(attack, CreatureAttack::HEAL_ATTACK_ALL)) {
    if (target_priority == TT::HEAL)
      start = inspire;
    else
      start = (curr_target && curr_targets && !curr_targets->empty()) ||
              (inspire && !(friends.size() == 1 && f.get() == this));
  }
  if (!start) return;
  face(f);
  attackAnimating = true;
  // A facing without a direction, as can happen towards oneself, is replaced so the animation name
  // ends in a real one.
  if (targetString == "_blank" || targetString == "_none") targetString = "_down";
  playAnim(attack->anim.value_or("") + targetString, true);
  attack->animating = true;
  attack->ready = false;
  attack->coolCount = 0;
  attack->pending = true;
  // Both amounts are fixed now, as doAttack does, so a boost during the animation does not alter
  // the heal.
  attack->final_damage = attack->attack_mult * cStats->attack;
  attack->alt_final_damage = attack->alt_attack_mult * cStats->attack;
  spreadHits(attack);
  if (attack->single_target || attack->hit_all) curr_heal = nullptr;
}

void DefenderSprite::doHeal(const Ref<DefenderSprite>& friend_, const Ref<CreatureAttack>& attack) {
  sound(attack->sfx);
  friend_->hitByHeal(attack);
}

// ---------------------------------------------------------------- boost and tech bars

void DefenderSprite::showBoostAnim() {
  // The running animation is saved only when no boost is playing yet. A second boost in a row
  // would otherwise save "boost_down" and lose the attack to go back to. A summoning is not saved
  // either, as the boost ends it.
  if (!isBoosting && !spawning && animation) {
    interruptedAnim = animation->get_name().value_or("");
    interruptedFrame = animation->frameIndex;
  }
  isBoosting = true;
  playAnim("boost_down", true);
}

void DefenderSprite::toggleTechBar(int32_t level) {
  if (!list_attacks) return;
  for (const auto& a : *list_attacks) {
    // The first attack of that level is switched and the search stops. If it was the chosen one it
    // is dropped, so the next step does not start it.
    if (a->min_boost != level) continue;
    a->man_disabled = !a->man_disabled;
    doRefreshTechBars(true);
    if (a == curr_attack) curr_attack = nullptr;
    return;
  }
}

// One number per boost level for the bars: 1 is ready, a fraction is cooling progress, and a
// negative value means switched off. A count of 1.5 with a coolDown of 6 gives 0.25, or -0.25 when
// switched off.
std::vector<double> DefenderSprite::techBarValues() {
  auto omni = hub();
  std::vector<double> values(static_cast<std::size_t>(std::max(0, omni ? omni->boostCap : 0)), 0.0);
  if (!list_attacks) return values;
  for (const auto& a : *list_attacks) {
    const int32_t n = a->min_boost;
    if (n <= 0) continue;
    // A cooldown of 0 or less has no progress to show.
    double v = a->ready ? 1 : boost >= n && a->coolDown > 0 ? a->coolCount / a->coolDown : 0;
    // Zero has no usable negative, so a switched-off attack without progress gets a tiny negative
    // number that still shows its state.
    if (a->man_disabled) v = v == 0 ? -0.001 : -v;
    if (static_cast<std::size_t>(n) > values.size()) values.resize(static_cast<std::size_t>(n), 0.0);
    values[static_cast<std::size_t>(n - 1)] = v;
  }
  return values;
}

std::vector<std::string> DefenderSprite::techBarLabels() {
  std::vector<std::string> labels;
  if (!list_attacks) return labels;
  for (const auto& a : *list_attacks) {
    const int32_t n = a->min_boost;
    if (n <= 0) continue;
    const int32_t level = a->get_skill_level();
    if (static_cast<std::size_t>(n) > labels.size()) labels.resize(static_cast<std::size_t>(n));
    // Level n goes to slot n - 1, matching techBarValues. A skill not yet learned leaves the text
    // empty; otherwise the name is followed by its level, as in " (2)".
    labels[static_cast<std::size_t>(n - 1)] =
        level < 1 ? std::string()
                  : UU::FU_(a->name.value_or("")) + " (" + std::to_string(level) + ")";
  }
  return labels;
}

void DefenderSprite::doRefreshTechBars(bool force) {
  if (auto m = _model.lock()) m->refreshTechniqueBars(techBarValues(), boost, force);
}

bool DefenderSprite::flavorTargetIsMcguffin() const {
  return charClass && charClass->isMcguffin;
}

// Sends the values and then the labels as well. The regular refresh sends values alone, so this is
// needed when names or skill levels may have changed.
void DefenderSprite::forceRefreshTechBars() {
  doRefreshTechBars(true);
  if (auto m = _model.lock()) m->setTechniqueBars(techBarLabels(), character, boost);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::DefenderSprite, "com.corvanta.vexil.DefenderSprite",
                    com::corvanta::vexil::CreatureSprite) {
  c.constructor();
}
