// The enemy off its steady walk and in a fight: knock-back, teleports, phasing, its attack
// cycle and its own damage road (dark dodge, barrier, armour, multi-bar health).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "BattleModelFixture.h"
#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Random.h"
#include "vellum/display/BlendMode.h"
#include "vexil/battle/TeleportSlot.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyAttackStats.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/Zone.h"
#include "vexil/enums/DamageSignal.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringStringString.h"

namespace com::corvanta::vexil {
namespace {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;
using State = EnemySprite::EnemyState;
using Flavors = CreatureSprite::Flavors;
// One frame at 60 per second. The tests feed time to the enemy by hand in these units, so a moment
// can be pinned down to one STEP at best; timings below therefore allow that much error.
constexpr double STEP = 1.0 / 60;

// Stands in for the global sound manager during a test: a request for a sound leaves its id in
// played, in the order of the calls, and does not reach the base class.
class RecordingSounds : public SoundManager {
 public:
  void playRandomSFX(const std::string& id) override { played.push_back(id); }
  std::vector<std::string> played;
};

// Records the heals it is given, by flavour names.
class HealedEnemy : public EnemySprite {
 public:
  void hitByHealSpell(double amount, const std::string& kind, const std::shared_ptr<Flavors>& flavors) override {
    // The recorded text is the kind, a colon and each flavour name followed by a space, so
    // expected values end in a space. The base is not called, so a recorded heal changes neither
    // health nor the wounded flag.
    std::string names;
    for (const auto& f : *flavors) names += f->flavor + " ";
    heals.push_back(kind + ":" + names);
    (void)amount;
  }
  std::vector<std::string> heals;
};

std::shared_ptr<Flavors> flavors(std::initializer_list<Ref<CreatureAttackFlavor>> list) {
  return std::make_shared<Flavors>(list);
}
Ref<CreatureAttackFlavor> flavor(const std::string& name, double amount = 0, double time = 0,
                                 const std::string& vsType = "") {
  auto f = make<CreatureAttackFlavor>(name, amount, time, 1.0);
  // Set after construction; the dark dodge cases use it to aim a flavour at a type the rat lacks.
  f->vs_type = vsType;
  return f;
}

// A test map (start "a" at (0, 5)), its damage signals and the sounds played.
class EnemySpriteCombatTest : public test::BattleModelFixture {
 protected:
  void SetUp() override {
    BattleModelFixture::SetUp();
    // The map has to be written before battle() opens it by name.
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
    m = battle("test_map", "easy");
    m->signalDamage->add(BattleModel::DamageSignal::Listener(
        [this](int32_t kind, double, Ref<CreatureSprite>) { damageSignals.push_back(kind); }));
    // The sound manager in use is a static, shared beyond this test, so the old one is kept for
    // TearDown to put back.
    savedSound = SoundManager::GAME;
    SoundManager::GAME = sounds;
    // A fixed seed makes draws from this generator repeat from run to run. Tests that need one
    // exact draw call fraction() instead.
    kite::KtG::random->set_initialSeed(7);
  }
  // Undoes the global changes first: the constant source left by fraction() and the recording
  // sounds would otherwise carry over into the next test. The enemy factory is reached through the
  // hub, so it is cleaned before the base teardown.
  void TearDown() override {
    vellum::core::Random::setSource(nullptr);
    SoundManager::GAME = savedSound;
    if (hub->factory_enemy) hub->factory_enemy->clean();
    BattleModelFixture::TearDown();
  }
  // Level 1 leaves a kind's base stats unscaled, so tests can count on the rat's 18 health. Extra
  // types join those the kind already has, and are given here because enemy() builds the sprite
  // from this record.
  Ref<EnemyParams> params(const std::string& kind, std::initializer_list<const char*> types = {}) {
    auto p = hub->factory_enemy->getEnemyParams(kind, true);
    p->level = 1;
    for (const char* t : types) p->list_types->push_back(t);
    return p;
  }
  // Builds the sprite straight from the given record, so altered params and subclasses such as
  // HealedEnemy can be used. The last argument of placeEnemy turns the timed spawn off, so the
  // enemy is ready as soon as this returns.
  template <typename T = EnemySprite>
  Ref<T> enemy(const Ref<EnemyParams>& p, int32_t x = 0, int32_t y = 5) {
    auto e = make<T>(p, hub->factory_enemy->getEnemyGraphic(p), m);
    m->addEnemy(e);
    m->placeEnemy(e, x, y, false);
    return e;
  }
  Ref<EnemySprite> rat() { return enemy(params("mire_rat")); }
  // With stats of its own to take hits with (100 health, no dodge).
  Ref<DefenderSprite> defender(const Ref<Character>& hero, double x, double y) {
    // Placed on square (1, 1) first, then moved by at() to the wanted spot, which may be
    // fractional, such as (5.5, 5).
    auto d = at(m->placeDefender(hero, nullptr, 1, 1, false), x, y);
    // The hero may come without a stat block, so one is made on demand. Maximum and current health
    // are set together so that the defender starts whole, and dodge is zeroed so that losing
    // health does not hang on a dodge roll.
    if (!d->cStats) d->cStats = make<CreatureStats>();
    d->cStats->hp = 100;
    d->cStats->dodge = 0;
    d->health = 100;
    return d;
  }
  // Mid-walk on the track: these squares walked (the last is the current square), towards
  // the next one along x.
  static void walked(const Ref<EnemySprite>& e, std::vector<int32_t> xs, double progress) {
    // Square, next square, progress and position must describe the same moment for a knock-back to
    // make sense. xs must not be empty, as its last entry is read: {0, 1, 2} with 0.3 gives square
    // 2, next square 3 and position 2.3.
    e->previousNodes->clear();
    for (int32_t x : xs) e->previousNodes->push_back({double(x), 5.0});
    e->squareX = xs.back();
    e->squareY = 5;
    e->nextLoc = make<KtPoint>(xs.back() + 1, 5);
    e->walkProgress = progress;
    e->currLoc->set(xs.back() + progress, 5);
    e->state_move = State::WALK;
  }
  // A hit as the defenders' road deals it: no armour or defence, no sound unless asked.
  static bool hit(const Ref<EnemySprite>& e, double damage, std::shared_ptr<Flavors> f = nullptr,
                  bool sound = false, int32_t signal = 0, bool ignoreArmor = true) {
    // The ninth argument, undodgeable, stays false here, so a test that needs it calls takeDamage
    // itself.
    return e->takeDamage(damage, f, false, false, sound, false, signal, ignoreArmor, false, false,
                         nullptr);
  }
  // From this call on, each draw from this source gives the same value, until another call or
  // TearDown replaces it.
  void fraction(double value) {
    vellum::core::Random::setSource([value] { return value; });
  }
  Ref<BattleModel> m;
  // Kinds in the order they were signalled; a test clears the list before a hit it wants to look
  // at alone.
  std::vector<int32_t> damageSignals;
  Ref<RecordingSounds> sounds = make<RecordingSounds>();
  Ref<SoundManager> savedSound;
};

// ---------------------------------------------------------------- knock-back

TEST_F(EnemySpriteCombatTest, AKnockBackLandsAlongTheWalkedSquares) {
  // landX and progressAfter describe the landing point, squareAfter the whole square under it,
  // nodesLeft how much of the walked list survives. With 3.2 squares walked, a throw of 1.5 lands
  // at 1.7: square 1, progress 0.7, and squares 0 and 1 still listed.
  struct Case {
    std::vector<int32_t> walked;
    double progress, distance;
    double landX, progressAfter;
    int32_t squareAfter;
    size_t nodesLeft;
  };
  // 2.3 walked: by 5 back to the spawn square; by 1 to 0.3 past the second square. 3.2
  // walked, by 1.5: 0.7 of the way from two squares back towards one back.
  for (const Case& c : {Case{{0, 1, 2}, 0.3, 5, 0, 0, 0, 1}, Case{{0, 1, 2}, 0.3, 1, 1.3, 0.3, 1, 2},
                        Case{{0, 1, 2, 3}, 0.2, 1.5, 1.7, 0.7, 1, 2}}) {
    auto e = rat();
    walked(e, c.walked, c.progress);
    // Read after walked() and before the throw, so the check below sees the change made by
    // knockBack alone.
    const bool flipped = e->flipX;
    e->knockBack(false, c.distance);
    EXPECT_EQ(e->state_move, State::KNOCK);
    EXPECT_NE(e->flipX, flipped) << "drawn facing back during the hop";
    EXPECT_EQ(e->sortLayer, 1);
    // A throw of 5 from 2.3 would end below zero; the result is held at the spawn square with
    // progress 0 and one node. The small tolerance covers rounding in differences such as 2.3 - 1.
    EXPECT_NEAR(e->walkProgress, c.progressAfter, 1e-12) << c.distance;
    EXPECT_EQ(e->previousNodes->size(), c.nodesLeft) << c.distance;
    EXPECT_NEAR(e->knockToNode->x, c.landX, 1e-12) << c.distance;
    EXPECT_EQ(e->knockToNodeSquare->x, c.squareAfter);
    e->destroy();
  }
  EXPECT_EQ(std::count(sounds->played.begin(), sounds->played.end(), "knockback_hit"), 3);
}

// Moves the hop by hand through updateKnock, so the number of steps is its duration: 30 steps of
// 1/60 s are 0.5 s.
TEST_F(EnemySpriteCombatTest, TheHopLastsHalfAStepAndAKillInTheAirWaitsForTheNextSquare) {
  auto e = rat();
  e->stats->walk_speed = 1;
  walked(e, {0, 1, 2}, 0.3);
  // Zero damage, so the flavour alone has to cause the throw. Its amount is the distance in
  // squares: 2.3 - 1 = 1.3.
  hit(e, 0, flavors({flavor("knock_back", 1)}));
  ASSERT_EQ(e->state_move, State::KNOCK) << "a knock_back flavour throws it";
  hit(e, 0, flavors({flavor("knock_back", 5)}));
  EXPECT_EQ(e->knockTarget, 1) << "a second throw during the hop is ignored";
  int steps = 0;
  // The cap of 100 steps ends the loop if the hop does not finish, so the test fails instead of
  // hanging.
  while (e->state_move == State::KNOCK && steps < 100) {
    e->updateKnock(STEP);
    ++steps;
    if (steps == 10) {
      // Far more than the rat's health, yet health is held at 1 and the death is noted in
      // deadOnArrival, so the hop can finish before the dying starts.
      hit(e, 1000);
      EXPECT_EQ(e->health, 1) << "killed in the air";
      EXPECT_TRUE(e->deadOnArrival);
      EXPECT_FALSE(e->dying);
    }
  }
  EXPECT_EQ(steps, 30) << "0.5 s at speed 1";
  EXPECT_EQ(e->squareX, 1);
  // Had the second throw, of 5, been accepted, this would be the spawn square at 0.
  EXPECT_NEAR(e->currLoc->x, 1.3, 1e-9);
  EXPECT_EQ(e->sortLayer, 0);
  EXPECT_TRUE(e->alive && !e->dying) << "the landing does not check the kill";
  // It is getNextWalk that turns the noted death into a real one, so an enemy can still count as
  // alive for a while after a deadly hit.
  e->getNextWalk();
  EXPECT_TRUE(e->dying) << "the next square change does";
}

TEST_F(EnemySpriteCombatTest, AnEnemyThatCannotWalkIsNotThrownButStillHit) {
  auto e = rat();
  walked(e, {0, 1, 2}, 0.3);
  e->mult_walk_speed = 0;  // frozen
  const double before = e->health;
  // The throw is dropped as a whole, with path and state untouched, while the 2 damage of the same
  // hit still counts.
  hit(e, 2, flavors({flavor("knock_back", 1)}));
  EXPECT_EQ(e->state_move, State::WALK);
  EXPECT_FALSE(e->knockedBack);
  EXPECT_EQ(e->previousNodes->size(), 3u);
  EXPECT_EQ(e->health, before - 2);
}

// ---------------------------------------------------------------- teleports and phasing

class EnemySpriteTeleportTest : public EnemySpriteCombatTest {
 protected:
  // Replaces the map's slots, whose index is their place in the list, and puts the enemy on the
  // first, so slot 0 is its own. The type "stationary" keeps it from walking, so a change of
  // squareX points to a teleport. Without slots it stands on the start square (0, 5).
  Ref<EnemySprite> teleporter(std::vector<std::pair<int32_t, int32_t>> slots,
                              std::vector<std::array<const char*, 3>> conditions) {
    // Has to come before enemy(), since a placed teleporter occupies the slot under it.
    m->_teleportSlots->clear();
    for (auto [x, y] : slots) m->_teleportSlots->push_back(make<TeleportSlot>(x, y));
    auto p = params("mire_rat", {"stationary", "teleporter"});
    // A condition is three texts: its kind, its value and the goal, which is "any" or a slot
    // index. The list exists even when it holds no conditions.
    p->teleport_conditions = std::make_shared<std::vector<Ref<StructStringStringString>>>();
    for (const auto& c : conditions)
      p->teleport_conditions->push_back(make<StructStringStringString>(c[0], c[1], c[2]));
    return enemy(p, slots.empty() ? 0 : slots[0].first, slots.empty() ? 5 : slots[0].second);
  }
};

// With a MAX of 5, say, the jump comes after 4 s because the timer starts at 1. The fade-out
// belongs to the last second before it, so until 3 s the enemy has to be fully opaque.
TEST_F(EnemySpriteTeleportTest, ATimedJumpFadesOutBeforeAndInAfter) {
  auto e = teleporter({{5, 2}, {10, 2}, {15, 2}}, {{"random_time", "4-6", "any"}});
  ASSERT_TRUE(e->isTeleporter);
  EXPECT_FALSE(m->teleportIndexIsFree(0)) << "it occupies its start slot";
  // The wait is drawn from the range "4-6", so the later checks are relative to this draw and not
  // to a fixed time.
  const double first = e->MAX_TELEPORT_TIME;
  EXPECT_GE(first, 4);
  EXPECT_LE(first, 6);
  EXPECT_EQ(e->teleport_time, 1) << "the first jump comes MAX - 1 seconds after the set-up";
  double t = 0, jumpedAt = -1;
  bool faded = false;
  // The longest first wait is 6 - 1 = 5 s, so 10 s is enough. Without a jump jumpedAt stays -1 and
  // the check after the loop fails.
  while (jumpedAt < 0 && t < 10) {
    e->updateTeleport(STEP);
    t += STEP;
    // The other slots stand at x 10 and 15, so a changed squareX is the jump. faded keeps the
    // blend seen at the last transparent step before it.
    if (e->squareX != 5) jumpedAt = t;
    else if (e->alpha < 1) faded = (e->blend == vellum::display::BlendMode::Add);
    if (t < first - 2) {
      EXPECT_EQ(e->alpha, 1) << t;
    }
  }
  EXPECT_NEAR(jumpedAt, first - 1, STEP + 1e-9);
  EXPECT_TRUE(faded) << "additive fade-out in the last second";
  // The slot left behind must be free again and the new one taken, or later jumps would choose
  // among the wrong slots.
  EXPECT_TRUE(m->teleportIndexIsFree(0));
  EXPECT_FALSE(m->teleportIndexIsFree(e->curr_teleport_index));
  EXPECT_EQ(e->teleport_time, 0);
  e->updateTeleport(0.5);
  EXPECT_DOUBLE_EQ(e->alpha, 0.5) << "fading in";
  EXPECT_EQ(e->blend, vellum::display::BlendMode::Add);
  EXPECT_GE(e->MAX_TELEPORT_TIME, 4);
  EXPECT_LE(e->MAX_TELEPORT_TIME, 6);
}

TEST_F(EnemySpriteTeleportTest, AHealthConditionIsExaminedOnceAtTheFirstHit) {
  // The second condition's value is no time range and gives NaN. Ordered comparisons with NaN are
  // false, so that timer cannot come due and disturb the health condition.
  auto e = teleporter({{5, 2}, {10, 2}}, {{"health_less_eq", "0.5", "1"}, {"random_time", "x", "any"}});
  EXPECT_TRUE(std::isnan(e->MAX_TELEPORT_TIME)) << "a timer that is no number never runs";
  // 60 % is above the limit of 0.5, so there is no jump, but the condition is used up by being
  // looked at.
  hit(e, e->health * 0.4);  // 60 % left
  EXPECT_EQ(e->squareX, 5);
  EXPECT_EQ(e->teleportConditions->size(), 1u) << "the health condition is gone, the timer stays";
  // Half of the remaining 60 % leaves 30 %, which is below the limit but no longer matters.
  hit(e, e->health * 0.5);
  EXPECT_EQ(e->squareX, 5) << "and does not fire later";

  // A second enemy on a fresh slot list, hurt past the limit by its very first hit. The goal "1"
  // is a slot index and leads to (10, 2).
  auto f = teleporter({{5, 2}, {10, 2}}, {{"health_less_eq", "0.5", "1"}});
  hit(f, f->health * 0.6);
  EXPECT_EQ(f->squareX, 10) << "40 % left: to slot 1 at once";
  EXPECT_EQ(f->currLoc->x, 10);
}

TEST_F(EnemySpriteTeleportTest, WithoutASlotToGoToItStaysPut) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> slots;
    std::string goal;
  };
  // Its own slot the only one; no slots at all; a goal naming no slot; the goal "-1".
  for (const Case& c : {Case{{{5, 2}}, "any"}, Case{{}, "any"}, Case{{{5, 2}, {10, 2}}, "7"},
                        Case{{{5, 2}, {10, 2}}, "-1"}}) {
    auto e = teleporter(c.slots, {});
    // Read from the enemy, as the case without slots starts at x 0 and not at 5.
    const int32_t x = e->squareX;
    e->teleport(c.goal);
    EXPECT_EQ(e->squareX, x) << c.goal << " over " << c.slots.size() << " slots";
  }
  // All others occupied: the draws drop them, and it stays.
  auto e = teleporter({{5, 2}, {10, 2}, {15, 2}}, {});
  // Slots are marked by their square here, not by index. With both others taken, teleport() has to
  // give up instead of drawing on without end.
  m->setTeleportLocation(10, 2, true);
  m->setTeleportLocation(15, 2, true);
  e->teleport();
  EXPECT_EQ(e->squareX, 5);
}

