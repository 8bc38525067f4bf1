// The battle screen's side of the tutorials: the trigger tests, the comparison texts, the
// battle's counts and its showing default, the tutorial actions and the arrows' targets.
#include <cmath>
#include <optional>

#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/Facing.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Num.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/Rules.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/data/OmniData.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/hud/UI_BattleDefenderMenu.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/TriggerHitResult.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Num;
using vellum::core::Ref;

namespace {

using Params = State_Battle::TutParams;
using Values = State_Battle::TutValues;

// An absent position reads as absent text: it equals no parameter value. The value itself,
// not a copy: a trigger sent every few steps is read without allocating.
const std::string* valueAt(const Values& values, size_t i) {
  return i < values.size() ? &values[i] : nullptr;
}
// Text is compared exactly, case included. An absent position differs even from the empty string,
// so a parameter with no text is not met by a short value list.
bool equalsValue(const Values& values, size_t i, const std::string& text) {
  auto v = valueAt(values, i);
  return v && *v == text;
}
// Whole number of a value; absent or no number counts 0.
int32_t wholeAt(const Values& values, size_t i) {
  auto v = valueAt(values, i);
  return v ? Num::parseInt(*v) : 0;
}
// Number of a value; absent or no number is NaN.
double numberAt(const Values& values, size_t i) {
  // NaN makes every comparison false, so a missing number fails a test instead of passing as 0.
  auto v = valueAt(values, i);
  return v ? Num::parseFloat(*v) : std::nan("");
}
// A null pair or an unset name reads as empty text, which matches none of the parameter names
// tested below.
std::string nameOf(const Ref<StructStringStringPair>& p) { return p ? p->a.value_or("") : ""; }
std::string valueOf(const Ref<StructStringStringPair>& p) { return p ? p->b.value_or("") : ""; }
// Position plays no part here: the text may stand anywhere among the values.
bool anyEquals(const Values& values, const std::string& text) {
  for (const auto& v : values)
    if (v == text) return true;
  return false;
}

// The class and handle pair: `lastDecides` lets a non-matching parameter clear its result.
bool checkClassAndHandle(const Params& params, const Values& values, bool lastDecides) {
  // Both start false, so the parameters must settle class and handle alike; a list that gives only
  // a class does not match.
  bool classOk = false, handleOk = false;
  for (const auto& p : params) {
    const std::string name = nameOf(p), value = valueOf(p);
    bool* result = name == "class" ? &classOk : name == "handle" ? &handleOk : nullptr;
    if (!result) continue;
    // Position 0 holds the class and position 1 the handle. "any" or an empty value matches even
    // when the trigger sent nothing at that position.
    const bool match =
        value == "any" || value.empty() || equalsValue(values, name == "class" ? 0 : 1, value);
    // Example: parameters class=knight, class=mage with a trigger value of knight. Without
    // lastDecides the first match stands and the two act as alternatives; with it, mage clears the
    // result again and the class test fails.
    if (match)
      *result = true;
    else if (lastDecides)
      *result = false;
  }
  return classOk && handleOk;
}

}  // namespace

// The base class handles the trigger first and its answer is what the caller gets; the layout
// prompt and the rules do not change it. Either step may destroy this screen, hence the repeated
// get_destroyed tests before members are used again.
bool State_Battle::tutTrigger(const std::string& trigger, const std::vector<std::string>& values,
                              bool delayed, double delay) {
  const bool answer = State_TutorialHaver::tutTrigger(trigger, values, delayed, delay);
  if (get_destroyed()) return answer;
  // The layout prompt appears at the start of battle only if the base answered false to the
  // "start" trigger.
  if (trigger == "start" && !answer && showPromptBattleLayout) promptBattleLayout();
  // A delayed trigger stops here, so this call does not pass it to the rules.
  if (delayed || get_destroyed()) return answer;
  handOverToRules(trigger, values);
  return answer;
}

