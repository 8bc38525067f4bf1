/*
 * Builds battles from small maps written as XML, or from the sample map, and checks what the
 * battle model does with them. Most tests follow one path: change the heroes, rules or map first,
 * call battle() to construct the model, then place, step or remove creatures and read the model's
 * public fields. The fixture's field, state, hub and hero objects are shared with the model, so
 * anything construction reads must be set before battle(). Tests that build several battles
 * destroy the model, then the field, before the next map is written. A second fixture runs the
 * whole simulation and compares sprite positions with stored values.
 */
#include "vexil/battle/BattleModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "vellum/core/Error.h"
#include "vexil/BattleHarness.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/app/VEXILState.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/battle/BattleSim.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/battle/PsiShield.h"
#include "vexil/battle/Rules.h"
#include "vexil/battle/TeleportSlot.h"
#include "vexil/battle/qtree/FlatQuadTree.h"
#include "vexil/battle/qtree/QuadTree.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/creatures/Zone.h"
#include "vexil/enums/EnemyState.h"
#include "vexil/enums/SpecialRuleType.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/LocalTimerModule.h"
#include "vexil/util/StructIntIntPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// A model that records the parts of each step it runs.
class RecordingModel : public BattleModel {
 public:
  // Names of the parts in the order they ran; the overrides below do nothing else, so no wave,
  // movement or collision work happens in this model.
  std::vector<std::string> calls;
  std::vector<double> steps;
  void doUpdate(double dt) override {
    // Recorded before the base class sees it, so a step that the base would ignore still counts as
    // one the loop asked for.
    steps.push_back(dt);
    BattleModel::doUpdate(dt);
  }
  void updateWaves(double) override { calls.push_back("waves"); }
  void updateEnemies(double) override { calls.push_back("enemies"); }
  void updateDefenders(double) override { calls.push_back("defenders"); }
  void updateProjectiles(const Ref<Group<ProjectileSprite>>& group, double) override {
    // The step passes the group in, so the label also proves that the model's own projectile group
    // was handed over.
    calls.push_back(group == _projectiles ? "projectiles" : "other group");
  }
  void updateSplash(double) override { calls.push_back("splash"); }
  void updateCollisions(double) override { calls.push_back("collisions"); }
  void coolDownDefenders(double) override { calls.push_back("cooldown"); }
};

// Tests call writeMap() before battle(), because the model reads the map while it is being
// constructed.
class BattleModelTest : public test::BattleModelFixture {};

// --- the sample battle ---

TEST_F(BattleModelTest, TheSampleBattleSetsUpStepsSixHundredTimesAndEnds) {
  auto m = battle("harrow_ford", "easy");
  // The keeper stands on the map's end location, first of the defenders and protected heroes.
  auto hero = m->get__mcguffin();
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->character, keeper);
  // The first protected hero carries the main flag, which get__mcguffin() is expected to agree
  // with.
  EXPECT_TRUE(hero->isMainMcguffin);
  EXPECT_EQ((*m->_defenders->members)[0], hero);
  EXPECT_EQ(hero->squareX, 19);
  EXPECT_EQ(hero->squareY, 6);
  EXPECT_TRUE(keeper->get_onField());
  ASSERT_TRUE(m->lastKnownMcGuffinPositions);
  // Positions are keyed by class and handle joined with a hyphen, while the formation below joins
  // the same two with an underscore.
  EXPECT_EQ(m->lastKnownMcGuffinPositions->at("mcguffin-keeper")->x, 19);
  EXPECT_EQ(m->music, "battle");
  EXPECT_EQ(m->wavesTotal, 3);
  EXPECT_EQ(m->_inactive_waves->size(), 3u);
  EXPECT_DOUBLE_EQ((*m->_original_waves)[0]->timeline_time, 3);
  EXPECT_FALSE(m->_psiShield->active);
  // The formation: bound to the site when the waves start; Brannoc placed before the first
  // wave is recorded, the keeper is not.
  m->startWaves();
  EXPECT_EQ(hub->battleLayout->levelID, "harrow_ford");
  EXPECT_TRUE(hub->battleLayout->isEmpty());
  // Must come after startWaves(), which binds the formation to this site, and before any update,
  // since recording stops once a wave has gone out.
  m->placeDefender(ox, nullptr, 4, 5);
  EXPECT_EQ(hub->battleLayout->map.size(), 1u);
  EXPECT_EQ(hub->battleLayout->map.at("berserker_ox")->x, 4);
  m->addRuleTimers(state->_rules);
  // 600 updates of one sixtieth make ten seconds of battle in single steps.
  for (int i = 0; i < 600; ++i) m->update(1.0 / 60);
  EXPECT_TRUE(m->_qtree);
  EXPECT_EQ(m->_defenders->length, 2);
  // Ten seconds: the first wave went out at 3 s and spawned a rat every 2 s; the second is due
  // at 3 + 6 + 6 s.
  EXPECT_EQ(m->wavesCount, 1);
  // With the first wave at 3 s and one rat every 2 s, rats appear at about 3, 5, 7 and 9 s, which
  // makes four.
  EXPECT_EQ(m->_enemies->length, 4);
  // The second wave is due at 15 s and 10 s have passed, so 5 s remain. The tolerance of one step
  // allows for rounding in the accumulator that leaves a last step pending.
  EXPECT_NEAR((*m->_inactive_waves)[0]->timeline_time, 5, 1.0 / 60 + 1e-9);
  EXPECT_FALSE(m->canSaveLayout());
  m->destroy();
  EXPECT_FALSE(m->_defenders);
  EXPECT_FALSE(m->signalUI);
  EXPECT_FALSE(hub->factory_defender->ptr_state);
  EXPECT_FALSE(hub->factory_defender->ptr_group_defenders);
  // A second destroy() must find the fields already null and do nothing.
  m->destroy();
  model = nullptr;
}

// --- the step loop ---

