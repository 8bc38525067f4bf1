/*
 * Runs one defender creature through its battle life: set-up from parameters, boosts, targeting,
 * damage, drawing of bar and badge, then death and release. Both init overloads lead to a
 * CreatureSprite base, and setupDefender, shared with recycle, rebuilds stats, passives and item
 * specials before set_boost(1) applies the first level. set_boost drives updateStats, which
 * derives live stats from an untouched base copy and resizes the targeting zone that the range
 * checks read. Targets sit in single slots and parallel lists, and untargetEnemy removes a
 * creature from them together and then refreshes the has_any_targets flag. The battle model is
 * held weakly, so it is locked and tested before use, and events go out through its signals.
 */
#include "vexil/DefenderSprite.h"

#include <algorithm>
#include <cmath>

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/system/KtAssets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vexil/ArrayStringPair.h"
#include "vexil/BattleModel.h"
#include "vexil/Character.h"
#include "vexil/CharacterClass.h"
#include "vexil/Conventions.h"
#include "vexil/CreatureAttack.h"
#include "vexil/CreatureAttackFlavor.h"
#include "vexil/CreatureStats.h"
#include "vexil/DamageData.h"
#include "vexil/DefenderParams.h"
#include "vexil/DefenderSprite_AttackHelperVars.h"
#include "vexil/EggTimer.h"
#include "vexil/Formula.h"
#include "vexil/GraphicStyleData.h"
#include "vexil/Item.h"
#include "vexil/LevelUpTable.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/Skill.h"
#include "vexil/SkillLevels.h"
#include "vexil/SkillTree.h"
#include "vexil/SoundManager.h"
#include "vexil/SpecialAddFlavor.h"
#include "vexil/SpecialAugmentFlavor.h"
#include "vexil/SpecialStrong.h"
#include "vexil/SpecialThorns.h"
#include "vexil/StatusEffect.h"
#include "vexil/Thorns.h"
#include "vexil/UU.h"
#include "vexil/Zone.h"
#include "vexil/enums/DamageSignal.h"
#include "vexil/enums/DefenderSignal.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/enums/TargetType.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::math::KtPoint;
using kite::math::KtVector;
using vellum::core::make;
using vellum::core::Ref;
using TT = enums::TargetType;

