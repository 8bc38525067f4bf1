// The battle screen's spells: lookups for a caster, level and rules; the casts and the hero's
// placement; target searches and the actions on them; global and exalt spells; spell-made
// objects and bombs; the battle actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/transition/KtTransitionSprite.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/addons/transition/TransitionTiles.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "vexil/OptionsTestUtil.h"
#include "vexil/SpellsFixture.h"
#include "vexil/app/VEXILState.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/creatures/InteractiveSprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/InteractiveData.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/SpellUpdater.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

class State_BattleSpellsTest : public test::SpellsFixture {};

// ---------------------------------------------------------------- lookup

// Rules that replace "zap" by "global" and augment "global", keeping the order of the calls.
class RecordingRules : public Rules {
 public:
  // The class template alias repeats the name used at namespace level, so the overrides below can
  // spell their parameter types as Ref without qualification.
  template <typename T>
  using Ref = vellum::core::Ref<T>;
  // One line per replaceSpell or augmentSpell call, made of the verb and the str_id of the spell
  // handed in. Comparing the list checks the order of the two steps and the spell each one
  // received. The two yes-or-no questions below leave no trace in it.
  std::vector<std::string> calls;
  // The two answers are keyed to different ids on purpose of the chain: "zap" can be replaced but
  // not augmented, "global" augmented but not replaced. An augment step that asked about the spell
  // as it was before the replacement would get false, and "augment global" would be missing from
  // calls.
  bool hasSpellReplace(const std::string& id) override { return id == "zap"; }
  Ref<Spell> replaceSpell(const Ref<Spell>& spell, const Ref<Character>&, int32_t) override {
    calls.push_back("replace " + spell->str_id);
    // The replacement is looked up without a character and owes nothing to the given spell, which
    // is just logged. The caller therefore gets a spell whose str_id differs from the one it asked
    // for.
    return OmniData::OMNI->party_data->getSpell("global", nullptr);
  }
  bool hasSpellAug(const std::string& id) override { return id == "global"; }
  Ref<Spell> augmentSpell(const Ref<Spell>& spell) override {
    calls.push_back("augment " + spell->str_id);
    // The change is made on a copy because the spell handed in may be a definition that others
    // hold too. The value 999 is a marker that
    // TheSubRecomputesOnlyForAHigherLevelAndAppliesReplaceThenAugment looks for in the final
    // result.
    auto copy = spell->copy();
    copy->_x = 999;
    return copy;
  }
};

// getSpellChar turns a sprite into the character whose skill levels count for a spell. A null
// sprite stands for the hero's own cast, so it must give the keeper, while an enemy has no
// character and gives null. Callers have to tell these two apart: a null sprite and a null
// character mean different things.
TEST_F(State_BattleSpellsTest, TheCasterBehindASpellIsTheHeroForNoneADefendersOwnAndNoneForAnEnemy) {
  auto archer = m->placeDefender(bow1, nullptr, 2, 2, false);
  EXPECT_EQ(screen->getSpellChar(nullptr), keeper);
  EXPECT_EQ(screen->getSpellChar(archer), bow1);
  EXPECT_EQ(screen->getSpellChar(enemy(4, 4)), nullptr);
}

TEST_F(State_BattleSpellsTest, LookupsByNameAndNumberForEachKindOfCaster) {
  auto byNumber = screen->getSpell(1);
  ASSERT_TRUE(byNumber);
  EXPECT_EQ(byNumber->str_id, "zap");
  EXPECT_EQ(screen->getSpell(4242), nullptr);

  // An enemy gets the global definition, whatever level and rules are asked for.
  screen->_rules = make<RecordingRules>();
  // The recording rules are in place before this lookup, and level 5 is asked for together with
  // the rules flag. If either had a say for an enemy, _x or level would differ from the base
  // definition, or calls would hold an entry.
  auto rat = enemy(4, 4);
  auto forEnemy = screen->getSpellByName("zap", true, rat, 5);
  ASSERT_TRUE(forEnemy);
  Ref<Spell> global;
  // The base definition is found by walking the hub's list, not through a lookup of the screen, so
  // that the comparison does not depend on the code under test.
  for (const auto& s : *hub->list_base_spells)
    if (s->str_id == "zap") global = s;
  EXPECT_NE(forEnemy, global) << "a copy";
  EXPECT_EQ(forEnemy->_x, global->_x);
  EXPECT_EQ(forEnemy->level, global->level);
  EXPECT_TRUE(make<RecordingRules>()->calls.empty());
  // The screen holds its rules as the base type, hence the cast back to read the log. An empty log
  // means neither replaceSpell nor augmentSpell ran for the enemy's lookup.
  EXPECT_TRUE(std::static_pointer_cast<RecordingRules>(screen->_rules)->calls.empty());

  // An unknown name gives null on both roads: for the hero, with no caster given, and for an
  // enemy, where there is no base definition to copy. Callers must check the result in either
  // case.
  auto bare = make<EnemySprite>();
  EXPECT_EQ(screen->getSpellByName("zap", false, make<CreatureSprite>()), nullptr)
      << "neither enemy nor defender";
  EXPECT_EQ(screen->getSpellByName("no_such_spell"), nullptr);
  EXPECT_EQ(screen->getSpellByName("no_such_spell", false, bare), nullptr);
}

// getSpellSub hands back the very same pointer when there is nothing to do and a new spell when
// there is. With the spell at level 2, asking for -1, 1 or 2 keeps the pointer and asking for 3
// gives a new spell of level 3. A caller that means to edit the result can't count on owning it.
TEST_F(State_BattleSpellsTest, TheSubRecomputesOnlyForAHigherLevelAndAppliesReplaceThenAugment) {
  auto zap = party->getSpell("zap", keeper);
  ASSERT_TRUE(zap);
  zap->level = 2;
  EXPECT_EQ(screen->getSpellSub(zap, false, keeper, -1), zap) << "no level: the spell itself";
  EXPECT_EQ(screen->getSpellSub(zap, false, keeper, 1), zap) << "a lower level: itself";
  EXPECT_EQ(screen->getSpellSub(zap, false, keeper, 2), zap) << "the same level: itself";
  EXPECT_EQ(screen->getSpellSub(zap, false, nullptr, 5), zap) << "no hero: itself";
  auto raised = screen->getSpellSub(zap, false, keeper, 3);
  EXPECT_NE(raised, zap);
  EXPECT_EQ(raised->level, 3);
  EXPECT_EQ(zap->level, 2) << "the given spell is not changed";

  // Up to the next assignment the screen still has the fixture's own rules. The flag alone is
  // enough to get a new spell, so edits made for the rules stay out of the given one.
  EXPECT_NE(screen->getSpellSub(zap, true, keeper), zap) << "the rules flag copies";
  auto rules = make<RecordingRules>();
  screen->_rules = rules;
  // Traced: "zap" has a replacement, so replaceSpell logs it and gives "global"; that id has an
  // augment, so augmentSpell logs it and gives a copy with _x 999. The order matters, since an
  // augment done first would be thrown away by the replacement.
  auto changed = screen->getSpellSub(zap, true, keeper);
  EXPECT_EQ(rules->calls, (std::vector<std::string>{"replace zap", "augment global"}));
  EXPECT_EQ(changed->str_id, "global");
  EXPECT_EQ(changed->_x, 999);
  // A null spell passes through as null even with the flag and a level set, so a failed lookup can
  // be fed straight into this step.
  EXPECT_EQ(screen->getSpellSub(nullptr, true, keeper, 3), nullptr);
}

// ---------------------------------------------------------------- casting

TEST_F(State_BattleSpellsTest, TrySpellDispatchesByKindAndOnlyTheHerosCastRaisesCastSpell) {
  // The first argument is the spell's kind, by which trySpell picks the road. The str_id is
  // "test_spell", as the trigger's argument shows further down, so kind and id are not to be mixed
  // up.
  auto zap = spell("zap", "<action verb=\"damage\" target_type=\"enemy\" damage=\"1\"/>");
  auto rat = enemy(4, 4);
  EXPECT_TRUE(screen->trySpell(zap, nullptr, nullptr));
  EXPECT_EQ(screen->count("cast_spell"), 1);
  EXPECT_EQ(screen->triggers.back().second, std::vector<std::string>{"test_spell"});
  EXPECT_TRUE(screen->trySpell(zap, rat, nullptr));
  EXPECT_EQ(screen->count("cast_spell"), 1) << "a creature's cast raises nothing";
  // zapAnswer is what the recording screen returns from its zap cast. The cast is still recorded,
  // which is why zaps reaches three here while cast_spell stays at one: the first counts
  // dispatches, the second the hero's successes.
  screen->zapAnswer = false;
  EXPECT_FALSE(screen->trySpell(zap, nullptr, nullptr));
  EXPECT_EQ(screen->count("cast_spell"), 1) << "a failed cast raises nothing";
  ASSERT_EQ(screen->zaps.size(), 3u);

  // A kind without a road is refused before any cast is recorded, and so is a null spell. Both
  // leave the counts of zaps and of cast_spell where they were.
  auto other = spell("buff", "<action verb=\"damage\" target_type=\"enemy\" damage=\"1\"/>");
  EXPECT_FALSE(screen->trySpell(other, nullptr, nullptr));
  EXPECT_FALSE(screen->trySpell(nullptr, nullptr, nullptr));
  EXPECT_EQ(screen->zaps.size(), 3u);
  EXPECT_EQ(screen->count("cast_spell"), 1);
}