// Picks the comparison that fits the bucket's own trigger name. The values carry no names, so
// their meaning by position depends on the trigger: for a defender 0 is the class and 1 the
// handle, for a wave 0 is the number.
bool State_Battle::checkTrigger(const Ref<TutorialBucket>& bucket,
                                const std::vector<std::string>& values) {
  if (!bucket) return false;
  // A bucket without parameters matches before its trigger name is looked at, so this holds for
  // names not listed below too.
  if (bucket->t_values.empty()) return true;
  const auto& t = bucket->trigger;
  const auto& p = bucket->t_values;
  if (t == "summon_defender" || t == "boost" || t == "boost_defender" || t == "select_character")
    return checkCharacter(p, values);
  // These carry nothing to compare, so parameters on such a bucket are ignored.
  if (t == "start" || t == "instant" || t == "victory" || t == "exalted_barrier") return true;
  if (t == "select_class") return checkClass(p, values);
  if (t == "place_defender" || t == "defender_die" || t == "select_defender")
    return checkDefender(p, values);
  if (t == "reach_wave") return checkWave(p, values);
  if (t == "select_spell" || t == "cast_spell") return checkSpell(p, values);
  if (t == "kill" || t == "start_kill") return checkKills(p, values);
  if (t == "start_kill_type") return checkType(p, values);
  if (t == "time") return checkTime(p, values);
  if (t == "enemy_reach_node") return checkEnemyReachNode(p, values);
  if (t == "apc_spawn" || t == "enemy_start_swim") return checkEnemy(p, values);
  if (t == "kill_exalted") return checkKillExalted(p, values);
  // A trigger name with no comparison above matches only through the empty parameter list; once
  // parameters are given it is refused.
  return false;
}

bool State_Battle::checkCharacter(const TutParams& params, const TutValues& values) {
  // With several class or handle parameters, the last one of each name decides.
  return checkClassAndHandle(params, values, true);
}

bool State_Battle::checkDefender(const TutParams& params, const TutValues& values) {
  // Here several class or handle parameters are alternatives: one match of each name is enough,
  // whatever follows it.
  return checkClassAndHandle(params, values, false);
}

// Several class parameters are alternatives. "any" has no special meaning in this test; it would
// have to equal the sent text.
bool State_Battle::checkClass(const TutParams& params, const TutValues& values) {
  for (const auto& p : params)
    if (nameOf(p) == "class" && equalsValue(values, 0, valueOf(p))) return true;
  return false;
}

bool State_Battle::checkWave(const TutParams& params, const TutValues& values) {
  // Each recognised parameter overwrites the result, so the last one decides. Values ["3", "boss",
  // "2", "1"] with wave_num=3 then count=5 give true, then 2 >= 5, so false; in the reverse order
  // the answer is true.
  bool result = false;
  for (const auto& p : params) {
    const std::string name = nameOf(p), value = valueOf(p);
    if (name == "wave_num") {
      result = equalsValue(values, 0, value);
    } else if (name == "name" || name == "type") {
      result = equalsValue(values, 1, value);
    } else if (name == "count" || name == "level") {
      bool ok = false;
      const int32_t least = Num::parseInt(value, &ok);
      // count reads position 2 and level position 3, both as minimums. The ok flag keeps a
      // parameter that is no number from counting as a minimum of 0, which an absent value would
      // reach.
      result = ok && wholeAt(values, name == "count" ? 2 : 3) >= least;
    }
  }
  return result;
}

bool State_Battle::checkSpell(const TutParams& params, const TutValues& values) {
  for (const auto& p : params)
    if (nameOf(p) == "spell" && equalsValue(values, 0, valueOf(p))) return true;
  return false;
}

// The first parameter that is met decides. "any" asks for a minimum kill count, the number at
// position 0; a parameter of another name is met when its value stands anywhere among the
// trigger's values.
bool State_Battle::checkKills(const TutParams& params, const TutValues& values) {
  for (const auto& p : params) {
    const std::string name = nameOf(p), value = valueOf(p);
    // A parameter without a name is skipped before its value could match one of the values.
    if (name.empty()) continue;
    if (name == "any") {
      // Both texts must be numbers. Otherwise a missing count would read as 0 and satisfy any=0.
      // With any=10, a count of 12 passes and 9 does not.
      bool countOk = false, leastOk = false;
      const auto count = valueAt(values, 0);
      const int32_t kills = count ? Num::parseInt(*count, &countOk) : 0;
      const int32_t least = Num::parseInt(value, &leastOk);
      if (countOk && leastOk && kills >= least) return true;
    } else if (anyEquals(values, value)) {
      return true;
    }
  }
  return false;
}

