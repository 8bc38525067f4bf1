// The statuses of a creature: take-hold, renewal, ticking, expiry, the recomputations and the
// flavours that become statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexil/CreatureFixture.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/enums/DamageSignal.h"

namespace com::corvanta::vexil {
namespace {

using enums::DamageSignal;
using vellum::core::make;
using vellum::core::Ref;

// Records the name of each effect asked for and then runs the base method, so the creature still
// gets its real effect.
class Shows : public CreatureSprite {
 public:
  std::vector<std::string> effects;
  Ref<kite::KtSprite> showEffect(const std::string& name, bool flag, bool front) override {
    effects.push_back(name);
    return CreatureSprite::showEffect(name, flag, front);
  }
};

using CreatureSpriteStatusTest = testing::CreatureFixture;

// The chill of 0.3 leaves multipliers of 1 - 0.3 = 0.7. Eight updates of 0.25 add up to exactly
// the 2 seconds it was given, because 0.25 has an exact binary form, so it expires on the last
// one.
TEST_F(CreatureSpriteStatusTest, AChillSlowsForItsTimeAndGoes) {
  auto c = fighter<Shows>();
  auto e = c->applyStatus("chill", 0.3, 2);
  ASSERT_TRUE(e);
  EXPECT_TRUE(c->isChilled && c->hasAnyStatus);
  for (double m : {c->mult_walk_speed, c->mult_attack_speed, c->anim_mult}) EXPECT_DOUBLE_EQ(m, 0.7);
  EXPECT_EQ(c->effects, (std::vector<std::string>{"chill"}));
  EXPECT_EQ(events, (std::vector<std::string>{"status_change"}));
  // Puts a blue offset on by hand, so the zero checked below can only come from the expiry
  // clearing the transform.
  c->setColorTransform(1, 1, 1, 1, 0, 0, 204);
  for (int i = 0; i < 8; ++i) c->updateFromModel(0.25);
  EXPECT_TRUE(c->getStatuses().empty());
  EXPECT_FALSE(c->isChilled || c->hasAnyStatus);
  EXPECT_EQ(c->mult_walk_speed, 1);
  EXPECT_EQ(c->colorTransform.blueOffset, 0) << "the tint goes with the chill";
  // Taking hold sent the first event and the expiry sends the second; the ticks between them send
  // none.
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(make<StatusEffect>(3.0, 0.5, std::string("chill"), 1.25)->toString(),
            "StatusEffect(chill,0.5,3,1.25)");
  EXPECT_EQ(make<StatusEffect>(5.0, 2.0, std::string("burn"))->toString(),
            "StatusEffect(burn,2,5,0)");
  EXPECT_EQ(make<StatusEffect>(5.0, 2.0, std::string("burn"))->get_name(), "burn");
}

// An equal or weaker renewal keeps the old amount and adds its own time scaled by the ratio of
// amounts: 0.25 for 2 on top of 0.5 for 4 gives 4 + 2×0.25/0.5 = 5. A stronger one takes over and
// scales what is left of the old: 1.0 for 3 gives 3 + (4 - 1)×0.5/1.0 = 4.5. A time of -1 replaces
// the old time, while the stronger amount stays.
TEST_F(CreatureSpriteStatusTest, ARenewalMergesAmountAndTime) {
  struct Case {
    double amount, time, mergedAmount, mergedTime;
  };
  for (const Case& k : {Case{0.5, 3, 0.5, 7}, Case{1.0, 3, 1.0, 4.5}, Case{0.25, 2, 0.5, 5},
                        Case{0.1, -1, 0.5, -1}}) {
    auto c = fighter();
    events.clear();
    auto e = c->applyStatus("slow", 0.5, 4);
    // One of the four seconds is spent, which separates time remaining from total time in the
    // stronger case.
    e->curr_time = 1;
    EXPECT_EQ(c->applyStatus("slow", k.amount, k.time), e);
    EXPECT_EQ(e->amount, k.mergedAmount) << k.amount << " for " << k.time;
    EXPECT_EQ(e->time, k.mergedTime) << k.amount << " for " << k.time;
    EXPECT_EQ(e->curr_time, 1);
    EXPECT_EQ(c->getStatuses().size(), 1u);
    EXPECT_EQ(events.size(), 1u) << "a renewal sends nothing";
  }
}

// Speed factors multiply, so slow 0.5 with fb_happy 0.2 gives 0.5×1.2 = 0.6. Damage adds up
// instead: bleed 0.5 with fb_existential 0.8 gives 1 + 0.5 - 0.8 = 0.7. An amount of 1.5 stops at
// 0 and does not turn the multiplier negative.
TEST_F(CreatureSpriteStatusTest, RecomputationsStartFromTheWholeList) {
  struct Case {
    std::vector<std::pair<const char*, double>> statuses;
    double speed, damage;
  };
  for (const Case& k : std::vector<Case>{{{{"chill", 0.3}}, 0.7, 1},
                                         {{{"slow", 0.5}, {"fb_happy", 0.2}}, 0.6, 1},
                                         {{{"stun", 1}, {"frenzy", 0.5}}, 0, 1},
                                         {{{"bleed", 0.5}, {"fb_existential", 0.8}}, 0.2, 0.7},
                                         {{{"fb_existential", 1.5}}, 0, 0}}) {
    auto c = fighter();
    for (auto [name, amount] : k.statuses) c->applyStatus(name, amount, 5);
    // Applying a status has already set the multipliers. Calling again shows that they are rebuilt
    // from 1 and not compounded, which would turn 0.7 into 0.49.
    c->fixSpeed();
    c->fixDamageMult();
    EXPECT_DOUBLE_EQ(c->mult_walk_speed, k.speed) << k.statuses.front().first;
    EXPECT_DOUBLE_EQ(c->mult_damage, k.damage) << k.statuses.front().first;
  }
  auto c = fighter();
  c->applyStatus("fb_sad", 0.5, 5);
  c->applyStatus("fb_happy", 0.5, 5);
  EXPECT_EQ(c->getStatuses(), (std::vector<std::string>{"fb_happy"})) << "one fb status at a time";
  EXPECT_EQ(c->fbStatus, "fb_happy");
  c->applyStatus("poison", 1, 5);
  c->applyStatus("wound", 1, 5);
  EXPECT_EQ(c->getStatuses(), (std::vector<std::string>{"fb_happy", "poison", "wound"}));
}

TEST_F(CreatureSpriteStatusTest, FireAndIcePutEachOtherOut) {
  auto c = fighter();
  c->applyStatus("burn", 2, 5);
  c->applyStatus("chill", 0.3, 5);
  EXPECT_EQ(c->getStatuses(), (std::vector<std::string>{"chill"}));
  c->applyStatus("freeze", 1, 5);
  c->applyStatus("burn", 2, 5);
  EXPECT_EQ(c->getStatuses(), (std::vector<std::string>{"burn"})) << "both ice kinds go";
  // The model's flag is consulted when a status is applied, so switching it on now lets the next
  // chill join a burn that is already there.
  model->fireIceSynergy = true;
  c->applyStatus("chill", 0.3, 5);
  EXPECT_EQ(c->getStatuses(), (std::vector<std::string>{"burn", "chill"}));
}

// Each status ticks 0.4 for the second and is raised to 1 separately, so two numbers appear under
// the same signal and health drops by 2, not by a rounded 0.8.
TEST_F(CreatureSpriteStatusTest, PoisonsShareTheirBucketAndSmallAmountsCountAsOne) {
  auto c = fighter();
  c->applyStatus("poison", 0.4, 3);
  c->applyStatus("toxic", 0.4, 3);
  c->setHP(100);
  numbers.clear();
  c->updateStatus(1);
  std::vector<testing::Number> expected{{DamageSignal::DOT_1, 1}, {DamageSignal::DOT_1, 1}};
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(c->health, 98);
}

TEST_F(CreatureSpriteStatusTest, SpecialFlavoursChangeTheDamage) {
  struct Case {
    const char* flavor;
    double amount, health, damage, result;
    bool devoured;
  };
  // The result replaces the incoming 3. Reducing 10 health by 0.95 gives 9, not 9.5. Devour
  // compares health with 0.2×100 = 20, so 15 is swallowed whole and 25 takes the plain hit. The
  // 100 for max_damage matches full hp, not the 50 health left.
  for (const Case& k : {Case{"reduce_health", 0.5, 10, 3, 5, false},
                        Case{"reduce_health", 0.95, 10, 3, 9, false},
                        Case{"devour", 0.2, 15, 3, 15, true}, Case{"devour", 0.2, 25, 3, 3, false},
                        Case{"critical", 2, 50, 3, 6, false}, Case{"max_damage", 0, 50, 3, 100, false}}) {
    auto p = params();
    p->stats->hp = 100;
    auto c = fighter(p);
    c->health = k.health;
    auto f = make<CreatureAttackFlavor>(k.flavor, k.amount);
    EXPECT_EQ(c->applyFlavor(f, k.damage), k.result) << k.flavor << " " << k.amount;
    EXPECT_EQ(c->isDevoured, k.devoured) << k.flavor;
    EXPECT_TRUE(c->getStatuses().empty());
  }
  struct Time {
    double time;
    size_t statuses;
  };
  // A time of zero or -0.5 leaves no status behind, but -1 is accepted just as a positive time is.
  for (const Time& t : {Time{0, 0}, Time{-0.5, 0}, Time{-1, 1}, Time{2, 1}}) {
    auto c = fighter();
    c->applyFlavor(make<CreatureAttackFlavor>("slow", 0.5, t.time), 10);
    EXPECT_EQ(c->getStatuses().size(), t.statuses) << t.time;
  }
  auto p = params();
  p->stats->immune = std::make_shared<CreatureStats::Names>(CreatureStats::Names{"slow"});
  auto immune = fighter(p);
  immune->applyFlavor(make<CreatureAttackFlavor>("slow", 0.5, 2.0), 10);
  EXPECT_TRUE(immune->getStatuses().empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