// castEnemySpell looks the spell up by the attack's spell_id, writes stat_x, stat_y and stat_z
// over the spell's _x, _y and _z, and gives it lists of its own. The last part matters because an
// attack is used again and again by its enemy, and a cast that edits its flavours must not alter
// the next one.
TEST_F(State_BattleSpellsTest, AnEnemysSpellCarriesItsAttacksValuesAndACopyOfItsFlavours) {
  auto rat = enemy(4, 4);
  auto attack = make<EnemyAttack>();
  attack->spell_id = "zap";
  attack->stat_x = 7;
  attack->stat_y = 8;
  attack->stat_z = 9;
  attack->list_flavors = std::make_shared<CreatureAttack::Flavors>();
  attack->list_flavors->push_back(make<CreatureAttackFlavor>("burn", 3.0, 2.0, 1.0));
  attack->list_effects = std::make_shared<CreatureAttack::Effects>();
  EXPECT_TRUE(screen->castEnemySpell(rat, attack));
  ASSERT_EQ(screen->zaps.size(), 1u);
  const auto& cast = screen->zaps[0];
  EXPECT_EQ(cast.caster, rat);
  EXPECT_EQ(cast.attack, attack);
  EXPECT_FALSE(cast.casterFlag);
  EXPECT_EQ(cast.spell->_x, 7);
  EXPECT_EQ(cast.spell->_y, 8);
  EXPECT_EQ(cast.spell->_z, 9);
  ASSERT_TRUE(cast.spell->effects);
  // The effects list of the attack is empty but present, and the spell still gets a separate list.
  // Being a different object is what is checked here, not the content.
  EXPECT_NE(cast.spell->effects, attack->list_effects);
  ASSERT_TRUE(cast.spell->list_flavors);
  EXPECT_NE(cast.spell->list_flavors, attack->list_flavors);
  ASSERT_EQ(cast.spell->list_flavors->size(), 1u);
  // Clearing the spell's list and then reading the attack's is the practical proof that the two
  // are separate containers. Comparing pointers alone would not show which of them the cast
  // filled.
  cast.spell->list_flavors->clear();
  EXPECT_EQ(attack->list_flavors->size(), 1u) << "the attack keeps its flavours";
  EXPECT_EQ(screen->count("cast_spell"), 0);

  // An id that finds no spell and a null attack both end before the zap, so the recorded casts
  // stay at one and the caller gets false.
  attack->spell_id = "no_such_spell";
  EXPECT_FALSE(screen->castEnemySpell(rat, attack));
  EXPECT_FALSE(screen->castEnemySpell(rat, nullptr));
  EXPECT_EQ(screen->zaps.size(), 1u);
}

// Unlike castEnemySpell, this road takes a ready spell and changes it in place. It also passes the
// caster flag as true, where the enemy's cast passes false.
TEST_F(State_BattleSpellsTest, ACreaturesSpellTakesItsAttacksFlavoursAndStartsFromItself) {
  auto archer = m->placeDefender(bow1, nullptr, 2, 2, false);
  auto attack = make<CreatureAttack>();
  attack->list_flavors = std::make_shared<CreatureAttack::Flavors>();
  auto zap = spell("zap", "");
  EXPECT_TRUE(screen->castCreatureSpell(zap, archer, attack));
  ASSERT_EQ(screen->zaps.size(), 1u);
  EXPECT_TRUE(screen->zaps[0].casterFlag);
  // Spell and attack hold the same list here, not a copy. A change made through one is seen
  // through the other, so code that edits flavours must know by which road the spell came.
  EXPECT_EQ(zap->list_flavors, attack->list_flavors);
  EXPECT_FALSE(screen->castCreatureSpell(nullptr, archer, attack));
}

// The pick is refused before it has any effect: no select_spell trigger, no selection on the field
// and no refresh of the menu. The first assertion on level guards the setup, since a learnt spell
// would enter placing mode and the test would prove nothing.
TEST_F(State_BattleSpellsTest, PickingASpellOfLevelZeroDoesNothing) {
  auto zap = party->getSpell("zap", keeper);
  ASSERT_TRUE(zap);
  ASSERT_LE(zap->level, 0) << "the keeper has not learnt it";
  screen->enablePlaceSpellMode(zap->num_id);
  EXPECT_EQ(screen->count("select_spell"), 0);
  EXPECT_FALSE(field->hasSelectedSpell());
  EXPECT_EQ(menu->updates, 0);
}

TEST_F(State_BattleSpellsTest, PickingALearntSpellEntersPlacingMode) {
  // The hero's levels are read by the spell's number.
  keeper->skillLevels->attacks.assign(4, 1);
  auto zap = screen->getSpell(1, true);
  ASSERT_TRUE(zap);
  ASSERT_GT(zap->level, 0);
  // A successful pick has three effects that belong together: the trigger with the spell's str_id,
  // the selection kept on the field for the coming click, and one refresh of the menu.
  screen->enablePlaceSpellMode(1);
  EXPECT_EQ(screen->count("select_spell"), 1);
  EXPECT_EQ(screen->triggers.back().second, std::vector<std::string>{"zap"});
  EXPECT_TRUE(field->hasSelectedSpell());
  EXPECT_EQ(menu->updates, 1);
}

// One row of the placing table: the state before the click, what the zap answers, and what is left
// after it. The cooldowns count serves two checks, the menu's cooldown and the hero's casting
// pose, because both must happen together or not at all.
struct PlaceCase {
  const char* name;
  double purse;
  bool dying;
  bool cooled;
  bool castAnswer;
  double purseAfter;
  size_t casts;
  size_t cooldowns;
};

TEST_F(State_BattleSpellsTest, PlacingASpellPaysCoolsDownAndRefundsAFailedCastUntaxed) {
  const PlaceCase cases[] = {
      {"cast", 50, false, true, true, 40, 1, 1},
      {"exactly the cost", 10, false, true, true, 0, 1, 1},
      {"short of psi", 9.99, false, true, true, 9.99, 0, 0},
      {"hero dying", 50, true, true, true, 50, 0, 0},
      {"cooling down", 50, false, false, true, 50, 0, 0},
      {"failed cast", 50, false, true, false, 50, 1, 0},
  };
  // The tax is set so that a wrong refund shows. The spell costs 10, so a failed cast goes from 50
  // to 40 and back to 50; a refund cut by half would leave 45.
  screen->_rules->psiTax = 0.5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorders add up over the rows, so they are emptied before each one. The purse, the
    // dying flag, the cooldown answer and the zap's answer are likewise set anew in each row,
    // which makes the rows independent of their order.
    screen->zaps.clear();
    screen->mcgAnims.clear();
    menu->cooldowns.clear();
    screen->psi = c.purse;
    keeperSprite->dying = c.dying;
    menu->cooled = c.cooled;
    screen->zapAnswer = c.castAnswer;
    auto zap = spell("zap", "");
    // The refusals for purse, dying hero and cooldown come before the payment and record no cast.
    // A failed cast is recorded, since it was tried, but it starts no cooldown and no pose. The
    // purse may be emptied exactly: 10 against a cost of 10 passes, 9.99 does not.
    screen->tryPlaceSpell(zap);
    EXPECT_DOUBLE_EQ(screen->psi, c.purseAfter);
    EXPECT_EQ(screen->zaps.size(), c.casts);
    EXPECT_EQ(menu->cooldowns.size(), c.cooldowns);
    EXPECT_EQ(screen->mcgAnims.size(), c.cooldowns);
  }
}

// ---------------------------------------------------------------- targets

TEST_F(State_BattleSpellsTest, SomeTargetsComeNearestFirstUpToTheCountOrAllForMinusOne) {
  // The far enemy is made first, so a result in order of creation would read far, near. Just a
  // sort by distance from the origin gives the expected near, far.
  auto far = enemy(10, 4), near = enemy(5, 4);
  auto originRef = make<KtPoint>(4.5, 4.5);
  const KtPoint& origin = *originRef;
  auto act = action("verb=\"damage\" target_type=\"enemy\" targets=\"3\"");
  // Three are asked for and two exist: the list is simply shorter. It is not filled up with empty
  // elements, unlike the search for a single target.
  EXPECT_EQ(screen->getSomeTargets(3, origin, 0, act), (State_Battle::SpellTargets{near, far}));
  auto third = enemy(7, 4);
  EXPECT_EQ(screen->getSomeTargets(-1, origin, 0, act),
            (State_Battle::SpellTargets{near, third, far}));
  EXPECT_EQ(screen->getSomeTargets(2, origin, 0, act), (State_Battle::SpellTargets{near, third}));
  // A count of 0 means that the action decides. Here its "targets" is 3, which covers the three
  // enemies; the next action has no such attribute and the result is empty. An unknown target type
  // gives an empty list too, even for -1.
  EXPECT_EQ(screen->getSomeTargets(0, origin, 0, act).size(), 3u) << "0 reads \"targets\"";
  EXPECT_TRUE(screen->getSomeTargets(0, origin, 0, action("verb=\"damage\" target_type=\"enemy\"")).empty());
  EXPECT_TRUE(screen->getSomeTargets(-1, origin, 0, action("verb=\"damage\" target_type=\"rock\"")).empty());
  EXPECT_EQ(screen->getSomeTargets(-1, origin, 3, act), (State_Battle::SpellTargets{near, third}))
      << "within the range";
  // Through getSpellTargets: a count other than 1 goes this way.
  EXPECT_EQ(screen->getSpellTargets(origin, act), (State_Battle::SpellTargets{near, third, far}));
}

