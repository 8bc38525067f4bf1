// The battle screen's spells: lookup and casting, actions and their targets, the exalt and
// global spells, map objects that spells make and the bombs among them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/addons/transition/TransitionTiles.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "vellum/Assets.h"
#include "vellum/core/Num.h"
#include "vexil/app/VEXILState.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/battle/Rules.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/creatures/InteractiveSprite.h"
#include "vexil/creatures/PosPoints.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/InteractiveData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/effects/DrawMeA.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellAction.h"
#include "vexil/spells/SpellUpdater.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::math::KtPoint;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

// The pointer is borrowed from the global data object, which stays the owner. It is null while
// that object or its party is absent, and each caller tests for that before looking up a spell or
// character.
PartyData* partyData() {
  return OmniData::OMNI && OmniData::OMNI->party_data ? OmniData::OMNI->party_data.get() : nullptr;
}

using InteractiveTable = std::map<std::string, Ref<InteractiveData>>;

// Null when any link of the chain is absent. The table itself is handed out, not a copy, so the
// records that castSpellActionCreate inserts stay in it and triggerSomething can find them later
// by the entry's id.
InteractiveTable* interactiveTable() {
  if (!OmniData::OMNI || !OmniData::OMNI->index || !OmniData::OMNI->index->interactives)
    return nullptr;
  return OmniData::OMNI->index->interactives.get();
}

// A field of a spell's effect record; null when absent or not a record.
Dynamic effectField(const Dynamic& effect, const std::string& key) {
  if (effect.kind() != Dynamic::Kind::Map) return Dynamic();
  auto map = effect.asMap();
  return map && map->exists(key) ? map->get(key) : Dynamic();
}

// A field of a spell's effect record as a number; 0 when absent or not a number.
double effectNumber(const Dynamic& effect, const std::string& key) {
  const Dynamic v = effectField(effect, key);
  return v.isNumber() ? v.asFloat() : 0;
}

// Without a sound manager this is silent, so casting never depends on sound being available.
void playSound(const std::string& id) {
  if (SoundManager::GAME) SoundManager::GAME->playRandomSFX(id);
}

// Both heal actions use this to pass over such defenders. Enemies, and defenders with no class
// set, answer false and can be healed.
bool isMcguffinDefender(const CreatureSprite& creature) {
  auto* d = dynamic_cast<const DefenderSprite*>(&creature);
  return d && d->charClass && d->charClass->isMcguffin;
}

}  // namespace

// The set remembers each pair of kind and id, such as "spell:exalt", and insert reports whether
// the pair is new. A lookup that fails on every cast therefore warns once instead of flooding the
// log. The pair is remembered even when there is no log to write to.
void State_Battle::logMissingSpell(const std::string& what, const std::string& id) {
  if (!_missingSpells.insert(what + ":" + id).second) return;
  if (KtG::log) KtG::log->warn(Dynamic("battle: no " + what + " \"" + id + "\""));
}

// ---------------------------------------------------------------- lookup and casting

Ref<Character> State_Battle::getSpellChar(const Ref<CreatureSprite>& caster) {
  // No caster stands for the player's own casting, which belongs to the mcguffin hero. A defender
  // answers with its own character; an enemy has none and yields null, which getSpellSub takes as
  // a reason to skip the level raise.
  if (!caster) return _mcguffin;
  if (auto d = std::dynamic_pointer_cast<DefenderSprite>(caster)) return d->character;
  return nullptr;
}

// Looks the spell up by its number for the caster's character, then lets getSpellSub apply level
// and rules. Null means no party or no such spell, and only the latter is logged.
Ref<Spell> State_Battle::getSpell(int32_t numId, bool applyRules, const Ref<CreatureSprite>& caster,
                                  int32_t level) {
  auto* party = partyData();
  if (!party) return nullptr;
  const Ref<Character> hero = getSpellChar(caster);
  Ref<Spell> spell = party->getSpellByIndex(numId, hero);
  if (!spell) {
    logMissingSpell("spell number", std::to_string(numId));
    return nullptr;
  }
  return getSpellSub(spell, applyRules, hero, level);
}

Ref<Spell> State_Battle::getSpellByName(const std::string& id, bool applyRules,
                                        const Ref<CreatureSprite>& caster, int32_t level) {
  // An enemy takes its spell from the base list and not from the party. It gets a copy at once,
  // with neither the rules nor the level argument applied, so changes made while casting do not
  // reach the shared list. A caster that is neither defender nor enemy gets null without a log
  // entry.
  if (caster && !std::dynamic_pointer_cast<DefenderSprite>(caster)) {
    if (!std::dynamic_pointer_cast<EnemySprite>(caster)) return nullptr;
    if (OmniData::OMNI && OmniData::OMNI->list_base_spells)
      for (const auto& s : *OmniData::OMNI->list_base_spells)
        if (s && s->str_id == id) return s->copy();
    logMissingSpell("spell", id);
    return nullptr;
  }
  auto* party = partyData();
  if (!party) return nullptr;
  const Ref<Character> hero = getSpellChar(caster);
  Ref<Spell> spell = party->getSpell(id, hero);
  if (!spell) {
    logMissingSpell("spell", id);
    return nullptr;
  }
  return getSpellSub(spell, applyRules, hero, level);
}

// Raises the spell's level and applies the rules, copying at most once before either change so
// that the object passed in stays as it was. With no raise and applyRules false, the caller gets
// back the very object it passed in, not a copy.
Ref<Spell> State_Battle::getSpellSub(const Ref<Spell>& given, bool applyRules,
                                     const Ref<Character>& hero, int32_t level) {
  if (!given) return nullptr;
  Ref<Spell> spell = given;
  bool copied = false;
  // The level is only ever raised: a spell at level 2 asked for at 4 is updated, one at 5 asked
  // for at 4 is left alone. A level of -1 means no request, and without a hero there is nobody to
  // update it for.
  if (hero && level != -1 && spell->level < level) {
    if (auto* party = partyData()) {
      spell = party->updateSpell(spell->copy(), hero, level);
      copied = true;
    }
  }
  if (applyRules) {
    if (!copied) spell = spell->copy();
    if (_rules) {
      // Replacement comes first because the augment is looked up by the id of whatever spell
      // results from it. The replacement may come back null, hence the second test, and then null
      // is the answer.
      if (_rules->hasSpellReplace(spell->str_id)) spell = _rules->replaceSpell(spell, hero, level);
      if (spell && _rules->hasSpellAug(spell->str_id)) spell = _rules->augmentSpell(spell);
    }
  }
  return spell;
}

// Carries the attack's own numbers, effects and flavors over to the spell before casting, so that
// actions which draw on the spell work with this enemy's values. The effects are copied into a new
// list for the same reason as the flavors below. False when the attack or its spell is missing.
bool State_Battle::castEnemySpell(const Ref<EnemySprite>& enemy, const Ref<EnemyAttack>& attack) {
  if (!attack) return false;
  Ref<Spell> spell = getSpellByName(attack->spell_id);
  if (!spell) return false;
  spell->_x = attack->stat_x;
  spell->_y = attack->stat_y;
  spell->_z = attack->stat_z;
  if (attack->list_effects) spell->effects = std::make_shared<CreatureAttack::Effects>(*attack->list_effects);
  // A copy: the spell's actions must not change the enemy's attack for good.
  spell->setFlavors(attack->list_flavors);
  return trySpell(spell, enemy, attack);
}