TEST_F(EnemySpriteCombatTest, APhasePatternAlternatesByWalkedSquares) {
  auto e = enemy(params("mire_rat", {"phasing"}));
  ASSERT_TRUE(e->doesPhase);
  // The first number is the length of the solid stretch, the second that of the phased-out one,
  // both in squares.
  e->setPhasePattern(3, 2);
  std::string seen;
  // Eleven squares cover two full periods of 5 and the start of a third. No time passes: the
  // pattern advances with getNextWalk alone.
  for (int i = 0; i < 11; ++i) {
    e->getNextWalk();
    seen += e->phasedOut ? 'o' : 's';
    if (e->phasedOut) {
      EXPECT_DOUBLE_EQ(e->alpha, 0.33);
      EXPECT_EQ(e->blend, vellum::display::BlendMode::Add);
    }
  }
  // The starting stretch keeps its length of 1; then 2 out, 3 solid, repeating.
  EXPECT_EQ(seen, "oosssoossso");
}

// ---------------------------------------------------------------- attacks

TEST_F(EnemySpriteCombatTest, RollsComeEverySecondAndTheFirstSuccessEndsThem) {
  auto e = rat();
  at(e, 5, 5);
  auto d = defender(ox, 5.5, 5);
  auto a = vellum::core::cast<EnemyAttack>(e->list_attacks->front());
  a->ready = true;
  // With this rate a draw of 0.7 fails and one of 0.1 succeeds.
  a->rate = 0.5;
  fraction(0.7);  // a failed roll
  EXPECT_FALSE(e->tryAttackSomething(0.6));
  EXPECT_DOUBLE_EQ(a->chance_cool, 0.6) << "no roll before a second";
  // 0.6 + 0.6 passes one second, so this call rolls. The failed roll sets the count to 0; the 0.2
  // left over is not carried on.
  EXPECT_FALSE(e->tryAttackSomething(0.6));
  EXPECT_EQ(a->chance_cool, 0) << "a failed roll starts the count again";
  EXPECT_TRUE(a->ready) << "and the attack stays ready";

  // A first attack that rolls well but finds nothing ends the step's rolls.
  auto blind = vellum::core::cast<EnemyAttack>(a->copy());
  // Radius 0 leaves it without a target, while rate 1 lets its roll succeed. It is a copy, so the
  // first attack keeps its own values.
  blind->radius = 0;
  blind->ready = blind->available = true;
  blind->rate = 1;
  // Attacks are tried in list order, so this one has to stand in front to use up the step.
  e->list_attacks->insert(e->list_attacks->begin(), blind);
  fraction(0.1);
  EXPECT_FALSE(e->tryAttackSomething(1.0));
  // The second attack had its full second too, and a draw of 0.1 under its rate of 0.5 would have
  // started it.
  EXPECT_EQ(a->chance_cool, 0) << "the second is not rolled";
  EXPECT_EQ(e->state_move, State::WALK);
  e->list_attacks->erase(e->list_attacks->begin());
  // The same second and the same draw start the attack once nothing stands in front of it.
  EXPECT_TRUE(e->tryAttackSomething(1.0));
  EXPECT_EQ(e->state_move, State::ATTACK);
  EXPECT_EQ(e->currAttackSide, 1) << "the target stands to the right";
  EXPECT_FALSE(e->flipX);
  (void)d;
}