TEST_F(State_BattleSpellsTest, OneTargetIsTheNearestOrAnEmptyElementAndCreateSearchesNothing) {
  auto originRef = make<KtPoint>(4.5, 4.5);
  const KtPoint& origin = *originRef;
  auto one = action("verb=\"damage\" target_type=\"enemy\" targets=\"1\"");
  // The search for one target gives back one element whether or not it found something, so the
  // size says nothing and the element itself must be tested for null. The zap road relies on
  // skipping such empty elements.
  auto found = screen->getSpellTargets(origin, one);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], nullptr) << "nothing to find: one empty element";
  auto rat = enemy(6, 4);
  EXPECT_EQ(screen->getSpellTargets(origin, one), (State_Battle::SpellTargets{rat}));
  // A range given by the caller decides before the action's own radius. The rat is out of a range
  // of 1, and it is found again when no range is given and the action says radius 2.
  EXPECT_EQ(screen->getSpellTargets(origin, one, 1)[0], nullptr) << "out of the range";
  EXPECT_EQ(screen->getSpellTargets(origin, action("verb=\"damage\" target_type=\"enemy\" radius=\"2\""))[0], rat)
      << "the action's radius when no range is given";
  // For "create" the list is really empty, not one null element. A caller that reads element 0
  // without looking at the size would go wrong here.
  EXPECT_TRUE(screen->getSpellTargets(origin, action("verb=\"create\" target_type=\"enemy\"")).empty());

  // randomDraws counts how often the model was asked for a random creature. With one living rat
  // the first draw is accepted, so the count is 1.
  m->randomDraws = 0;
  auto random = screen->getSpellTargets(origin, one, 0, true);
  EXPECT_EQ(random, (State_Battle::SpellTargets{rat}));
  EXPECT_EQ(m->randomDraws, 1);
  // A dying creature is no valid target, so each draw is rejected. The tries are bounded: 1 from
  // the search before plus 51 from this one gives 52, after which the result is the usual single
  // null instead of an endless loop.
  rat->dying = true;
  random = screen->getSpellTargets(origin, one, 0, true);
  ASSERT_EQ(random.size(), 1u);
  EXPECT_EQ(random[0], nullptr);
  EXPECT_EQ(m->randomDraws, 1 + 51) << "one try and fifty more";
  random = screen->getSpellTargets(origin, action("verb=\"damage\" target_type=\"creature\""), 0, true);
  ASSERT_EQ(random.size(), 1u);
  EXPECT_EQ(random[0], nullptr);
}

TEST_F(State_BattleSpellsTest, GlobalTargetsByKindRangeAndLeaveOuts) {
  // One enemy lies on the point and the other 11 squares away. The range of 3 and the count of 1
  // therefore both leave the first enemy, each for its own reason: the first by distance, the
  // second by nearness.
  auto a = enemy(4, 4), b = enemy(15, 4);
  auto archer = m->placeDefender(bow1, nullptr, 2, 2, false);
  at(archer, 2, 2);
  auto pRef = make<KtPoint>(4, 4);
  const KtPoint& p = *pRef;
  EXPECT_EQ(screen->getTargets("enemy", -1, p, -1).size(), 2u);
  EXPECT_EQ(screen->getTargets("enemy", -1, p, 3), (State_Battle::CreatureList{a}));
  EXPECT_EQ(screen->getTargets("enemy", 1, p, -1), (State_Battle::CreatureList{a}));
  auto defenders = screen->getTargets("defender", -1, p, -1);
  // The hero counts as a defender. The last argument of the call that follows leaves him out, and
  // the archer alone remains.
  EXPECT_EQ(defenders.size(), 2u) << "the archer and the keeper";
  EXPECT_EQ(screen->getTargets("defender", -1, p, -1, false, true),
            (State_Battle::CreatureList{archer}));
  EXPECT_TRUE(screen->getTargets("interactive", -1, p, -1).empty());
  (void)b;
}

// ---------------------------------------------------------------- actions on targets

TEST_F(State_BattleSpellsTest, TheZapRoadAttenuatesDamageAndHealingTargetByTarget) {
  auto s = spell("zap", "");
  auto a = dummy(1, 1), b = dummy(2, 1), c = dummy(3, 1);
  // The damage is multiplied by the attenuation after each target that is present: 100, then 50,
  // then 25. The null between the first two takes no step; if it did, the second dummy would get
  // 25 and the third 12.5.
  auto hits = screen->castSpellActionOnTargets(
      *make<KtPoint>(), s, action("verb=\"damage\" target_type=\"enemy\" damage=\"100\" attenuation=\"0.5\""),
      {a, nullptr, b, c});
  EXPECT_EQ(a->damage, std::vector<double>{100});
  EXPECT_EQ(b->damage, std::vector<double>{50});
  EXPECT_EQ(c->damage, std::vector<double>{25});
  ASSERT_EQ(hits.size(), 3u) << "the empty element is skipped";
  EXPECT_EQ(hits[0].thing, a);
  // A hit is reported at the centre of the target's square, so the dummy on (3, 1) gives (3.5,
  // 1.5). Bolts are drawn to these points.
  EXPECT_DOUBLE_EQ(hits[2].loc->x, 3.5);
  EXPECT_DOUBLE_EQ(hits[2].loc->y, 1.5);

  screen->castSpellActionOnTargets(
      *make<KtPoint>(), s, action("verb=\"heal\" target_type=\"enemy\" hp=\"x\" attenuation=\"0.5\""), {a, b});
  EXPECT_TRUE(a->healing.empty() || a->healing == std::vector<double>{0});
  // The third argument is the spell's _x, and hp "x" reads it. The attenuation starts afresh with
  // each cast: the dummy that was second for the damage is first here and gets the full 40, the
  // next one 20.
  auto strong = spell("zap", "", 40);
  screen->castSpellActionOnTargets(
      *make<KtPoint>(), strong, action("verb=\"heal\" target_type=\"enemy\" hp=\"x\" attenuation=\"0.5\""), {b, c});
  EXPECT_EQ(b->healing.back(), 40);
  EXPECT_EQ(c->healing.back(), 20);
}

TEST_F(State_BattleSpellsTest, EachStatusTargetIsReportedOnlyWhenItTookTheStatus) {
  // The draws of the shared generator decide; a twin of it tells which targets took it.
  auto s = spell("zap", "");
  auto act = action("verb=\"give_status\" target_type=\"enemy\" status=\"stun\" rate=\"0.5\"");
  std::vector<Ref<test::Dummy>> dummies;
  State_Battle::SpellTargets targets;
  for (int i = 0; i < 8; ++i) {
    dummies.push_back(dummy(i, 0));
    targets.push_back(dummies.back());
  }
  // The twin repeats the draws in advance. This holds as long as the cast takes exactly one
  // float_(0, 1) from the shared generator per target, in the order of the list, and compares it
  // with the rate by "less than". Another draw or another order in the cast makes the two lists
  // differ.
  auto twin = make<kite::math::KtRandom>();
  twin->set_initialSeed(7);
  std::vector<Ref<kite::KtSprite>> expected;
  for (const auto& d : dummies)
    if (twin->float_(0, 1) < 0.5) expected.push_back(d);
  // Without both outcomes the test could pass for a cast that reports each target or none. These
  // two guards fail first if a change of the generator makes the seed useless.
  ASSERT_GT(expected.size(), 0u);
  ASSERT_LT(expected.size(), dummies.size()) << "the seed gives both outcomes";
  // The seed is set right before the cast, after the setup is finished, because a draw in between
  // would shift the sequence against the twin's.
  kite::KtG::random->set_initialSeed(7);
  auto hits = screen->castSpellActionOnTargets(*make<KtPoint>(), s, act, targets);
  std::vector<Ref<kite::KtSprite>> reported;
  for (const auto& h : hits) reported.push_back(h.thing);
  EXPECT_EQ(reported, expected);
  // The expected count is 1 for a dummy in the list and 0 for one outside it, so this also catches
  // a status given but not reported, or given twice.
  for (const auto& d : dummies)
    EXPECT_EQ(d->statuses, std::count(expected.begin(), expected.end(), d));
}

TEST_F(State_BattleSpellsTest, ABoostOnTheZapRoadIsFreeAndOnlyForDefenders) {
  auto archer = m->placeDefender(bow1, nullptr, 2, 2, false);
  auto s = spell("zap", "");
  auto hits = screen->castSpellActionOnTargets(*make<KtPoint>(), s, action("verb=\"boost\" target_type=\"creature\""),
                                               {dummy(1, 1), archer});
  // The action's type "creature" lets both targets through; the boost itself is then tried for the
  // archer alone. The dummy is passed over without a hit.
  ASSERT_EQ(screen->boosts.size(), 1u);
  EXPECT_EQ(screen->boosts[0].first, archer);
  EXPECT_TRUE(screen->boosts[0].second) << "free";
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].thing, archer);
  // A boost that was tried and refused gives no hit, so the zap would draw no bolt and would not
  // count as having taken effect.
  screen->boostAnswer = false;
  EXPECT_TRUE(screen->castSpellActionOnTargets(*make<KtPoint>(), s, action("verb=\"boost\" target_type=\"defender\""),
                                               {archer}).empty());
}

// ---------------------------------------------------------------- global road

TEST_F(State_BattleSpellsTest, GlobalActionsUseOneMouseSquareAndLeaveTheCasterOut) {
  // One enemy stands on the pointer's square and the other far off. The first action reaches both,
  // the second with its radius of 2 can reach the near one.
  auto a = enemy(4, 4), b = enemy(18, 10);
  field->setMouseSquareLoc(4, 4, 0.5, 0.5);
  auto s = spell("global",
                 "<action verb=\"damage\" target_type=\"enemy\" damage=\"5\" targets=\"all\"/>"
                 "<action verb=\"damage\" target_type=\"enemy\" damage=\"5\" target_radius=\"2\" targets=\"all\"/>");
  const double ha = a->health, hb = b->health;
  // With neither point nor caster the actions use the field's mouse square. A point, when given,
  // takes its place, as in the casts at (6, 6) below.
  EXPECT_TRUE(screen->castSpellActions(s, nullptr, nullptr));
  EXPECT_LT(b->health, hb) << "no target_radius: however far";
  EXPECT_LT(a->health, ha);

  auto caster = enemy(6, 6);
  const double hc = caster->health;
  auto self = spell("global", "<action verb=\"damage\" target_type=\"enemy\" damage=\"5\" targets=\"all\"/>");
  // The other enemies are hit by this cast as well, but just the caster's health is looked at. It
  // stands on the very point of the cast, so distance can't be what saves it; it is left out until
  // the action says include_self.
  screen->castSpellActions(self, make<KtPoint>(6, 6), caster);
  EXPECT_EQ(caster->health, hc) << "not among its own targets";
  auto incl = spell("global", "<action verb=\"damage\" target_type=\"enemy\" damage=\"5\" targets=\"all\" include_self=\"true\"/>");
  screen->castSpellActions(incl, make<KtPoint>(6, 6), caster);
  EXPECT_LT(caster->health, hc);
}