// The parameter's name is not read; its value alone must be among those sent.
bool State_Battle::checkType(const TutParams& params, const TutValues& values) {
  for (const auto& p : params)
    if (anyEquals(values, valueOf(p))) return true;
  return false;
}

bool State_Battle::checkTime(const TutParams& params, const TutValues& values) {
  for (const auto& p : params) {
    // The first parameter named time gives the answer; later ones are not reached.
    if (nameOf(p) != "time") continue;
    const double speed = numberAt(values, 0);
    // An absent speed is NaN, which is not above 0, so it does not count as running.
    if (valueOf(p) == "not_pause") return speed > 0;
    // The tolerance absorbs rounding in the parsed numbers: 0.33333 meets 0.3333, but 0.33 does
    // not. NaN on either side gives false.
    return std::fabs(speed - Num::parseFloat(valueOf(p))) < 0.0001;
  }
  return false;
}

bool State_Battle::checkEnemy(const TutParams& params, const TutValues& values) {
  for (const auto& p : params) {
    const std::string name = nameOf(p), value = valueOf(p);
    // type and name are both compared with the value at position 0, and one met parameter is
    // enough.
    if (name != "type" && name != "name") continue;
    if (value == "any" || value.empty() || equalsValue(values, 0, value)) return true;
  }
  return false;
}

bool State_Battle::checkEnemyReachNode(const TutParams& params, const TutValues& values) {
  // Enemy and node may be met by separate parameters in either order, but both are needed.
  // Repeated enemy or node parameters act as alternatives, since a flag once set is not cleared.
  bool enemy = false, node = false;
  for (const auto& p : params) {
    if (nameOf(p) == "enemy" && equalsValue(values, 0, valueOf(p))) enemy = true;
    if (nameOf(p) == "node" && equalsValue(values, 1, valueOf(p))) node = true;
  }
  return enemy && node;
}

bool State_Battle::checkKillExalted(const TutParams& params, const TutValues& values) {
  // Starts true because the parameters here are restrictions: every alt_survive and alt_perfect
  // condition must hold, and other names are ignored.
  bool result = true;
  for (const auto& p : params) {
    const std::string name = nameOf(p);
    if (name != "alt_survive" && name != "alt_perfect") continue;
    // An absent count is 0, so a condition such as "<1" holds when the trigger sent no number.
    const int32_t x = wholeAt(values, name == "alt_survive" ? 1 : 2);
    if (!testCondition(getTestCondition(valueOf(p)), x)) result = false;
  }
  return result;
}

// Splits a condition into operators and a number. For ">=5" the loop sets greaterThan and equalTo
// and leaves "5", so testCondition accepts 5 and 6 but not 4.
State_Battle::TestCondition State_Battle::getTestCondition(const std::string& text) {
  TestCondition c;
  std::string rest = text;
  for (char op : {'>', '<', '='}) {
    if (rest.find(op) == std::string::npos) continue;
    (op == '>' ? c.greaterThan : op == '<' ? c.lessThan : c.equalTo) = true;
    // The sign must go before the number is parsed. It is removed wherever it stands, so the order
    // of the signs does not matter.
    std::erase(rest, op);
  }
  c.value = Num::parseFloat(rest);
  // A bare number such as "3" means equality. Text that is no number sets no flag here, so the
  // condition is never met.
  if (!c.greaterThan && !c.lessThan && !std::isnan(c.value)) c.equalTo = true;
  return c;
}

bool State_Battle::testCondition(const TestCondition& c, double x) {
  // The flags are joined by "or", which is how ">=" and "<=" arise from two of them.
  return (c.equalTo && x == c.value) || (c.lessThan && x < c.value) ||
         (c.greaterThan && x > c.value);
}

// The caller's flag is ignored. The base gets true unless the current progress has this pearl
// complete on casual; with no progress loaded it gets true as well.
void State_Battle::showTutorialBucket(const Ref<TutorialBucket>& bucket, bool) {
  auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
  const bool wonOnCasual = progress && progress->isPearlComplete(_pearlId, "casual");
  State_TutorialHaver::showTutorialBucket(bucket, !wonOnCasual);
}

bool State_Battle::checkDontShowCondition(const std::string& condition,
                                          const std::string& value) {
  // "have" is the one condition known here; another word answers false and checkHave is not asked.
  return condition == "have" && checkHave(value);
}