TEST_F(EnemySpriteCombatTest, TheProtectedHeroAloneInReachIsNoTarget) {
  auto e = rat();
  at(e, 18, 6);  // beside the keeper at (19, 6)
  auto a = vellum::core::cast<EnemyAttack>(e->list_attacks->front());
  EXPECT_FALSE(e->startAttack(a));
  // Turns the search from defenders to wounded enemies, the attacker itself included.
  a->isHelp = true;
  EXPECT_FALSE(e->startAttack(a)) << "a help attack needs a wounded enemy";
  e->setHP(e->health - 1);
  EXPECT_TRUE(e->startAttack(a)) << "itself, wounded, will do";
  // Side 1 needs a target further right, so an equal x falls to -1; 0 stands for no attack.
  EXPECT_EQ(e->currAttackSide, -1) << "level with itself: faces left";
}

// Runs the same attack down both paths. With sweet spots the frame event releases the hit and the
// animation's end closes the attack; without them the end does both.
TEST_F(EnemySpriteCombatTest, TheHitIsReleasedOnTheSweetFrameOrAtTheAnimationsEnd) {
  for (bool sweetSpots : {true, false}) {
    auto e = rat();
    at(e, 5, 5);
    auto d = defender(ox, 4.5, 5);
    e->_hasSweetSpots = sweetSpots;
    auto a = vellum::core::cast<EnemyAttack>(e->list_attacks->front());
    // Rate and both hit chances at 1 take luck out of the loss of health checked below.
    a->rate = 1;
    a->chance_hit = 1;
    e->chanceHit = 1;
    ASSERT_TRUE(e->startAttack(a));
    EXPECT_TRUE(e->flipX) << "turned left towards the defender";
    const double before = d->health;
    if (sweetSpots) e->onSweetFrame("attack_naked", "Bite", 0, 0);
    e->onAnimationFinish(std::string("attack_naked"));
    EXPECT_LT(d->health, before) << "sweet spots " << sweetSpots;
    EXPECT_FALSE(a->ready);
    EXPECT_EQ(e->state_move, State::WALK) << "back to the saved state";
    EXPECT_EQ(e->currAttackSide, 0);
    EXPECT_FALSE(e->flipX) << "the flip it had before";
    // Cleared away so that the second pass does not find the first pass's defender on the same
    // spot.
    m->removeDefender(d);
    e->destroy();
  }
}