TEST_F(BattleModelTest, UpdateRunsTheWholeStepsTheTimeHolds) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle<RecordingModel>("test_map", "easy");
  ASSERT_DOUBLE_EQ(m->_fixedTimeStep, 1.0 / 60);
  // 0.04 s holds 2.4 steps: two run and about 0.00667 s stay in the accumulator.
  m->update(0.04);
  EXPECT_EQ(m->steps.size(), 2u);
  EXPECT_NEAR(m->_accumulator, 0.04 - 2.0 / 60, 1e-12);
  // The carried 0.00667 s plus 0.012 s is 0.01867 s, enough for one more step of 0.01667 s, with
  // 0.002 s left over.
  m->update(0.012);
  EXPECT_EQ(m->steps.size(), 3u);
  EXPECT_NEAR(m->_accumulator, 0.002, 1e-12);
  // A frame of speed x16 runs sixteen steps; a stopped frame none.
  m->_accumulator = 0;
  // Starting from an empty accumulator, the count goes from 3 to 19.
  m->update(16.0 / 60);
  EXPECT_EQ(m->steps.size(), 19u);
  m->update(0);
  EXPECT_EQ(m->steps.size(), 19u);
  // Exactly one step's time runs it.
  m->_accumulator = 0;
  // Pins the comparison as inclusive: an accumulator equal to the step length must run the step
  // rather than wait for the next frame.
  m->update(m->_fixedTimeStep);
  EXPECT_EQ(m->steps.size(), 20u);
  // Compared exactly, because each step must receive the fixed length itself and not a share of
  // the frame time.
  for (double dt : m->steps) EXPECT_EQ(dt, m->_fixedTimeStep);
}

TEST_F(BattleModelTest, UpdateIgnoresTimeThatIsNoTime) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle<RecordingModel>("test_map", "easy");
  // A negative time would leave a debt in the accumulator, NaN would spoil it for good, and an
  // infinite time would never be used up by whole steps. Each must be dropped before it is added.
  for (double t : {-1.0, std::nan(""), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    m->update(t);
    EXPECT_EQ(m->_accumulator, 0) << t;
  }
  EXPECT_TRUE(m->steps.empty());
  // doUpdate() is called directly here, so it needs its own guard and can't rely on update()
  // having filtered the time.
  for (double dt : {0.0, -1.0, std::nan("")}) m->doUpdate(dt);
  EXPECT_TRUE(m->calls.empty());
  // The tree is made by the first valid step, so it is still null after ignored ones.
  EXPECT_FALSE(m->_qtree);
}

TEST_F(BattleModelTest, AStepRunsItsPartsInOrderOverAnEmptiedQuadTree) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle<RecordingModel>("test_map", "easy");
  // A delay of zero makes the timer due in the very next step, which shows where timers run: after
  // every other part, so a callback sees the finished step.
  m->_timer->timer("t", 0.0, [&] { m->calls.push_back("timer"); });
  m->doUpdate(1.0 / 60);
  EXPECT_EQ(m->calls, (std::vector<std::string>{"waves", "enemies", "defenders", "projectiles",
                                                 "splash", "collisions", "cooldown", "timer"}));
  auto first = m->_qtree;
  ASSERT_TRUE(first);
  // The grid is 20 by 12 squares. Half sizes of 10.5 and 6.5 around the centre (10, 6) cover -0.5
  // to 20.5 across and -0.5 to 12.5 down, half a square beyond each edge.
  EXPECT_DOUBLE_EQ(first->bounds->halfSize_x, 10.5);
  EXPECT_DOUBLE_EQ(first->bounds->halfSize_y, 6.5);
  EXPECT_DOUBLE_EQ(first->bounds->center_x, 10);
  // The same index serves the next step, emptied: what a step put in is gone.
  ASSERT_TRUE(first->insert(qtree::XY(3, 3, qtree::QuadTree::ENEMY, 7)));
  m->doUpdate(1.0 / 60);
  // The tree object is kept between steps, so a pointer to it stays good but its contents last
  // only until the next step.
  EXPECT_EQ(m->_qtree, first);
  EXPECT_EQ(first->size(), 0u);
  // The same box as the tree's own bounds, so the query would return a point left anywhere in it.
  const auto everywhere = make<qtree::AABB>(10.0, 6.0, 10.5, 6.5);
  EXPECT_TRUE(first->queryRange(*everywhere)->empty());
}

TEST_F(BattleModelTest, SmallForwardsOfTheStepLoop) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle("test_map", "easy");
  EXPECT_FALSE(m->wavesActive);
  m->startWaves();
  EXPECT_TRUE(m->wavesActive);
  EXPECT_EQ(hub->battleLayout->difficulty, "easy");
  auto foe = make<EnemySprite>();
  // The flag is set even though the first argument is false: that argument is not the flag's
  // value.
  m->setExaltedBattle(false, foe);
  EXPECT_TRUE(m->isExaltedBattle);
  EXPECT_EQ(m->exaltedFoe, foe);
  // draw without a linked sprite does nothing; with one it paints the tree on black.
  m->draw();
  auto sprite = make<kite::KtSprite>();
  sprite->makeGraphic(8, 8, 0xFFFFFFFFu, true);
  m->linkQTreeSprite(sprite, 0.5);
  EXPECT_EQ(m->_qtreeScale, 0.5);
  // draw() needs a tree to paint, and the tree does not exist until one step has run.
  m->doUpdate(1.0 / 60);
  m->draw();
  EXPECT_EQ(sprite->get_pixels()->getPixel32(4, 4) & 0xFF000000u, 0xFF000000u);
}

// --- geometry and rosters ---

TEST_F(BattleModelTest, GeometryAndTheMainProtectedHero) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle("test_map", "easy");
  field->squareWidth = 40;
  field->squareHeight = 48;
  // The larger side wins: 48 of 40 by 48, then 40 once both sides are equal.
  EXPECT_EQ(m->getMaxSquareDimension(), 48);
  field->squareHeight = 40;
  EXPECT_EQ(m->getMaxSquareDimension(), 40);
  field->set_y(30);
  EXPECT_EQ(m->getTopVisibleY(), 0);
  EXPECT_EQ(m->getSquaresWide(), 20);
  EXPECT_EQ(m->getSquaresTall(), 12);
  auto first = m->get__mcguffin();
  m->_mcguffins->clear();
  // The main hero is looked up in the group on each call, so an empty group gives null and adding
  // him back brings him back.
  EXPECT_FALSE(m->get__mcguffin());
  m->_mcguffins->add(first);
  EXPECT_EQ(m->get__mcguffin(), first);
}