// Cuts the name at its first underscore: "defender_knight_x" gives head "defender" and suffix
// "knight", and the rest is dropped. The hyphen is no cut, so "defender-boost_knight" keeps
// "defender-boost" as its head. Without an underscore the suffix is empty.
double State_Battle::countThing(const std::string& thing) {
  std::string head = thing, suffix;
  const size_t cut = thing.find('_');
  if (cut != std::string::npos) {
    head = thing.substr(0, cut);
    const size_t next = thing.find('_', cut + 1);
    suffix = thing.substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
  }
  // With no model yet the count is 0.
  if (head == "defender-boost") return _model ? _model->countDefenderBoost(suffix) : 0;
  if (head == "defender") return _model ? _model->countDefenders(suffix) : 0;
  return State_TutorialHaver::countThing(head);
}

namespace {
// Where a trigger's values name the creature its rule results act on, and the rule value.
struct HandOver {
  // With defender set, the trigger's values 0 and 1 are class and handle; with enemy set, value 1
  // is the enemy's id. The table below sets exactly one of the two.
  bool defender = false;
  bool enemy = false;
  double value = 0;
};
// Lists the triggers the rules may react to; for the others the empty answer lets handOverToRules
// leave at once.
std::optional<HandOver> handOverOf(const std::string& trigger, const Values& values) {
  if (trigger == "summon_defender" || trigger == "boost_defender" || trigger == "defender_die" ||
      trigger == "just_placed_defender")
    return HandOver{true, false, 0};
  // The number follows class and handle, so it is at position 2. For enemy_approach_end it comes
  // first, ahead of the id.
  if (trigger == "weak_defender") return HandOver{true, false, numberAt(values, 2)};
  if (trigger == "spawn_enemy") return HandOver{false, true, 0};
  if (trigger == "enemy_approach_end") return HandOver{false, true, numberAt(values, 0)};
  return std::nullopt;
}
}  // namespace

void State_Battle::handOverToRules(const std::string& trigger, const TutValues& values) {
  const auto hand = handOverOf(trigger, values);
  if (!hand || !_rules) return;
  // The rules are asked before a creature is looked up, so a trigger without results costs no
  // search of party or field.
  const auto results = _rules->checkTrigger(trigger, hand->value, _mcguffin);
  if (results.empty()) return;
  Ref<CreatureSprite> defender, enemy;
  if (hand->defender && _battlefield) {
    auto party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
    auto v0 = valueAt(values, 0), v1 = valueAt(values, 1);
    // The character is found by class and, if one was sent, handle. An absent handle is passed on
    // as nullopt, not as empty text.
    auto hero = party && v0 ? party->getCharacter(*v0, v1 ? std::optional<std::string>(*v1)
                                                          : std::nullopt)
                            : nullptr;
    if (hero) defender = _battlefield->getDefender(hero);
  }
  if (hand->enemy && _battlefield) {
    auto id = valueAt(values, 1);
    if (id) enemy = _battlefield->getEnemyByID(*id);
  }
  for (const auto& r : results) {
    if (!r) continue;
    // A result whose creature is not on the field is skipped.
    if (r->target == "defender" && defender) doSpecialTriggerResult(r, defender);
    else if (r->target == "enemy" && enemy) doSpecialTriggerResult(r, enemy);
    // A result can end the battle and destroy this screen, so the remaining results are dropped
    // then.
    if (get_destroyed()) return;
  }
}