TEST_F(EnemySpriteCombatTest, AStationarySpellChargesTwoToThreeSecondsFirst) {
  auto e = enemy(params("mire_rat", {"stationary"}), 5, 5);
  defender(ox, 6, 5);
  auto spell = make<EnemyAttack>("hex", "spell", make<EnemyAttackStats>(3, 0, 1, 0, 0, 0));
  spell->graphic_id = "nothing_drawn";
  ASSERT_TRUE(e->startAttack(spell));
  EXPECT_TRUE(e->show_spell);
  EXPECT_GE(e->telegraph_time, 2);
  EXPECT_LE(e->telegraph_time, 3);
  // Kept now, because telegraph_time is back at 0 when the charge ends.
  const double charge = e->telegraph_time;
  double t = 0;
  // A charge lasts at most 3 s, so the limit of 4 s is reached only if the attack does not start.
  while (!e->isAttacking && t < 4) {
    e->updateStateAttack(STEP);
    t += STEP;
  }
  EXPECT_NEAR(t, charge, STEP + 1e-9);
  EXPECT_EQ(e->telegraph_time, 0);
}

// ---------------------------------------------------------------- damage

TEST_F(EnemySpriteCombatTest, ADarkEnemyDodgesUnlessTheHitIsLitOrUndodgeable) {
  // A dodge needs a draw below dark_dodge: 0.29 dodges at 0.3, while 0.3 itself does not. The
  // cases with draw 0.0 would dodge, so whatever lets the hit through is the flavour or the flag.
  // Light with amount 2 also doubles the hit, 4 * 2 = 8.
  struct Case {
    double draw;
    std::shared_ptr<Flavors> flavors;
    bool undodgeable;
    double lost;  // -1: dodged
  };
  for (const Case& c : {Case{0.29, nullptr, false, -1}, Case{0.3, nullptr, false, 4},
                        Case{0.0, flavors({flavor("light", 2)}), false, 8},
                        Case{0.0, flavors({flavor("area")}), false, 4},
                        Case{0.0, nullptr, true, 4},
                        // aimed at a type it lacks: neither doubles nor lights
                        Case{0.0, flavors({flavor("light", 2, 0, "undead")}), false, -1},
                        Case{0.0, flavors({flavor("undodgeable", 0, 0, "undead")}), false, -1}}) {
    auto e = rat();
    e->dark_dodge = 0.3;
    fraction(c.draw);
    damageSignals.clear();
    const double before = e->health;
    // The result is true for a dodged hit as well, so it does not tell a caller whether health was
    // lost.
    EXPECT_TRUE(e->takeDamage(4, c.flavors, false, false, false, false, 0, true, c.undodgeable,
                              false, nullptr));
    if (c.lost < 0) {
      EXPECT_EQ(e->health, before) << c.draw;
      EXPECT_EQ(damageSignals, std::vector<int32_t>{enums::DamageSignal::MISSED});
    } else {
      EXPECT_EQ(e->health, before - c.lost) << c.draw;
    }
    e->destroy();
  }
  auto plain = rat();
  // A draw of 0 would dodge if the rat had any dark dodge. It has none, and light's factor of 2 is
  // left out as well.
  fraction(0);
  hit(plain, 4, flavors({flavor("light", 2)}));
  EXPECT_EQ(plain->health, 18 - 4) << "light on an enemy without dark dodge: normal damage";
}