TEST_F(State_BattleSpellsTest, ASplashAlwaysCountsAndItsRadiusDefaultsOrCoversHalfTheLargerSide) {
  auto s = spell("global", "<action verb=\"splash\" target_type=\"enemy\" damage=\"x\" shape=\"box\" sfx_loop=\"hum\"/>", 12);
  // A splash answers true on an empty field, where a damage action would answer false. The caller
  // takes that as a successful cast, so the psi stays spent and the sound and visual follow.
  EXPECT_TRUE(screen->castSpellActions(s, make<KtPoint>(1, 1), nullptr)) << "no targets at all";
  ASSERT_EQ(m->splashes.size(), 1u);
  const auto& sp = m->splashes[0];
  // Without a radius in the action the splash gets 0, and damage "x" reads the spell's _x, here
  // 12. The splash is marked harmless on this road, while a bomb's splash is not.
  EXPECT_EQ(sp.attack->splash_radius, 0);
  EXPECT_EQ(sp.attack->final_damage, 12);
  EXPECT_EQ(sp.attack->shape, "box");
  EXPECT_EQ(sp.attack->type, "splash");
  EXPECT_TRUE(sp.harmless);
  EXPECT_EQ(sp.loop, "hum");
  EXPECT_EQ(sp.point, nullptr);
  auto wide = spell("global", "<action verb=\"splash\" target_type=\"enemy\" radius=\"-2\"/>");
  screen->castSpellActions(wide, make<KtPoint>(1, 1), nullptr);
  // A radius of -2 stands for half the larger side of the map. The map has 20 by 12 squares, so
  // the result is 10 and not 6. The shape falls back to "circle" when the action names none.
  EXPECT_EQ(m->splashes.back().attack->splash_radius, 10) << "half of 20 squares";
  EXPECT_EQ(m->splashes.back().attack->shape, "circle");

  auto archer = m->placeDefender(bow1, nullptr, 2, 2, false);
  // The caster is recorded by its kind: a defender in one field, an enemy in the other with the
  // defender left null. Whoever reads a splash can tell from this which side it belongs to.
  screen->_act_splash(archer, {}, nullptr, 1, nullptr, "circle");
  EXPECT_EQ(m->splashes.back().defender, archer);
  auto rat = enemy(3, 3);
  screen->_act_splash(rat, {}, nullptr, 1, nullptr, "circle", 2);
  EXPECT_EQ(m->splashes.back().enemy, rat);
  EXPECT_EQ(m->splashes.back().defender, nullptr);
}

TEST_F(State_BattleSpellsTest, AGlobalHealOfNobodyWoundedFailsAndPlaysNothing) {
  hub->options = testing::optionsOf({{"access.flashing", "true"}});
  auto archer = m->placeDefender(bow1, nullptr, 2, 2, false);
  at(archer, 2, 2);
  archer->cStats = make<CreatureStats>();
  archer->cStats->hp = 100;
  // Health of 50 out of 100 is not enough to be healed: the wounded flag decides, and it is still
  // false at the first cast. The flag is raised near the end, with the health untouched, and the
  // same spell then succeeds.
  archer->health = 50;
  auto heal = spell("global", "<action verb=\"heal\" target_type=\"defender\" hp=\"10\" targets=\"all\"/>");
  EXPECT_FALSE(screen->castSpellGlobal(heal, nullptr, make<KtPoint>(2, 2)));
  // Sound and visual come after the actions and depend on their answer. A global spell that
  // changed nothing is therefore silent, and the caller can refund it.
  EXPECT_TRUE(sounds->played.empty());
  EXPECT_TRUE(screen->globalVisuals.empty());
  // The hero is now the one wounded creature, and the cast must still fail, because he is left out
  // of healing. If he were counted, his wound would make the cast a success.
  keeperSprite->wounded = true;
  EXPECT_FALSE(screen->castSpellGlobal(heal, nullptr, make<KtPoint>(2, 2)))
      << "the protected hero's kind is not healed";
  archer->wounded = true;
  EXPECT_TRUE(screen->castSpellGlobal(heal, nullptr, make<KtPoint>(2, 2)));
  EXPECT_EQ(sounds->played, std::vector<std::string>{"test_sound"});
}

TEST_F(State_BattleSpellsTest, AGlobalSpellShakesAndFlashesOnlyWhileFlashingIsAllowed) {
  auto savedCamera = kite::KtG::camera;
  // The camera is global state, so the test puts its own in place to read the shake from and gives
  // the earlier one back at the end. The same holds for the static flash, which is reset there
  // too.
  kite::KtG::camera = make<kite::KtCamera>(0, 0, 100, 100);
  auto s = spell("global", "<action verb=\"splash\" target_type=\"enemy\"/>");
  auto effect = vellum::core::Dynamic::map();
  effect->set("quakeAmount", 6);
  effect->set("quakeTime", 1.2);
  effect->set("flashColor", 0xFFF4D0);
  effect->set("flashTime", 0.25);
  s->spellEffect = effect;
  for (bool flashing : {false, true}) {
    SCOPED_TRACE(flashing);
    hub->options = testing::optionsOf({{"access.flashing", flashing ? "true" : "false"}});
    // Shake and flash would carry over from one pass to the next, so both are cleared first. The
    // recorders are emptied for the same reason.
    kite::KtG::camera->_fxShakeIntensity = 0;
    VEXILState::_flashFx = nullptr;
    sounds->played.clear();
    screen->globalVisuals.clear();
    EXPECT_TRUE(screen->castSpellGlobal(s, nullptr, make<KtPoint>(1, 1)));
    // The sound and the call of the visual do not depend on the option; just the shake of 6 and
    // the flash do. A spell with flashing off is thus still heard.
    EXPECT_EQ(sounds->played, std::vector<std::string>{"test_sound"});
    EXPECT_EQ(screen->globalVisuals.size(), 1u);
    EXPECT_EQ(kite::KtG::camera->_fxShakeIntensity, flashing ? 6 : 0);
    EXPECT_EQ(VEXILState::_flashFx != nullptr, flashing);
  }
  VEXILState::_flashFx = nullptr;
  kite::KtG::camera = savedCamera;
}

// ---------------------------------------------------------------- exalt

TEST_F(State_BattleSpellsTest, TheExaltDamageScalesWithTheProtectedHeroesAndEachCastStartsAfresh) {
  auto hero = m->get__mcguffin();
  // The order 2, 1, 2 shows a scaling that sticks to the shared definition. The right values are
  // 100, 50, 100; if each cast scaled the result of the one before, they would be 100, 100, 200.
  for (int32_t count : {2, 1, 2}) {
    SCOPED_TRACE(count);
    m->mcguffins = count;
    screen->zaps.clear();
    screen->castSpellExalt(hero);
    ASSERT_EQ(screen->zaps.size(), 1u);
    const auto& cast = screen->zaps[0];
    EXPECT_EQ(cast.caster, hero);
    EXPECT_FALSE(cast.casterFlag);
    EXPECT_EQ(cast.attack, nullptr);
    const auto& acts = *cast.spell->spellActions;
    ASSERT_EQ(acts.size(), 2u);
    EXPECT_EQ(acts[0]->getValueStr("damage"), std::to_string(50 * count));
    // The text "x" stands for the spell's magnitude and is not a number to multiply, so it must
    // come through unchanged. The amount of reduce_health beside it is scaled: 20 for two heroes,
    // 10 for one.
    EXPECT_EQ(acts[1]->getValueStr("damage"), "x") << "a magnitude is not scaled";
    EXPECT_EQ(acts[1]->getValueStr("amount"), std::to_string(10 * count)) << "reduce_health";
  }
  EXPECT_EQ(screen->exaltBursts.size(), 3u);
  EXPECT_EQ(screen->exaltBursts[0], hero);
}

TEST_F(State_BattleSpellsTest, ExaltScalesOnlyDamageActionsAndReduceHealthAmounts) {
  Ref<Spell> exalt;
  for (const auto& s : *hub->list_base_spells)
    if (s->str_id == "exalt") exalt = s;
  ASSERT_TRUE(exalt);
  // The actions of the shared base definition are swapped for the test's own, since castSpellExalt
  // looks the spell up itself and takes none as an argument. They are put back right after the
  // cast, before the first assertion that could leave the test early.
  auto saved = exalt->spellActions;
  exalt->spellActions = actions(
      "<action verb=\"damage\" target_type=\"enemy\" damage=\"0\" flavor=\"poison\" amount=\"10\"/>"
      "<action verb=\"heal\" target_type=\"defender\" damage=\"50\"/>");
  m->mcguffins = 2;
  screen->castSpellExalt(m->get__mcguffin());
  exalt->spellActions = saved;
  ASSERT_EQ(screen->zaps.size(), 1u);
  const auto& acts = *screen->zaps[0].spell->spellActions;
  // Two heroes leave 0 at 0, and the amount of 10 stays because its flavour is not reduce_health.
  // In the second action the damage of 50 stays because the verb is "heal". The verb and the
  // flavour are both looked at, not just the attribute's name.
  EXPECT_EQ(acts[0]->getValueStr("damage"), "0");
  EXPECT_EQ(acts[0]->getValueStr("amount"), "10") << "poison is not scaled";
  EXPECT_EQ(acts[1]->getValueStr("damage"), "50") << "not a damage action";
}

// ---------------------------------------------------------------- objects and bombs