// Passes the caster flag as true. In castSpellZap that makes the caster's square the origin, not
// the mouse square, and makes a spell with a single target pick it at random instead of taking the
// closest.
bool State_Battle::castCreatureSpell(const Ref<Spell>& spell, const Ref<CreatureSprite>& caster,
                                     const Ref<CreatureAttack>& attack) {
  if (!spell) return false;
  if (attack) spell->list_flavors = attack->list_flavors;
  return trySpell(spell, caster, attack, nullptr, true);
}

// Sends the spell to the zap or the global path by its type; any other type fails without an
// effect. The result tells whether something really happened, and tryPlaceSpell relies on it to
// decide between starting the cooldown and giving the points back.
bool State_Battle::trySpell(const Ref<Spell>& spell, const Ref<CreatureSprite>& caster,
                            const Ref<CreatureAttack>& attack, const Ref<KtPoint>& point,
                            bool casterFlag) {
  if (!spell) return false;
  bool cast = false;
  if (spell->type == "zap")
    cast = castSpellZap(spell, caster, attack, casterFlag);
  else if (spell->type == "global")
    cast = castSpellGlobal(spell, caster, point, casterFlag);
  else
    return false;
  // A null caster marks the player's own cast, so spells from enemies and defenders do not advance
  // the tutorial.
  if (cast && !caster) tutTrigger("cast_spell", {spell->str_id});
  return cast;
}

// Only selects the spell for placing; nothing is cast or paid here. The rules are applied first,
// so the battlefield receives the spell as it would be cast, and a spell at level 0 or below
// cannot be selected.
void State_Battle::enablePlaceSpellMode(int32_t numId) {
  Ref<Spell> spell = getSpell(numId, true);
  if (!spell || spell->level <= 0) return;
  tutTrigger("select_spell", {spell->str_id});
  if (_battlefield) _battlefield->onSelectSpell(spell, psi);
  if (_mcguffinMenu) _mcguffinMenu->updateSpells(0, true);
}

// The order matters: the hero must be alive and the spell cooled down before any points are spent,
// so a refusal at those steps costs nothing. Spending is the last test before the cast.
void State_Battle::tryPlaceSpell(const Ref<Spell>& spell) {
  if (!spell || !_battlefield) return;
  auto hero = _battlefield->getDefender(_mcguffin);
  if (!hero || !hero->alive || hero->dying) return;
  if (_mcguffinMenu && !_mcguffinMenu->isSpellCooledDown(spell)) return;
  if (!trySpendPSI(spell->cost)) return;
  if (trySpell(spell, nullptr, nullptr)) {
    doMcgSpellAnim(spell);
    if (_mcguffinMenu) _mcguffinMenu->cooldownSpell(spell);
  } else {
    // A cast that affected nothing returns the same cost that was taken above, and neither the
    // hero's animation nor the cooldown starts. A spell whose one action is a heal ends up here
    // when nobody in range is wounded.
    givePSI(spell->cost, false);
  }
}

// ---------------------------------------------------------------- actions and targets

bool State_Battle::castSpellActions(const Ref<Spell>& spell, Ref<KtPoint> point,
                                    const Ref<CreatureSprite>& caster, bool includePhased) {
  // Runs each action of a global spell on its own set of targets and succeeds when at least one of
  // them did. An action that fails does not stop the ones after it.
  if (!spell || !spell->spellActions) return false;
  int32_t successes = 0;
  for (const auto& action : *spell->spellActions) {
    if (!action) continue;
    double range = action->getValueF("target_radius", nullptr, 0);
    // An absent, zero or unreadable radius becomes -1 before the search, so it is never passed on
    // as a circle of size zero.
    if (range == 0 || std::isnan(range)) range = -1;
    // The point is this function's own handle, so once the mouse square is read for the first
    // action the later ones reuse it, and all of them act around the same place. With no mouse
    // square it becomes (-1, -1), because getTargets needs a real point.
    if (!point) {
      point = _battlefield ? _battlefield->getMouseSquareLocFull() : nullptr;
      if (!point) point = make<KtPoint>(-1, -1);
    }
    const bool notMcguffin = action->getValueBool("not_mcguffin", false);
    const bool notAlly = action->getValueBool("not_ally", false);
    const int32_t count = action->getValueI("targets", spell.get(), 1);
    CreatureList targets = getTargets(action->targetType.value_or(""), count, *point, range,
                                      includePhased, notMcguffin, notAlly);
    Ref<CreatureAttackFlavor> flavor = action->getFlavor(*spell);
    SpellFlavors flavors = action->getFlavorList(*spell);
    // The caster is left out of its own spell unless the action asks for include_self. Walking
    // from the back keeps the indices still to be visited valid while entries are erased.
    if (!action->getValueBool("include_self", false) && caster)
      for (size_t i = targets.size(); i-- > 0;)
        if (targets[i] == caster) targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
    bool done = false;
    switch (action->verb) {
      case SpellVerb::Heal:
        done = _act_heal(action->getValueF("hp", spell.get(), 0), targets, flavors, false);
        break;
      case SpellVerb::HealPercent:
        done = _act_healPercent(action->getValueF("hp", spell.get(), 0), targets, flavors, false);
        break;
      case SpellVerb::Damage:
        done = _act_damage(action->getValueF("damage", spell.get(), 0), targets, flavors);
        break;
      case SpellVerb::GiveStatus:
        done = _act_giveStatus(flavor, targets);
        break;
      case SpellVerb::Boost:
        done = _act_boost(nullptr, &targets);
        break;
      case SpellVerb::RemoveStatus:
        done = _act_removeStatus(flavor, targets);
        break;
      case SpellVerb::Splash:
        // A splash always reports success, even with an empty target list, so a global spell that
        // contains one counts as cast.
        done = _act_splash(nullptr, targets, spell->effects,
                           action->getValueF("damage", spell.get(), 0), flavors,
                           action->getValueStr("shape", "circle"),
                           action->getValueF("radius", spell.get(), 0), nullptr, true,
                           action->getValueStr("sfx_loop", ""));
        break;
      default:
        break;
    }
    if (done) ++successes;
  }
  return successes >= 1;
}

// Wraps the given damage, flavors and shape in a temporary attack so that the model can treat a
// spell's splash like any other. The source is passed on as a defender or an enemy, whichever it
// is, and both are null for a spell without a source.
bool State_Battle::_act_splash(const Ref<CreatureSprite>& source, const CreatureList& targets,
                               const SpellEffects& effects, double damage,
                               const SpellFlavors& flavors, const std::string& shape,
                               double radius, const Ref<KtPoint>& point, bool harmless,
                               const std::string& loopSound) {
  auto defender = std::dynamic_pointer_cast<DefenderSprite>(source);
  auto enemy = std::dynamic_pointer_cast<EnemySprite>(source);
  // A negative radius stands for the whole field: it becomes half of the longer side, so a field
  // of 20 by 12 squares gives 10. Without a battlefield it stays negative.
  if (radius < 0 && _battlefield)
    radius = std::max(_battlefield->heightInSquares * 0.5, _battlefield->widthInSquares * 0.5);
  auto attack = make<CreatureAttack>(std::string(), std::string("splash"), 0, 0, std::nullopt,
                                     nullptr, flavors);
  attack->list_effects = effects;
  attack->final_damage = damage;
  attack->list_flavors = flavors;
  attack->splash_radius = radius;
  attack->shape = shape;
  if (_model)
    _model->fireSplash(defender, attack, std::make_shared<BattleModel::SplashTargets>(targets), 0,
                       point, harmless, enemy, loopSound, nullptr);
  return true;
}

