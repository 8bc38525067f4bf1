/*
 * Checks how a defender ranks, keeps and drops its targets, using bare sprites whose fields are
 * filled in by hand. isBetterTarget() compares a candidate with the current target; the priority
 * mode gives the basic ranking, and the boss, effect and chance options can overrule it. Other
 * cases cover the short window that a changed setting opens, the facing, and the upkeep of the
 * main target and the target lists. SetUp replaces the global OmniData for each test, and TearDown
 * destroys the sprites before putting the old one back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kite/math/KtVector.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/TargetType.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/util/EggTimer.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using TT = enums::TargetType;

// A bare defender (targeting needs no set-up) and enemies made of what the rules read.
class DefenderTargetingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // OMNI is global, so the previous object is kept for TearDown; otherwise this test's data
    // would leak into other tests in the program.
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    // Names the one flavour that the effect option must leave out of its count, which the "claw"
    // attack below relies on.
    OmniData::OMNI->list_ui_hidden_flavors =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"type_beast"});
    d = make<DefenderSprite>();
    d->zone = make<Zone>();
    // With a radius of 3, a target 2 away is within reach and one 4 away is not.
    d->zone->set_radius(3);
  }
  void TearDown() override {
    // The sprites are destroyed while the test's OmniData is still in place, and the old object
    // returns last.
    for (const auto& c : made) c->destroy();
    d->destroy();
    OmniData::OMNI = saved;
  }
  // The defaults are the same for both sides of a comparison, so a row names only what differs and
  // the rest counts as a tie.
  struct Spec {
    double distance = 10;
    double health = 10;
    double cargo = 0;
    double speed = 1;
    bool stationary = false;
    bool boss = false;
  };
  Ref<CreatureSprite> enemy(const Spec& s) {
    auto c = make<CreatureSprite>();
    // Registered here so that TearDown destroys it; an enemy made any other way has to be added by
    // hand.
    made.push_back(c);
    c->cStats = make<CreatureStats>();
    c->cStats->hp = 100;
    c->cStats->attack_speed = s.speed;
    c->health = s.health;
    c->distanceToTarget = s.distance;
    c->cargoHealth = s.cargo;
    c->isStationary = s.stationary;
    c->_types = std::make_shared<std::vector<std::string>>();
    if (s.boss) c->_types->push_back("boss");
    return c;
  }
  Ref<CreatureSprite> at(double x, double y) {
    auto c = enemy({});
    // The same point goes into the location, the sprite's coordinates and a point-shaped zone, so
    // a range check gets one answer whichever of them it reads.
    c->currLoc->set(x, y);
    c->set_x(x);
    c->set_y(y);
    c->zone = make<Zone>();
    c->zone->shape = "point";
    c->zone->set_centerX(x);
    c->zone->set_centerY(y);
    return c;
  }
  static void status(const Ref<CreatureSprite>& c, const std::string& name, double time,
                     double amount) {
    // The constructor takes the time first, then the amount and the name; the effect option later
    // compares how much is left.
    c->list_status->push_back(make<StatusEffect>(time, amount, name));
  }

  Ref<OmniData> saved;
  Ref<DefenderSprite> d;
  std::vector<Ref<CreatureSprite>> made;
};

TEST_F(DefenderTargetingTest, EachPriorityModeRanksByItsMeasureAndTiesByDistance) {
  struct Case {
    int32_t mode;
    Spec candidate, current;
    bool better;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // A row is true when the candidate should replace the current target. For the strongest, 10
  // health with 15 cargo makes 25 and beats 20; for the weakest the cargo of 50 is ignored, so 10
  // ties with 10 and distance 4 beats 5.
  const Case cases[] = {
      // first and the healer modes: nearer the goal wins, never a stationary one; ties keep.
      {TT::FIRST, {.distance = 4}, {.distance = 5}, true},
      {TT::FIRST, {.distance = 4, .stationary = true}, {.distance = 5}, false},
      {TT::FIRST, {.distance = 5}, {.distance = 5}, false},
      {TT::FIRST, {.distance = 6}, {.distance = 5}, false},
      {TT::HEAL, {.distance = 4}, {.distance = 5}, true},
      {TT::FIGHT, {.distance = 4, .stationary = true}, {.distance = 5}, false},
      {TT::BOTH, {.distance = 4}, {.distance = 5}, true},
      // last: farther wins, ties keep.
      {TT::LAST, {.distance = 6}, {.distance = 5}, true},
      {TT::LAST, {.distance = 5}, {.distance = 5}, false},
      // strongest counts cargo; ties go to the nearer candidate only.
      {TT::STRONGEST, {.health = 20}, {.health = 10}, true},
      {TT::STRONGEST, {.health = 10, .cargo = 15}, {.health = 20}, true},
      {TT::STRONGEST, {.distance = 4, .health = 10}, {.distance = 5, .health = 10}, true},
      {TT::STRONGEST, {.distance = 5, .health = 10}, {.distance = 5, .health = 10}, false},
      // weakest ignores cargo.
      {TT::WEAKEST, {.health = 5}, {.health = 10}, true},
      {TT::WEAKEST, {.health = 10, .cargo = 50}, {.health = 5}, false},
      {TT::WEAKEST, {.distance = 4, .health = 10, .cargo = 50}, {.distance = 5, .health = 10}, true},
      {TT::WEAKEST, {.health = 12}, {.health = 10}, false},
      // fastest.
      {TT::FASTEST, {.speed = 2}, {.speed = 1}, true},
      {TT::FASTEST, {.distance = 4, .speed = 1}, {.distance = 5, .speed = 1}, true},
      {TT::FASTEST, {.speed = 0.5}, {.speed = 1}, false},
      // A value that is not a number decides nothing.
      {TT::STRONGEST, {.health = std::nan("")}, {.health = 10}, false},
      {TT::FIRST, {.distance = inf}, {.distance = 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " candidate " << c.candidate.distance
                                      << "/" << c.candidate.health);
    ASSERT_TRUE(d->setTargetPriority(c.mode));
    // While the options are off, a plain attack must not change the answer, so each row runs with
    // and without one.
    for (bool withAttack : {false, true})
      EXPECT_EQ(d->isBetterTarget(enemy(c.candidate), enemy(c.current),
                                  withAttack ? make<CreatureAttack>("hit") : nullptr),
                c.better);
  }
}

TEST_F(DefenderTargetingTest, WithTheBossOptionOffAnyOtherEnemyGoesBeforeABoss) {
  for (int32_t mode : {TT::FIRST, TT::LAST, TT::STRONGEST, TT::WEAKEST, TT::FASTEST, TT::HEAL}) {
    SCOPED_TRACE(mode);
    d->setTargetPriority(mode);
    // The boss is nearest, healthiest and fastest, so the first, strongest, fastest and healer
    // modes would pick it by themselves. Where it loses in those, the option has overruled the
    // mode.
    auto boss = enemy({.distance = 1, .health = 90, .speed = 9, .boss = true});
    auto plain = enemy({.distance = 50, .health = 50, .speed = 5});
    auto last = enemy({.distance = 99, .health = 1, .speed = 0.1});
    d->setTargetOption(TT::BOSS, false);
    EXPECT_TRUE(d->isBetterTarget(plain, boss, nullptr));
    EXPECT_TRUE(d->isBetterTarget(last, boss, nullptr));
    EXPECT_FALSE(d->isBetterTarget(boss, plain, nullptr));
    // Two bosses give 0, which leaves the decision to the priority mode.
    EXPECT_EQ(d->isBetterTarget_boss(boss, boss), 0);
    d->setTargetOption(TT::BOSS, true);
    EXPECT_EQ(d->isBetterTarget_boss(boss, plain), 0) << "with the option on bosses rank as any";
  }
}

TEST_F(DefenderTargetingTest, TheEffectOptionRanksByConflictsStatusesAndWhatRemains) {
  // In this mode the nearer enemy wins by itself, so a win for the farther one must come from the
  // effect option.
  d->setTargetPriority(TT::FIRST);
  d->setTargetOption(TT::EFFECT, true);
  auto burning = make<CreatureAttack>("torch");
  burning->final_damage = 10;
  burning->addFlavor(make<CreatureAttackFlavor>("burn"));
  auto hiddenOnly = make<CreatureAttack>("claw");
  hiddenOnly->addFlavor(make<CreatureAttackFlavor>("type_beast"));

  auto nearer = enemy({.distance = 1});
  auto farther = enemy({.distance = 9});
  // No status anywhere: equal sums, the mode decides.
  EXPECT_TRUE(d->isBetterTarget(nearer, farther, burning));
  // Hidden flavours only: the mode alone.
  status(nearer, "burn", 5, 1);
  // The nearer enemy already burns here, but this attack has only a hidden flavour, so there is
  // nothing to compare and distance decides.
  EXPECT_TRUE(d->isBetterTarget(nearer, farther, hiddenOnly));
  // Already burning: the other one has fewer of the attack's statuses.
  EXPECT_FALSE(d->isBetterTarget(nearer, farther, burning));
  // The statuses build up on the same two enemies from step to step, so these checks depend on
  // their order.
  EXPECT_TRUE(d->isBetterTarget(farther, nearer, burning));
  // Both burning: less of it left wins.
  status(farther, "burn", 2, 1);
  // Each now has one of the attack's statuses with amount 1, so the remaining time decides: 2 left
  // beats 5 left, although this enemy is farther away.
  EXPECT_TRUE(d->isBetterTarget(farther, nearer, burning));
  // A chilled target conflicts with burning: the other one wins whatever else.
  auto chilled = enemy({.distance = 0});
  status(chilled, "chill", 5, 1);
  EXPECT_TRUE(d->isBetterTarget(nearer, chilled, burning));
  EXPECT_FALSE(d->isBetterTarget(chilled, farther, burning));
}

TEST_F(DefenderTargetingTest, TheChanceOptionPrefersTheTargetMoreLikelyHitAndHurt) {
  d->setTargetOption(TT::CHANCE, true);
  auto hit = make<CreatureAttack>("hit");
  hit->final_damage = 10;
  auto plain = enemy({.distance = 9});
  // Placed nearer than the plain enemy, so the default mode would choose it if the chance were not
  // considered.
  auto shielded = enemy({.distance = 1});
  shielded->isExalted = shielded->isMultiHealthInvincible = true;
  // A positive result favours the current target, a negative one the candidate, and 0 leaves the
  // choice to the later rules.
  EXPECT_EQ(d->isBetterTarget_chance(shielded, plain, hit), 1);
  EXPECT_FALSE(d->isBetterTarget(shielded, plain, hit)) << "hit chance 0 loses, nearer or not";
  EXPECT_EQ(d->isBetterTarget_chance(plain, shielded, hit), -1);
  // Strengths lists: lit gives 1.1 whatever the dark dodge, unlit takes the dark dodge off.
  auto lit = enemy({}), dark = enemy({});
  for (const auto& c : {lit, dark}) {
    c->cStats->strongs = std::make_shared<CreatureStats::Interactions>();
    c->dark_dodge = 0.3;
  }
  // Both have the same dark dodge and an empty strengths list, so being lit is all that separates
  // the two answers.
  lit->isLit = true;
  EXPECT_EQ(d->isBetterTarget_chance(lit, plain, hit), -1);
  EXPECT_EQ(d->isBetterTarget_chance(dark, plain, hit), 1);
  // Armour lowers the damage factor.
  auto armoured = enemy({});
  armoured->cStats->defense_abs = 5;
  EXPECT_EQ(d->isBetterTarget_chance(plain, armoured, hit), -1);
  // The two differ in distance, 9 against 10, but that is no part of the chance, so they are equal
  // here.
  EXPECT_EQ(d->isBetterTarget_chance(plain, enemy({}), hit), 0);
  // Without an attack there is no chance to work out, so the option expresses no preference even
  // against armour.
  EXPECT_EQ(d->isBetterTarget_chance(plain, armoured, nullptr), 0);
  d->setTargetOption(TT::CHANCE, false);
  EXPECT_EQ(d->isBetterTarget_chance(shielded, plain, hit), 0);
}

TEST_F(DefenderTargetingTest, OnlyPriorityModesAreTakenAndOnlyChangesOpenTheBulldogWindow) {
  d->setTargetOption(TT::BULLDOG);
  EXPECT_TRUE(d->target_bulldog) << "no value means on";
  // Both flags are cleared by hand so that whatever the set-up and the option call left in them
  // cannot hide a change made below.
  d->bulldog_blink_on = false;
  d->new_target_priority = false;
  // A refused value must have no side effects: the mode stays, and the window does not open.
  for (int32_t v : {8, 9, 10, 11, 12, 13, -1, 99}) {
    EXPECT_FALSE(d->setTargetPriority(v)) << v;
    EXPECT_EQ(d->target_priority, TT::FIRST);
    EXPECT_FALSE(d->new_target_priority);
    EXPECT_FALSE(d->bulldog_blink_on);
  }
  EXPECT_TRUE(d->setTargetPriority(TT::FIRST));
  EXPECT_FALSE(d->new_target_priority || d->bulldog_blink_on) << "the same mode changes nothing";
  EXPECT_TRUE(d->setTargetPriority(TT::WEAKEST));
  EXPECT_TRUE(d->new_target_priority && d->bulldog_blink_on);
  // The window lasts one second of battle steps, then a change opens it from 0 again.
  d->updateFromModel(0.6);
  EXPECT_TRUE(d->bulldog_blink_on);
  d->setTargetOption(TT::CHEAP, true);
  EXPECT_EQ(d->bulldog_timer->currTime, 0.6) << "an open window is not restarted";
  // The steps add up to 1.2 and pass the one second. Had the change in between restarted the
  // timer, it would stand at 0.6 and the window would still be open.
  d->updateFromModel(0.6);
  EXPECT_FALSE(d->bulldog_blink_on);
  // Time that passes while the window is closed must not carry over into the next one, which is
  // checked at the end.
  d->updateFromModel(5);
  d->setTargetOption(TT::CHEAP, true);
  EXPECT_FALSE(d->bulldog_blink_on) << "storing the same value is no change";
  auto rat = enemy({});
  d->setTargetOption(TT::SPECIFIC, true, rat);
  EXPECT_TRUE(d->bulldog_blink_on);
  EXPECT_EQ(d->target_specific, rat);
  EXPECT_EQ(d->bulldog_timer->currTime, 0);
}

TEST_F(DefenderTargetingTest, TheHorizontalAxisWinsTheFacing) {
  struct Case {
    int32_t dx, dy;
    double vx, vy;
    const char* facing;
  };
  d->targetString = "_down";
  // The rows run in order on one defender. {0, 0} gives no direction, so the vector (0, -4) and
  // "_up" of the row before it stay. {-2, 5} faces left although 5 is larger, because any
  // horizontal distance drops the vertical one.
  for (const Case& c : {Case{-2, 5, -2, 0, "_left"}, Case{3, -1, 3, 0, "_right"},
                        Case{0, -4, 0, -4, "_up"}, Case{0, 0, 0, -4, "_up"},
                        Case{0, 2, 0, 2, "_down"}}) {
    d->determineTargetVector(c.dx, c.dy);
    EXPECT_EQ(d->targetVector->x, c.vx) << c.dx << "," << c.dy;
    EXPECT_EQ(d->targetVector->y, c.vy) << c.dx << "," << c.dy;
    EXPECT_EQ(d->targetString, c.facing) << c.dx << "," << c.dy;
  }
  // The last row left "_down"; this getter gives the facing without the underscore.
  EXPECT_EQ(d->getTargetFacingString(), "down");
}

TEST_F(DefenderTargetingTest, AnEnemyTakenOutOfPlayIsDroppedByEveryDefenderTargetingIt) {
  // A real EnemySprite is needed because it keeps the list of those targeting it, and it skips
  // enemy(), so it is registered by hand.
  auto e = make<EnemySprite>();
  made.push_back(e);
  // A bare defender has had no set-up, so its target list is made here.
  d->curr_targets = std::make_shared<DefenderSprite::Creatures>();
  d->curr_target = e;
  *d->curr_targets = {e};
  // The link has two sides: the defender's fields are filled in above, and this call tells the
  // enemy whom to notify. Without it untargetAll() would have no defender to reach.
  e->targetedBy(d);
  e->untargetAll();
  EXPECT_FALSE(d->curr_target);
  EXPECT_TRUE(d->curr_targets->empty());
  // The enemy's list is gone afterwards, not merely empty, so readers have to allow for null.
  EXPECT_FALSE(e->targeters);
}

TEST_F(DefenderTargetingTest, UntargetingAndClearingKeepTheListsConsistent) {
  d->curr_targets = std::make_shared<DefenderSprite::Creatures>();
  auto a = enemy({}), b = enemy({});
  d->curr_target = a;
  *d->curr_targets = {a, b, a};
  d->untargetEnemy(a);
  EXPECT_FALSE(d->curr_target);
  EXPECT_EQ(*d->curr_targets, (DefenderSprite::Creatures{b})) << "both entries go";
  // One target is still listed, so the flag must stay on although the main target is gone.
  EXPECT_TRUE(d->has_any_targets);
  d->curr_target = b;
  d->clearTargets();
  EXPECT_EQ(d->curr_target, b) << "a list with a main target is left as it is";
  EXPECT_EQ(d->curr_targets->size(), 1u);
  // clearTargets() works only when there is no main target, so it is removed before the second
  // call.
  d->curr_target = nullptr;
  d->use_last_target = true;
  d->clearTargets();
  EXPECT_TRUE(d->curr_targets->empty());
  EXPECT_FALSE(d->has_any_targets || d->use_last_target);
  // Null must not create a location; the next call with a real target does, and it also turns
  // use_last_target on.
  d->setLastTarget(nullptr);
  EXPECT_FALSE(d->last_target_loc);
  b->currLoc->set(4, 7);
  d->setLastTarget(b);
  EXPECT_TRUE(d->use_last_target);
  EXPECT_EQ(d->last_target_loc->x, b->get_locX());
}

TEST_F(DefenderTargetingTest, RangeChecksDropTargetsOutsideTheReachAndValidityOnlyTheFreshOnes) {
  for (const char* shape : {"circle", "square"}) {
    SCOPED_TRACE(shape);
    d->range_shape = shape;
    d->zone->set_min_radius(1);
    d->currLoc->set(0, 0);
    d->curr_targets = std::make_shared<DefenderSprite::Creatures>();
    // The distances are 0.5, 4 and 2 against a ring from 1 to 3. For a circle the main target at
    // 0.5 is too near and leaves both places, while the square keeps it. The one at 4 is listed
    // twice, so both entries have to go.
    auto inside = at(0.5, 0), outside = at(4, 0), edge = at(2, 0);
    d->curr_target = inside;
    *d->curr_targets = {inside, outside, edge, outside};
    d->checkTargetRange();
    // Inside the minimum ring the main target goes only for a circle (untargeted, so from the
    // list too); the list itself has no ring.
    const bool circle = std::string(shape) == "circle";
    EXPECT_EQ(static_cast<bool>(d->curr_target), !circle);
    const DefenderSprite::Creatures kept =
        circle ? DefenderSprite::Creatures{edge} : DefenderSprite::Creatures{inside, edge};
    EXPECT_EQ(*d->curr_targets, kept);
  }
  // Validity: a living, settled target stays however far; a fresh one outside the reach goes.
  d->zone->set_centerX(0);
  d->zone->set_centerY(0);
  // The loop leaves the shape at "square" for this part. Only the first has no fresh flag and so
  // stays at any distance; the spawning one is judged by its reach and fails at 9, while the one
  // that just died passes at 1.
  auto far = at(9, 9), fresh = at(9, 0), near = at(1, 0);
  fresh->spawning = true;
  near->justDied = true;
  d->curr_target = far;
  *d->curr_targets = {far, fresh, near};
  d->checkTargetValidity();
  EXPECT_EQ(d->curr_target, far);
  EXPECT_EQ(*d->curr_targets, (DefenderSprite::Creatures{far, near}));
  // The main target follows the same rule as the list, so a fresh one out of reach is dropped here
  // too.
  d->curr_target = fresh;
  d->checkTargetValidity();
  EXPECT_FALSE(d->curr_target);
}

TEST_F(DefenderTargetingTest, ADeadTargetIsRepairedForItsReachOnly) {
  auto healAll = make<CreatureAttack>("mend", std::string(CreatureAttack::HEAL_ATTACK_ALL));
  healAll->isHeal = true;
  auto heal = make<CreatureAttack>("mend", std::string("heal"));
  heal->isHeal = true;
  auto melee = make<CreatureAttack>("hit", std::string(CreatureAttack::MELEE));
  auto shot = make<CreatureAttack>("shot", std::string(CreatureAttack::GUIDED_PROJECTILE));
  auto dead = enemy({});
  dead->set_alive(false);
  d->curr_target = dead;
  d->checkTargetDead(heal);
  EXPECT_EQ(d->curr_target, dead) << "a single heal looks at no target";
  // A heal for all does look at the target, so the dead one goes; the only difference from the
  // call before is the attack's type.
  d->checkTargetDead(healAll);
  EXPECT_FALSE(d->curr_target);
  d->dual_range = true;
  // The same dead creature fills both places, so which one is cleared depends on the kind of
  // attack alone: a shot repairs the ranged target and a melee attack the melee one.
  d->curr_melee_target = d->curr_range_target = dead;
  d->checkTargetDead(shot);
  EXPECT_FALSE(d->curr_range_target);
  EXPECT_EQ(d->curr_melee_target, dead);
  d->checkTargetDead(melee);
  EXPECT_FALSE(d->curr_melee_target);
}

}  // namespace
}  // namespace com::corvanta::vexil