class State_BattleObjectsTest : public test::SpellsFixture {
 protected:
  void SetUp() override {
    SpellsFixture::SetUp();
    // The table belongs to the hub's index and is shared, and casts add records to it, such as
    // "mine_spell". A copy of the map is kept so that TearDown can drop those again. The copy
    // holds the same records, not clones, so a test that wants to edit a record copies it first.
    table = hub->index->interactives;
    saved = *table;
    for (const char* id : {"mine", "mine_3", "charge_small", "charge_big", "crate"}) {
      auto d = make<InteractiveData>();
      d->id = id;
      d->type = std::string(id) == "crate" ? "crate" : "bomb";
      // For a bomb, x multiplies the damage and y the radius. They are given values other than 1,
      // so that a factor left out shows up in the expected numbers.
      d->x = 3;
      d->y = 2;
      d->bomb = InteractiveBomb{10, 1, std::string("boom"), std::string("splash_snd")};
      (*table)[id] = d;
      // Art is registered under the plain id as well, because a placed object gets a sprite.
      featureArt(id);
    }
  }
  void TearDown() override {
    *table = saved;
    SpellsFixture::TearDown();
  }
  // Returns the spell and, as a side effect, stores the matching create action in made. The two
  // belong together: a second call replaces the action, so a spell from an earlier call would then
  // be cast with the newer id. The spell's _x is 5.
  Ref<Spell> maker(double level, double maxLevel, const std::string& id) {
    auto s = spell("zap", "", 5);
    s->level = level;
    s->max_level = maxLevel;
    made = action("verb=\"create\" target_type=\"interactive\" target_value=\"" + id + "\" time=\"3\"");
    return s;
  }
  std::shared_ptr<std::map<std::string, Ref<InteractiveData>>> table;
  std::map<std::string, Ref<InteractiveData>> saved;
  Ref<SpellAction> made;
};

struct CreateCase {
  const char* id;
  double level;
  double maxLevel;
  const char* placed;  // nullptr: nothing placed
};

TEST_F(State_BattleObjectsTest, TheObjectIsThePlainIdOrTheLevelsOrTheSizesForm) {
  // The plain id comes first, so "mine" at level 3 gives "mine" although "mine_3" exists as well.
  // "charge" has no plain record and goes by size: level 1 of 8 is small, 4 of 8 is big, and 3 of
  // 8 gives neither of the two records, so nothing is placed.
  const CreateCase cases[] = {
      {"mine", 3, 8, "mine_spell"},     {"charge", 1, 8, "charge_small_spell"},
      {"charge", 3, 8, nullptr},        {"charge", 4, 8, "charge_big_spell"},
      {"nothing", 1, 8, nullptr},       {"", 1, 8, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.level));
    auto s = maker(c.level, c.maxLevel, c.id);
    const bool placed = screen->castSpellActionCreate(*make<KtPoint>(1, 1), s, made, nullptr);
    EXPECT_EQ(placed, c.placed != nullptr);
    if (c.placed) {
      // The object is placed under the found id with "_spell" added, and the table gets a record
      // of that name.
      EXPECT_TRUE(table->count(c.placed));
      EXPECT_EQ(field->_interactives.back()->id, c.placed);
    }
  }
  auto s = maker(3, 8, "mine");
  // With the plain record gone, the same spell at level 3 falls back to the id with its level. The
  // level is a double and must be written as "3", since "mine_3.0" or the like would not be in the
  // table.
  table->erase("mine");
  EXPECT_TRUE(screen->castSpellActionCreate(*make<KtPoint>(1, 1), s, made, nullptr));
  EXPECT_EQ(field->_interactives.back()->id, "mine_3_spell") << "with the level, whole";
  auto other = maker(1, 8, "mine");
  other->spellActions = nullptr;
  // The id names an existing record, so the refusal comes from the target type: "create" makes
  // interactive objects and nothing else here.
  auto wrongKind = action("verb=\"create\" target_type=\"enemy\" target_value=\"mine_3\"");
  EXPECT_FALSE(screen->castSpellActionCreate(*make<KtPoint>(1, 1), other, wrongKind, nullptr));
}

TEST_F(State_BattleObjectsTest, ObjectsOfOneIdShareOneSpellRecordAndStandOnTheirSquare) {
  auto s = maker(1, 8, "mine");
  auto report = make<KtPoint>(-1, -1);
  // The object stands on the whole square, (3.7, 2.2) becoming (3, 2), while the report gets the
  // point as it was given. The report may be null, as in the next call.
  ASSERT_TRUE(screen->castSpellActionCreate(*make<KtPoint>(3.7, 2.2), s, made, report));
  ASSERT_TRUE(screen->castSpellActionCreate(*make<KtPoint>(5, 5), s, made, nullptr));
  EXPECT_DOUBLE_EQ(report->x, 3.7);
  EXPECT_DOUBLE_EQ(report->y, 2.2);
  ASSERT_GE(field->_interactives.size(), 2u);
  // Two objects were added, so the first of them is the last but one in the field's list.
  auto first = field->_interactives[field->_interactives.size() - 2];
  EXPECT_EQ(first->x, 3);
  EXPECT_EQ(first->y, 2);
  auto record = (*table)["mine_spell"];
  // Indexing a map adds a null record when the key is missing, so this check must come before the
  // record is used.
  ASSERT_TRUE(record);
  // The record for spell-made objects is a copy with x set back to 1. A bomb from a spell gets its
  // strength from the spell, and a kept x of 3 would multiply it again. The plain record must stay
  // as it is for objects that come with a map.
  EXPECT_NE(record, (*table)["mine"]);
  EXPECT_EQ(record->x, 1) << "working values reset";
  EXPECT_EQ((*table)["mine"]->x, 3) << "the plain record keeps its values";
  auto sprite = std::dynamic_pointer_cast<InteractiveSprite>(first->sprite);
  ASSERT_TRUE(sprite);
  // The entry holds its sprite and the sprite points back weakly, hence the lock. Two strong
  // pointers would keep both alive after the object is taken off the field.
  EXPECT_EQ(sprite->entry.lock(), first);
  EXPECT_EQ(sprite->time, 3);
  EXPECT_EQ(sprite->spell, nullptr);
}

TEST_F(State_BattleObjectsTest, ADamageZapSetsOffABombAndReportsItsSquareCentre) {
  auto s = maker(1, 8, "mine");
  ASSERT_TRUE(screen->castSpellActionCreate(*make<KtPoint>(4, 4), s, made, nullptr));
  auto entry = field->_interactives.back();
  // The heal comes first because it must leave the bomb in place; the damage after it takes the
  // bomb off the field. The entry is held by the test, so its sprite can still be compared
  // afterwards.
  auto heal = screen->castSpellActionOnTargets(
      *make<KtPoint>(), s, action("verb=\"heal\" target_type=\"interactive\" hp=\"5\""), {entry->sprite});
  EXPECT_TRUE(heal.empty());
  EXPECT_TRUE(m->splashes.empty());
  auto hits = screen->castSpellActionOnTargets(
      *make<KtPoint>(), s, action("verb=\"damage\" target_type=\"interactive\" damage=\"5\""), {entry->sprite});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].thing, entry->sprite);
  EXPECT_DOUBLE_EQ(hits[0].loc->x, 4.5);
  EXPECT_DOUBLE_EQ(hits[0].loc->y, 4.5);
  EXPECT_EQ(m->splashes.size(), 1u);
  EXPECT_EQ(std::count(field->_interactives.begin(), field->_interactives.end(), entry), 0)
      << "taken off the field";
}

TEST_F(State_BattleObjectsTest, OnlyABombGoesOff) {
  // The entry's square is left at its default, and the point becomes (0.5, 0.5), so the default is
  // square (0, 0). The point is written before the kind of object is looked at, which is why a
  // crate fills it too.
  auto entry = std::make_shared<BattleField::Interactive>();
  entry->id = "crate";
  auto point = make<KtPoint>();
  EXPECT_FALSE(screen->castSpellTriggers(entry, nullptr, point));
  EXPECT_DOUBLE_EQ(point->x, 0.5) << "the centre, whatever the answer";
  EXPECT_FALSE(screen->castSpellTriggers(nullptr, nullptr, point));
  EXPECT_FALSE(screen->triggerSomething(entry));
  entry->id = "mine";
  EXPECT_TRUE(screen->triggerSomething(entry));
  // One splash after all the calls shows that neither the crate nor the null entry set anything
  // off.
  EXPECT_EQ(m->splashes.size(), 1u);
}

TEST_F(State_BattleObjectsTest, ABombsDamageAndRadiusByOwnerAndSpell) {
  auto explosion = screen->getExplosion();
  ASSERT_TRUE(explosion);
  // getExplosion gives the hub's own record, not a copy. Its values are noted first, because the
  // expected numbers are built from them and the test later changes one of them.
  const double mult = explosion->attack_mult, radius = explosion->splash_radius,
               damage = explosion->final_damage;
  auto entry = std::make_shared<BattleField::Interactive>();
  entry->id = "mine";
  entry->x = 4;
  entry->y = 4;
  auto data = (*table)["mine"];  // x 3, y 2, base damage 10

  // No owner: the record's own damage, multiplied.
  ASSERT_TRUE(screen->triggerBomb(entry, data, nullptr));
  // The factors are the explosion's multiplier, the record's base damage of 10, the explosion's
  // own damage and the record's x of 3. The radius is the explosion's times the record's y of 2.
  EXPECT_DOUBLE_EQ(m->splashes.back().attack->final_damage, mult * 10 * damage * 3);
  EXPECT_DOUBLE_EQ(m->splashes.back().attack->splash_radius, radius * 2);
  EXPECT_EQ(m->splashes.back().attack->sfx_splash, "splash_snd");
  EXPECT_EQ(sounds->played.back(), "boom");
  // The second blast shows that the multiplication is done on a copy. If it were done on the hub's
  // record, the radius would double with each bomb.
  ASSERT_TRUE(screen->triggerBomb(entry, data, nullptr));
  EXPECT_DOUBLE_EQ(m->splashes.back().attack->splash_radius, radius * 2) << "the same radius again";
  EXPECT_EQ(explosion->splash_radius, radius) << "the hub's record is not changed";
  EXPECT_EQ(explosion->final_damage, damage);

  // A defender's skill that is no spell skill, no spell: the base damage counts twice.
  auto laid = data->copy();
  laid->owner = InteractiveOwner{std::string("defender"), std::string("berserker"),
                                 std::string("ox"), std::string("cleave"), 2};
  // With the multiplier at 1 the expected damage can be written as plain numbers. This edits the
  // hub's shared record, so the last line of the test puts the old value back.
  explosion->attack_mult = 1;
  screen->triggerBomb(entry, laid, nullptr);
  // With an owner but no spell, the base damage takes the place of the explosion's own: 1 * 10 *
  // 10 * 3 = 300. When a spell is passed its _x of 7 stands there instead, which gives 210.
  EXPECT_DOUBLE_EQ(m->splashes.back().attack->final_damage, 100 * 3);
  auto zap = spell("zap", "", 7, 4);
  zap->level = 3;
  screen->triggerBomb(entry, laid, zap);
  EXPECT_DOUBLE_EQ(m->splashes.back().attack->final_damage, 1 * 10 * 7 * 3) << "the spell's x";

  // A spell skill: the skill spell's x and y before the multipliers.
  laid->owner->classID = "mcguffin";
  laid->owner->handle = "keeper";
  // The owner's skill now names a spell, so the values of that spell win over those of the spell
  // passed in. Its _y also replaces the explosion's radius before the multiplication by the
  // record's y.
  laid->owner->skill = "zap";
  auto keeperZap = screen->getSpellByName("zap", false, nullptr, 1);
  ASSERT_TRUE(keeperZap);
  screen->triggerBomb(entry, laid, zap);
  EXPECT_DOUBLE_EQ(m->splashes.back().attack->final_damage, 1 * 10 * keeperZap->_x * 3);
  EXPECT_DOUBLE_EQ(m->splashes.back().attack->splash_radius, keeperZap->_y * 2);
  explosion->attack_mult = mult;
}

