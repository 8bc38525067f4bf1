#include <gtest/gtest.h>

#include "DefenderAttackFixture.h"
#include "vexil/enums/TargetType.h"

namespace com::corvanta::vexil::test {
namespace {

class DefenderSampleRunTest : public DefenderAttackFixture {
 protected:
  // One battle step with the defender's animation, as the battle screen runs them.
  void step(const Ref<DefenderSprite>& d) {
    model->update(dt);
    d->update(dt);
    time += dt;
  }
  static constexpr double dt = 1 / 60.0;
  double time = 0;
};

TEST_F(DefenderSampleRunTest, TheBerserkerIsSummonedTargetsCoolsStrikesTwiceHealsAndBoostsToThree) {
  auto cleave = attackOf("cleave", "melee", "attack", 2, 1, 2, 1.5);
  auto mend = attackOf("mend", "splash", "attack", 1, 1, 1, 4);
  mend->isHeal = true;
  mend->single_target = true;
  auto whirl = attackOf("whirl", "melee", "attack", 1, 3, 0.5);
  ox->skillLevels = learned({1, 1, 1, 1, 1});
  auto d = defender<TestDefender>(params(ox, {cleave, mend, whirl}));
  d->charClass->isHealer = true;
  auto myCleave = own(d, 0);
  ASSERT_EQ(myCleave->name, "cleave");

  // Summoned: the summoning plays out in the steps and ends with its trigger.
  model->placeDefender(nullptr, d, 6, 5, true);
  model->updateHealers();  // as the battle screen does after a placement
  ASSERT_TRUE(d->setTargetPriority(enums::TargetType::BOTH));
  ASSERT_TRUE(d->spawning);
  for (int i = 0; i < 240 && d->spawning; ++i) step(d);
  EXPECT_FALSE(d->spawning);
  EXPECT_EQ(d->triggerNames(), (std::vector<std::string>{"summon_defender"}));
  EXPECT_TRUE(rec->deliveries.empty());

  // A rat in reach: the battle offers it, the defender takes it and strikes at both sweet
  // frames of one attack animation, on two different steps.
  auto r = rat(d->currLoc->x + 1, d->currLoc->y);
  r->state_move = enums::EnemyState::ANIM_OFF;  // stays where it is
  std::vector<double> hitTimes;
  for (int i = 0; i < 600 && hitTimes.size() < 4; ++i) {
    const size_t before = rec->deliveries.size();
    step(d);
    for (size_t k = before; k < rec->deliveries.size(); ++k) hitTimes.push_back(time);
  }
  ASSERT_EQ(hitTimes.size(), 4u);
  EXPECT_EQ(d->curr_target, r);
  for (const auto& h : rec->deliveries) {
    EXPECT_EQ(h.kind, "melee");
    EXPECT_EQ(h.victim, r);
    EXPECT_EQ(h.attack, myCleave);
  }
  EXPECT_LT(hitTimes[0], hitTimes[1]) << "one hit per sweet frame";
  EXPECT_LT(hitTimes[1] - hitTimes[0], 0.5);
  // The next attack waits for the cooldown, which starts at the animation's end.
  const double cooling = myCleave->coolDown / (CreatureSprite::mult_fix_speed *
                                               (d->mult_attack_speed + d->mult_cool_speed));
  EXPECT_GE(hitTimes[2] - hitTimes[1], cooling);

  // A heal: wounded, the healer mode heals itself at the heal's sweet frame.
  ASSERT_TRUE(d->setTargetPriority(enums::TargetType::HEAL));
  d->health = d->get_maxHealth() / 2;
  d->wounded = true;
  d->updateHealTargets();
  const double hurt = d->health;
  for (int i = 0; i < 600 && d->health <= hurt; ++i) step(d);
  EXPECT_GT(d->health, hurt);

  // Boosted twice, to 3: the badge shows, the boost animation ends with its trigger, and
  // the third level's technique is unlocked on the bars.
  d->isSelected = true;
  rec->bars.clear();
  d->forceRefreshTechBars();
  ASSERT_FALSE(rec->bars.empty());
  EXPECT_EQ(rec->bars.back().values.size(), 5u);
  EXPECT_EQ(rec->bars.back().values[2], 0) << "locked at boost 1";
  for (int32_t level : {2, 3}) {
    d->set_boost(d->boost + 1);
    d->showBoostAnim();
    d->forceRefreshTechBars();
    ASSERT_EQ(d->boost, level);
    for (int i = 0; i < 600 && d->isBoosting; ++i) step(d);
    EXPECT_FALSE(d->isBoosting);
  }
  EXPECT_EQ(std::count(d->triggers.begin(), d->triggers.end(),
                       std::make_pair(std::string("boost_defender"), std::vector<std::string>{"berserker", "ox"})),
            2);
  EXPECT_TRUE(d->boostDoodad->visible);
  EXPECT_EQ(d->boostDoodad->animation->frameIndex, 1);
  EXPECT_EQ(rec->bars.back().index, 3);
  EXPECT_GT(rec->bars.back().values[2], 0) << "unlocked at boost 3";
  EXPECT_EQ(rec->bars.back().values[3], 0);
  ASSERT_FALSE(rec->labels.empty());
  EXPECT_EQ(rec->labels.back(), (std::vector<std::string>{"Mend (1)", "", "Whirl (1)"}));
}

}  // namespace
}  // namespace com::corvanta::vexil::test