TEST_F(EnemySpriteCombatTest, BarsRefillLockAndUnlockByExaltStrikes) {
  auto p = params("mire_rat");
  p->multi_health = std::make_shared<std::vector<Ref<StructIntIntPair>>>();
  // The second number of a pair is the gain per level; at 0 the bars keep exactly these values.
  for (int32_t hp : {10, 20, 30}) p->multi_health->push_back(make<StructIntIntPair>(hp, 0));
  auto boss = enemy(p);
  ASSERT_TRUE(boss->hasMultiHealth);
  EXPECT_EQ(boss->health, 10);
  // The sum of the bars, the active one included: 10 + 20 + 30.
  EXPECT_EQ(boss->getExtraMultiHealth(), 60);
  // Takes exactly what the first bar holds. The next one comes up full but locked, until an exalt
  // strike opens it.
  hit(boss, 10);
  EXPECT_EQ(boss->currHealthBar, 1);
  EXPECT_EQ(boss->health, 20) << "the second bar at full health";
  EXPECT_TRUE(boss->isMultiHealthInvincible);
  damageSignals.clear();
  // A locked bar swallows the whole hit and reports it with a signal of its own.
  hit(boss, 5);
  EXPECT_EQ(boss->health, 20);
  EXPECT_EQ(damageSignals, std::vector<int32_t>{enums::DamageSignal::EXALTED_BARRIER});
  hit(boss, 5, flavors({flavor("exalt_strike", 1)}));
  EXPECT_EQ(boss->maxHealthBarUnlocked, 1);
  EXPECT_EQ(boss->health, 15) << "unlocked by the same hit, which lands";

  boss->setMultiHealthLevel(7);
  EXPECT_EQ(boss->maxHealthBarUnlocked, 2) << "capped at the last bar";
  boss->setMultiHealthLevel(3);
  EXPECT_EQ(boss->maxHealthBarUnlocked, 3) << "only a level past the count is capped";
  // Empties the 15 left in the second bar, then the 30 of the third; both are unlocked by now, so
  // plain hits are enough.
  hit(boss, 15);
  hit(boss, 30);
  EXPECT_TRUE(boss->dying) << "the last bar ran out";
  boss->updateMultiHPBar();  // no active bar: nothing to draw, nothing to fail
  EXPECT_FALSE(boss->setActiveHealthBar(5));
}