TEST_F(BattleModelTest, FindersAndRosterChanges) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle("test_map", "easy");
  // The roster is now the keeper, bow1 and bow2 in slots 0, 1 and 2; the slot checks further down
  // depend on this order.
  auto a = m->placeDefender(bow1, nullptr, 2, 2, false);
  auto b = m->placeDefender(bow2, nullptr, 3, 2, false);
  // Without a handle the first match in roster order is returned; the handle picks out one hero of
  // the class.
  EXPECT_EQ(m->findDefender("archer"), a);
  EXPECT_EQ(m->findDefender("archer", "bow2"), b);
  a->dying = true;
  // By default a dying defender is passed over, so the search moves on to the second archer.
  // Passing false as the third argument turns that filter off.
  EXPECT_EQ(m->findDefender("archer"), b);
  EXPECT_EQ(m->findDefender("archer", "", false), a);
  bow2->set_onField(false);
  // One archer is dying and the other is off the field, so the default search finds neither.
  EXPECT_FALSE(m->findDefender("archer"));
  // Class names are compared with their case, even when the filter is off.
  EXPECT_FALSE(m->findDefender("Archer", "", false));
  auto rat = make<EnemySprite>();
  rat->name = "mire_rat";
  rat->dying = true;
  m->addEnemy(rat);
  // Unlike the defender search, this one has no filter for the living: the dying rat is still
  // found.
  EXPECT_EQ(m->findEnemyByName("mire_rat"), rat);
  EXPECT_FALSE(m->findEnemyByName("bog_hulk"));
  auto copy = m->getAllDefenders();
  // getAllDefenders() returns a copy, so clearing it leaves the roster at three. The unsafe
  // variant below hands out the live list, and changes made through it would reach the battle.
  copy.clear();
  EXPECT_EQ(m->_defenders->length, 3);
  EXPECT_EQ(&m->getAllDefenders_unsafe(), m->_defenders->members.get());
  // Without splice the slot stays empty and the creature list keeps it.
  const size_t creatures = m->_creatures->size();
  // Keeping the slot leaves the indexes of the other defenders unchanged, so code that walks the
  // roster has to expect null entries.
  m->unaddDefender(a, false);
  EXPECT_EQ(m->_defenders->length, 3);
  EXPECT_FALSE((*m->_defenders->members)[1]);
  EXPECT_EQ(m->_creatures->size(), creatures);
  m->unaddDefender(b);
  // The length counts slots, not living defenders: what remains is the keeper and the empty slot
  // left by the first removal.
  EXPECT_EQ(m->_defenders->length, 2);
  EXPECT_EQ(m->_creatures->size(), creatures - 1);
}

// --- placement ---

TEST_F(BattleModelTest, PlacingADefenderPutsItOnTheSquareAndTellsEveryone) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle("test_map", "easy");
  field->squareWidth = 32;
  field->squareHeight = 24;
  field->set_x(100);
  field->set_y(40);
  std::vector<std::string> told;
  // Collects the signal's name followed by its parameters into one flat list, so order and content
  // are checked in a single comparison.
  m->signalTutorial->add([&](std::string name, std::vector<std::string> params) {
    told.push_back(name);
    told.insert(told.end(), params.begin(), params.end());
  });
  hub->battleLayout = nullptr;
  auto d = m->placeDefender(ox, nullptr, 3, 2, false);
  // Field origin plus squares: 100 + 3 * 32 = 196.
  EXPECT_EQ(d->x, 196);
  // 40 + 2 * 24 is 88, and the defender stands one pixel above that. The unequal square sides
  // would show a mix-up of width and height.
  EXPECT_EQ(d->y, 87);
  EXPECT_EQ(d->squareX, 3);
  EXPECT_EQ(d->squareY, 2);
  EXPECT_EQ(d->get_locX(), 3);
  EXPECT_EQ(d->get_locY(), 2);
  ASSERT_TRUE(d->zone);
  EXPECT_EQ(d->zone->centerX, 3);
  EXPECT_EQ(d->zone->centerY, 2);
  EXPECT_EQ(d->unique_id, "ox");
  EXPECT_TRUE(ox->get_onField());
  EXPECT_EQ(told, (std::vector<std::string>{"just_placed_defender", "berserker", "ox"}));
  // The formation is made when the hub has none.
  ASSERT_TRUE(hub->battleLayout);
  EXPECT_EQ(hub->battleLayout->map.count("berserker_ox"), 1u);
  // The sprite must also be in the field's entity group, not just in the model's roster.
  EXPECT_TRUE(field->_entities->members->end() !=
              std::find(field->_entities->members->begin(), field->_entities->members->end(), d));
  // Truncation toward zero: 10.6 + 20 is 30.
  field->squareWidth = 20;
  field->set_x(10.6);
  auto e = m->placeDefender(bow1, nullptr, 1, 0, true);
  EXPECT_EQ(e->x, 30);
  // A given sprite keeps its own hero: the character argument is not read.
  auto given = make<DefenderSprite>();
  given->character = bow2;
  given->charClass = cls("archer");
  // Marked absent on purpose: placing the hero has to clear this as well as put him on the field.
  bow2->set_absent(true);
  m->placeDefender(ox, given, 5, 5, false);
  EXPECT_EQ(given->unique_id, "bow2");
  EXPECT_TRUE(bow2->get_onField());
  EXPECT_FALSE(bow2->get_absent());
}

TEST_F(BattleModelTest, PlacingWithNeitherHeroNorDefenderChangesNothing) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle("test_map", "easy");
  const int32_t before = m->_defenders->length;
  try {
    m->placeDefender(nullptr, nullptr, 1, 1);
    // FAIL() returns from the test, so the length check after the block is reached only when the
    // exception was thrown.
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "You must supply either a Character or DefenderSprite object!");
  }
  // The arguments are checked before the roster is touched, so a refused call leaves no
  // half-placed defender behind.
  EXPECT_EQ(m->_defenders->length, before);
}

TEST_F(BattleModelTest, TheFormationIsRecordedOnlyBeforeTheFirstWaveOutsideBossBattles) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle("test_map", "easy");
  struct Case {
    int32_t wavesCount;
    bool boss;
    bool recorded;
  };
  for (auto c : {Case{0, false, true}, Case{1, false, false}, Case{0, true, false}}) {
    // The formation outlives each case, so it is emptied first; otherwise the entry recorded by
    // the first case would make the later ones look recorded.
    hub->battleLayout->clear();
    m->wavesCount = c.wavesCount;
    m->isBossBattle = c.boss;
    EXPECT_EQ(m->canSaveLayout(), c.recorded);
    m->placeDefender(bow1, nullptr, 2, 3, false);
    EXPECT_EQ(hub->battleLayout->isEmpty(), !c.recorded) << c.wavesCount << c.boss;
  }
}