// Collects the creatures that a global spell's action works on. Only "enemy" and "defender" are
// known here and any other kind gives an empty list. The phased switch matters only for enemies,
// the two exclusion switches only for defenders.
State_Battle::CreatureList State_Battle::getTargets(const std::string& kind, int32_t count,
                                                    const KtPoint& point, double range,
                                                    bool includePhased, bool notMcguffin,
                                                    bool notAlly) {
  CreatureList result;
  if (!_model) return result;
  if (kind == "enemy") {
    auto found = _model->getAllEnemiesInRange(point, range, includePhased, count);
    result.assign(found.begin(), found.end());
  } else if (kind == "defender") {
    auto found = _model->getAllDefendersInRange(point, range, count, notMcguffin, notAlly);
    result.assign(found.begin(), found.end());
  }
  return result;
}

namespace {

// One nearest-object search of the battlefield for the action's kind of target.
Ref<kite::KtSprite> findClosest(BattleField& field, const std::string& kind, double x, double y,
                                double range, const std::string& filter,
                                const Ref<SpellAction>& action,
                                const State_Battle::SpellTargets& ignore, bool skipPhased) {
  // The ignore list holds what was already picked, which lets getSomeTargets call this repeatedly
  // and get a different object each time.
  if (kind == "enemy") return field.findClosestEnemy(x, y, range, filter, action, &ignore, skipPhased);
  if (kind == "defender") return field.findClosestDefender(x, y, range, filter, action, &ignore);
  if (kind == "creature")
    return field.findClosestCreature(x, y, range, filter, action, &ignore, skipPhased);
  // The battlefield answers with an entry, but target lists hold sprites, so the sprite is
  // returned. castSpellActionOnTargets turns it back into its entry with getInteractive.
  if (kind == "interactive") {
    auto entry = field.findClosestInteractive(x, y, range, filter, &ignore, skipPhased);
    return entry ? entry->sprite : nullptr;
  }
  return nullptr;
}

}  // namespace

// Picks the targets for one action of a zap. There are three ways: one random creature, the single
// closest object, or several through getSomeTargets. In the first two the list can hold a null
// when nothing was found, so callers must test the elements and not just the size.
State_Battle::SpellTargets State_Battle::getSpellTargets(const KtPoint& origin,
                                                         const Ref<SpellAction>& action,
                                                         double range, bool random,
                                                         bool skipPhased, const Ref<Spell>& spell,
                                                         const Ref<CreatureAttack>& attack) {
  SpellTargets result;
  if (!action) return result;
  // A range of 0 means the caller gave none, and the action's own radius is used. The infinity
  // that castSpellZap passes as its default is not 0 and stays as it is.
  if (range == 0) range = action->getValueF("radius", nullptr, 0);
  const std::string filter = action->getValueStr("filter", "");
  // An action that creates something has no targets. The empty list returned here is what leads
  // castSpellZap into its branch for creating map objects.
  if (action->verb == SpellVerb::Create) return result;
  const int32_t count = action->getValueI("targets", spell.get(), 1);
  const std::string kind = action->targetType.value_or("");
  if (count == 1 && random) {
    Ref<CreatureSprite> found;
    const BattleModel::Texts* noTarget = attack && attack->no_target ? attack->no_target.get() : nullptr;
    // The model may answer with null for a single pick, so it is asked again up to 51 times. After
    // that the null itself goes into the list and the cast simply hits nothing.
    for (int32_t tries = 0; tries < 51; ++tries) {
      if (_model && kind == "enemy")
        found = _model->getRandomCreature("enemy", false, false, skipPhased, noTarget);
      else if (_model && kind == "defender")
        found = _model->getRandomCreature("defender");
      else
        found = nullptr;
      if (found) break;
    }
    result.push_back(found);
    return result;
  }
  if (count == 1) {
    result.push_back(_battlefield ? findClosest(*_battlefield, kind, origin.x, origin.y, range,
                                                filter, action, result, skipPhased)
                                  : nullptr);
    return result;
  }
  return getSomeTargets(action->getValueI("targets", spell.get(), 1), origin, range, action,
                        skipPhased, spell);
}

// Gathers targets nearest first by searching again and again, each time ignoring those already
// found. A negative count asks for everything in range, and a count of 0 is read from the action
// instead; if that is 0 too, the list is empty.
State_Battle::SpellTargets State_Battle::getSomeTargets(int32_t count, const KtPoint& origin,
                                                        double range,
                                                        const Ref<SpellAction>& action,
                                                        bool skipPhased, const Ref<Spell>& spell) {
  SpellTargets result;
  if (!action) return result;
  const std::string filter = action->getValueStr("filter", "");
  if (count == 0) count = action->getValueI("targets", spell.get(), 0);
  if (count == 0) return result;
  const std::string kind = action->targetType.value_or("");
  int32_t guard = 9998;
  while (static_cast<int32_t>(result.size()) < count || count < 0) {
    const size_t before = result.size();
    Ref<kite::KtSprite> found =
        _battlefield ? findClosest(*_battlefield, kind, origin.x, origin.y, range, filter, action,
                                   result, skipPhased)
                     : nullptr;
    if (found) result.push_back(found);
    // With a negative count there is no number to reach, so the first search that adds nothing is
    // the end.
    if (count < 0 && result.size() == before) break;
    if (count > 0 && static_cast<int32_t>(result.size()) >= count) break;
    // A positive count does not stop on an empty search. If the action wants 5 targets and only 3
    // are in range, this limit is what ends the loop, with the 3 that were found.
    if (guard == 0) break;
    --guard;
  }
  return result;
}