TEST_F(EnemySpriteCombatTest, FlavoursOfTheEnemysOwn) {
  auto hulk = enemy(params("bog_hulk"));
  // With the factor at 0 only flat armour is left, so the break can be followed in armor_abs: 8 -
  // 0.5 * 10 = 3.
  hulk->stats->armor_mult = 0;
  hulk->stats->armor_abs = 8;
  hit(hulk, 10, flavors({flavor("armor_break", 0.5)}));
  EXPECT_EQ(hulk->stats->armor_abs, 3) << "0.5 of a hit of 10";
  EXPECT_FALSE(hulk->shatterHalt);
  // 3 - 5 would be negative, so the armour stops at 0. This is the hit that uses it up, and
  // therefore the one that sets shatterHalt.
  hit(hulk, 10, flavors({flavor("armor_break", 0.5)}));
  EXPECT_EQ(hulk->stats->armor_abs, 0);
  EXPECT_TRUE(hulk->shatterHalt);
  EXPECT_EQ(hulk->get_armorStr(), "_armor") << "while the break shows";
  // The look follows the end of the animation and not the stat: armor_abs is already 0 while the
  // armour is still drawn.
  hulk->onAnimationFinish(std::string("armor_break"));
  EXPECT_EQ(hulk->get_armorStr(), "_naked");
  hit(hulk, 10, flavors({flavor("armor_break", 0.5)}));
  EXPECT_FALSE(hulk->shatterHalt) << "nothing left to break";
  EXPECT_EQ(std::count(sounds->played.begin(), sounds->played.end(), "armor_break"), 1);

  auto e = rat();
  const double before = e->health;
  // The amount multiplies this one hit, 3 * 2 = 6, and leaves no status behind to strengthen the
  // next.
  hit(e, 3, flavors({flavor("inspired_hit", 2)}));
  EXPECT_EQ(e->health, before - 6);
  EXPECT_FALSE(e->hasStatus("inspired_hit"));

  auto burnt = rat();
  // The burn follows the share of full health really lost: of 50 damage only 30 can be taken, 30
  // of 100 is 0.3, so 3 of the 10 psi go and 7 stay.
  burnt->stats->hp = 100;
  burnt->stats->psi_reward = 10;
  burnt->psiReward = 10;
  burnt->setHP(30);
  hit(burnt, 50, flavors({flavor("psi_burn")}));
  EXPECT_DOUBLE_EQ(burnt->psiReward, 10 - 0.3 * 10);
}