namespace {

// May be null; the callers here test it and then do without the boost table, the badge or the
// shadow art.
Ref<OmniData> hub() {
  return Main::OMNI;
}

// A sprite can outlive its model, so a lost model gives a size of 0 rather than a failure; code
// that divides by or scales to the result must allow for that.
double squareW(const vellum::core::WeakRef<BattleModel>& model) {
  auto m = model.lock();
  return m ? m->getSquareWidth() : 0;
}

double squareH(const vellum::core::WeakRef<BattleModel>& model) {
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
  // The count tells the caller whether anything matched; a null list gives 0, just like a list
  // without the name.
  int32_t n = 0;
  if (!list) return n;
  for (const auto& fl : *list)
    if (fl && fl->flavor == name) {
      f(*fl);
      ++n;
    }
  return n;
}

// Null when the attack has no splash part. The attack itself must not be null.
std::shared_ptr<CreatureAttack::Flavors> splashList(const Ref<CreatureAttack>& attack) {
  return attack->splashDamageAttack ? attack->splashDamageAttack->list_flavors : nullptr;
}

// Compared with radius2 and min_radius2, which are squared as well, so no square root is needed.
double squaredDistance(const KtPoint& a, const KtPoint& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Removes every entry the test picks, keeping the walk on the entry that moved in.
template <typename F>
void removeIf(const std::shared_ptr<DefenderSprite::Creatures>& list, F&& drop) {
  // Edits the shared list in place and keeps the order of the survivors, so other holders of the
  // same list see the removal too. A null list is accepted, since some target lists exist only for
  // certain range shapes.
  if (!list) return;
  list->erase(std::remove_if(list->begin(), list->end(), drop), list->end());
}

}  // namespace

// ---------------------------------------------------------------- construction and set-up

void DefenderSprite::init(double x_, double y_,
                          const Ref<kite::editors::EntityGraphics>& graphics,
                          const Ref<BattleModel>& model) {
  CreatureSprite::init(x_, y_, graphics, model);
  battleObjectType = "defender";
  bulldog_timer = make<EggTimer>(1.0);
  // The idle pose looks down until the graphics name a facing.
  defaultFacing = kite::editors::Facing::DOWN;
}

// The timer has to exist before setupDefender runs, because that ends by resetting it without a
// null test.
void DefenderSprite::init(const Ref<DefenderParams>& params, const Ref<BattleModel>& model) {
  bulldog_timer = make<EggTimer>(1.0);
  CreatureSprite::init(0, 0, nullptr, model);
  battleObjectType = "defender";
  setupDefender(params);
}

// Reuses the object after an earlier life: the base init is not run again and the timer made by
// init is kept. The flag is set first so that code reached from the set-up can already see it.
void DefenderSprite::recycle(const Ref<DefenderParams>& params) {
  recycled = true;
  setupDefender(params);
}

// The order matters. The character is stored before the attacks are built, because setupAttacksSub
// reads its learned skills. setupStats copies the cStats that setupCreature has prepared, passives
// and specials edit the finished attack list, and set_boost comes after them because it works on
// the results of them all.
void DefenderSprite::setupDefender(const Ref<DefenderParams>& params) {
  if (!params) throw vellum::core::NullReferenceError();
  isMainMcguffin = false;
  setupDoodads(params);
  character = params->char_;
  charClass = params->charClass;
  setupCreature(params);
  setupAttacks(params->attacks ? params->attacks : std::make_shared<Attacks>());
  // From here on both are dereferenced without further tests, here and in setupStats.
  if (!character || !charClass) throw vellum::core::NullReferenceError();
  level = character->get_level();
  hasTakenAction = false;
  dying = false;
  recalled = false;
  range_shape = charClass->range_shape;
  zone->set_min_radius(charClass->range_min);
  // With a double circle the zone's min_radius divides two bands, and targets are tracked
  // separately for melee and range; otherwise curr_target alone is the main slot.
  dual_range = range_shape == CreatureAttack::SHAPE_DOUBLE_CIRCLE;
  curr_targets = std::make_shared<Creatures>();
  curr_melee_targets = dual_range ? std::make_shared<Creatures>() : nullptr;
  setupStats();
  setupPassives();
  setupSpecials();
  // Kept with a leading underscore, such as "_down", the same form that determineTargetVector
  // writes.
  targetString = "_" + kite::editors::Facing::toDirectionStr(defaultFacing);
  if (!targetVector) targetVector = make<KtVector>(0.0, 0.0);
  atk = make<DefenderSprite_AttackHelperVars>();
  updateHPSprite();
  // Applies level 1 through the normal path, which also sets the zone radius, the attack
  // availability and the splash radii. With a boostCap of 0 the value is clamped and boost becomes
  // 0.
  set_boost(1);
  bulldog_timer->reset();
}

Ref<CreatureAttack> DefenderSprite::setupAttacksSub(const Ref<CreatureAttack>& attack) {
  auto a = CreatureSprite::setupAttacksSub(attack);
  a->ptr_owner = self<CreatureSprite>();
  // A min_boost of -1 marks an attack that is not tied to a learned skill, so its level is left as
  // the base set it.
  if (a->min_boost != -1) {
    if (!character) throw vellum::core::NullReferenceError();
    // Boost levels count from 1 and the learned list from 0: min_boost 3 reads attacks[2], while 0
    // and 1 both read attacks[0]. A slot past the end of the list counts as level 0.
    const std::size_t index = a->min_boost > 0 ? static_cast<std::size_t>(a->min_boost - 1) : 0;
    const auto& learned = character->skillLevels;
    const int32_t skillLevel =
        learned && index < learned->attacks.size() ? learned->attacks[index] : 0;
    a->setLevel(skillLevel);
  }
  return a;
}

void DefenderSprite::setupDoodads(const Ref<DefenderParams>& params) {
  // The badge is built once and survives recycling. It is made before the creature set-up because
  // makeHpBmp takes the bar's width from it when there is one.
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
  // With a cap of 5 the strip has 4 frames, so a bitmap 400 wide gives frames of 100, and a
  // squareScale of 0.5 draws them 50 wide.
  const int32_t fw = Conventions::toInt(bmp->width() / static_cast<double>(frames));
  const double s = params->squareScale;
  const int32_t sw = Conventions::toInt(fw * s);
  const int32_t sh = Conventions::toInt(bmp->height() * s);
  // A strip too narrow for its frames, or a scale that shrinks a side below one pixel, leaves the
  // defender without a badge; later code tests for that.
  if (fw < 1 || sw < 1 || sh < 1) return;
  const std::string key = UU::scaleAndStoreTileset(path, s, fw, bmp->height(), sw, sh, hd);
  boostDoodad = make<KtSprite>(0.0, 0.0);
  boostDoodad->loadGraphic(key, true, sw, sh);
}

void DefenderSprite::setupStats() {
  // This copy is the fixed reference for the boost multipliers. It must be taken before set_boost
  // changes cStats, or level 1 would be multiplied into the base.
  baseStats = cStats->copy();
  // A recycled defender still holds the entries of its previous class, which are released before
  // the new ones are built.
  for (const auto& entry : boostStats)
    if (entry) entry->destroy();
  boostStats.clear();
  auto omni = hub();
  Ref<LevelUpTable> table = omni ? Ref<LevelUpTable>(omni->level_up_table) : nullptr;
  const int32_t cap = omni ? omni->boostCap : 0;
  const std::string id = character->get_charClass();
  // Level n lands at index n - 1, which updateStats relies on. Without a table the entries still
  // exist, with a cost of -1 and an empty map that changes no stat.
  for (int32_t level_ = 1; level_ <= cap; ++level_) {
    auto stats = std::make_shared<std::map<std::string, double>>(
        table ? table->getBoostStats(id, level_) : std::map<std::string, double>{});
    boostStats.push_back(make<BoostStatCostMap>(table ? table->getBoostCost(id, level_) : -1.0,
                                                stats));
  }
}

void DefenderSprite::updateStats() {
  // Only a level the table has an entry for changes stats (none without a boost cap).
  if (boost >= 1 && static_cast<std::size_t>(boost) <= boostStats.size() &&
      boostStats[static_cast<std::size_t>(boost - 1)]->stats) {
    const auto& mults = *boostStats[static_cast<std::size_t>(boost - 1)]->stats;
    for (const std::string& name : CreatureStats::getList()) {
      auto it = mults.find(name);
      // Multiplies the base and not the current value, so levels do not compound: base 10 with 1.5
      // at level 2 gives 15, and 2 at level 3 gives 20, not 30. A stat the map does not name keeps
      // the value it has.
      if (it != mults.end()) cStats->set(name, it->second * baseStats->get(name));
    }
  }
  // Done even when the level has no entry, so that the zone and the cooldown speed match cStats
  // after each call.
  zone->set_radius(cStats->range);
  mult_cool_speed = cStats->attack_speed;
  if (!list_attacks) return;
  for (const auto& a : *list_attacks) {
    // An attack needs the boost, the character level and a skill level above 0 at the same time.
    // This is worked out anew on each boost change, and the attacks that pass get their cooldown
    // count set again.
    a->available = boost >= a->min_boost && level >= a->min_level && a->get_skill_level() > 0;
    if (a->available) a->coolCount = a->coolDown;
  }
}

int32_t DefenderSprite::set_boost(int32_t value) {
  auto omni = hub();
  const int32_t cap = omni ? omni->boostCap : 0;
  // Only the upper end is clamped: with a cap of 5, a request for 7 gives 5. The returned value is
  // the one really applied, so callers should use it rather than their request.
  boost = value > cap ? cap : value;
  updateStats();
  if (boostDoodad) {
    if (boost > 1) {
      boostDoodad->set_visible(true);
      // Level 1 has no picture, so level 2 shows frame 0 and level 5 shows frame 3.
      boostDoodad->animation->set_frameIndex(boost - 2);
      updateHPBar();
    } else {
      boostDoodad->set_visible(false);
    }
  }
  // Must come after updateStats, which may have changed the zone radius that decides whom a healer
  // reaches.
  if (charClass && charClass->isHealer) updateHealTargets();
  if (list_attacks)
    for (const auto& a : *list_attacks) {
      if (!a->type || *a->type != CreatureAttack::SPLASH) continue;
      // A splash attack whose skill gives a radius of 0 or more at level 1 keeps its own radius.
      // Without a skill, or with text that is no number, the NaN falls through and the attack
      // takes its radius from the zone.
      const double r = a->skill_ptr ? vellum::core::Num::parseFloat(a->skill_ptr->GetLevelStat(
                                          1, "radius"))
                                    : std::nan("");
      if (!std::isnan(r) && r >= 0) continue;
      // In a double circle the splash covers the inner band only. The nested splash attack holds
      // its own radius and has to be kept equal.
      a->splash_radius = dual_range ? zone->min_radius : zone->radius;
      if (a->splashDamageAttack) a->splashDamageAttack->splash_radius = a->splash_radius;
    }
  return boost;
}

// ---------------------------------------------------------------- passives and specials

void DefenderSprite::setupPassives() {
  // Skills and learned levels are matched by position: passives[k] of the character belongs to
  // passives[k] of the class tree. Entries without a learned level above 0 are skipped.
  if (!charClass || !charClass->skillTree || !charClass->skillTree->passives) return;
  const auto& skills = *charClass->skillTree->passives;
  const auto& learned = character->skillLevels;
  for (std::size_t k = 0; k < skills.size(); ++k) {
    if (!learned || k >= learned->passives.size() || learned->passives[k] <= 0) continue;
    const auto& skill = skills[k];
    if (!skill) continue;
    const int32_t n = ArrayStringPair::pairLength(skill->skillInfo);
    std::string type;
    // The first "type" pair decides whether the skill is used at all. For "flav" and "attack"
    // below there is no break, so a later pair of the same name replaces an earlier one.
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
    // Both parts are needed: a flavour without an attack name, or the reverse, adds nothing.
    if (!flav.empty() && !attack.empty()) addAttackFlavor(attack, flav, skill, learned->passives[k]);
  }
}

void DefenderSprite::addAttackFlavor(const std::string& attackName, const std::string& flavorName,
                                     const Ref<Skill>& skill, int32_t skillLevel) {
  if (!skill || !list_attacks) return;
  auto flavor = make<CreatureAttackFlavor>(
      flavorName, passiveStat(*skill, skillLevel, "amount"), passiveStat(*skill, skillLevel, "time"),
      passiveStat(*skill, skillLevel, "rate"), std::string(), 0.0, std::string());
  // Each matching attack receives its own copy, so a later change to one attack's flavour does not
  // leak into another. The name "all" matches without looking at the attack's name.
  for (const auto& a : *list_attacks)
    if (attackName == "all" || a->name.value_or("") == attackName) a->addFlavor(flavor->copy());
}

void DefenderSprite::setupSpecials() {
  if (!character || !character->items) return;
  for (const auto& item : *character->items) {
    if (!item) continue;
    // An item may carry its specials only as text; they are built here on first need, and an item
    // that still has none is skipped.
    if (!item->specials && !item->special.empty()) item->forceMakeSpecials();
    if (!item->specials) continue;
    for (const auto& ability : *item->specials) {
      if (!ability) continue;
      switch (ability->type) {
        case enums::SpecialAbilityType::STRONG:
          // The cast guards against an ability whose type value does not fit its class; such an
          // ability is ignored.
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
  if (!cStats->strongs) cStats->strongs = std::make_shared<CreatureStats::Interactions>();
  cStats->strongs->push_back(interaction);
}

void DefenderSprite::addThorns(const Ref<Thorns>& t) {
  if (!thorns) thorns = std::make_shared<std::vector<Ref<Thorns>>>();
  thorns->push_back(t);
}

void DefenderSprite::addGlobalFlavor(const Ref<CreatureAttackFlavor>& flavor) {
  if (!list_attacks) return;
  for (const auto& a : *list_attacks) {
    if (auto splash = splashList(a)) splash->push_back(flavor);
    if (a->list_flavors) a->list_flavors->push_back(flavor);
  }
}

// Only flavours in the lists at this moment are changed, so an item handled later can add a
// flavour that this special does not reach. The order of the character's items therefore matters.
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

void DefenderSprite::checkForDamageFlavor(bool on, const Ref<CreatureAttack>& attack,
                                          const std::string& flavor, double amount, double time,
                                          double rate, const std::string& vs_type,
                                          double amount2) {
  if (!attack) return;
  auto splash = splashList(attack);
  if (!on) {
    // Switching off does not remove the entry but puts it back to amount 1 with no time, rate or
    // vs_type. A later switch-on finds the entry by name and fills it again, so toggling does not
    // make the list grow.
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
  if (forNamed(attack->list_flavors, flavor, set) > 0) return;
  if (forNamed(splash, flavor, set) > 0) return;
  // Builds a new object on each call, so that the attack's own list and its splash list do not
  // share one.
  auto made = [&] {
    return make<CreatureAttackFlavor>(flavor, amount, time, rate, vs_type, amount2, std::string());
  };
  if (attack->list_flavors) attack->list_flavors->push_back(made());
  if (splash) splash->push_back(made());
}

// The argument is deliberately unnamed: whatever type is asked for, the count is made against
// "defender".
int32_t DefenderSprite::countStrongs(const std::string&) {
  return CreatureSprite::countStrongs("defender");
}

bool DefenderSprite::takeDamage(double damage, const std::shared_ptr<Flavors>& flavors, bool first,
                                bool second, bool playSound, bool showNumbers, int32_t signal,
                                bool ignoreDefense, bool undodgeable, bool third,
                                const Ref<CreatureSprite>& attacker) {
  // The base call comes first because the test below reads the health and the damage record after
  // the hit.
  const bool result = CreatureSprite::takeDamage(damage, flavors, first, second, playSound,
                                                 showNumbers, signal, ignoreDefense, undodgeable,
                                                 third, attacker);
  // Fires on each damaging hit that leaves health under half, not just on the first one: 49 of 100
  // triggers it, 50 of 100 does not.
  if (dmgData && dmgData->dmg != 0 && health / get_maxHealth() < 0.5)
    tutTrigger("weak_defender", heroParams());
  // Sent for each call, including one that did no damage, so listeners must not take it as proof
  // of lost health.
  if (auto m = _model.lock(); m && m->signalDefender)
    m->signalDefender->dispatch(enums::DefenderSignal::DAMAGED, self<DefenderSprite>());
  return result;
}

void DefenderSprite::hitByMelee(const Ref<CreatureAttack>& attack,
                                const Ref<CreatureSprite>& attacker, bool dodgeable) {
  bool countered = false;
  if (isCountering && attacker && list_attacks) {
    for (const auto& a : *list_attacks) {
      if (!a->is_counter || !a->available || !a->ready || a->man_disabled) continue;
      // Tested again for each counter attack, because a listener to the previous signal may
      // already have killed the attacker.
      if (!attacker->alive || attacker->dying || attacker->phasedOut) continue;
      // Set before the signal goes out, so that whoever handles the counter can find its target.
      jerkWhoHitMe = attacker;
      if (auto m = _model.lock(); m && m->signalDamage)
        m->signalDamage->dispatch(enums::DamageSignal::COUNTER, 0.0, self<CreatureSprite>());
      countered = true;
    }
  }
  // A counter replaces the hit: once one was signalled, the base never sees the blow. Two ready
  // counter attacks send two signals for the same hit.
  if (countered) return;
  (void)dodgeable;
  CreatureSprite::hitByMelee(attack, attacker);
}

void DefenderSprite::makeShadow() {
  auto omni = hub();
  if (omni && omni->GRAPHICS) {
    const bool hd = omni->isSpriteModeHD();
    const double art = omni->GRAPHICS->getHeight(hd ? "square_hd" : "square");
    // A square 48 high with art 96 high gives 0.5, and an hd effect scale of 2 would bring that to
    // 1. Missing art reports no height, and the test keeps it from causing a division by zero.
    const double scale = art > 0 ? squareH(_model) / art : 0;
    const double effect = hd ? omni->GRAPHICS->getValue("hd_effect_scale") : 1;
    const std::string path = kite::addons::ui::U::gfx(std::string(hd ? "_hd" : "_orig") +
                                                      "/defenders/shadow");
    // A battle without a square (never set up) has nothing to scale the shadow to.
    if (scale * effect > 0) {
      auto key = kite::addons::ui::U::loadMonoScaledImage(
          path, scale * effect, kite::addons::ui::U::ScaleOptions{.smooth = hd});
      if (key) {
        if (shadow)
          shadow->loadGraphic(*key);
        else
          shadow = make<kite::addons::ui::KtUISprite>(0.0, 0.0, *key);
        shadow->set_alpha(0.5);
      }
    }
  }
  // Runs last, so the base finds the shadow sprite already made or reloaded with the defender's
  // own picture.
  CreatureSprite::makeShadow();
}

Ref<KtSprite> DefenderSprite::showEffect(const std::string& name, bool flag, bool front) {
  auto effect = CreatureSprite::showEffect(name, flag, front);
  if (!effect) return effect;
  // Centres the effect in the square: an effect 20 wide in a square of 48 starts 14 to the right
  // of x. Without a model the square counts as 0 and the effect is centred on x itself.
  effect->set_x(x + Conventions::toInt((squareW(_model) - effect->get_width()) * 0.5));
  effect->set_y(y + Conventions::toInt((squareH(_model) - effect->get_height()) * 0.5));
  return effect;
}

// ---------------------------------------------------------------- battle steps and drawing

void DefenderSprite::startSummon() {
  const std::string name = "summon_" + kite::editors::Facing::toDirectionStr(defaultFacing);
  // Art without the summoning would never end it: such a defender stands at once.
  spawning = animation && animation->getByName(name);
  if (spawning) animation->play(name, true);
}

void DefenderSprite::onAnimationFinish(const std::optional<std::string>& animName) {
  CreatureSprite::onAnimationFinish(animName);
  const std::string name = animName.value_or("");
  // The prefix has 7 characters, so cutting it from "summon_left" leaves "left" and "idle_left" is
  // played. Clearing spawning here ends what startSummon began; other animations pass through
  // untouched.
  if (name.rfind("summon_", 0) == 0) {
    if (animation) animation->play("idle_" + name.substr(7), true);
    spawning = false;
    tutTrigger("summon_defender", heroParams());
  }
}

void DefenderSprite::updateFromModel(double elapsed) {
  CreatureSprite::updateFromModel(elapsed);
  // The blink timer runs only while the option is on and a blink is in progress, so a paused blink
  // resumes where it stopped.
  if (target_bulldog && bulldog_blink_on) updateBulldog(elapsed);
}

void DefenderSprite::makeHpBmp() {
  CreatureSprite::makeHpBmp();
  // The bar's three sprites, as one-pixel graphics, while the creature makes none.
  const uint32_t colors[] = {0xFF000000, 0xFF003F00, 0xFF00FF00};
  int i = 0;
  for (Ref<KtSprite>* s : {&hp_black, &hp_sprite_bkg, &hp_sprite}) {
    if (!*s) {
      *s = make<KtSprite>(0.0, 0.0);
      (*s)->makeGraphic(1, 1, colors[i]);
    }
    // Advances even when the sprite already exists, so that each colour stays paired with its own
    // sprite.
    ++i;
  }
  const double sw = squareW(_model), sh = squareH(_model);
  // Without a badge the bar spans the square.
  const int32_t W = Conventions::toInt(boostDoodad ? boostDoodad->get_width() : sw);
  const int32_t H = Conventions::toInt(sh / 5);
  auto size = [](KtSprite& s, int32_t w, int32_t h) {
    // The size is set by scaling the existing graphic, and the hitbox must be updated afterwards
    // because the centring below reads get_width. An empty graphic gets scale 0 instead of a
    // division by zero.
    s.scale->set(s.frameWidth > 0 ? w / static_cast<double>(s.frameWidth) : 0,
                 s.frameHeight > 0 ? h / static_cast<double>(s.frameHeight) : 0);
    s.updateHitbox();
  };
  size(*hp_black, W, H);
  // Two pixels smaller each way than the black sprite, which updateHPSprite places one pixel up
  // and left; together this leaves a border one pixel wide.
  size(*hp_sprite_bkg, W - 2, H - 2);
  size(*hp_sprite, W - 2, H - 2);
  hpOffsetX = Conventions::toInt((sw - hp_sprite->get_width()) * 0.5);
  // The offset is negative because the bar sits above the sprite's y: a square 48 high gives -30.
  hpOffsetY = -Conventions::toInt(sh * 0.625);
  if (boostDoodad) {
    boostDoodad->set_x(x);
    boostDoodad->set_y(hp_sprite->y - boostDoodad->get_height() + 1);
  }
}

void DefenderSprite::updateHPSprite() {
  if (!hp_sprite) return;
  hp_sprite->set_x(x + hpOffsetX);
  hp_sprite->set_y(y + hpOffsetY);
  if (auto m = _model.lock()) {
    const double top = m->getTopVisibleY();
    // Pushes the bar down to the first visible row when the defender stands near the top edge.
    // This must happen before the frame, background and badge are placed, since they take their
    // position from hp_sprite.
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
  // For a wounded, boosted defender the badge stands on top of the bar, overlapping it by one
  // pixel; otherwise it takes the bar's own position.
  if (wounded && boost > 1) {
    boostDoodad->set_y(hp_sprite->y - boostDoodad->get_height() + 1);
    if (boostDoodad->y < 0) {
      boostDoodad->set_y(0);
      // With no room above, the badge goes to row 0 and the bar moves below it: a badge 12 high
      // puts the bar at 11, keeping the one-pixel overlap.
      hp_sprite->set_y(boostDoodad->get_height() - 1);
    }
  } else {
    boostDoodad->set_y(hp_sprite->y);
  }
}

void DefenderSprite::draw() {
  CreatureSprite::draw();
  // Drawn after the base so that the badge lies on top, and left out once the death has begun.
  if (!dying) drawBoostDoodad();
}

void DefenderSprite::drawBoostDoodad() {
  if (boostDoodad && boostDoodad->visible) boostDoodad->draw();
}

void DefenderSprite::tutTrigger(const std::string& name, const std::vector<std::string>& params) {
  auto list = vellum::core::Dynamic::array();
  for (const auto& p : params) list->push_back(vellum::core::Dynamic(p));
  kite::addons::ui::KtUI::event("tut_trigger", nullptr, vellum::core::Dynamic(name), list);
}

std::vector<std::string> DefenderSprite::heroParams() {
  // Gives two strings in either case, so tutorial listeners can index both; they are empty once
  // clearData has dropped the character.
  if (!character) return {std::string(), std::string()};
  return {character->get_charClass(), character->get_handle()};
}

// ---------------------------------------------------------------- death and removal

void DefenderSprite::showDeath(const std::optional<std::string>&) {
  // Keeps a second call during the death from playing the sound and sending the signal again.
  if (dying) return;
  if (Main::sound_mgr) Main::sound_mgr->playRandomSFX("defender_killed");
  CreatureSprite::showDeath(std::string("death_defender"));
  if (auto m = _model.lock(); m && m->signalDefender)
    m->signalDefender->dispatch(enums::DefenderSignal::START_KILL, self<DefenderSprite>());
}

void DefenderSprite::startDeath() {
  CreatureSprite::startDeath();
  // START_KILL is sent from showDeath as well, so a listener has to cope with either way into the
  // death. END_KILL comes from kill alone.
  if (auto m = _model.lock(); m && m->signalDefender)
    m->signalDefender->dispatch(enums::DefenderSignal::START_KILL, self<DefenderSprite>());
}

void DefenderSprite::kill() {
  hasTakenAction = false;
  if (character) {
    // The character outlives its sprite, so it is told that it has left the field and is cooling
    // down while the reference is still held.
    character->set_onField(false);
    character->setCoolingDown(true);
  }
  if (auto m = _model.lock(); m && m->signalDefender)
    m->signalDefender->dispatch(enums::DefenderSignal::END_KILL, self<DefenderSprite>());
  // Must follow the END_KILL signal: listeners may still ask the defender for its character, and
  // after this line there is none.
  clearData();
  if (shadow) shadow->kill();
  CreatureSprite::kill();
}

void DefenderSprite::clearData() {
  // Only lets go of the references; neither object is destroyed, as both are handed in from
  // outside through the parameters.
  character = nullptr;
  charClass = nullptr;
}

void DefenderSprite::destroy() {
  clearData();
  target_specific = nullptr;
  bulldog_timer = nullptr;
  curr_heal = nullptr;
  curr_target = nullptr;
  // Emptied before release, so that anyone else holding this list does not keep the creatures
  // alive through it.
  if (curr_targets) curr_targets->clear();
  curr_targets = nullptr;
  last_target_loc = nullptr;
  curr_target_friend = nullptr;
  curr_range_target = curr_melee_target = nullptr;
  curr_range_targets = curr_melee_targets = nullptr;
  jerkWhoHitMe = nullptr;
  // The helper, stats, badge and splash zone belong to this sprite and are destroyed, whereas
  // targets and attackers are merely released. The base destroy comes last, while its own members
  // are still intact for the steps above it.
  if (atk) atk->destroy();
  atk = nullptr;
  if (baseStats) baseStats->destroy();
  baseStats = nullptr;
  for (const auto& entry : boostStats)
    if (entry) entry->destroy();
  boostStats.clear();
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

std::vector<bool> DefenderSprite::getDisabledAttacks() {
  std::vector<bool> list(static_cast<size_t>(std::max(0, LevelUpTable::hubMaxBoost())), false);
  for (int32_t index : disabledAttacks) {
    if (index < 0) continue;
    // The list starts with one entry per boost level and grows for higher indices: with 5 levels,
    // disabled indices 1 and 6 give 7 entries, true at 1 and 6. Negative indices are ignored.
    if (static_cast<size_t>(index) >= list.size()) list.resize(static_cast<size_t>(index) + 1, false);
    list[static_cast<size_t>(index)] = true;
  }
  return list;
}

// ---------------------------------------------------------------- targeting

bool DefenderSprite::setTargetPriority(int32_t priority) {
  // The unsigned cast turns a negative value into a huge one, so a single comparison rejects both
  // ends. BOTH therefore has to remain the highest target type. A rejected value leaves the
  // current priority as it was.
  if (static_cast<uint32_t>(priority) > static_cast<uint32_t>(TT::BOTH)) return false;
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
  // Records whether the flag really changes, so that setting an option to its present value
  // neither marks a new priority nor starts the blink.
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
      // This option ignores value and compares creatures instead; passing null clears the specific
      // target.
      changed = target_specific != specific;
      target_specific = specific;
      break;
    default:
      return;
  }
  if (changed) {
    new_target_priority = true;
    refreshBulldog();
  }
}

bool DefenderSprite::isBetterTarget(const Ref<CreatureSprite>& candidate,
                                    const Ref<CreatureSprite>& current,
                                    const Ref<CreatureAttack>& attack) {
  // The tests run from strongest to weakest: boss rule, hit chance, effects, then the priority
  // mode. The two helpers return a negative number when the candidate is better, a positive one
  // when the current target is, and 0 to pass the decision on.
  const int32_t boss = isBetterTarget_boss(candidate, current);
  if (boss != 0) return boss < 0;
  std::vector<std::string> names;
  // Without an attack, only the boss rule and the priority mode apply. isBetterTargetByEffect uses
  // this to fall back without calling itself again.
  if (attack) {
    if (target_effect && attack->list_flavors)
      for (const auto& f : *attack->list_flavors)
        if (f && !UU::isHiddenFlavor(f->flavor)) names.push_back(f->flavor);
    const int32_t chance = isBetterTarget_chance(candidate, current, attack);
    if (chance != 0) return chance < 0;
  }
  if (!names.empty()) return isBetterTargetByEffect(candidate, current, attack, names);
  return isBetterTargetByMode(candidate, current);
}

bool DefenderSprite::isBetterTargetByMode(const Ref<CreatureSprite>& candidate,
                                          const Ref<CreatureSprite>& current) {
  const double dc = candidate->distanceToTarget, dt = current->distanceToTarget;
  // On equal values the closer one to its goal wins; NaN decides nothing, so false.
  auto rank = [&](double c, double t, bool larger) {
    // Strengths 90 against 80 win at once when larger is wanted; 80 against 80 goes to the
    // creature with the smaller distanceToTarget.
    if (larger ? c > t : c < t) return true;
    return c == t && dc < dt;
  };
  switch (target_priority) {
    case TT::FIRST:
    case TT::HEAL:
    case TT::FIGHT:
    case TT::BOTH:
      // A stationary candidate never replaces the current target in these modes, however small its
      // distance is.
      return dc < dt && !candidate->isStationary;
    case TT::LAST:
      return dc > dt;
    case TT::STRONGEST: {
      auto strength = [](CreatureSprite& c) {
        // Cargo and further health layers count towards the strongest, while the weakest mode
        // below looks at effective health alone.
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
      // For any other priority the candidate is accepted, so the last one examined ends up as the
      // target.
      return true;
  }
}

bool DefenderSprite::isBetterTargetByEffect(const Ref<CreatureSprite>& candidate,
                                            const Ref<CreatureSprite>& current,
                                            const Ref<CreatureAttack>& attack,
                                            const std::vector<std::string>& names) {
  auto conflicts = [&](CreatureSprite& c) {
    for (const auto& n : names)
      if (UU::checkFlavorConflict(&c, n)) return true;
    return false;
  };
  // A creature on which one of the flavours conflicts loses to one without a conflict; if both or
  // neither conflict, the count of active effects decides.
  const bool cc = conflicts(*candidate), tc = conflicts(*current);
  if (tc && !cc) return true;
  if (cc && !tc) return false;
  auto count = [&](CreatureSprite& c) {
    int32_t n = 0;
    for (const auto& name : names) n += c.hasStatus(name, true) ? 1 : 0;
    return n;
  };
  const int32_t nc = count(*candidate), nt = count(*current);
  // Fewer of the attack's effects already active is better, which spreads them over more
  // creatures.
  if (nc != nt) return nc < nt;
  auto remaining = [&](CreatureSprite& c) {
    double sum = 0;
    for (const auto& name : names)
      if (auto s = c.getStatus(name, true, attack->final_damage))
        sum += (s->time - s->curr_time) * s->amount;
    return sum;
  };
  const double rc = remaining(*candidate), rt = remaining(*current);
  // NaN would compare as different and yet not smaller, so it is caught here and the current
  // target stays.
  if (std::isnan(rc) || std::isnan(rt)) return false;
  if (rc != rt) return rc < rt;
  return isBetterTarget(candidate, current, nullptr);
}

int32_t DefenderSprite::isBetterTarget_boss(const Ref<CreatureSprite>& candidate,
                                            const Ref<CreatureSprite>& current) {
  // With the option on, bosses get no special handling. With it off, a creature that is no boss is
  // preferred over one that is.
  if (target_boss) return 0;
  const bool cb = candidate->checkHasType("boss"), tb = current->checkHasType("boss");
  if (cb && !tb) return 1;
  if (tb && !cb) return -1;
  return 0;
}

int32_t DefenderSprite::isBetterTarget_chance(const Ref<CreatureSprite>& candidate,
                                              const Ref<CreatureSprite>& current,
                                              const Ref<CreatureAttack>& attack) {
  if (!target_chance || !attack) return 0;
  struct Odds {
    // h is the relative chance to hit and d the share of damage that gets through; both start at 1
    // and are multiplied down or up by each matching trait.
    double h = 1, d = 1;
  } c, t;
  if (candidate->isExalted && candidate->isMultiHealthInvincible) {
    c.h = 0;
  } else if (current->isExalted && current->isMultiHealthInvincible) {
    t.h = 0;
    t.d = 0;
  }
  auto weigh = [&](CreatureSprite& who, Odds& o) {
    if (attack->list_flavors)
      for (const auto& f : *attack->list_flavors) {
        if (!f) continue;
        if (auto strongs = who.getStrong(f->flavor))
          for (const auto& s : *strongs) {
            if (s.effect == "damage_mult") o.d *= s.amount;
            // A dodge of 0.2 leaves h at 0.8, and a second one of 0.5 brings it to 0.4.
            if (s.effect == "dodge") o.h *= 1 - s.amount;
          }
      }
    if (who.cStats->get_effective_defense_abs() > 0 || who.cStats->get_effective_defense_mult() > 0)
      o.d *= Formula::damageVsDefense(*who.cStats, attack->final_damage, 0, 0) /
             attack->final_damage;
    if (who.cStats->strongs) o.h *= who.isLit ? 1.1 : 1 - who.dark_dodge;
  };
  weigh(*candidate, c);
  weigh(*current, t);
  if (std::isnan(c.h) || std::isnan(t.h) || std::isnan(c.d) || std::isnan(t.d)) return 0;
  // The chance to hit decides first and the damage only breaks a tie: 0.8 and 0.5 beats 0.7 and 1.
  if (c.h != t.h) return c.h > t.h ? -1 : 1;
  if (c.d != t.d) return c.d > t.d ? -1 : 1;
  return 0;
}

void DefenderSprite::checkTargetDead(const Ref<CreatureAttack>& attack) {
  if (!attack) return;
  const bool all = attack->type && *attack->type == CreatureAttack::HEAL_ATTACK_ALL;
  // Heal attacks aim at friends, so the enemy slots are not their concern, except for the type
  // that heals and attacks all.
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
  // A creature that is dying or phased out counts as lost even though it may still be present as
  // an object.
  if (target && (!target->alive || target->dying || target->phasedOut)) fixInvalidTarget(which);
}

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
  const auto at = make<KtPoint>(currLoc->x, currLoc->y);
  // Offers the enemies within the radius again through onOverlap, so a replacement can be picked
  // at once instead of waiting for the next movement. Without a model or zone the slot just stays
  // empty.
  for (const auto& enemy : m->getAllEnemiesInRange(*at, zone->radius, false))
    onOverlap(enemy, -1, curr_attack);
}

void DefenderSprite::checkTargetRange() {
  if (curr_target) {
    const double s = squaredDistance(*currLoc, *curr_target->currLoc);
    if (s > zone->radius2) {
      untargetEnemy(curr_target);
      curr_target = nullptr;
    }
    // The slot is tested again because the step above may have cleared it. With a min_radius of
    // 30, a target at distance 20 gives 400 against 900 and is dropped as too close.
    if (curr_target && range_shape == CreatureAttack::SHAPE_CIRCLE && s < zone->min_radius2) {
      untargetEnemy(curr_target);
      curr_target = nullptr;
    }
  }
  // Null entries are left in this list, while the melee list below drops them.
  removeIf(curr_targets, [&](const Ref<CreatureSprite>& c) {
    return c && squaredDistance(*currLoc, *c->currLoc) > zone->radius2;
  });
  if (dual_range)
    removeIf(curr_melee_targets, [&](const Ref<CreatureSprite>& c) {
      if (!c || !c->zone) return true;
      return !(zone->testCollisionVsPoint(*c->zone) && !zone->testCollisionVsPoint_Inner(*c->zone));
    });
}

void DefenderSprite::checkTargetValidity() {
  const double cx = zone->centerX, cy = zone->centerY, limit = zone->radius2;
  auto far = [&](double px, double py) {
    const double dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy > limit;
  };
  // Being out of range is not enough here: only a target that has just died or is still spawning
  // is dropped, and only when it also lies outside the zone.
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
  // The creature may sit in several slots and lists at once, so all of them are searched before
  // the flag is worked out again.
  for (Ref<CreatureSprite>* t : {&curr_target, &curr_melee_target, &curr_range_target})
    if (*t == gone) *t = nullptr;
  for (const auto& list : {curr_targets, curr_melee_targets, curr_range_targets})
    removeIf(list, [&](const Ref<CreatureSprite>& c) { return c == gone; });
  refreshTargets();
  refreshBulldog();
}

void DefenderSprite::clearTargets() {
  use_last_target = false;
  auto clearList = [&](const Ref<CreatureSprite>& main, const std::shared_ptr<Creatures>& list) {
    // A list is emptied only while its main slot is null; a list with a main target is left as it
    // stands.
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

void DefenderSprite::refreshTargets() {
  auto any = [](const std::shared_ptr<Creatures>& l) { return l && !l->empty(); };
  // A cached answer, not a live one: code that changes a slot or list has to call this afterwards.
  // The melee and range holders count only in the double-circle shape.
  has_any_targets = curr_target || any(curr_targets);
  if (dual_range)
    has_any_targets = has_any_targets || curr_range_target || curr_melee_target ||
                      any(curr_range_targets) || any(curr_melee_targets);
}

void DefenderSprite::setLastTarget(const Ref<CreatureSprite>& target) {
  if (!target) return;
  if (!last_target_loc) last_target_loc = make<KtPoint>(0.0, 0.0);
  // Remembers the place and not the creature, so the spot stays usable after the target is gone.
  // The same point object is changed in place, and a null target leaves the previous spot valid.
  last_target_loc->set(target->get_locX(), target->get_locY());
  use_last_target = true;
}

void DefenderSprite::determineTargetVector(int32_t dx, int32_t dy) {
  if (!targetVector) targetVector = make<KtVector>(0.0, 0.0);
  // Horizontal movement wins over vertical: dx 3 with dy -5 gives the vector (3, 0) and "_right".
  // With both at 0 the former facing is kept. The vector keeps its length and is not normalised.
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

void DefenderSprite::refreshBulldog() {
  // A blink already running is not restarted, so a quick series of target changes does not stretch
  // it.
  if (target_bulldog && !bulldog_blink_on) {
    bulldog_blink_on = true;
    if (bulldog_timer) bulldog_timer->reset();
  }
}

void DefenderSprite::updateBulldog(double elapsed) {
  // The timer is reset as soon as it runs out, ready for the next blink, and the flag stays off
  // until refreshBulldog sets it again.
  if (bulldog_timer && bulldog_timer->tick(elapsed)) {
    bulldog_timer->reset();
    bulldog_blink_on = false;
  }
}

}  // namespace com::corvanta::vexil

// Registers the class with its base and constructor under its dotted name for reflection; it
// stands outside the namespace, hence the full names.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::DefenderSprite, "com.corvanta.vexil.DefenderSprite",
                    com::corvanta::vexil::CreatureSprite) {
  c.constructor();
}