// Applies one action to each target in turn and returns those it affected, with the place where a
// bolt should land. Null targets are skipped without weakening the values for the ones behind
// them.
std::vector<State_Battle::SpellHit> State_Battle::castSpellActionOnTargets(
    const KtPoint&, const Ref<Spell>& spell, const Ref<SpellAction>& action,
    const SpellTargets& targets) {
  std::vector<SpellHit> hits;
  if (!spell || !action) return hits;
  // Each creature hit weakens the next hit. With damage 10 and attenuation 0.5 the targets take
  // 10, 5 and 2.5, so the order of the list matters. The default of 1 keeps all hits equal, and
  // healing fades in the same way.
  const double attenuation = action->getValueF("attenuation", spell.get(), 1);
  double damage = action->getValueF("damage", spell.get(), 0);
  double healing = action->getValueF("hp", spell.get(), 0);
  for (size_t i = 0; i < targets.size(); ++i) {
    const auto& target = targets[i];
    if (!target) continue;
    // Each target is reported only when it was affected itself.
    bool affected = false;
    if (auto creature = std::dynamic_pointer_cast<CreatureSprite>(target)) {
      const int32_t index = static_cast<int32_t>(i);
      Ref<CreatureAttackFlavor> flavor = action->getFlavor(*spell, true);
      SpellFlavors flavors = action->getFlavorList(*spell, index);
      switch (action->verb) {
        case SpellVerb::Heal:
          creature->getHealed(healing, flavors, false, true);
          healing *= attenuation;
          affected = true;
          break;
        case SpellVerb::Damage:
          creature->takeDamage(damage, flavors, true, false, false, true, -1, false, true, false,
                               nullptr);
          damage *= attenuation;
          affected = true;
          break;
        case SpellVerb::GiveStatus:
          // The rate is a chance rolled for each target separately: at 0.25 about one target in
          // four gets the status. A target that misses its roll is not reported and so draws no
          // bolt.
          if (flavor && KtG::random->float_(0, 1) < flavor->rate) {
            creature->applyFlavor(flavor, 0);
            affected = true;
          }
          break;
        case SpellVerb::RemoveStatus:
          // Removal is rolled against the rate here as well, unlike in _act_removeStatus, where it
          // has no chance of failing the roll. The target counts as affected once the roll
          // succeeds, whether or not it carried the status.
          if (flavor && flavor->rate > KtG::random->float_(0, 1)) {
            creature->removeStatusEffect(flavor->flavor);
            affected = true;
          }
          break;
        case SpellVerb::Boost:
          if (auto d = std::dynamic_pointer_cast<DefenderSprite>(creature))
            affected = tryBoost(d, true);
          break;
        default:
          break;
      }
      // Half a square is added to reach the middle: a creature at (3, 4) is reported at (3.5,
      // 4.5). castSpellZap compares these points to find hits on the same square.
      if (affected)
        hits.push_back({creature, make<KtPoint>(creature->get_locX() + 0.5, creature->get_locY() + 0.5)});
    } else if (action->targetType && *action->targetType == "interactive") {
      // Map objects react only to damage, and what they do is decided by castSpellTriggers, not by
      // the amount. The local entry keeps the object alive for the report even after a bomb has
      // been taken off the field.
      if (action->verb != SpellVerb::Damage || !_battlefield) continue;
      InteractiveEntry entry = _battlefield->getInteractive(target);
      auto loc = make<KtPoint>(-1, -1);
      affected = castSpellTriggers(entry, spell, loc);
      if (affected && entry) hits.push_back({entry->sprite, loc});
    }
  }
  return hits;
}

// ---------------------------------------------------------------- exalt and global spells

bool State_Battle::castSpellGlobal(const Ref<Spell>& spell, const Ref<CreatureSprite>& caster,
                                   const Ref<KtPoint>& point, bool) {
  // The actions run first, and nothing is heard or shown unless one of them succeeded.
  if (!spell || !castSpellActions(spell, point, caster, true)) return false;
  playSound(spell->sound);
  // Shaking and flashing depend on the player's flashing option. Fields missing from the effect
  // record count as 0. castGlobalEffectVisual is called either way, since it also clears earlier
  // objects of a unique spell and tests the option itself.
  if (OmniData::OMNI && OmniData::OMNI->options &&
      OmniData::OMNI->options->getBool("access.flashing")) {
    const Dynamic& effect = spell->spellEffect;
    if (KtG::camera)
      KtG::camera->shake(effectNumber(effect, "quakeAmount"), effectNumber(effect, "quakeTime"));
    VEXILState::VEXILFlash(static_cast<uint32_t>(Num::toInt(effectNumber(effect, "flashColor"), 0)),
                           effectNumber(effect, "flashTime"), true);
  }
  castGlobalEffectVisual(spell);
  return true;
}

// Strengthens the exalt spell's damage actions by the number of mcguffins, then draws the burst
// and casts the spell as a zap. The scaling has to come first because castSpellZap reads the
// values from the actions.
void State_Battle::castSpellExalt(const Ref<DefenderSprite>& defender) {
  auto* party = partyData();
  if (!defender || !party) return;
  Ref<Spell> spell = party->getSpell("exalt", defender->character);
  if (!spell) {
    logMissingSpell("spell", "exalt");
    return;
  }
  if (spell->spellActions)
    for (const auto& action : *spell->spellActions) {
      if (!action || action->verb != SpellVerb::Damage) continue;
      // With a count of 3, a damage of 10 is stored as 30. For the reduce_health flavor the amount
      // is multiplied too. Values of 0 are left unwritten, and actions of other verbs are passed
      // over above.
      const double count = _model ? _model->countMcguffins() : 0;
      const double damage = action->getValueF("damage", nullptr, 0);
      if (damage != 0) action->setValue("damage", Num::toText(damage * count));
      if (action->getValueStr("flavor", "") == "reduce_health") {
        const double amount = action->getValueF("amount", nullptr, 0);
        if (amount != 0) action->setValue("amount", Num::toText(count * amount));
      }
    }
  castExaltBurstVisual(defender->character, defender);
  castSpellZap(spell, defender, nullptr, false);
}

// ---------------------------------------------------------------- map objects and bombs

bool State_Battle::castSpellActionCreate(const KtPoint& point, const Ref<Spell>& spell,
                                         const Ref<SpellAction>& action, const Ref<KtPoint>& report) {
  if (!spell || !action || !action->targetType || *action->targetType != "interactive")
    return false;
  std::string id = action->getValueStr("target_value", "");
  if (id.empty()) return false;
  InteractiveTable* table = interactiveTable();
  if (!table) return false;
  // The id is tried as it stands, then with the level, then with a size word. For "mine" at level
  // 2 of 5 that means "mine", "mine_2" and, since 2 / 5 is 0.4, "mine_medium". Below 0.25 the word
  // is "small", from 0.5 on it is "big".
  if (!table->count(id)) {
    const std::string levelled = id + "_" + Num::toText(spell->level);
    if (table->count(levelled)) {
      id = levelled;
    } else {
      const double f = spell->level / spell->max_level;
      const char* word = f < 0.25 ? "small" : f < 0.5 ? "medium" : "big";
      const std::string sized = id + "_" + word;
      if (!table->count(sized)) return false;
      id = sized;
    }
  }
  // Objects made by spells get a record of their own, copied from the matched one with its base
  // values reset, so the original entry is not changed. The copy is made once and found again
  // under the same key by later casts.
  const std::string spellId = id + "_spell";
  if (!table->count(spellId)) {
    Ref<InteractiveData> copy = (*table)[id]->copy();
    copy->resetBaseValues();
    (*table)[spellId] = copy;
  }
  Ref<InteractiveData> data = (*table)[spellId];
  Ref<kite::addons::ui::FontDef> font;
  if (_layout)
    if (auto def = _layout->getDefinition("interactive_text")) font = kite::addons::ui::FontDef::fromXML(def);
  InteractiveSpriteParams params;
  params.data = data;
  // The sprite asks again with its own record; a bomb set off by its clock carries no spell.
  vellum::core::WeakRef<State_Battle> self = this->self<State_Battle>();
  // Only a weak handle to the screen is captured. If the sprite triggers after the screen is gone,
  // the lock fails and nothing happens; a strong handle would let the sprite keep the screen
  // alive.
  params.triggerCallback = [self](const Ref<InteractiveSprite>& sprite) {
    auto screen = self.lock();
    if (!screen || !sprite) return;
    screen->triggerSomething(sprite->entry.lock(), sprite->data, sprite->spell);
  };
  // The sprite keeps no spell of its own.
  params.spell = nullptr;
  params.fontStyle = font;
  params.time = action->getValueF("time", spell.get(), 1);
  auto sprite = make<InteractiveSprite>(params);
  auto feature = BattleFieldUtility::makeFeature(id, std::nullopt, sprite,
                                                 _battlefield ? _battlefield->squareHeight : 0);
  if (!feature || !_battlefield) return false;
  auto entry = std::make_shared<BattleField::Interactive>();
  // The entry carries the id of the spell's own copy, so a later lookup in triggerSomething finds
  // that record and not the original one.
  entry->id = spellId;
  entry->sprite = feature;
  entry->x = Num::toInt(point.x, 0);
  entry->y = Num::toInt(point.y, 0);
  // The sprite refers to its entry weakly, since the entry in turn holds the sprite's feature.
  // Without this link the trigger callback would pass a null entry and the object could never go
  // off.
  sprite->entry = entry;
  _battlefield->addInteractive(entry, data);
  if (report) {
    report->x = point.x;
    report->y = point.y;
  }
  return true;
}