TEST_F(BattleModelTest, TheAllFlavourRulesReachEveryPlacedDefender) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  struct CountingRules : Rules {
    int calls = 0;
    void applyAllFlavor(CreatureSprite*) override { ++calls; }
  };
  auto rules = make<CountingRules>();
  // Has to be in place before battle(), because the constructor already places the keeper and
  // applies the rules to him.
  state->_rules = rules;
  auto m = battle("test_map", "easy");
  EXPECT_EQ(rules->calls, 1);  // the keeper
  m->placeDefender(ox, nullptr, 2, 2);
  EXPECT_EQ(rules->calls, 2);
}

// --- set-up ---

TEST_F(BattleModelTest, ThreeProtectedHeroesAndOnePsiShield) {
  // Set before the map is loaded, since end locations b and c put archers among the protected
  // heroes.
  cls("archer")->isMcguffin = true;
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>"
           "<end name=\"b\" x=\"19\" y=\"2\" char_class=\"archer\" char_handle=\"bow1\"/>"
           "<end name=\"c\" x=\"19\" y=\"9\" char_class=\"archer\" char_handle=\"bow2\"/>",
           easyWaves());
  state->_rules = make<Rules>();
  // The rule's number becomes the shield's multiplier; with no such rule the shield stays inactive
  // with a multiplier of 0.
  state->_rules->rules[enums::SpecialRuleType::PSI_SHIELD] = 2;
  auto m = battle("test_map", "easy");
  ASSERT_EQ(m->_mcguffins->length, 3);
  // An end location that names no hero goes to the keeper; the others follow in the order the map
  // lists them.
  EXPECT_EQ(m->get__mcguffin()->character, keeper);
  EXPECT_EQ((*m->_mcguffins->members)[1]->character, bow1);
  EXPECT_EQ((*m->_mcguffins->members)[2]->character, bow2);
  EXPECT_TRUE(m->_psiShield->active);
  EXPECT_EQ(m->_psiShield->mult, 2);
  EXPECT_EQ(m->lastKnownMcGuffinPositions->size(), 3u);
  EXPECT_EQ(m->lastKnownMcGuffinPositions->at("archer-bow2")->y, 9);
  // Craters on the three squares.
  EXPECT_EQ(field->_craterGroup->length, 3);
}

TEST_F(BattleModelTest, WithoutThePsiShieldRuleTheShieldStaysOff) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  state->_rules = make<Rules>();
  auto m = battle("test_map", "easy");
  EXPECT_FALSE(m->_psiShield->active);
  EXPECT_EQ(m->_psiShield->mult, 0);
}

TEST_F(BattleModelTest, BossLevelsByDifficulty) {
  // bog_hulk and its second-pass form as boss types.
  for (const auto& params : *hub->list_enemies)
    if (params->name && (*params->name == "bog_hulk" || *params->name == "bog_hulk_plus"))
      params->list_types->push_back("boss");
  const std::string boss =
      "<end name=\"a\" x=\"19\" y=\"6\"/><boss name=\"bog_hulk\" x=\"10\" y=\"3\" casual=\"2\" "
      "easy=\"3\" medium=\"7\" hard=\"9\"/>";
  // Every difficulty tried below needs its own waves element, because a battle without one for its
  // difficulty is refused at construction.
  const std::string waves = "<waves diff=\"easy\"><wave type=\"mire_rat\" count=\"1\" rate=\"1\" "
                            "loc=\"a\"/></waves><waves diff=\"medium\"><wave type=\"mire_rat\" "
                            "count=\"1\" rate=\"1\" loc=\"a\"/></waves><waves diff=\"special\">"
                            "<wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a\"/></waves>"
                            "<waves diff=\"hard\"><wave type=\"mire_rat\" count=\"1\" rate=\"1\" "
                            "loc=\"a\"/></waves>";
  struct Case {
    const char* difficulty;
    bool plus;
    int32_t level;
    const char* name;
  };
  // The boss's level comes from the attribute named after the difficulty. "special" has no
  // attribute and takes the easy level, 3. With PLAY_PLUS set, the hard case also swaps in the
  // plus form, at level 9.
  for (auto c : {Case{"medium", false, 7, "bog_hulk"}, Case{"special", false, 3, "bog_hulk"},
                 Case{"easy", false, 3, "bog_hulk"}, Case{"hard", true, 9, "bog_hulk_plus"}}) {
    SCOPED_TRACE(c.difficulty);
    hub->PLAY_PLUS = c.plus;
    writeMap(boss, waves);
    auto m = battle("test_map", c.difficulty);
    ASSERT_EQ(m->_enemies->length, 1);
    auto e = (*m->_enemies->members)[0];
    EXPECT_EQ(e->level, c.level);
    EXPECT_EQ(*e->name, c.name);
    EXPECT_TRUE(e->isBoss);
    EXPECT_TRUE(m->isBossBattle);
    // A boss on the map makes this a boss battle from the start, so the formation isn't recorded
    // even with no wave sent.
    EXPECT_FALSE(m->canSaveLayout());
    // A boss set by the map stands on its square at once instead of going through spawning.
    EXPECT_FALSE(e->spawning);
    EXPECT_EQ(e->squareX, 10);
    EXPECT_EQ(e->squareY, 3);
    // The model is destroyed before the field it was built on, and both before the next case
    // writes its map.
    m->destroy();
    field->destroy();
    model = nullptr;
  }
}

TEST_F(BattleModelTest, AllySkillLevelsByDifficulty) {
  cls("berserker")->isAlly = true;
  struct Case {
    const char* difficulty;
    int32_t level;
  };
  const std::string waves =
      "<waves diff=\"easy\"><wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a\"/></waves>"
      "<waves diff=\"medium\"><wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a\"/></waves>"
      "<waves diff=\"hard\"><wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a\"/></waves>";
  // The skill list "1,2,3" runs casual, easy, medium: casual gets 1, easy 2 and medium 3. Hard has
  // no entry of its own there and gets 1. The casual case runs on the easy waves.
  for (auto c : {Case{"hard", 1}, Case{"medium", 3}, Case{"casual", 1}, Case{"easy", 2}}) {
    SCOPED_TRACE(c.difficulty);
    // The hero is shared by all the cases and a map never lowers his level, so without this reset
    // the 6 from the hard case would hide the lower levels after it.
    ox->set_level(1);
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/><ally name=\"guard\" x=\"8\" y=\"4\" "
             "char_class=\"berserker\" char_handle=\"ox\" easy=\"4\" medium=\"5\" hard=\"6\" "
             "casual=\"3\"><skill type=\"attack\" id=\"cleave\" level=\"1,2,3\"/></ally>",
             waves);
    auto m = battle("test_map", c.difficulty);
    ASSERT_EQ(m->_allies->length, 1);
    auto ally = (*m->_allies->members)[0];
    EXPECT_EQ(ally->character, ox);
    EXPECT_EQ(ox->getSkillLevel("attack", "cleave"), c.level);
    EXPECT_EQ(ox->get_level(), std::string(c.difficulty) == "hard"     ? 6
                               : std::string(c.difficulty) == "medium" ? 5
                               : std::string(c.difficulty) == "casual" ? 3
                                                                       : 4);
    EXPECT_EQ(ally->squareX, 8);
    // Allies are not part of the formation.
    EXPECT_EQ(hub->battleLayout->map.count("berserker_ox"), 0u);
    m->destroy();
    field->destroy();
    model = nullptr;
  }
}