TEST_F(State_BattleObjectsTest, ABombHitsTheEnemiesAroundItsSquaresCornerButNotPhasedOnes) {
  // (3.4, 4) lies 0.6 from the corner (4, 4) and more than 1 from the centre (4.5, 4.5).
  auto byCorner = enemy(3.4, 4), phased = enemy(4, 4.5), far = enemy(5.2, 4.6);
  phased->phasedOut = true;
  auto entry = std::make_shared<BattleField::Interactive>();
  entry->id = "mine";
  entry->x = 4;
  entry->y = 4;
  auto data = (*table)["mine"]->copy();
  data->y = 2;
  auto explosion = screen->getExplosion();
  const double radius = explosion->splash_radius;
  explosion->splash_radius = 0.5;  // 1 square with the data's y
  screen->triggerBomb(entry, data, nullptr);
  // The shared radius goes back before any check is made. The splash has already kept its own
  // values by then.
  explosion->splash_radius = radius;
  const auto& targets = m->splashes.back().targets;
  EXPECT_EQ(targets, (std::vector<Ref<CreatureSprite>>{byCorner}));
  EXPECT_DOUBLE_EQ(m->splashes.back().point->x, 4);
  EXPECT_DOUBLE_EQ(m->splashes.back().point->y, 4);
  EXPECT_EQ(m->splashes.back().defender, nullptr);
  EXPECT_FALSE(m->splashes.back().harmless);
  (void)far;
}

TEST_F(State_BattleObjectsTest, WithoutAnExplosionNothingGoesOff) {
  // The explosion is looked up among the hub's attacks, so an empty list makes it unavailable.
  // Swapping the pointer and putting it back leaves the real list untouched.
  auto savedAttacks = hub->list_attacks;
  hub->list_attacks = std::make_shared<std::vector<Ref<CreatureAttack>>>();
  auto entry = std::make_shared<BattleField::Interactive>();
  entry->id = "mine";
  EXPECT_FALSE(screen->triggerBomb(entry, (*table)["mine"], nullptr));
  EXPECT_TRUE(m->splashes.empty());
  hub->list_attacks = savedAttacks;
}

// ---------------------------------------------------------------- battle actions

TEST_F(State_BattleSpellsTest, HealingSkipsTheUnwoundedAndTheProtectedHerosKind) {
  auto a = dummy(1, 1), b = dummy(2, 2);
  a->wounded = true;
  a->cStats = make<CreatureStats>();
  a->cStats->hp = 200;
  keeperSprite->wounded = true;
  // One wounded creature that may be healed is enough for true. The unwounded dummy, the null and
  // the wounded hero are passed over, and when just such targets are given the answer is false.
  EXPECT_TRUE(screen->_act_heal(30, {a, b, nullptr, keeperSprite}, nullptr));
  EXPECT_EQ(a->healing, std::vector<double>{30});
  EXPECT_TRUE(b->healing.empty());
  EXPECT_FALSE(screen->_act_heal(30, {b, keeperSprite}, nullptr));
  // The share is taken of the full hp, not of what is missing or left: 0.5 of 200 is 100.
  EXPECT_TRUE(screen->_act_healPercent(0.5, {a}, nullptr));
  EXPECT_EQ(a->healing.back(), 100);
}

TEST_F(State_BattleSpellsTest, DamageHitsEveryPresentTarget) {
  auto a = dummy(1, 1), b = dummy(2, 2);
  // Each target gets the full 12; there is no attenuation in this action, which belongs to the zap
  // road. The answer is false when no target is present.
  EXPECT_TRUE(screen->_act_damage(12, {a, nullptr, b}, nullptr));
  EXPECT_EQ(a->damage, std::vector<double>{12});
  EXPECT_EQ(b->damage, std::vector<double>{12});
  EXPECT_FALSE(screen->_act_damage(12, {nullptr}, nullptr));
}

TEST_F(State_BattleSpellsTest, StatusesByRateAndType) {
  auto plain = enemy(3, 3), armoured = enemy(5, 5);
  // The two enemies differ in this type alone, so a difference in the results can come from
  // nothing but the flavour's type condition.
  armoured->_types->push_back("armoured");
  // Rates of 0 and 1 make the outcome certain whatever the generator draws, so no seed is needed.
  // In the third row the rate would give the status to both, and the type condition keeps it from
  // the plain one.
  struct Case {
    double rate;
    const char* vs;
    bool plainGets, armouredGets;
  } cases[] = {{0, "", false, false}, {1, "", true, true}, {1, "armoured", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + c.vs);
    // A status left from the row before would look like one just given, so both enemies are
    // cleared first.
    plain->clearStatuses();
    armoured->clearStatuses();
    auto flavor = make<CreatureAttackFlavor>("slow", 0.5, 3.0, c.rate, std::string(c.vs));
    EXPECT_EQ(screen->_act_giveStatus(flavor, {plain, armoured}), c.plainGets || c.armouredGets);
    EXPECT_EQ(plain->hasStatus("slow"), c.plainGets);
    EXPECT_EQ(armoured->hasStatus("slow"), c.armouredGets);
  }
  auto flavor = make<CreatureAttackFlavor>("slow", 0.5, 3.0, 1.0);
  // After the last row just the armoured enemy has "slow", and the answer is still true: one
  // removal is enough. The second call finds nothing and gives false.
  EXPECT_TRUE(screen->_act_removeStatus(flavor, {plain, armoured}));
  EXPECT_FALSE(armoured->hasStatus("slow"));
  EXPECT_FALSE(screen->_act_removeStatus(flavor, {plain, armoured})) << "nothing left to remove";
}

}  // namespace
}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {
namespace {

// ---------------------------------------------------------------- zaps

class State_BattleZapTest : public test::SpellsFixture {
 protected:
  void SetUp() override {
    SpellsFixture::SetUp();
    // Lets the cast run through the real zap code instead of the recording answer. The bolts are
    // still just recorded until a test sets realBolts.
    screen->realZap = true;
    archer = m->placeDefender(bow1, nullptr, 2, 2, false);
    at(archer, 2, 2);
    // The archer's square (2, 2) differs from the pointer's square (1, 1) set below. A zap that
    // starts at the wrong one of them therefore lands its effects in a visibly different place.
    archer->squareX = 2;
    archer->squareY = 2;
    field->setMouseSquareLoc(1, 1, 0.5, 0.5);
  }
  Ref<DefenderSprite> archer;
};

TEST_F(State_BattleZapTest, AChainDrawsOneBoltASquareFromTheCasterAndThenFromHitToHit) {
  // From the pointer on (1, 1) the enemies lie in a row, so nearest first means a, b, c. The first
  // action hits the three, and the second finds the nearest again.
  auto a = enemy(3, 1), b = enemy(6, 1), c = enemy(9, 1);
  auto zap = spell("zap",
                   "<action verb=\"damage\" target_type=\"enemy\" damage=\"1\" targets=\"3\"/>"
                   "<action verb=\"damage\" target_type=\"enemy\" damage=\"1\" targets=\"1\"/>");
  EXPECT_TRUE(screen->trySpell(zap, nullptr, nullptr));
  ASSERT_EQ(screen->bolts.size(), 3u) << "the second action hit a square already hit";
  // A null start stands for the hero. Each later bolt starts from the thing hit before it, so the
  // chain's order is the order of the hits and not that of the distances from the hero.
  EXPECT_EQ(screen->bolts[0].from, nullptr) << "the hero's own zap starts at the hero";
  EXPECT_EQ(screen->bolts[1].from, a);
  EXPECT_EQ(screen->bolts[2].from, b);
  EXPECT_DOUBLE_EQ(screen->bolts[2].x, 9.5);
  EXPECT_EQ(screen->bolts[2].index, 2);
  // The sound goes with an action that took effect, not with a bolt: two actions give two sounds
  // though the second one drew nothing.
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"test_sound", "test_sound"}));

  screen->bolts.clear();
  // With this enemy the first action hits d. The second takes the two nearest, d and a; d's square
  // already has a bolt, so just a adds one, and it starts from d. The chain therefore runs on
  // across actions.
  auto d = enemy(0, 1);  // nearest to the pointer now
  auto again = spell("zap",
                     "<action verb=\"damage\" target_type=\"enemy\" damage=\"1\" targets=\"1\"/>"
                     "<action verb=\"damage\" target_type=\"enemy\" damage=\"1\" targets=\"2\"/>");
  screen->trySpell(again, nullptr, nullptr);
  ASSERT_EQ(screen->bolts.size(), 2u) << "d again adds none, a extends the chain";
  EXPECT_DOUBLE_EQ(screen->bolts[0].x, 0.5);
  EXPECT_DOUBLE_EQ(screen->bolts[1].x, 3.5);
  EXPECT_EQ(screen->bolts[1].from, d);
  (void)c;
}