// Sets off the object and reports the middle of its square through the point. The point is filled
// in even when nothing was triggered, so the caller must go by the returned value.
bool State_Battle::castSpellTriggers(const InteractiveEntry& entry, const Ref<Spell>&,
                                     const Ref<KtPoint>& point) {
  const bool answer = entry ? triggerSomething(entry) : false;
  if (point && entry) {
    point->x = entry->x + 0.5;
    point->y = entry->y + 0.5;
  }
  return answer;
}

// Both ways of setting off an object meet here: the sprite's own callback, which brings its
// record, and a spell's hit, which brings none and has it looked up by the entry's id. Only
// records of type "bomb" do anything.
bool State_Battle::triggerSomething(const InteractiveEntry& entry, Ref<InteractiveData> data,
                                    const Ref<Spell>& spell) {
  if (!entry) return false;
  if (!data)
    if (InteractiveTable* table = interactiveTable()) {
      auto it = table->find(entry->id);
      if (it != table->end()) data = it->second;
    }
  if (!data || !data->type || *data->type != "bomb") return false;
  return triggerBomb(entry, data, spell);
}

// Builds the explosion from the shared attack, the owner's skill and the bomb's record, fires it
// at the enemies in reach and then removes the bomb from the field. It returns false, leaving the
// bomb in place, when the explosion attack is not defined.
bool State_Battle::triggerBomb(const InteractiveEntry& entry, const Ref<InteractiveData>& data,
                               const Ref<Spell>& spell) {
  Ref<CreatureAttack> source = getExplosion();
  if (!source || !entry || !data) {
    logMissingSpell("attack", "explosion");
    return false;
  }
  // The attack found by getExplosion belongs to the shared list. Working on a copy keeps the
  // scaling below from adding up over one bomb after another.
  Ref<CreatureAttack> explosion = source->copy();
  // The owner's skill may set the base values; only its failing lookups fall back to the
  // bomb's own (an owner that is no hero's skips both).
  bool ownBase = false;
  if (data->owner && data->owner->type && *data->owner->type == "defender") {
    const InteractiveOwner& owner = *data->owner;
    Ref<Character> hero;
    if (auto* party = partyData()) hero = party->getCharacter(owner.classID.value_or(""), owner.handle);
    if (hero && owner.skill) {
      ownBase = true;
      Ref<Skill> skill = hero->class_ptr ? hero->class_ptr->getSkill(*owner.skill) : nullptr;
      if (skill) {
        // The smaller, as the game has always done; an absent level counts as 0.
        explosion->setLevel(std::min(std::max(owner.skillLevel, 0), 1));
        // A spell skill supplies the damage and the radius itself, which clears ownBase. If the
        // skill is missing, is not of the spell kind, or its spell is not found, ownBase stays
        // true and the block below supplies the damage.
        if (skill->GetInfo("type") == "spell")
          if (auto skillSpell = getSpellByName(skill->GetInfo("spell"), false, nullptr, 1)) {
            explosion->setLevel(Num::toInt(std::min(skillSpell->level, 1.0), 0));
            explosion->final_damage = skillSpell->_x;
            explosion->splash_radius = skillSpell->_y;
            ownBase = false;
          }
      }
    }
  }
  const double baseDmg = data->bomb ? data->bomb->baseDmg : 0;
  if (ownBase) {
    if (spell) {
      explosion->setLevel(Num::toInt(std::min(spell->level, 1.0), 0));
      explosion->final_damage = spell->_x;
    } else {
      explosion->setLevel(1);
      explosion->final_damage = baseDmg;
    }
  }
  // The base damage counts twice when it was the base: kept as the game has it.
  explosion->final_damage = explosion->attack_mult * baseDmg * explosion->final_damage;
  // The record's own factors come last, and the radius must be scaled before the search below so
  // that the enemies collected match the splash being fired. A splash radius of 2 with a factor of
  // 1.5 reaches 3.
  explosion->final_damage *= data->x;
  explosion->splash_radius *= data->y;
  explosion->sfx_splash = data->bomb ? data->bomb->sfxSplash.value_or("") : "";
  auto centre = make<KtPoint>(entry->x, entry->y);
  auto targets = std::make_shared<BattleModel::SplashTargets>();
  if (_model) {
    auto found = _model->getAllEnemiesInRange(*centre, explosion->splash_radius, false, -1);
    targets->assign(found.begin(), found.end());
  }
  if (data->bomb && data->bomb->sfx) playSound(*data->bomb->sfx);
  if (_model) _model->fireSplash(nullptr, explosion, targets, 0, centre, false, nullptr, "", nullptr);
  if (_battlefield) _battlefield->removeInteractive(entry);
  return true;
}

// Returns the entry of the shared list itself, not a copy, so a caller that wants to change it has
// to copy it first, as triggerBomb does.
Ref<CreatureAttack> State_Battle::getExplosion() {
  if (!OmniData::OMNI || !OmniData::OMNI->list_attacks) return nullptr;
  for (const auto& a : *OmniData::OMNI->list_attacks)
    if (a && a->name && *a->name == "explosion") return a;
  return nullptr;
}

// ---------------------------------------------------------------- battle actions

bool State_Battle::_act_damage(double amount, const CreatureList& targets,
                               const SpellFlavors& flavors) {
  bool any = false;
  for (const auto& t : targets) {
    if (!t) continue;
    // Every target that is not null counts as a success, even when the amount is 0.
    t->takeDamage(amount, flavors, false, false, true, amount != 0, -1, false, false, false, nullptr);
    any = true;
  }
  return any;
}

bool State_Battle::_act_heal(double amount, const CreatureList& targets,
                             const SpellFlavors& flavors, bool minor) {
  bool any = false;
  for (const auto& t : targets) {
    // Creatures that are not wounded do not count, so the action fails when nobody needs healing
    // and a spell made only of this action is not charged to the player.
    if (!t || !t->wounded || isMcguffinDefender(*t)) continue;
    t->getHealed(amount, flavors, minor);
    any = true;
  }
  return any;
}