void State_Battle::doSpecialTriggerResult(const Ref<TriggerHitResult>& r,
                                          const Ref<CreatureSprite>& c) {
  if (!r || !c) return;
  // The linked spell is optional. It supplies the effects of a splash and the sound; damage and
  // flavors come from the result itself.
  Ref<Spell> spell;
  if (!r->linkedSpell.empty())
    spell = getSpellByName(r->linkedSpell, true, _model ? _model->get__mcguffin() : nullptr, -1);
  // A new list holding the same flavor objects, so adding or removing entries later leaves the
  // result's own list as it was.
  auto flavors = std::make_shared<std::vector<Ref<CreatureAttackFlavor>>>(r->flavors);
  if (r->action == "hit") {
    _act_damage(r->damage, CreatureList{c}, flavors);
  } else if (r->action == "splash") {
    auto centre = kite::math::KtPoint::get(c->get_apparentLocX(), c->get_apparentLocY());
    // The splash hits the side opposite the creature it starts from: around a defender it seeks
    // enemies, around an enemy defenders.
    const std::string side = c->battleObjectType == "defender" ? "enemy" : "defender";
    auto targets = getTargets(side, -1, *centre, r->radius);
    // The point goes back to its pool once the targets are gathered and must not be read after
    // this.
    centre->put();
    _act_splash(c, targets, spell ? spell->effects : nullptr, r->damage, flavors, "circle",
                r->radius);
  }
  // The sound depends on the linked spell alone, so it plays for a hit, a splash or a result with
  // another action.
  if (spell && !spell->sound.empty() && SoundManager::GAME)
    SoundManager::GAME->playRandomSFX(spell->sound);
}

namespace {
using Texts = std::vector<std::string>;
std::string textAt(const Texts& params, size_t i) { return i < params.size() ? params[i] : ""; }
// A whole number of the action's parameters; absent or no whole number is 0.
int32_t wholeParam(const Texts& params, size_t i) {
  return i < params.size() ? Num::parseInt(params[i]) : 0;
}
// Empty pieces are kept: "a__b" cut at '_' gives "a", "" and "b". Text without the cut character
// comes back as a single piece, so the answer always holds at least one.
Texts splitAt(const std::string& text, char cut) {
  Texts pieces;
  size_t from = 0;
  for (size_t at; (at = text.find(cut, from)) != std::string::npos; from = at + 1)
    pieces.push_back(text.substr(from, at - from));
  pieces.push_back(text.substr(from));
  return pieces;
}
Ref<PartyData> party() {
  return OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
}
// A missing widget becomes an empty answer, so callers can pass a lookup's result straight in.
std::optional<vellum::geom::Rectangle> rectOf(const Ref<kite::KtSprite>& w) {
  if (!w) return std::nullopt;
  return vellum::geom::Rectangle(w->x, w->y, w->get_width(), w->get_height());
}
}  // namespace

void State_Battle::doTutAct(const std::string& id, const std::vector<std::string>& params) {
  // The base sees every action first, including those handled below. Absent parameters of the
  // actions below read as "" or 0.
  State_TutorialHaver::doTutAct(id, params);
  if (id == "select_defender") act_selectDefender(params);
  else if (id == "set_time") act_setTime(params);
  else if (id == "hide_craters") act_showTeleports(false);
  else if (id == "show_craters") act_showTeleports(true);
  else if (id == "guarantee_psi") act_guaranteePSI(params);
  else if (id == "spawn")
    act_spawnEnemyManually(textAt(params, 0), wholeParam(params, 1), textAt(params, 2));
  else if (id == "summon")
    act_summonAlly(textAt(params, 0), textAt(params, 1), wholeParam(params, 2),
                   wholeParam(params, 3));
  else if (id == "friend_spell")
    act_friendSpell(textAt(params, 0), textAt(params, 1), textAt(params, 2), textAt(params, 3));
  else if (id == "setdefval")
    act_setDefenderValue(textAt(params, 0), textAt(params, 1), textAt(params, 2),
                         textAt(params, 3));
  // An action may destroy the screen, and no trigger must be sent from it after that.
  if (get_destroyed()) return;
  // Sent after every action, even one with an id unknown here, so that a bucket waiting for
  // "instant" can follow directly on it.
  tutTrigger("instant", {});
}

void State_Battle::act_selectDefender(const std::vector<std::string>& params) {
  auto p = party();
  if (!p || !_battlefield) return;
  const std::string name = textAt(params, 0);
  // The second parameter chooses the lookup: "hero" in upper or lower case finds a hero by name.
  // Otherwise the first parameter goes to getCharacter, with the third, if given, as its handle.
  const bool heroMode = params.size() > 1 && kite::addons::ui::U::toLower(params[1]) == "hero";
  Ref<Character> hero;
  if (heroMode)
    hero = p->getHero(name);
  else
    hero = p->getCharacter(name, params.size() > 2 ? std::optional<std::string>(params[2])
                                                   : std::nullopt);
  // A hero off the field changes no selection.
  Ref<DefenderSprite> defender = hero ? _battlefield->getDefender(hero) : nullptr;
  if (!defender) return;
  // Null is sent first so the new selection starts from none, even if this defender was already
  // selected. That call can destroy the screen, hence the test between the two.
  _battlefield->onSelectDefender(nullptr);
  if (get_destroyed()) return;
  _battlefield->onSelectDefender(defender);
}