TEST_F(EnemySpriteCombatTest, TheHitSoundFollowsTheDamageAndTheArmour) {
  // The signal picks the sound only where no armour is met: 3 damage against armour 1 sounds weak
  // even with DOT_1. Zero damage is silent.
  struct Case {
    double damage, armor;
    int32_t signal;
    const char* sound;
  };
  for (const Case& c : {Case{3, 0, enums::DamageSignal::DOT_1, "poison_damage"},
                        Case{3, 0, enums::DamageSignal::DOT_2, "fire_damage"},
                        Case{3, 0, 0, "hit"}, Case{3, 1, enums::DamageSignal::DOT_1, "hit_weak"},
                        Case{0, 0, 0, ""}}) {
    auto e = rat();
    e->stats->armor_abs = c.armor;
    sounds->played.clear();
    hit(e, c.damage, nullptr, true, c.signal, false);
    // back() on an empty vector is undefined, so a silent hit has to be caught first.
    EXPECT_EQ(sounds->played.empty() ? "" : sounds->played.back(), std::string(c.sound))
        << c.damage << " " << c.armor << " " << c.signal;
    e->destroy();
  }
}

// ---------------------------------------------------------------- enemy splashes

TEST_F(EnemySpriteCombatTest, AnEnemySplashHealsByMarkOrStrikesAllButTheProtectedHero) {
  auto splash = make<EnemyAttack>("mend", "splash", make<EnemyAttackStats>(2, 3, 1, 0, 0, 0));
  splash->isHelp = true;
  splash->list_flavors = flavors({flavor("heal_self"), flavor("heal_all"), flavor("heal_other")});
  // The first flavour is for the caster alone and the third for the others; heal_all has no such
  // limit and shows up in both lists.
  splash->list_flavors->at(0)->if_target = "self";
  splash->list_flavors->at(2)->if_target = "other";
  auto caster = at(enemy<HealedEnemy>(params("mire_rat")), 5, 5);
  auto ally = at(enemy<HealedEnemy>(params("mire_rat")), 6, 5);
  auto whole = at(enemy<HealedEnemy>(params("mire_rat")), 5, 6);
  auto far = at(enemy<HealedEnemy>(params("mire_rat")), 12, 5);
  // The fourth enemy stays unmarked: it stands as near as the ally, so only the missing mark can
  // keep it from being healed.
  for (const auto& e : {caster, ally, far}) e->wounded = true;
  m->fireEnemySplash(caster, splash);
  EXPECT_EQ(caster->heals, std::vector<std::string>{"minor:heal_self heal_all "});
  EXPECT_EQ(ally->heals, std::vector<std::string>{"minor:heal_all heal_other "});
  EXPECT_TRUE(whole->heals.empty()) << "unwounded";
  EXPECT_TRUE(far->heals.empty()) << "out of reach";

  // Help without a heal flavour strikes the defenders in reach, never the keeper.
  splash->list_flavors = flavors({flavor("poison", 1, 2)});
  // isHelp is still set; what turns the splash on the defenders is that none of its flavours heals
  // any more.
  splash->final_damage = 3;
  auto keeper = at(m->get__mcguffin(), 18, 6);
  auto near = defender(ox, 18, 5);
  // Half a square off both heroes in each direction, so distance cannot be what spares the keeper.
  at(caster, 18.5, 5.5);
  const double keeperHealth = keeper->health, nearHealth = near->health;
  m->fireEnemySplash(caster, splash);
  EXPECT_EQ(keeper->health, keeperHealth);
  EXPECT_LT(near->health, nearHealth);
}