// A map's level for a party hero lifts him to it for good; it never takes levels he earned,
// and a difficulty the map gives no level for leaves him as he is (not at level 0, where he
// would be summoned with no health).
TEST_F(BattleModelTest, AMapLiftsAPartyHerosLevelButNeverLowersIt) {
  cls("berserker")->isAlly = true;
  struct Case {
    const char* difficulty;
    int32_t before, keeperBefore, after, keeperAfter;
  };
  const std::string waves =
      "<waves diff=\"easy\"><wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a\"/></waves>"
      "<waves diff=\"casual\"><wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a\"/></waves>";
  // Easy lifts the ally from 1 to 2 and the keeper from 1 to 4, but leaves heroes at 3 and 6
  // alone. The ally has no casual level, so he stays at 3, while the keeper's level 4 is given
  // without a difficulty and still applies.
  for (auto c : {Case{"easy", 1, 1, 2, 4}, Case{"easy", 3, 6, 3, 6}, Case{"casual", 3, 1, 3, 4}}) {
    SCOPED_TRACE(std::string(c.difficulty) + " from " + std::to_string(c.before));
    ox->set_level(c.before);
    keeper->set_level(c.keeperBefore);
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/><ally name=\"guard\" x=\"8\" y=\"4\" "
             "char_class=\"berserker\" char_handle=\"ox\" easy=\"2\"/>",
             waves, "<mcguffin><character char_class=\"mcguffin\" handle=\"keeper\"/>"
                    "<level level=\"4\"/></mcguffin>");
    auto m = battle("test_map", c.difficulty);
    ASSERT_EQ(m->_allies->length, 1);
    EXPECT_EQ(ox->get_level(), c.after);
    EXPECT_EQ(keeper->get_level(), c.keeperAfter);
    EXPECT_GT((*m->_allies->members)[0]->health, 0) << "summoned with health";
    m->destroy();
    field->destroy();
    model = nullptr;
  }
}

TEST_F(BattleModelTest, AbsentClassesAndMissingHeroes) {
  // Both flags start out opposite to what the map asks for, so construction has to set one and
  // clear the other.
  ox->set_absent(false);
  bow1->set_absent(true);
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>"
           "<end name=\"b\" x=\"19\" y=\"2\" char_class=\"archer\" char_handle=\"nobody\"/>",
           easyWaves(), "<absent><_class id=\"berserker\"/></absent>");
  auto m = battle("test_map", "easy");
  ASSERT_EQ(field->info->absentCharacterClasses, (std::vector<std::string>{"berserker"}));
  EXPECT_TRUE(ox->get_absent());
  EXPECT_FALSE(bow1->get_absent());
  // The second end location's hero is not in the party: nothing is placed there.
  EXPECT_EQ(m->_defenders->length, 1);
}

TEST_F(BattleModelTest, TeleportSlots) {
  cls("berserker")->isAlly = true;
  // Slots t2 and t3 share the square (8, 4), and the ally stands on it, so both start occupied.
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/><teleport name=\"t1\" x=\"5\" y=\"5\"/>"
           "<teleport name=\"t2\" x=\"8\" y=\"4\"/><teleport name=\"t3\" x=\"8\" y=\"4\"/>"
           "<ally name=\"guard\" x=\"8\" y=\"4\" char_class=\"berserker\" char_handle=\"ox\"/>",
           easyWaves());
  auto m = battle("test_map", "easy");
  ASSERT_EQ(m->getMaxTeleports(), 3);
  EXPECT_TRUE(m->teleportIndexIsFree(0));
  EXPECT_FALSE(m->teleportIndexIsFree(1));  // the ally stands there
  EXPECT_FALSE(m->teleportIndexIsFree(2));
  // The valid indexes are 0 to 2. An index outside them counts as not free, and its location is
  // null.
  EXPECT_FALSE(m->teleportIndexIsFree(3));
  EXPECT_FALSE(m->teleportIndexIsFree(-1));
  auto loc = m->getTeleportLoc(0);
  EXPECT_EQ(loc->x, 5);
  EXPECT_EQ(loc->y, 5);
  EXPECT_FALSE(m->getTeleportLoc(3));
  // Addresses a square rather than an index, so one call frees both slots on it.
  m->setTeleportLocation(8, 4, false);
  EXPECT_TRUE(m->teleportIndexIsFree(1));
  EXPECT_TRUE(m->teleportIndexIsFree(2));
  // No slot lies on (1, 1), so this changes nothing.
  m->setTeleportLocation(1, 1, true);
  EXPECT_TRUE(m->teleportIndexIsFree(0));
  // A walking enemy does not occupy a slot; a stationary one does.
  auto walker = make<EnemySprite>();
  walker->squareX = walker->squareY = 5;
  m->addEnemy(walker);
  // Slots don't follow creatures by themselves: after squares or the stationary flag are changed
  // directly, a refresh has to read them again.
  m->refreshTeleportLocations();
  EXPECT_TRUE(m->teleportIndexIsFree(0));
  walker->isStationary = true;
  m->refreshTeleportLocations();
  EXPECT_FALSE(m->teleportIndexIsFree(0));
  EXPECT_FALSE(make<TeleportSlot>(4, 7)->occupied);
}

// --- waves ---