void State_Battle::act_setTime(const std::vector<std::string>& params) {
  if (params.empty()) return;
  struct Word {
    const char* text;
    int32_t step;
  };
  // Maps the written speeds to step indexes: 0 is pause, 3 is normal speed, and from 1 upwards
  // each step doubles the speed, so "4" gives step 5. Spellings must match exactly; "0.50" is not
  // listed and leaves the speed unchanged.
  static const Word words[] = {{"0", 0},    {"0.0", 0},   {"pause", 0}, {"1/4", 1}, {".25", 1},
                               {"0.25", 1}, {"1/2", 2},   {".5", 2},    {"0.5", 2}, {"1", 3},
                               {"1.0", 3},  {"2", 4},     {"2.0", 4},   {"4", 5},   {"4.0", 5},
                               {"8", 6},    {"8.0", 6},   {"16", 7},    {"16.0", 7}};
  for (const Word& w : words)
    if (params[0] == w.text) {
      changeTimeIndex(w.step);
      return;
    }
}

void State_Battle::act_showTeleports(bool show) {
  if (_battlefield) _battlefield->showCraters(show);
}

void State_Battle::act_guaranteePSI(const std::vector<std::string>& params) {
  const double amount = params.empty() ? std::nan("") : Num::parseFloat(params[0]);
  // Raises psi but never lowers it: with 80 in hand, 50 changes nothing and 100 sets 100. A
  // missing or unreadable amount is NaN, fails the comparison and changes nothing.
  if (amount > psi) setPSI(amount);
}

void State_Battle::act_spawnEnemyManually(const std::string& enemy, int32_t level,
                                          const std::string& spawnNode) {
  if (_model) _model->spawnEnemyManually(enemy, level, spawnNode);
}

// The ally must be a character the party data can find; otherwise nothing is placed.
void State_Battle::act_summonAlly(const std::string& classId, const std::string& handle,
                                  int32_t x, int32_t y, bool visual) {
  auto p = party();
  if (!p || !_model) return;
  Ref<Character> hero = p->getCharacter(classId, handle);
  if (!hero) return;
  Ref<DefenderSprite> ally = _model->placeDefender(hero, nullptr, x, y, true, "ally");
  // Placing can fail or end the screen, so the attacks and the visual wait for this test.
  if (!ally || get_destroyed()) return;
  ally->unreadyAttacks();
  if (visual) castSummonVisual(ally, 0, true);
}

void State_Battle::act_friendSpell(const std::string& classId, const std::string& handle,
                                   const std::string& spellId, const std::string& target) {
  auto p = party();
  if (!_model || !_battlefield || !p) return;
  Ref<DefenderSprite> caster = _model->findDefender(classId, handle);
  Ref<EnemySprite> enemy = _model->findEnemyByName(target);
  // Both must be found by the model before the mouse location is changed.
  if (!caster || !enemy) return;
  // Aims at the enemy's square, with 0.5 as the offset on both axes. This must come before
  // trySpell, which is given no target here.
  _battlefield->setMouseSquareLoc(enemy->squareX, enemy->squareY, 0.5, 0.5);
  Ref<Spell> spell = p->getSpell(spellId, caster->character);
  // A refused cast plays no animation.
  if (!trySpell(spell, caster, nullptr, nullptr) || get_destroyed()) return;
  if (caster->animation)
    caster->animation->play("spell_" + kite::editors::Facing::toDirectionStr(caster->defaultFacing),
                            true);
}

void State_Battle::act_setDefenderValue(const std::string& classId, const std::string& handle,
                                        const std::string& name, const std::string& value) {
  Ref<DefenderSprite> defender = _model ? _model->findDefender(classId, handle) : nullptr;
  if (defender) defender->setValue(name, value);
}