bool State_Battle::_act_healPercent(double fraction, const CreatureList& targets,
                                    const SpellFlavors& flavors, bool minor) {
  bool any = false;
  for (const auto& t : targets) {
    if (!t || !t->wounded || isMcguffinDefender(*t)) continue;
    // The fraction is taken from each creature's own stats: 0.25 with an hp of 80 heals 20. A
    // creature without stats gets 0.
    t->getHealed(fraction * (t->cStats ? t->cStats->hp : 0), flavors, minor);
    any = true;
  }
  return any;
}

bool State_Battle::_act_giveStatus(const Ref<CreatureAttackFlavor>& flavor,
                                   const CreatureList& targets) {
  if (!flavor) return false;
  bool any = false;
  for (const auto& t : targets) {
    if (!t) continue;
    // A flavor limited to one type skips the others before the roll. The status counts as given
    // only when the roll succeeds and the creature accepts it, so a refusal by every target makes
    // the action fail.
    if (!flavor->vs_type.empty() && !t->checkHasType(flavor->vs_type)) continue;
    if (KtG::random->float_(0, 1) < flavor->rate &&
        t->applyStatus(flavor->flavor, flavor->amount, flavor->time, flavor->amount2))
      any = true;
  }
  return any;
}

// Succeeds only if at least one creature really lost the status; the flavor's rate plays no part.
bool State_Battle::_act_removeStatus(const Ref<CreatureAttackFlavor>& flavor,
                                     const CreatureList& targets) {
  if (!flavor) return false;
  bool any = false;
  for (const auto& t : targets)
    if (t && t->removeStatusEffect(flavor->flavor)) any = true;
  return any;
}

// ---------------------------------------------------------------- zaps and visuals

namespace {

// The pair (-1, -1) stands for no place on the field. castSpellZap uses this to discard a result
// whose only hit has no square to aim at.
bool isNowhere(const State_Battle::SpellHit& hit) {
  return hit.loc && hit.loc->x == -1 && hit.loc->y == -1;
}

// Tells an absent list from an empty one: no array gives nullopt, an empty array an empty list. An
// entry that is not a number becomes 0 instead of being dropped, so the later entries keep their
// positions.
std::optional<SpellUpdater::Times> numbersOf(const Dynamic& effect, const std::string& key) {
  const Dynamic v = effectField(effect, key);
  if (v.kind() != Dynamic::Kind::Array) return std::nullopt;
  SpellUpdater::Times out;
  for (const auto& n : *v.asArray()) out.push_back(n.isNumber() ? n.asFloat() : 0);
  return out;
}

std::optional<std::string> textOf(const Dynamic& effect, const std::string& key) {
  const Dynamic v = effectField(effect, key);
  if (v.isNull()) return std::nullopt;
  return v.asString();
}

}  // namespace

// Runs the spell's actions around one origin, collects the squares that were hit, and only then
// draws the bolts. It succeeds if an action hit something or created a map object.
bool State_Battle::castSpellZap(const Ref<Spell>& spell, const Ref<CreatureSprite>& caster,
                                const Ref<CreatureAttack>& attack, bool casterFlag) {
  if (!spell || !spell->spellActions) return false;
  Ref<KtPoint> origin;
  // An enemy, or any caster with the flag set, casts from its own square. Otherwise the spell is
  // centred on the square under the mouse.
  if (caster && (casterFlag || std::dynamic_pointer_cast<EnemySprite>(caster)))
    origin = make<KtPoint>(caster->squareX, caster->squareY);
  else if (_battlefield)
    origin = _battlefield->getMouseSquareLocFull();
  if (!origin) origin = make<KtPoint>(-1, -1);
  auto nowhere = make<KtPoint>(-1, -1);
  std::vector<SpellHit> collected;
  int32_t count = 0;
  for (const auto& action : *spell->spellActions) {
    // An exclusive action runs only while no earlier action has succeeded, which makes it usable
    // as a fallback. The order of the actions in the spell therefore matters.
    if (!action || (count > 0 && action->exclusive)) continue;
    // A positive radius on the attack wins over the action's own. If neither gives one, the range
    // is infinite and the whole field is in reach.
    const double radius = attack && attack->radius > 0
                              ? attack->radius
                              : action->getValueF("radius", spell.get(),
                                                  std::numeric_limits<double>::infinity());
    SpellTargets targets = getSpellTargets(*origin, action, radius, casterFlag, true, spell, attack);
    if (!targets.empty()) {
      std::vector<SpellHit> hits = castSpellActionOnTargets(*origin, spell, action, targets);
      // The target list can hold just a null, which yields no hits. Such an action is skipped
      // here, before the sound and the count, so it neither counts as a success nor blocks an
      // exclusive action after it.
      if (hits.empty() || (hits.size() == 1 && isNowhere(hits[0]))) continue;
      playSound(spell->sound);
      // One bolt a square: a square hit again, by this action or an earlier one, adds none.
      for (const auto& hit : hits) {
        const bool seen = std::any_of(collected.begin(), collected.end(), [&](const SpellHit& c) {
          return c.loc && hit.loc && c.loc->x == hit.loc->x && c.loc->y == hit.loc->y;
        });
        if (!seen) collected.push_back(hit);
      }
      ++count;
    } else if (action->verb == SpellVerb::Create) {
      if (castSpellActionCreate(*origin, spell, action, nowhere)) {
        playSound(spell->sound);
        ++count;
      }
    }
  }
  // With nothing to aim at no bolt is drawn, yet the cast still succeeds if an action created an
  // object.
  if (collected.empty() || (collected.size() == 1 && isNowhere(collected[0]))) return count > 0;
  // The bolts form a chain: with hits A, B and C they run from the caster to A, from A to B and
  // from B to C. After a hit that is no creature, such as a bomb, the next bolt starts at the
  // caster again.
  for (size_t j = 0; j < collected.size(); ++j) {
    Ref<CreatureSprite> from = caster;
    if (j > 0)
      if (auto previous = std::dynamic_pointer_cast<CreatureSprite>(collected[j - 1].thing))
        from = previous;
    castSpellZapSub(spell, from, attack, collected[j].loc, static_cast<int32_t>(j));
  }
  return true;
}