TEST_F(State_BattleZapTest, AnExclusiveActionIsSkippedOnceAnotherTookEffect) {
  auto a = enemy(3, 1);
  const double h = a->health;
  auto zap = spell("zap",
                   "<action verb=\"damage\" target_type=\"enemy\" damage=\"1\"/>"
                   "<action verb=\"damage\" target_type=\"enemy\" damage=\"50\" exclusive=\"true\"/>");
  screen->trySpell(zap, nullptr, nullptr);
  // The first action costs little health and takes effect, so the exclusive one must not run. If
  // it did, the health would end below h - 50.
  EXPECT_GT(a->health, h - 50);
  // The first exclusive action finds no target through its filter and so does not count as having
  // taken effect. The second one is then allowed to run, which gives the single bolt.
  auto first = spell("zap",
                     "<action verb=\"damage\" target_type=\"defender\" damage=\"1\" exclusive=\"true\" filter=\"nobody\"/>"
                     "<action verb=\"damage\" target_type=\"enemy\" damage=\"1\" exclusive=\"true\"/>");
  screen->bolts.clear();
  EXPECT_TRUE(screen->trySpell(first, nullptr, nullptr)) << "an exclusive action is tried while none took effect";
  EXPECT_EQ(screen->bolts.size(), 1u);
}

TEST_F(State_BattleZapTest, ACreationCountsAndSoundsButDrawsNoBoltAndACreaturesZapStartsAtItsSquare) {
  auto table = hub->index->interactives;
  // The mine is added to the shared table for this test alone, so the table is saved here and put
  // back once the object has been checked.
  auto saved = *table;
  auto mine = make<InteractiveData>();
  mine->id = "mine";
  mine->type = "bomb";
  (*table)["mine"] = mine;
  featureArt("mine");
  auto zap = spell("zap", "<action verb=\"create\" target_type=\"interactive\" target_value=\"mine\"/>");
  // The attack may be null on this road. The cast counts as a success because the object was
  // placed, although no creature was hit.
  EXPECT_TRUE(screen->castCreatureSpell(zap, archer, nullptr));
  EXPECT_TRUE(screen->bolts.empty());
  EXPECT_EQ(sounds->played, std::vector<std::string>{"test_sound"});
  ASSERT_FALSE(field->_interactives.empty());
  EXPECT_EQ(field->_interactives.back()->x, 2) << "the caster's square, not the pointer's";
  EXPECT_EQ(field->_interactives.back()->y, 2);
  *table = saved;

  // There are no enemies on the field in this test, so the action finds nothing, the cast answers
  // false and no sound is played. A spell without actions ends the same way.
  auto nothing = spell("zap", "<action verb=\"damage\" target_type=\"enemy\" damage=\"1\"/>");
  sounds->played.clear();
  EXPECT_FALSE(screen->trySpell(nothing, nullptr, nullptr)) << "no target: nothing counts";
  EXPECT_TRUE(sounds->played.empty());
  EXPECT_FALSE(screen->trySpell(spell("zap", ""), nullptr, nullptr));
}

TEST_F(State_BattleZapTest, AUniqueChainLeavesOnlyItsLastBoltOnTheField) {
  // Puts real updaters on the field, since ending the earlier bolts of a unique spell can be seen
  // just there.
  screen->realBolts = true;
  enemy(3, 1);
  enemy(6, 1);
  enemy(9, 1);
  auto zap = spell("zap", "<action verb=\"damage\" target_type=\"enemy\" damage=\"1\" targets=\"3\"/>");
  auto effect = vellum::core::Dynamic::map();
  effect->set("blend", "add");
  effect->set("times", vellum::core::Dynamic::array({1.0, 1.0}));
  zap->spellEffect = effect;
  // The bolts carry the spell's str_id as their name, which is what the count below and the ending
  // of earlier bolts go by.
  zap->str_id = "chain";
  auto count = [&] {
    return std::count_if(field->_spells.begin(), field->_spells.end(),
                         [](const auto& s) { return s->name == "chain" && !s->finished; });
  };
  screen->trySpell(zap, nullptr, nullptr);
  // The spell is not unique yet, so the three bolts of the chain live side by side. With unique
  // set, each new bolt ends those of its name, both from this first cast and from its own chain.
  // One is left, where six would be without the flag.
  EXPECT_EQ(count(), 3);
  zap->unique = true;
  screen->trySpell(zap, nullptr, nullptr);
  EXPECT_EQ(count(), 1);
}

}  // namespace
}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {
namespace {

// ---------------------------------------------------------------- visuals

class State_BattleVisualsTest : public test::SpellsFixture {
 protected:
  // A pixel point of the field back in squares.
  Ref<KtPoint> squares(const Ref<KtPoint>& px) {
    // Takes off the field's position and divides by the size of a square, so the expected points
    // can be written in squares whatever the field's scale.
    return make<KtPoint>((px->x - field->get_x()) / field->squareWidth,
                         (px->y - field->get_y()) / field->squareHeight);
  }
};

TEST_F(State_BattleVisualsTest, TheExaltBurstSendsEightBoltsToTheMapsEdgesRowByRow) {
  at(keeperSprite, 5, 5);
  // The qualified name calls State_Battle's own method and passes by the recording override of the
  // test screen, which would just note the burst.
  screen->State_Battle::castExaltBurstVisual(keeper, keeperSprite);
  ASSERT_EQ(screen->pixelBolts.size(), 8u);
  // The map has 20 by 12 squares, so the ends lie one square outside it: x at -1, 10 or 21 and y
  // at -1, 6 or 13. Of these nine pairs the middle (10, 6) is left out, which gives eight, listed
  // row by row from the top.
  const double ends[8][2] = {{-1, -1}, {10, -1}, {21, -1}, {-1, 6},
                             {21, 6},  {-1, 13}, {10, 13}, {21, 13}};
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    auto from = squares(screen->pixelBolts[i].first), to = squares(screen->pixelBolts[i].second);
    EXPECT_DOUBLE_EQ(from->x, 5.5);
    EXPECT_DOUBLE_EQ(from->y, 5.5);
    EXPECT_DOUBLE_EQ(to->x, ends[i][0]);
    EXPECT_DOUBLE_EQ(to->y, ends[i][1]);
  }
  // "exalt_burst" is unique: each bolt ends the earlier ones.
  EXPECT_EQ(std::count_if(field->_spells.begin(), field->_spells.end(),
                          [](const auto& s) { return s->name == "exalt_burst" && !s->finished; }),
            1);
}

TEST_F(State_BattleVisualsTest, SummonAndBoostSoundsAndTheBoltFromTheEdge) {
  auto archer = m->placeDefender(bow1, nullptr, 2, 2, false);
  at(archer, 2, 2);
  screen->State_Battle::castSummonVisual(archer);
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"spell_zap", "summon"}));
  // The summon visual also asks for the hero's casting pose, with the spell "summon".
  ASSERT_EQ(screen->mcgAnims.size(), 1u);
  EXPECT_EQ(screen->mcgAnims[0]->str_id, "summon");
  sounds->played.clear();
  // A level other than 0 makes it a boost: the second sound changes from "summon" to one that
  // carries the level.
  screen->State_Battle::castSummonVisual(archer, 3);
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"spell_zap", "sfx boost_3"}));
  screen->pixelBolts.clear();
  // The hero is moved far from the corner, so a bolt that still started at him would be seen. With
  // the last argument true it starts half a square in and one pixel above the top, and ends at the
  // centre of the archer's square.
  at(keeperSprite, 15, 9);
  screen->State_Battle::castSummonVisual(archer, 0, true);
  ASSERT_EQ(screen->pixelBolts.size(), 1u);
  EXPECT_DOUBLE_EQ(screen->pixelBolts[0].first->x, field->squareWidth * 0.5);
  EXPECT_DOUBLE_EQ(screen->pixelBolts[0].first->y, -1);
  auto to = squares(screen->pixelBolts[0].second);
  EXPECT_DOUBLE_EQ(to->x, 2.5);
  EXPECT_DOUBLE_EQ(to->y, 2.5);
}

TEST_F(State_BattleVisualsTest, TheHerosCastingPoseWaitsForALivingHero) {
  auto zap = spell("zap", "");
  // A sprite may have no animation at all, so the name is read through a check and stands as
  // nullopt in that case.
  const auto before = keeperSprite->animation ? keeperSprite->animation->get_name() : std::nullopt;
  keeperSprite->dying = true;
  screen->State_Battle::doMcgSpellAnim(zap);
  EXPECT_EQ(keeperSprite->animation ? keeperSprite->animation->get_name() : std::nullopt, before);
  keeperSprite->dying = false;
  // The hero is alive again, so the dying check no longer holds the pose back. A magnitude of -1
  // leaves the animation as it was too.
  zap->magnitude = -1;
  screen->State_Battle::doMcgSpellAnim(zap);
  EXPECT_EQ(keeperSprite->animation ? keeperSprite->animation->get_name() : std::nullopt, before);
}

TEST_F(State_BattleVisualsTest, AGlobalVisualWithNothingToShowOnlyEndsAUniqueSpellsEarlierOnes) {
  hub->options = testing::optionsOf({{"access.flashing", "true"}});
  auto s = spell("global", "");
  s->str_id = "quake";
  // The name equals the str_id given to the spell above, which is how the visual finds the earlier
  // ones. It is put on the field directly, without a cast.
  auto earlier = make<SpellUpdater>("quake", "global", nullptr, SpellUpdater::Times{-1.0});
  field->addSpellObj(earlier);
  auto effect = vellum::core::Dynamic::map();
  effect->set("graphic", "");
  s->spellEffect = effect;
  screen->State_Battle::castGlobalEffectVisual(s);
  EXPECT_FALSE(earlier->finished) << "not unique";
  s->unique = true;
  screen->State_Battle::castGlobalEffectVisual(s);
  // The earlier updater is gone from the field's list, not just marked as finished.
  EXPECT_TRUE(std::none_of(field->_spells.begin(), field->_spells.end(),
                           [](const auto& u) { return u->name == "quake"; }));
}