TEST_F(BattleModelTest, TheTimelineOfTheWaves) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>",
           "<waves diff=\"easy\" first_wait=\"5\"><wave type=\"mire_rat\" count=\"6\" rate=\"2\" "
           "wait=\"10\" loc=\"a\"/><wave type=\"mire_rat\" count=\"3\" rate=\"1\" loc=\"a\"/></waves>",
           "<gameover value=\"true\" cutscene=\"fall\"/>");
  auto m = battle("test_map", "easy");
  ASSERT_EQ(m->_original_waves->size(), 2u);
  const auto& w = *m->_original_waves;
  EXPECT_DOUBLE_EQ(w[0]->timeline_time, 5);
  EXPECT_DOUBLE_EQ(w[0]->display_time, 5);
  // Rate is in spawns per second and the first enemy needs no wait: six enemies have five gaps of
  // half a second, or 2.5 s.
  EXPECT_DOUBLE_EQ(w[0]->spawning_time, 2.5);
  // The second wave starts when the first has finished spawning and its wait is over: 5 + 2.5 + 10
  // = 17.5.
  EXPECT_DOUBLE_EQ(w[1]->timeline_time, 17.5);
  // The display time leaves out the spawning: 5 + 10 = 15.
  EXPECT_DOUBLE_EQ(w[1]->display_time, 15);
  ASSERT_EQ(m->_inactive_waves->size(), 2u);
  // The waiting list holds copies, so counting a wave down doesn't alter the original timeline.
  EXPECT_NE((*m->_inactive_waves)[1], w[1]);
  EXPECT_DOUBLE_EQ((*m->_inactive_waves)[1]->timeline_time, 17.5);
  EXPECT_TRUE(m->_active_waves->empty());
  EXPECT_TRUE(m->gameOverOnFail);
  EXPECT_EQ(m->gameOverScene, "fall");
  EXPECT_EQ(m->music, "");
  EXPECT_FALSE(m->isBossBattle);
}

TEST_F(BattleModelTest, InfiniteWavesRepeatOneLevelStepHigher) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>",
           "<waves diff=\"easy\" infinite=\"true\" lvl_up=\"2\">"
           "<wave type=\"mire_rat\" count=\"1\" level=\"1\" rate=\"1\" loc=\"a\"/>"
           "<wave type=\"mire_rat\" count=\"1\" level=\"2\" rate=\"1\" loc=\"a\"/>"
           "<wave type=\"bog_hulk\" count=\"1\" level=\"3\" rate=\"1\" loc=\"a\"/></waves>");
  auto m = battle("test_map", "easy");
  std::vector<int32_t> levels;
  for (const auto& w : *m->_original_waves) levels.push_back(w->level);
  // The three waves are followed by a second pass, each raised by lvl_up: 1, 2, 3 and then 1 + 2,
  // 2 + 2, 3 + 2.
  EXPECT_EQ(levels, (std::vector<int32_t>{1, 2, 3, 3, 4, 5}));
  // The total counts the waves in the map, not the six in the doubled list.
  EXPECT_EQ(m->wavesTotal, 3);
  // Already raised for the pass after these two: 2 + 2 = 4.
  EXPECT_EQ(m->infiniteLevelUp, 4);
  EXPECT_TRUE(m->infiniteWaves);
  EXPECT_EQ(m->_inactive_waves->size(), 6u);
}

TEST_F(BattleModelTest, TheWaveListOfTheDifficulty) {
  struct Case {
    const char* lists;
    const char* difficulty;
    size_t waves;
  };
  // These strings must stay alive for the whole loop, because the cases hold bare pointers into
  // them.
  const std::string one = "<wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a\"/>";
  const std::string two = one + one;
  const std::string easyOnly = "<waves diff=\"easy\">" + one + "</waves>";
  const std::string casualThenEasy = "<waves diff=\"casual\">" + one + "</waves><waves diff=\"Easy\">" + two + "</waves>";
  // Casual plays the easy waves. In the last case the casual list has one wave and the easy list
  // two, and the battle gets two. "Easy" also shows that the difficulty's case is ignored.
  for (auto c : {Case{easyOnly.c_str(), "casual", 1}, Case{easyOnly.c_str(), "easy", 1},
                 Case{casualThenEasy.c_str(), "casual", 2}}) {
    SCOPED_TRACE(std::string(c.difficulty) + " " + c.lists);
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", c.lists);
    auto m = battle("test_map", c.difficulty);
    EXPECT_EQ(m->_original_waves->size(), c.waves);
    EXPECT_EQ(m->wavesTotal, static_cast<int32_t>(c.waves));
    m->destroy();
    field->destroy();
    model = nullptr;
  }
}

TEST_F(BattleModelTest, WaveFieldsAsTheMapWritesThem) {
  auto plus = hub->factory_enemy->getEnemyParams("mire_rat", true);
  plus->name = "mire_rat_plus";
  hub->list_enemies->push_back(plus);
  hub->PLAY_PLUS = true;
  field = nullptr;
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/><start name=\"b\" x=\"0\" y=\"2\"/>",
           "<waves diff=\"easy\"><wave type=\"Mire_Rat\" count=\"2\" level=\"4\" rate=\"1\" "
           "loc=\"a,b\" alt_target=\"Archer-Bow1\" phase=\"3,5\"/></waves>");
  auto m = battle("test_map", "easy");
  const auto& w = *(*m->_original_waves)[0];
  // The type is lowercased and then given its plus form, so the name written as "Mire_Rat" matches
  // the entry added above.
  EXPECT_EQ(w.type, "mire_rat_plus");
  // A wave can name several locations split by commas, and both end and start locations count.
  EXPECT_EQ(*w.start_loc_str, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(w.alt_target, "archer-bow1");
  EXPECT_EQ(w.phase_off, 3);
  EXPECT_EQ(w.phase_on, 5);
  EXPECT_EQ(w.level, 4);
  // Each alternative target named by a wave gets an entry under its lowercased name, alive and
  // unhurt to begin with.
  EXPECT_TRUE(m->altTargetsAlive->at("archer-bow1"));
  EXPECT_TRUE(m->altTargetsPerfect->at("archer-bow1"));
}