void State_Battle::castSpellZapSub(const Ref<Spell>& spell, Ref<CreatureSprite> caster,
                                   const Ref<CreatureAttack>& attack, const Ref<KtPoint>& target,
                                   int32_t index) {
  if (!spell || !target || !_battlefield) return;
  // A player's cast has no caster, so its bolt starts from the mcguffin hero.
  if (!caster) caster = _battlefield->getDefender(_mcguffin);
  // No hero on the field: no bolt.
  if (!caster) return;
  // Positions are kept in squares until both ends are turned into pixels below, so the spell's
  // offset is in squares too. A caster in column 3 with no offset starts at 3.5, the middle of its
  // square.
  double x = caster->get_locX() + 0.5 + (spell->offset ? spell->offset->x : 0);
  double y = caster->get_locY() + 0.5 + (spell->offset ? spell->offset->y : 0);
  auto defender = std::dynamic_pointer_cast<DefenderSprite>(caster);
  if (defender && attack && attack->pos_points) {
    // The attack may give a starting point for each facing, so that the bolt leaves from the right
    // spot of the turned sprite. An unknown facing or an unset point leaves the start where it
    // was.
    const std::string facing = defender->getTargetFacingString();
    PosPoints::PointRef p = facing == "left"    ? attack->pos_points->get_left()
                            : facing == "right" ? attack->pos_points->get_right()
                            : facing == "up"    ? attack->pos_points->get_up()
                            : facing == "down"  ? attack->pos_points->get_down()
                                                : nullptr;
    if (p) {
      x += p->x;
      y += p->y;
    }
  } else if (auto enemy = std::dynamic_pointer_cast<EnemySprite>(caster)) {
    std::string name = spell->str_id;
    // An exalted enemy has its own offsets, looked up under the spell's id with the shape added,
    // as in "zap_exalt2" for shape 2 of a spell named "zap".
    if (enemy->isExalted) name += "_exalt" + std::to_string(enemy->exaltShape);
    if (auto off = enemy->getEffectOffset(name, index)) {
      // These offsets are in pixels and have to become squares: 24 pixels on a square 48 wide add
      // 0.5. The test avoids dividing by a size of 0.
      if (_battlefield->squareWidth) x += off->x / _battlefield->squareWidth;
      if (_battlefield->squareHeight) y += off->y / _battlefield->squareHeight;
    }
  }
  auto from = _battlefield->getMapLocInPixels(x, y);
  auto to = _battlefield->getMapLocInPixels(target->x, target->y);
  addSpellBolt(spell, from, to, true);
}

// Draws one bolt between two pixel positions and hands it to the battlefield with its timing. The
// spell and the battlefield are used untested, so callers must have checked both, as the ones here
// do.
void State_Battle::addSpellBolt(const Ref<Spell>& spell, const Ref<KtPoint>& from,
                                const Ref<KtPoint>& to, bool withAlphas) {
  const Dynamic& effect = spell->spellEffect;
  // A copy: the half-size bolt halves its thickness in the style it is given.
  auto style = vellum::core::Dynamic::map();
  if (effect.kind() == Dynamic::Kind::Map)
    for (const auto& [key, value] : effect.asMap()->entries()) style->set(key, value);
  // The creatures' whole step: the bolt grows with the creatures it strikes.
  style->set("scale", SquareScale::originalSquareScale(_battlefield->squareHeight));
  auto bolt = DrawMeA::Lightning(from, to, style, true, true);
  if (!bolt) return;
  bolt->blend = kite::addons::ui::U::blendModeFromString(textOf(effect, "blend"));
  bolt->redrawShape();
  auto updater = make<SpellUpdater>(spell->str_id, "zap", bolt, numbersOf(effect, "times"),
                                    withAlphas ? numbersOf(effect, "alphas") : std::nullopt);
  // A unique spell clears its earlier objects first, right before the new one is added. In a chain
  // of bolts from such a spell each bolt therefore takes the place of the one before.
  if (spell->unique) _battlefield->removeSpellObjs(spell->str_id);
  _battlefield->addSpellObj(updater);
}

void State_Battle::castExaltBurstVisual(const Ref<Character>& character,
                                        const Ref<CreatureSprite>& creature) {
  auto* party = partyData();
  if (!party || !creature || !_battlefield) return;
  Ref<Spell> spell = party->getSpell("exalt_burst", character);
  if (!spell) {
    logMissingSpell("spell", "exalt_burst");
    return;
  }
  // Eight bolts run from the creature's middle to points just outside the corners and sides of the
  // field, the centre of the three by three grid being skipped. On a field 20 squares wide the
  // ends lie at -1, 10 and 21 across.
  auto centre = _battlefield->getMapLocInPixels(creature->get_locX() + 0.5, creature->get_locY() + 0.5);
  const double w = _battlefield->widthInSquares, h = _battlefield->heightInSquares;
  for (int32_t a = -1; a <= 1; ++a)
    for (int32_t b = -1; b <= 1; ++b) {
      if (a == 0 && b == 0) continue;
      const double x = b < 0 ? -1 : b == 0 ? w * 0.5 : w + 1;
      const double y = a < 0 ? -1 : a == 0 ? h * 0.5 : h + 1;
      // The bolt moves the points it is given.
      addSpellBolt(spell, make<KtPoint>(centre->x, centre->y), _battlefield->getMapLocInPixels(x, y),
                   false);
    }
}

// The animation and the sounds come before the tests for the battlefield and the target, so they
// are still played when no bolt can be drawn. A boost level below 1 plays the summon sound, level
// 3 plays "boost_3".
void State_Battle::castSummonVisual(const Ref<CreatureSprite>& target, int32_t boostLevel,
                                    bool fromEdge) {
  Ref<Spell> spell = getSpellByName("summon");
  if (spell) {
    doMcgSpellAnim(spell);
    playSound(spell->sound);
  }
  if (boostLevel < 1)
    playSound("summon");
  else if (SoundManager::GAME)
    SoundManager::GAME->playSFX("boost_" + std::to_string(boostLevel));
  if (!_battlefield || !_mcguffin || !spell || !target) return;
  Ref<KtPoint> from;
  if (fromEdge) {
    from = make<KtPoint>(_battlefield->squareWidth * 0.5, -1);
  } else {
    auto hero = _battlefield->getDefender(_mcguffin);
    // No hero on the field: no bolt.
    if (!hero) return;
    from = _battlefield->getMapLocInPixels(
        hero->get_locX() + 0.5 + (spell->offset ? spell->offset->x : 0),
        hero->get_locY() + 0.5 + (spell->offset ? spell->offset->y : 0));
  }
  addSpellBolt(spell, from,
               _battlefield->getMapLocInPixels(target->get_locX() + 0.5, target->get_locY() + 0.5),
               false);
}

void State_Battle::doMcgSpellAnim(const Ref<Spell>& spell) {
  if (!spell || !_battlefield) return;
  auto hero = _battlefield->getDefender(_mcguffin);
  if (!hero || !hero->alive || hero->dying || !hero->animation) return;
  // A magnitude of 0 plays the small gesture and a positive one the big gesture; a negative one
  // plays none. A dead or dying hero is left alone so that its current animation is not replaced.
  if (spell->magnitude == 0)
    hero->animation->play("spell_down", true);
  else if (spell->magnitude > 0)
    hero->animation->play("spell_big_down", true);
}

void State_Battle::castGlobalEffectVisual(const Ref<Spell>& spell) {
  if (!spell) return;
  const Dynamic& effect = spell->spellEffect;
  const auto graphic = textOf(effect, "graphic");
  const bool overlay = graphic && !graphic->empty();
  const Dynamic tile = effectField(effect, "tile");
  const auto tileGraphic = textOf(tile, "graphic");
  const bool sweep = !tile.isNull() && tileGraphic && !tileGraphic->empty();
  const bool flashing = OmniData::OMNI && OmniData::OMNI->options &&
                        OmniData::OMNI->options->getBool("access.flashing");
  // Done before the early returns below, so a unique spell clears its earlier objects even when it
  // has no picture of its own or flashing is switched off.
  if (spell->unique && _battlefield) _battlefield->removeSpellObjs(spell->str_id);
  if (!overlay && !sweep) return;
  if (!flashing || !_battlefield) return;
  // The global data needs no second test, because flashing can be true only when it is present.
  if (overlay && OmniData::OMNI->factory_effect) {
    auto fx =
        OmniData::OMNI->factory_effect->get(*graphic, 1, _battlefield->get_heightInPixels(), false);
    if (fx) {
      // Centres the effect on the battlefield and cuts the position to whole pixels. On a field
      // 960 wide at x 0, an effect 501 wide lands at 229 and not at 229.5.
      fx->x = std::trunc(_battlefield->get_x() + (_battlefield->get_widthInPixels() - fx->get_width()) * 0.5);
      fx->y = std::trunc(_battlefield->get_y() + (_battlefield->get_heightInPixels() - fx->get_height()) * 0.5);
      fx->blend = kite::addons::ui::U::blendModeFromString(textOf(effect, "blend"));
      _battlefield->addSpellObj(make<SpellUpdater>(spell->str_id, "global", fx,
                                                   numbersOf(effect, "times"),
                                                   numbersOf(effect, "alphas")));
    }
  }
  if (sweep) castGlobalTileSweep(spell, tile, *tileGraphic);
}