TEST_F(EnemySpriteCombatTest, AnEnemyProjectileFliesOnlyAtADefenderThatIsNotTheHero) {
  auto shot = make<EnemyAttack>("spit", "guided_projectile", make<EnemyAttackStats>(3, 2, 1, 0, 0, 0));
  auto e = at(rat(), 17, 6);  // two squares from the keeper
  const int32_t before = m->_projectiles->length;
  m->fireEnemyProjectile(e, shot, nullptr, nullptr, "left");
  EXPECT_EQ(m->_projectiles->length, before) << "the keeper is never chosen";
  // Two squares off on the other side, as far as the keeper is, so the choice is not made by
  // distance.
  auto d = defender(ox, 15, 6);
  m->fireEnemyProjectile(e, shot, nullptr, nullptr, "left");
  ASSERT_EQ(m->_projectiles->length, before + 1);
  EXPECT_EQ(m->_projectiles->members->back()->target, d);
}

TEST_F(EnemySpriteCombatTest, TheAlternativeTargetBubbleNeedsTwoHeroesAndLastsEightSeconds) {
  auto e = rat();
  e->firstInWave(true);
  EXPECT_FALSE(e->doShowAltTarget) << "one protected hero on the map";
  // A second protected hero.
  auto second = make<Character>("mcguffin", "keeper2", "Ash");
  party->addCharacter(second);
  // Joining the party is not enough: the hero is also placed on the map and entered in the model's
  // list of protected heroes, which the count below confirms.
  m->_mcguffins->add(m->placeDefender(second, nullptr, 19, 8, false));
  ASSERT_EQ(m->countMcguffins(), 2);
  e->firstInSpawnLoc(true);
  EXPECT_TRUE(e->doShowAltTarget);
  EXPECT_TRUE(e->spr_bubble) << "the original style's bubble";
  // 479 steps, one short of 8 s. The three steps after the check leave room for rounding in the
  // sum of 1/60.
  for (int i = 0; i < 8 * 60 - 1; ++i) e->updateFromModel(STEP);
  EXPECT_TRUE(e->doShowAltTarget);
  for (int i = 0; i < 3; ++i) e->updateFromModel(STEP);
  EXPECT_FALSE(e->doShowAltTarget) << "gone after 8 s";
}

}  // namespace
}  // namespace com::corvanta::vexil
