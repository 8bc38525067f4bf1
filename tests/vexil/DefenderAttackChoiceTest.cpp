/*
 * Steps defenders by hand through their attack decisions in a recording battle and checks which
 * attack starts, at whom and when. The tests set an attack's ready flag, cooldown count and the
 * current target directly, call updateAttacks or one of the try methods, and read pending, which
 * tells that the attack has started. What reaches the battle is read from rec. Table tests move
 * three columns to the right for the next case, because earlier defenders stay in the battle until
 * TearDown.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DefenderAttackFixture.h"
#include "vexil/party/LevelUpTable.h"

namespace com::corvanta::vexil::test {
namespace {

class DefenderAttackChoiceTest : public DefenderAttackFixture {
 protected:
  Ref<CreatureAttack> melee(const std::string& name = "cleave", int32_t minBoost = 1,
                            double priority = 1) {
    return attackOf(name, CreatureAttack::MELEE, "attack", 1, minBoost, priority);
  }
  // Both speed factors summing to `sum`.
  static void speeds(const Ref<DefenderSprite>& d, double sum) {
    // The split is uneven on purpose of the sum: 1 becomes 0.25 and 0.75, so a cooldown driven by
    // just one factor would finish at another step.
    d->mult_attack_speed = sum / 4;
    d->mult_cool_speed = sum - sum / 4;
  }
};

TEST_F(DefenderAttackChoiceTest, GatesStopTheDecisionAndSomeAlsoTheCooldowns) {
  // cools tells whether a cooldown still counts under the gate, decides whether a ready attack may
  // still start.
  struct Gate {
    const char* name;
    std::function<void(DefenderSprite&)> set;
    bool cools, decides;
  };
  // The first three gates after "none" stop the whole step. The last three let cooldowns run on
  // and hold back just the start of an attack.
  const Gate gates[] = {
      {"none", [](DefenderSprite&) {}, true, true},
      {"dont_attack", [](DefenderSprite& d) { d.dont_attack = true; }, false, false},
      {"dead", [](DefenderSprite& d) { d.set_alive(false); }, false, false},
      {"dying", [](DefenderSprite& d) { d.dying = true; }, false, false},
      {"attackAnimating", [](DefenderSprite& d) { d.attackAnimating = true; }, true, false},
      {"isBoosting", [](DefenderSprite& d) { d.isBoosting = true; }, true, false},
      {"spawning", [](DefenderSprite& d) { d.spawning = true; }, true, false},
  };
  int32_t x = 2;
  for (const Gate& g : gates) {
    SCOPED_TRACE(g.name);
    // One attack is ready and the other cooling, so a single step shows both effects of a gate.
    auto d = placed({melee("cleave", 1, 2), melee("bash", 1, 1)}, x, 5);
    auto ready = own(d, 0), cooling = own(d, 1);
    ready->ready = true;
    cooling->ready = false;
    cooling->coolCount = 0;
    d->curr_attack = ready;
    d->curr_target = rat(x + 1, 5);
    g.set(*d);
    d->updateAttacks(0.5);
    EXPECT_EQ(ready->pending, g.decides);
    EXPECT_EQ(cooling->coolCount > 0, g.cools);
    // The idle wait grows by the step length, 0.5, in the same cases in which the cooldowns run.
    EXPECT_EQ(d->idleWait, g.cools ? 0.5 : 0);
    if (g.name == std::string("isBoosting")) { EXPECT_EQ(d->boostDebugCounter, 0.5); }
    x += 3;
  }
}

TEST_F(DefenderAttackChoiceTest, ACooldownCompletesInItsStepAndTheAttackIsTriedOneStepLater) {
  // readyStep is the number of half-second steps until the cooldown of 2 is complete. A step adds
  // 0.5 * fix * sum: with fix 0.5 and sum 1 that is 0.25, hence 8 steps, and with fix 2 it is 1,
  // hence 2.
  struct Case {
    double fix, sum;
    int32_t readyStep;
  };
  // The factor is static and shared by all creatures, so it must be put back at the end or later
  // tests would cool at the last case's speed.
  const double savedFix = CreatureSprite::mult_fix_speed;
  int32_t x = 2;
  for (const Case& c : {Case{1, 1, 4}, Case{2, 1, 2}, Case{1, 2, 2}, Case{0.5, 1, 8}}) {
    SCOPED_TRACE(::testing::Message() << c.fix << " " << c.sum);
    CreatureSprite::mult_fix_speed = c.fix;
    auto d = placed({melee()}, x, 5);
    x += 3;
    auto a = own(d);
    speeds(d, c.sum);
    a->ready = false;
    a->coolCount = 0;
    d->curr_attack = a;
    d->curr_target = rat(d->currLoc->x + 1, d->currLoc->y);
    for (int32_t step = 1; step <= c.readyStep; ++step) {
      d->updateAttacks(0.5);
      EXPECT_EQ(a->ready, step == c.readyStep) << step;
      EXPECT_FALSE(a->pending) << step;
    }
    EXPECT_EQ(a->coolCount, 0) << "the excess is dropped";
    // A cooldown that completes does not start its attack in the same step, although a target is
    // already waiting.
    d->updateAttacks(0.5);
    EXPECT_TRUE(a->pending) << "started one step after it became ready";
    // A pending attack keeps its count while its animation plays.
    a->coolCount = 1.25;
    for (int i = 0; i < 4; ++i) d->updateAttacks(0.5);
    EXPECT_EQ(a->coolCount, 1.25);
  }
  CreatureSprite::mult_fix_speed = savedFix;
}

TEST_F(DefenderAttackChoiceTest, ReadinessShowsReadyPoseThenIdleAndCountsSwitchedOffAttacksOnlyWhenTheyComplete) {
  auto d = placed({melee()});
  auto a = own(d);
  a->ready = true;
  // With no target the ready pose holds for the first two one-second steps and gives way to idle
  // in the third, while the attack stays ready.
  for (int step = 1; step <= 3; ++step) {
    d->updateAttacks(1);
    EXPECT_TRUE(d->isAttackReady);
    EXPECT_EQ(d->animation->get_name(), step < 3 ? "ready_right" : "idle_right") << step;
  }
  // No "ready" pose for this facing: idle at once.
  d->idleWait = 0;
  d->animation->play("ready_right", true);
  d->targetString = "_naked";
  // The pose name is "ready" or "idle" plus targetString. The wait was reset, so idle comes from
  // the missing pose here and not from waiting too long.
  d->updateAttacks(1);
  EXPECT_EQ(d->animation->get_name(), "idle_naked");

  // Switched off: it keeps cycling and counts as ready only in the step it completes.
  d->targetString = "_right";
  a->man_disabled = true;
  a->coolCount = 0;
  // At speed sum 1 a step adds 0.5, so the cooldown of 2 completes in the fourth step. That is the
  // single true in the expected list.
  speeds(d, 1);
  std::vector<bool> shown;
  for (int step = 1; step <= 5; ++step) {
    d->updateAttacks(0.5);
    shown.push_back(d->isAttackReady);
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, false}));

  // An attack that is not available counts as ready.
  a->man_disabled = false;
  a->available = false;
  a->ready = false;
  d->updateAttacks(0.5);
  EXPECT_TRUE(d->isAttackReady);
}

TEST_F(DefenderAttackChoiceTest, ACounterAttackIsArmedInOneStepAndStrikesTheAttackerLater) {
  auto d = placed({melee("riposte")});
  auto c = own(d);
  c->is_counter = true;
  c->ready = true;
  // Two rats tell the current target apart from the one that hits, since the counter must go to
  // the second.
  auto front = rat(7, 5), jerk = rat(6, 6);
  d->curr_attack = c;
  d->curr_target = front;
  d->updateAttacks(0.1);
  EXPECT_TRUE(d->isCountering);
  EXPECT_TRUE(d->isTaunting);
  EXPECT_FALSE(c->pending) << "never strikes in the step that arms it";
  d->updateAttacks(0.1);
  EXPECT_FALSE(c->pending) << "nobody hit it yet";

  auto bite = make<CreatureAttack>("gnaw", "melee");
  // The hit leaves its attacker in jerkWhoHitMe. The next updateAttacks moves him to pendingJerk,
  // starts the attack and ends both the countering and the taunting.
  d->hitByMelee(bite, jerk);
  EXPECT_EQ(d->jerkWhoHitMe, jerk);
  d->updateAttacks(0.1);
  EXPECT_TRUE(c->pending);
  EXPECT_EQ(d->pendingJerk, jerk);
  EXPECT_FALSE(d->jerkWhoHitMe);
  EXPECT_FALSE(d->isCountering || d->isTaunting);
  // Called by hand in place of the running animation, whose hit frame is the moment the blow is
  // handed to the battle.
  d->onSweetFrame("attack_right", "hit", 0, 0);
  ASSERT_EQ(rec->deliveries.size(), 1u);
  EXPECT_EQ(rec->deliveries[0].victim, jerk) << "the counter strikes the attacker";
}

TEST_F(DefenderAttackChoiceTest, TheReadyHealOfHighestPriorityBecomesCurrentTheFirstOfEquals) {
  // chosen is an index for own. Both rows are ties, so the first heal must win at priority 1 as
  // well as at 2.
  struct Case {
    double first, second;
    size_t chosen;
  };
  int32_t x = 2;
  for (const Case& c : {Case{1, 1, 0}, Case{2, 2, 0}}) {
    auto d = placed({attackOf("mend", "splash", "attack", 1, 1, c.first),
                     attackOf("salve", "splash", "attack", 1, 1, c.second)}, x, 5);
    x += 3;
    for (size_t k = 0; k < 2; ++k) {
      own(d, k)->isHeal = true;
      own(d, k)->ready = true;
    }
    // No target is set: choosing the current heal does not depend on one.
    d->updateAttacks(0.1);
    EXPECT_EQ(d->curr_heal, own(d, c.chosen));
    // Only a strictly better one replaces it.
    own(d, 1)->priority = own(d, 0)->priority + 1;
    d->updateAttacks(0.1);
    EXPECT_EQ(d->curr_heal, own(d, 1));
  }
}

TEST_F(DefenderAttackChoiceTest, ADualRangeDefenderStartsOnlyWithTheTargetsOfItsAttackReach) {
  int32_t x = 2;
  for (int32_t type : {0, 1, 2, -1}) {
    SCOPED_TRACE(type);
    // The class with two reaches is what sets dual_range, on which the choice between the two
    // targets below rests.
    auto d = placed({melee()}, x, 5, dualClass());
    x += 3;
    ASSERT_TRUE(d->dual_range);
    auto a = own(d);
    a->ready = true;
    d->curr_attack = a;
    d->curr_attack_type = type;
    // x has already moved on by 3, so x - 2 is one column right of the defender and x - 3 his own
    // column. Both targets are set, so the outcome hangs on the type alone: 0 and 1 start, 2 and
    // -1 do not.
    d->curr_range_target = rat(x - 2, 6);
    d->curr_melee_target = rat(x - 3, 6);
    d->updateAttacks(0.1);
    EXPECT_EQ(a->pending, type == 0 || type == 1);
  }
}

TEST_F(DefenderAttackChoiceTest, ACheaperAttackIsUsedOnlyWhenItKills) {
  // extraHealth is what the rat has beyond the damage of the cheap attack. cheapUsed tells whether
  // that attack replaces the one asked for.
  struct Case {
    const char* name;
    double extraHealth;
    bool cheapOff, cheapCooling;
    bool cheapUsed;
  };
  int32_t x = 2;
  for (const Case& c : {Case{"kills", 0, false, false, true}, Case{"falls short", 1, false, false, false},
                        Case{"switched off", 0, true, false, false},
                        Case{"cooling", 0, false, true, false}}) {
    SCOPED_TRACE(c.name);
    auto d = placed({attackOf("smash", "melee", "attack", 1, 2, 2, 2, 3),
                     attackOf("poke", "melee", "attack", 1, 1, 1, 2, 1)}, x, 5);
    x += 3;
    // "smash" needs boost 2, so without this it would not be available and the assertions below
    // would stop the test.
    d->set_boost(2);
    auto big = own(d, 0), cheap = own(d, 1);
    ASSERT_EQ(big->min_boost, 2);
    ASSERT_TRUE(big->available && cheap->available);
    big->ready = cheap->ready = true;
    cheap->man_disabled = c.cheapOff;
    cheap->ready = !c.cheapCooling;
    d->target_cheap = true;
    auto r = rat(d->currLoc->x + 1, d->currLoc->y);
    // The health is set to exactly the cheap attack's damage against this rat, flavors included.
    // With 0 extra an exact kill counts as a kill; with 1 extra it falls short and the big attack
    // is used.
    r->health = r->checkVsStrongs(cheap->attack_mult * d->cStats->attack, cheap->list_flavors).amount +
                c.extraHealth;
    // The result is true whichever attack starts, so the pending flags have to tell them apart.
    EXPECT_TRUE(d->tryAttack(r, big));
    EXPECT_EQ(cheap->pending, c.cheapUsed);
    EXPECT_EQ(big->pending, !c.cheapUsed);
  }
}

TEST_F(DefenderAttackChoiceTest, SpellTriesDrawOncePerTryAndARefusalRestartsTheCooldown) {
  auto spellAttack = [&](const std::string& chance) {
    auto a = attackOf("spark", "spell", "attack");
    a->skill_ptr->levelStats = grid({{{"chance", chance}}});
    return a;
  };
  seed(20261220);
  // This generator has the same seed as the game's and foretells its draws. One draw too many or
  // too few in the game would shift the two sequences apart.
  auto replay = make<kite::math::KtRandom>(20261220);
  auto d = placed({spellAttack("0.5")});
  auto a = own(d);
  std::vector<bool> cast, expected;
  for (int i = 0; i < 8; ++i) {
    // The state is restored before the next try, because a try clears ready and a failed one also
    // drops the current attack.
    a->ready = true;
    a->pending = false;
    d->curr_attack = a;
    // A draw below the chance casts, so at 0.5 a draw of 0.3 succeeds and 0.7 fails.
    expected.push_back(replay->float_() < 0.5);
    cast.push_back(d->trySpellAttack(a));
    EXPECT_EQ(a->pending, cast.back());
    // The cooldown restarts after a failed draw just as after a cast, so a spell cannot be retried
    // at once.
    EXPECT_FALSE(a->ready);
    EXPECT_EQ(a->coolCount, 0);
    EXPECT_EQ(d->curr_attack == nullptr, !cast.back()) << "a failed draw drops the spell";
  }
  EXPECT_EQ(cast, expected);
  // Both outcomes must occur among the eight tries, or one branch would go unchecked.
  ASSERT_NE(std::count(cast.begin(), cast.end(), true), 0);
  ASSERT_NE(std::count(cast.begin(), cast.end(), false), 0);
  EXPECT_EQ(kite::KtG::random->float_(), replay->float_()) << "exactly one draw per try";
  // The battle is asked only after the draw has succeeded; a failed draw never reaches it.
  EXPECT_EQ(rec->spellChecks.size(), static_cast<size_t>(std::count(cast.begin(), cast.end(), true)));
  EXPECT_EQ(d->animation->get_name(), "attack_down") << "a spell always faces down";

  // Chance 0 never casts; a forced try the battle refuses fails the same way.
  auto never = placed({spellAttack("0")}, 10, 5);
  auto n = own(never);
  for (int i = 0; i < 5; ++i) {
    n->ready = true;
    // A count other than 0 makes the restart visible.
    n->coolCount = 1;
    EXPECT_FALSE(never->trySpellAttack(n));
    EXPECT_EQ(n->coolCount, 0);
  }
  rec->spellChecks.clear();
  rec->spellAllowed = false;
  never->curr_attack = n;
  // Forcing skips the draw: the battle is asked once even at chance 0, and its refusal then drops
  // the attack.
  EXPECT_FALSE(never->trySpellAttack(n, true));
  EXPECT_EQ(rec->spellChecks.size(), 1u);
  EXPECT_FALSE(never->curr_attack);
}

TEST_F(DefenderAttackChoiceTest, DisabledAttacksAreFlaggedByTheirBoostLevel) {
  struct Case {
    std::vector<int32_t> off;  // min_boost of the switched-off attacks
    std::vector<bool> expected;
  };
  const size_t max = static_cast<size_t>(LevelUpTable::hubMaxBoost());
  ASSERT_GE(max, 3u);
  // Builds a list of the given size that is true at the boost levels in `on`. The level itself is
  // the index, so entry 0 belongs to no attack here.
  auto flags = [&](std::vector<size_t> on, size_t size) {
    std::vector<bool> v(size, false);
    for (size_t i : on) v[i] = true;
    return v;
  };
  int32_t x = 2;
  // The list grows for a level beyond the maximum: if that were 5, level 6 would need 7 entries. A
  // negative level is left out.
  for (const Case& c : {Case{{}, flags({}, max)}, Case{{2}, flags({2}, max)},
                        Case{{1, 3}, flags({1, 3}, max)},
                        Case{{static_cast<int32_t>(max) + 1}, flags({max + 1}, max + 2)},
                        Case{{-1}, flags({}, max)}}) {
    std::vector<Ref<CreatureAttack>> attacks;
    for (int32_t b : c.off) attacks.push_back(melee("a" + std::to_string(b), b));
    // This attack stays switched on. In the case {1, 3} it shares level 1 with a switched-off one
    // and must not clear that flag.
    attacks.push_back(melee("on", 1));
    auto d = placed(attacks, x, 5);
    x += 3;
    for (const auto& a : *d->list_attacks) a->man_disabled = a->name != "on";
    EXPECT_EQ(d->getDisabledAttacks(), c.expected);
  }
}

TEST_F(DefenderAttackChoiceTest, OverlapsOfferOnlyTheAttacksThatFitTheReach) {
  // The arrow has priority 2 and the cleave 1. Reach 1 still takes the cleave, so the reach
  // filters before priority counts; -1 takes the arrow and is stored as type 0.
  struct Case {
    int32_t reach;
    const char* taken;
  };
  int32_t x = 2;
  for (const Case& c : {Case{0, "arrow"}, Case{1, "cleave"}, Case{-1, "arrow"}}) {
    SCOPED_TRACE(c.reach);
    auto d = placed({attackOf("arrow", "guided_projectile", "attack", 1, 1, 2),
                     melee("cleave", 1, 1)}, x, 5, dualClass());
    x += 3;
    for (const auto& a : *d->list_attacks) a->ready = true;
    auto r = rat(x - 2, 5);
    // An overlap offers nothing while no attack is reported ready, even though both attacks have
    // their own ready flag set.
    d->isAttackReady = false;
    d->onOverlap(*r, c.reach);
    EXPECT_FALSE(d->curr_attack) << "not ready, nothing offered";
    d->isAttackReady = true;
    d->onOverlap(*r, c.reach);
    ASSERT_TRUE(d->curr_attack);
    EXPECT_EQ(d->curr_attack->name, c.taken);
    EXPECT_EQ(d->curr_attack_type, c.reach == 1 ? 1 : 0);
    if (c.reach == 0) { EXPECT_EQ(d->curr_range_target, r); }
    if (c.reach == 1) { EXPECT_EQ(d->curr_melee_target, r); }
  }
}

TEST_F(DefenderAttackChoiceTest, ABetterTargetTakesOverAndAMultiTargetAttackKeepsTheOld) {
  auto d = placed({melee()});
  auto a = own(d);
  a->single_target = false;  // multi-target
  // The rats share one square and get their distances by hand, so the numbers alone decide.
  // Smaller is better.
  auto near = rat(7, 5), nearer = rat(7, 5);
  near->distanceToTarget = 5;
  nearer->distanceToTarget = 2;
  EXPECT_TRUE(d->considerAttack(near, a, 1, 0, -1));
  EXPECT_EQ(d->curr_target, near);
  EXPECT_TRUE(d->considerAttack(nearer, a, 1, 0, -1));
  EXPECT_EQ(d->curr_target, nearer);
  // The displaced target moves into the list; the current one is kept outside it.
  EXPECT_EQ(*d->curr_targets, (DefenderSprite::Creatures{near}));
  // A worse one joins the list of a multi-target attack, and a single-target one refuses it.
  auto far = rat(7, 5);
  far->distanceToTarget = 9;
  EXPECT_TRUE(d->considerAttack(far, a, 1, 0, -1));
  EXPECT_EQ(d->curr_target, nearer);
  EXPECT_EQ(d->curr_targets->size(), 2u);
  // The same attack now takes a single target, so a worse rat is refused and the list stays as it
  // was.
  a->single_target = true;
  auto farther = rat(7, 5);
  farther->distanceToTarget = 12;
  EXPECT_FALSE(d->considerAttack(farther, a, 1, 0, -1));
  EXPECT_EQ(d->curr_targets->size(), 2u);
}

}  // namespace
}  // namespace com::corvanta::vexil::test