TEST_F(BattleModelTest, MapsTheBattleCannotUseAreRefusedNamingTheFile) {
  struct Case {
    const char* waves;
    const char* difficulty;
    const char* message;
  };
  // The spawning time is divided by the rate, so a rate of 0 has no usable timeline and the wave
  // is refused.
  const std::string rate0 = "<waves diff=\"easy\"><wave type=\"mire_rat\" count=\"1\" rate=\"0\" loc=\"a\"/></waves>";
  // The list is split at the comma without trimming, so the second name is " b" with its space,
  // and the message quotes it that way.
  const std::string noLoc = "<waves diff=\"easy\"><wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a, b\"/></waves>";
  const std::string easy = easyWaves();
  const std::string badType = "<waves diff=\"easy\"><wave type=\"dragon\" count=\"1\" rate=\"1\" loc=\"a\"/></waves>";
  for (auto c : {Case{rate0.c_str(), "easy", "assets/maps/test_map.xml: wave 1 of the \"easy\" waves: "},
                 Case{noLoc.c_str(), "easy", "start location \" b\""},
                 Case{badType.c_str(), "easy", "unknown"},
                 Case{easy.c_str(), "medium",
                      "assets/maps/test_map.xml: no waves element for the difficulty \"medium\""}}) {
    SCOPED_TRACE(c.message);
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", c.waves);
    makeField("test_map", c.difficulty);
    // Cleared by hand so that the check after the failure can show whether construction placed
    // him.
    keeper->set_onField(false);
    try {
      make<BattleModel>("test_map", c.difficulty, state, field);
      FAIL();
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // Nothing was set up: the keeper was not placed.
    EXPECT_FALSE(keeper->get_onField());
    EXPECT_FALSE(hub->factory_defender->ptr_state);
    field->destroy();
  }
  // The field is built from a map that exists, so the failure comes from the model looking for its
  // own.
  makeField("harrow_ford", "easy");
  try {
    make<BattleModel>("no_such_map", "easy", state, field);
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "assets/maps/no_such_map.xml: the battle map is missing");
  }
}

// --- what a step leaves for the picture ---

class BattleModelPresentTest : public test::BattleHarness {
 protected:
  // A missing sprite prints as a dash, so a part that appears or disappears changes the line as
  // much as one that moves.
  static std::string at(const kite::KtSprite* s) {
    return s ? Conventions::print(s->x) + "," + Conventions::print(s->y) : "-";
  }
  // The frame, its HP bars (plain and in several), its effect layers and its shadow.
  static std::string placeOf(const CreatureSprite& c) {
    // The sprite with several bars exists on enemies only; a defender prints a dash there.
    const auto* enemy = dynamic_cast<const EnemySprite*>(&c);
    return "s=" + at(&c) + " hp=" + at(c.hp_sprite.get()) + " bkg=" + at(c.hp_sprite_bkg.get()) +
           " black=" + at(c.hp_black.get()) +
           " bars=" + at(enemy ? enemy->multiHealthSprite.get() : nullptr) +
           " fx=" + at(c.effectGroup.get()) + " back=" + at(c.effectGroup_back.get()) +
           " shadow=" + at(c.shadow.get());
  }
};

// After each step (the sim presents before the field draws) every creature's frame, bars,
// effect layers and shadow stand where the step placed them before presenting was split off:
// the values are the old code's. A walking rat, a knocked-back one, the hulk with three bars and
// Brannoc with his shadow are written out; every creature of every step goes into one sum,
// through kills and spawns.
TEST_F(BattleModelPresentTest, AfterAStepEveryCreatureStandsWhereTheStepPlacedIt) {
  // Changed before startSim(), so that the hulk spawned later in the battle gets its three bars of
  // 40, 30 and 30.
  auto hulk = hub->factory_enemy->getEnemyParams("bog_hulk");
  hulk->multi_health = std::make_shared<std::vector<Ref<StructIntIntPair>>>();
  for (int32_t hp : {40, 30, 30}) hulk->multi_health->push_back(make<StructIntIntPair>(hp, 0));
  startSim(sampleSetup());
  std::vector<std::string> seen;
  // Each character is mixed in by xor and then a multiplication that wraps at 64 bits. The result
  // depends on order, so the same lines in another sequence give another sum.
  uint64_t sum = 1469598103934665603ull;
  bool walked = false, knocked = false, barred = false;
  // An owning reference, so the sprite can still be read after the roster has let it go.
  Ref<EnemySprite> thrown;
  for (int32_t k = 1; k <= 2400 && !sim->host->battleOver; ++k) {
    sim->step();
    const std::string step = "step " + std::to_string(k) + " ";
    for (const auto& e : *model->_enemies->members) {
      // Rosters can hold empty slots.
      if (!e) continue;
      const std::string line = placeOf(*e);
      // Hashed before the filter below, so spawning and dying enemies count in the sum too.
      for (char ch : line) sum = (sum ^ uint8_t(ch)) * 1099511628211ull;
      if (!e->alive || e->dying || e->spawning) continue;
      if (!walked && k >= 400 && e->state_move == enums::EnemyState::WALK && !e->hasMultiHealth) {
        seen.push_back(step + "walking " + line);
        walked = true;
      }
      if (!barred && e->hasMultiHealth && e->state_move == enums::EnemyState::WALK) {
        seen.push_back(step + "bars " + line);
        barred = true;
      }
      if (!thrown && k >= 450 && e->state_move == enums::EnemyState::WALK && !e->hasMultiHealth) {
        thrown = e;
        // This changes the course of the battle, so the sum and the later written lines depend on
        // it happening at this step. The rat's line for this step is already taken; the effect
        // shows from the next one.
        e->knockBack(false, 1.0);
      }
    }
    // Waits until the knock is well under way, so the line shows a position in mid-flight rather
    // than its start.
    if (thrown && !knocked && thrown->knockedBack && thrown->knockProgress > 0.3) {
      seen.push_back(step + "knocked " + placeOf(*thrown));
      knocked = true;
    }
    for (const auto& d : *model->_defenders->members)
      if (d) {
        const std::string line = placeOf(*d);
        for (char ch : line) sum = (sum ^ uint8_t(ch)) * 1099511628211ull;
        // Written for each defender at this step, which gives two lines: the keeper and then
        // Brannoc.
        if (k == 400) seen.push_back(step + "defender " + line);
      }
  }
  // In order of capture, with enemies before defenders inside a step. In every line the black
  // frame lies one pixel left of and above the HP bar, for instance 50,152 against 51,153.
  const std::vector<std::string> expected = {
      "step 400 walking s=47,156 hp=51,153 bkg=51,153 black=50,152 bars=- fx=47,152 back=47,152 "
      "shadow=47,178",
      "step 400 defender s=608,191 hp=613,171 bkg=613,171 black=612,170 bars=- fx=0,0 back=0,0 "
      "shadow=608,202",
      "step 400 defender s=128,127 hp=133,107 bkg=133,107 black=132,106 bars=- fx=0,0 back=0,0 "
      "shadow=128,138",
      "step 459 knocked s=52,151 hp=56,148 bkg=56,148 black=55,147 bars=- fx=52,147 back=52,147 "
      "shadow=51,174",
      "step 1842 bars s=-17,136 hp=-10,131 bkg=-10,131 black=-11,130 bars=-10,136 fx=-17,114 "
      "back=-17,114 shadow=-1,178",
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(sum, 370947919790228872ull);
}

// --- enemy placement and sprite positions ---

TEST_F(BattleModelTest, SpritePositions) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle("test_map", "easy");
  field->squareWidth = field->squareHeight = 32;
  field->set_x(100);
  field->set_y(50);
  // Field origin plus whole squares: 100 + 2 * 32 = 164, and below 50 + 3 * 32 = 146.
  EXPECT_EQ(m->getSpritePositionX(2), 164);
  EXPECT_EQ(m->getSpritePositionY(3), 146);
  // The optional second argument of 1 adds half a square, 16 pixels.
  EXPECT_EQ(m->getSpritePositionX(2, 1), 180);
  EXPECT_EQ(m->getSpritePositionY(3, 1), 162);
  auto s = make<kite::KtSprite>();
  s->makeGraphic(20, 40, 0xFFFFFFFFu);
  m->positionSprite(s.get(), 2, 3);
  // The sprite is centred on its square: 164 + (32 - 20) / 2 = 170. Being taller than the square
  // it moves up, 146 + (32 - 40) / 2 = 142.
  EXPECT_EQ(s->x, 170);
  EXPECT_EQ(s->y, 142);
  auto narrow = make<kite::KtSprite>();
  narrow->makeGraphic(21, 32, 0xFFFFFFFFu);
  m->positionSprite(narrow.get(), 2, 3);
  // Centring keeps the half pixel, unlike the square's own position, which is cut to a whole
  // number.
  EXPECT_EQ(narrow->x, 164 + 5.5);
  m->positionSprite(nullptr, 2, 3);
  field->set_x(0);
  EXPECT_EQ(m->getSpritePositionX(-0.5), -16);
  // -0.1 * 32 is -3.2, cut toward zero to -3 and not rounded down to -4.
  EXPECT_EQ(m->getSpritePositionX(-0.1), -3);
}