TEST_F(State_BattleVisualsTest, TheOverlayGraphicCoversTheFieldForItsTimes) {
  hub->options = testing::optionsOf({{"access.flashing", "true"}});
  // The real factory is needed here, because the graphic's name is looked up among the effect
  // records. The check after it tells missing sample data from a failure of the visual.
  hub->factory_effect = make<Factory_Effect>(hub.get());
  ASSERT_TRUE(hub->factory_effect->getEffectParams("fx_dust")) << "the sample effects are read";
  auto s = spell("global", "");
  s->unique = false;
  auto effect = vellum::core::Dynamic::map();
  effect->set("graphic", "fx_dust");
  effect->set("blend", "normal");
  auto times = vellum::core::Dynamic::array();
  times->push_back(0.5);
  times->push_back(1.5);
  effect->set("times", times);
  s->spellEffect = effect;
  const size_t before = field->_spells.size();
  screen->State_Battle::castGlobalEffectVisual(s);
  ASSERT_EQ(field->_spells.size(), before + 1);
  auto dust = field->_spells.back()->obj;
  ASSERT_TRUE(dust);
  EXPECT_TRUE(dust->visible);
  EXPECT_GT(dust->alpha, 0);
  // As high as the field, centred on it.
  EXPECT_EQ(dust->get_height(), field->get_heightInPixels());
  // The offset is half the difference in width and is cut to a whole pixel. It is negative when
  // the graphic is wider than the field, so both cases are centred.
  EXPECT_EQ(dust->x, std::trunc(field->get_x() + (field->get_widthInPixels() - dust->get_width()) * 0.5));
  // Visible and not transparent by its flags does not mean that the picture has content. The frame
  // is drawn and its opaque bounds are measured to make sure of it.
  dust->drawFrame(true);
  ASSERT_TRUE(dust->framePixels);
  EXPECT_GT(UU::transparentBounds(*dust->framePixels).height, 0) << "the haze shows";
}

TEST_F(State_BattleVisualsTest, TheTileSweepCutsItsImageIntoOneSquareTilesOverTheField) {
  hub->options = testing::optionsOf({{"access.flashing", "true"}, {"video.graphics.sprites", "hd"}});
  // The square's size is fixed so that the numbers below hold: 20 squares of 48 make a field 960
  // pixels wide.
  field->squareWidth = 48;
  field->squareHeight = 48;
  auto s = spell("global", "");
  s->unique = false;
  auto effect = vellum::core::Dynamic::map();
  auto tile = vellum::core::Dynamic::map();
  tile->set("graphic", "fx_rubble");
  tile->set("direction", make<KtPoint>(1, 0));
  tile->set("blend", "multiply");
  effect->set("tile", tile);
  auto times = vellum::core::Dynamic::array();
  times->push_back(0.5);
  times->push_back(2.0);
  effect->set("times", times);
  s->spellEffect = effect;
  const size_t before = field->_spells.size();
  screen->State_Battle::castGlobalEffectVisual(s);
  ASSERT_EQ(field->_spells.size(), before + 1) << "only the sweep: no overlay graphic";
  auto updater = field->_spells.back();
  ASSERT_TRUE(updater->tiles);
  EXPECT_EQ(updater->type, "global");
  EXPECT_EQ(updater->times, SpellUpdater::Times{-1.0});
  EXPECT_EQ(updater->alphas, SpellUpdater::Times{1.0});
  auto& sweep = *updater->tiles;
  EXPECT_EQ(sweep.blend, vellum::display::BlendMode::Multiply);
  // The sweep lasts for the first of the two times. The updater itself gets the single time -1 and
  // full alpha, so the fading is left to the tiles.
  EXPECT_DOUBLE_EQ(sweep._data->duration, 0.5);
  EXPECT_EQ(sweep._data->color, 0xFFFFFFFFu);
  EXPECT_EQ(sweep._endStatus, kite::addons::transition::TransitionStatus::EMPTY) << "uncovering";
  auto tiles = *sweep._grpSprites->get_members();
  ASSERT_EQ(tiles.size(), 20u * 12u);
  // 64-pixel art on 48-pixel squares: 48 x 48 tiles, one frame per tile along the longer side.
  EXPECT_EQ(tiles[0]->frameWidth, 48);
  EXPECT_EQ(tiles[0]->frameHeight, 48);
  EXPECT_EQ(tiles[0]->numFrames, 17);
  EXPECT_EQ(tiles[0]->animation->getByName("out")->frameRate, 20);  // ceil(960 / 48)
  // The tiles run row by row from the top left: number 1 is the right neighbour of number 0, and
  // number 20 starts the second row.
  EXPECT_EQ(tiles[1]->x, field->get_x() + 48);
  EXPECT_EQ(tiles[20]->y, field->get_y() + 48);
  // The direction (1, 0) starts the columns one after another from the left. Each waits 0.5 / 20 =
  // 0.025 seconds longer than the one before, so the last column starts at 0.475.
  EXPECT_DOUBLE_EQ(tiles[19]->_delay, 19 * 0.5 / 20);
  // With flashing off nothing is drawn.
  hub->options = testing::optionsOf({{"access.flashing", "false"}, {"video.graphics.sprites", "hd"}});
  screen->State_Battle::castGlobalEffectVisual(s);
  EXPECT_EQ(field->_spells.size(), before + 1);
}

}  // namespace
}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {
namespace {

// ---------------------------------------------------------------- debug commands

class State_BattleDebugTest : public test::SpellsFixture {};

TEST_F(State_BattleDebugTest, InstaVictoryCountsTheFieldsEnemiesAndTheWavesToCome) {
  auto a = enemy(3, 3), b = enemy(5, 5), c = enemy(7, 7);
  a->xpReward = 5;
  b->xpReward = 7;
  c->xpReward = 100;
  // This enemy's 100 is large enough to be noticed if it were added; noReward must keep it out of
  // the sum.
  c->noReward = true;
  a->goldReward = 2;
  b->goldReward = 0;
  auto params = hub->factory_enemy->getEnemyParams("mire_rat");
  ASSERT_TRUE(params);
  auto stats = std::dynamic_pointer_cast<EnemyStats>(params->stats);
  ASSERT_TRUE(stats);
  // The stats belong to the shared record of the enemy kind, so they are saved, set to round
  // numbers and put back right after instaVictory. The level-up part may be missing and is zeroed
  // when present, so that it adds nothing.
  const double savedXp = stats->xp_reward, savedGold = stats->gold_reward;
  stats->xp_reward = 4;
  stats->gold_reward = 0;
  auto upStats = std::dynamic_pointer_cast<EnemyStats>(params->stats_up);
  const double savedUp = upStats ? upStats->xp_reward : 0;
  if (upStats) upStats->xp_reward = 0;
  // Makes sure that one rat of the wave is worth exactly 4 at the model's difficulty. If the
  // formula changes, this fails here and not in the total below.
  ASSERT_DOUBLE_EQ(EnemyStats::getLevelUpStat("xp_reward", 1, 4, 0, m->difficulty), 4);
  // The active waves are emptied, so what is still to come is the one wave of three rats below,
  // and the total does not depend on the sample battle.
  m->_active_waves = std::make_shared<BattleModel::Waves>();
  m->_inactive_waves = std::make_shared<BattleModel::Waves>();
  m->_inactive_waves->push_back(make<EnemyWave>("mire_rat", 3, 1, 1.0, std::vector<std::string>{"a"}, 0.0));
  screen->_xp = 0;
  screen->_gold = 0;
  screen->instaVictory();
  stats->xp_reward = savedXp;
  stats->gold_reward = savedGold;
  if (upStats) upStats->xp_reward = savedUp;
  // Traced: 5 and 7 from the two rewarded enemies on the field, and 3 * 4 from the wave, make 24.
  // The gold is the 2 of the first enemy, since the other and the wave give 0.
  EXPECT_DOUBLE_EQ(screen->_xp, 24);
  EXPECT_DOUBLE_EQ(screen->_gold, 2);
  EXPECT_TRUE(screen->battleWon);
  EXPECT_EQ(screen->ends, std::vector<bool>{true}) << "and the battle ends with its record";
}

TEST_F(State_BattleDebugTest, TheDebugLayerIsMadeOnceAndShownOrHidden) {
  // The first call makes the layer even when it is asked to hide it, so later calls just switch
  // its visibility. The same pointer after the second call shows that no second layer is stacked
  // on the first.
  screen->showDebugLayer(false);
  auto layer = screen->_debugLayer;
  ASSERT_TRUE(layer);
  EXPECT_FALSE(layer->visible);
  screen->showDebugLayer(true);
  EXPECT_EQ(screen->_debugLayer, layer);
  EXPECT_TRUE(layer->visible);
  ASSERT_EQ(layer->members->size(), 1u);
  auto sprite = std::dynamic_pointer_cast<kite::KtSprite>((*layer->members)[0]);
  ASSERT_TRUE(sprite);
  // The sprite is drawn at 200 by 120 and doubled by its scale, which makes it 400 by 240 on the
  // screen.
  EXPECT_EQ(sprite->frameWidth, 200);
  EXPECT_EQ(sprite->frameHeight, 120);
  EXPECT_DOUBLE_EQ(sprite->scale->x, 2);
  EXPECT_DOUBLE_EQ(sprite->alpha, 0.75);
}

TEST_F(State_BattleDebugTest, ConsoleDamageHurtsTheProtectedHero) {
  // The hero gets stats and a full health of his own, so the damage has something to be taken
  // from. Just the fall of the health is checked, not its exact size.
  keeperSprite->cStats = make<CreatureStats>();
  keeperSprite->cStats->hp = 100;
  keeperSprite->health = 100;
  const double before = keeperSprite->health;
  screen->consoleDamage(5);
  EXPECT_LT(keeperSprite->health, before);
}

}  // namespace
}  // namespace com::corvanta::vexil