// Covers the battlefield with a tile transition made from the spell's picture, scaled to the size
// of a square. It uses the battlefield without testing it, which castGlobalEffectVisual has done
// before the call.
void State_Battle::castGlobalTileSweep(const Ref<Spell>& spell, const Dynamic& tile,
                                       const std::string& graphic) {
  namespace tr = kite::addons::transition;
  const bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  const std::string path =
      kite::addons::ui::U::gfx(std::string(hd ? "_hd" : "_orig") + "/effects/" + graphic);
  auto image = vellum::Assets::getBitmapData(path, false);
  if (!image || image->height() < 1) {
    logMissingSpell("sweep image", path);
    return;
  }
  const int32_t h = image->height();
  // The picture's height is the size of one tile. With tiles of 16 and squares of 48 the scale is
  // 3 and the tile on screen measures 48.
  const double scale = double(_battlefield->squareHeight) / h;
  const int32_t s = Conventions::toInt(h * scale);
  // A size of 0 has to stop here, since the frame rate below is divided by it.
  if (s < 1) return;
  const std::string asset = UU::scaleAndStoreTileset(path, scale, h, h, s, s);
  auto region = make<kite::math::KtRect>(_battlefield->get_x(), _battlefield->get_y(),
                                         _battlefield->get_widthInPixels(),
                                         _battlefield->get_heightInPixels());
  const auto times = numbersOf(spell->spellEffect, "times");
  // The first of the spell's times sets how long the sweep lasts; without any it is 0.
  const double duration = times && !times->empty() ? times->front() : 0;
  auto data = Dynamic::map();
  data->set("asset", asset);
  data->set("width", s);
  data->set("height", s);
  // The rate follows the number of tiles along the longer side: 960 pixels with tiles of 48 give
  // 20. Rounding up counts a partly covered tile as a whole one.
  data->set("frameRate", int32_t(std::ceil(std::max(region->width, region->height) / s)));
  Ref<KtPoint> direction;
  const Dynamic d = effectField(tile, "direction");
  if (d.kind() == Dynamic::Kind::Object) direction = std::dynamic_pointer_cast<KtPoint>(d.asObject());
  auto transition = make<tr::TransitionData>("tiles", 0xFFFFFFFFu, duration, direction,
                                             Dynamic(data), region);
  auto tiles = make<tr::TransitionTiles>(transition);
  tiles->set_blend(kite::addons::ui::U::blendModeFromString(textOf(tile, "blend")));
  tiles->start(tr::TransitionStatus::OUT);
  _battlefield->addSpellObj(make<SpellUpdater>(spell->str_id, "global", tiles,
                                               SpellUpdater::Times{-1.0},
                                               SpellUpdater::Times{1.0}));
}

// ---------------------------------------------------------------- debug commands

void State_Battle::cheatKillSelected(bool keepSpawns) {
  if (_battlefield) _battlefield->cheatInstaKillSelected(keepSpawns);
}

void State_Battle::cheatDamageSelected() {
  if (_battlefield) _battlefield->cheatDamageSelected();
}

// Damages the mcguffin hero alone and does nothing when the model or the hero is absent.
void State_Battle::consoleDamage(double amount) {
  auto hero = _model ? _model->get__mcguffin() : nullptr;
  if (hero) hero->takeDamage(amount, nullptr, false, false, false, false, -1, false, false, false, nullptr);
}

// Adds the rewards of the enemies on the field and of all listed waves to the totals before
// endBattle is called, so that ending the battle finds them complete. Without a model the battle
// is only marked as won and is not ended.
void State_Battle::instaVictory() {
  battleWon = true;
  if (!_model) return;
  if (_model->_enemies && _model->_enemies->members)
    for (const auto& e : *_model->_enemies->members)
      if (e && !e->noReward) {
        _xp += e->xpReward;
        _gold += e->goldReward;
      }
  auto factory = OmniData::OMNI ? OmniData::OMNI->factory_enemy : nullptr;
  const bool casual = _model->difficulty == "casual";
  for (const auto* waves : {_model->_active_waves.get(), _model->_inactive_waves.get()}) {
    if (!waves || !factory) continue;
    for (const auto& wave : *waves) {
      if (!wave) continue;
      auto params = factory->getEnemyParams(wave->type, false, casual);
      if (!params || !params->stats) continue;
      // Works out a reward at the wave's level and the battle's difficulty; a stat without growth
      // data grows by 0. The result is multiplied by the wave's count, so 5 points each for a wave
      // of 10 add 50.
      auto up = [&](const char* stat) {
        return EnemyStats::getLevelUpStat(stat, wave->level, params->stats->get(stat),
                                          params->stats_up ? params->stats_up->get(stat) : 0,
                                          _model->difficulty);
      };
      _xp += up("xp_reward") * wave->count;
      _gold += up("gold_reward") * wave->count;
    }
  }
  endBattle(true);
}

void State_Battle::cheatForceTeleport() {
  if (!_model) return;
  // Only living enemies that can teleport are moved; those already dying are left alone.
  for (const auto& e : _model->getAllEnemies())
    if (e && e->alive && !e->dying && e->isTeleporter) e->forceTeleport();
}

void State_Battle::showDebugLayer(bool show) {
  // The layer is built on the first call, even when that call asks to hide it, and afterwards only
  // its visibility changes. Its size is therefore fixed by the battlefield as it was at that time.
  if (!_debugLayer) {
    _debugLayer = make<kite::group::KtTypedGroup<kite::KtBasic>>();
    add(_debugLayer);
    const int32_t w = _battlefield ? _battlefield->widthInSquares * 10 : 0;
    const int32_t h = _battlefield ? _battlefield->heightInSquares * 10 : 0;
    auto sprite = make<kite::KtSprite>(0.0, 0.0);
    // At least one pixel each way, so that a graphic can be made without a battlefield.
    sprite->makeGraphic(std::max(w, 1), std::max(h, 1));
    sprite->scale->set(2, 2);
    sprite->x = KtG::width - 1.5 * sprite->get_width();
    sprite->y = KtG::height - 1.5 * sprite->get_height();
    sprite->alpha = 0.75;
    _debugLayer->add(sprite);
    // The 10 has to match the pixels per square used for the size above, or the drawing would not
    // fit the sprite.
    if (_model) _model->linkQTreeSprite(sprite, 10);
  }
  _debugLayer->visible = show;
}

}  // namespace com::corvanta::vexil