TEST_F(BattleModelTest, PlacingAnEnemy) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle("test_map", "easy");
  auto rat = make<EnemySprite>();
  // The sprite is made without the factory, so its zone is attached by hand to check that placing
  // moves the zone's centre too.
  rat->zone = make<Zone>(rat);
  m->addEnemy(rat);
  m->placeEnemy(rat, 4, 7, true, 1, 1);
  EXPECT_EQ(rat->squareX, 4);
  EXPECT_EQ(rat->squareY, 7);
  EXPECT_EQ(rat->get_locX(), 4);
  EXPECT_EQ(rat->zone->centerX, 4);
  EXPECT_EQ(rat->zone->centerY, 7);
  EXPECT_TRUE(rat->spawning);
  EXPECT_FALSE(m->isBossBattle);
  auto boss = make<EnemySprite>();
  boss->isBoss = true;
  // This sprite has no zone and was never added to the roster; placing it must work all the same,
  // and its boss flag alone turns the battle into a boss battle.
  m->placeEnemy(boss, 1, 1, false);
  EXPECT_FALSE(boss->spawning);
  EXPECT_TRUE(m->isBossBattle);
}

// --- the battle screen's part ---

TEST_F(BattleModelTest, TheEndOfTheProtectedHerosDeathLosesTheBattle) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle("test_map", "easy");
  // Connects the model's signal to the state, so that a loss announced by the model can end the
  // battle there.
  m->signalBattle->add(BattleModel::BattleSignal::Listener::bind(state, &State_Battle::onSignalBattle));
  auto brannoc = m->placeDefender(ox, nullptr, 3, 3);
  state->onDefenderEndKilled(brannoc);
  EXPECT_EQ(m->_defenders->length, 1);
  // Let go by the battle, its zone no longer holds it.
  ASSERT_TRUE(brannoc->zone);
  EXPECT_FALSE(brannoc->zone->ptr_owner);
  // Removing the defender before the first wave also takes him out of the formation he was
  // recorded in when placed.
  EXPECT_TRUE(hub->battleLayout->isEmpty());
  // Losing an ordinary defender doesn't end the battle; only the protected hero's death below
  // does.
  EXPECT_FALSE(state->battleOver);
  auto hero = m->get__mcguffin();
  state->onDefenderEndKilled(hero);
  EXPECT_TRUE(state->battleOver);
  EXPECT_FALSE(state->battleWon);
  EXPECT_FALSE(state->battlePerfect);
  EXPECT_EQ(m->_defenders->length, 0);
  EXPECT_EQ(m->_mcguffins->length, 0);
  // A second removal changes nothing.
  m->removeDefender(hero);
  EXPECT_EQ(m->_creatures->size(), 0u);
}

TEST_F(BattleModelTest, TheScreensPurseAndForwards) {
  state->maxPSI = 50;
  struct Case {
    double value, purse;
  };
  // The purse is held between 0 and maxPSI: -5 becomes 0 and 80 becomes 50. NaN needs care of its
  // own, since it fails every comparison, and ends as 0.
  for (auto c : {Case{20, 20}, Case{-5, 0}, Case{80, 50}, Case{std::nan(""), 0}}) {
    state->setPSI(c.value);
    EXPECT_EQ(state->getPSI(), c.purse) << c.value;
  }
  EXPECT_FALSE(state->checkRule(enums::SpecialRuleType::PSI_SHIELD));
  EXPECT_FALSE(state->tutTrigger("start", {}));
  EXPECT_FALSE(state->isWaveBarOnTop());
  struct Screen : State_Battle {
    int bars = 0;
    void refreshTechniqueBars(const std::vector<double>&, int32_t) override { ++bars; }
  };
  auto screen = make<Screen>();
  // The model is given the state at construction, so the counting screen must replace it before
  // battle().
  state = screen;
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  auto m = battle("test_map", "easy");
  GameClock::timeMult = 0;
  m->refreshTechniqueBars({1.0}, 0);
  // While the game clock is stopped, refreshes are held back from the screen unless the last
  // argument forces them.
  EXPECT_EQ(screen->bars, 0);
  m->refreshTechniqueBars({1.0}, 0, true);
  EXPECT_EQ(screen->bars, 1);
  // The multiplier is static and outlives the test, so it has to go back to 1 here for later tests
  // as well as for the check below.
  GameClock::timeMult = 1;
  m->refreshTechniqueBars({1.0}, 0);
  EXPECT_EQ(screen->bars, 2);
}

}  // namespace
}  // namespace com::corvanta::vexil