// Finds the screen area a tutorial arrow points at. An empty answer means the target is not there
// now, be it a closed menu, a hero off the field or an unknown type.
std::optional<vellum::geom::Rectangle> State_Battle::getTutTargetObject(const std::string& type,
                                                                        const std::string& value) {
  using vellum::geom::Rectangle;
  if (type == "class_tab")
    return charMenu() ? charMenu()->getCharTabRectangle(value) : std::nullopt;
  if (type == "character_button")
    return charMenu() ? charMenu()->getCharBtnRectangle(value) : std::nullopt;
  if (type == "defender") {
    const auto pieces = splitAt(value, '_');
    auto p = party();
    // The value must be class and handle joined by one underscore. "knight_a" works; "knight_a_b"
    // gives three pieces and no target.
    if (pieces.size() != 2 || !p || !_battlefield) return std::nullopt;
    Ref<Character> hero = p->getCharacter(pieces[0], pieces[1]);
    // A hero without a defender on the field answers nothing.
    Ref<DefenderSprite> defender = hero ? _battlefield->getDefender(hero) : nullptr;
    if (!defender) return std::nullopt;
    // The area takes its size from one field square, not from the sprite.
    return Rectangle(defender->x, defender->y, _battlefield->squareWidth,
                     _battlefield->squareHeight);
  }
  if (type == "start" || type == "end") {
    if (!_battlefield) return std::nullopt;
    // Rebuilds the sigil's name from both parts: type "start" with value "1" looks for "start_1".
    // The first sigil of that name wins.
    const std::string wanted = type + "_" + value;
    for (const auto& sigil : _battlefield->locSigils)
      if (sigil && sigil->name == wanted) return rectOf(sigil);
    return std::nullopt;
  }
  if (type == "square") {
    auto point = UU::pointify(value);
    if (!point || !_battlefield) return std::nullopt;
    const auto& f = *_battlefield;
    // Square coordinates are shifted by the origin before scaling: column 2 with an origin of 4
    // and squares 50 wide gives (2 + 4) * 50 = 300, to which the field's own position is added
    // below.
    const double x = (point->x + f.squareOriginX) * f.squareWidth;
    const double y = (point->y + f.squareOriginY) * f.squareHeight;
    return Rectangle(_battlefield->get_x() + x, _battlefield->get_y() + y, f.squareWidth,
                     f.squareHeight);
  }
  // The value is the speed multiplier, not the step index of act_setTime. If no button is found,
  // the cast yields null and the answer is empty.
  if (type == "time_button")
    return rectOf(std::dynamic_pointer_cast<kite::KtSprite>(
        getTimeButtonFromMultiplier(Num::parseFloat(value))));
  if (type == "boost_button")
    return defMenu() ? rectOf(_battleDefMenu->getAsset("boost", true)) : std::nullopt;
  if (type == "defender_menu_asset")
    return defMenu() ? rectOf(_battleDefMenu->getAsset(value, true)) : std::nullopt;
  if (type == "character_menu_asset") {
    if (!charMenu()) return std::nullopt;
    // This must run before getAsset.
    charMenu()->characterPreview();  // the hero card's widgets may be asked for
    return rectOf(charMenu()->getAsset(value, true));
  }
  if (type == "mcguffin_menu_asset") {
    if (!_mcguffinMenu) return std::nullopt;
    Ref<kite::KtSprite> bar;
    // psi and hp name the bars held as members. Other values, and a bar that is null, fall through
    // to a lookup by asset name.
    if (value == "psi") bar = _mcguffinMenu->psiBar;
    else if (value == "hp") bar = _mcguffinMenu->healthBar;
    return rectOf(bar ? bar : Ref<kite::KtSprite>(_mcguffinMenu->getAsset(value)));
  }
  if (type == "wave_sigil")
    return _enemyWaveBar ? _enemyWaveBar->getWaveBlockRectFocusSigil(-1, value) : std::nullopt;
  if (type == "wave") {
    if (!_enemyWaveBar) return std::nullopt;
    // A whole number selects by index, so "3" passes 3 and no name; other text passes -1 and the
    // text as the name.
    if (kite::addons::ui::U::isStrInt(value))
      return _enemyWaveBar->getWaveBlockRectFocusIcon(Num::parseInt(value), "");
    return _enemyWaveBar->getWaveBlockRectFocusIcon(-1, value);
  }
  return std::nullopt;
}

}  // namespace com::corvanta::vexil
