/*
 * Checks how an enemy wave is set up from a type record, copied, printed and torn down. Setup
 * looks the type up through the global hub, takes its own copies of the stats, types and attacks,
 * and works out the timing from count and rate. A wave's copy goes through that lookup again, so
 * the hub must still hold the type at that moment. The fixture swaps in a small hub before each
 * case and puts the old one back afterwards.
 */
#include "vexil/battle/EnemyWave.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyAttackStats.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// A hub whose enemy data holds the type "T" (a boss with one attack and three spawn places).
class EnemyWaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hub is a global, so the previous one is kept here and restored in TearDown; otherwise
    // later tests in the same program would see this fixture's data.
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    OmniData::OMNI->factory_enemy = make<Factory_Enemy>();
    auto stats = make<EnemyStats>();
    stats->hp = 40;
    auto attacks = std::make_shared<EnemyParams::Attacks>(EnemyParams::Attacks{
        make<EnemyAttack>("bite", "melee", make<EnemyAttackStats>(1, 10, 2, 0, 2.5, 0), 1, 1)});
    auto types = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"boss"});
    auto locs = std::make_shared<EnemyParams::SpawnLocs>();
    for (int i = 0; i < 3; ++i) locs->push_back(make<StructStringNumPoint>("pup", 1));
    params = make<EnemyParams>("T", 1, stats, attacks, types, nullptr, "Big T", "", 0, nullptr, "",
                               "", "Tyrant", locs);
    OmniData::OMNI->list_enemies = std::make_shared<std::vector<Ref<EnemyParams>>>();
    OmniData::OMNI->list_enemies->push_back(params);
  }
  void TearDown() override {
    // One case installs a trace handler that captures a local string by reference. Resetting it
    // here keeps later output from reaching a string that no longer exists.
    vellum::core::Trace::set({});
    OmniData::OMNI = saved;
  }

  // Fixes the level at 3, the wait at 2 and the alternate target at "gate", and passes no
  // difficulty. Cases that depend on those values rely on this helper.
  Ref<EnemyWave> wave(int32_t count, double rate, const std::string& phase = "",
                      const std::string& type = "T") {
    return make<EnemyWave>(type, count, 3, rate, std::vector<std::string>{"north", "east"}, 2.0,
                           1.0, 1.0, "gate", phase);
  }

  Ref<OmniData> saved;
  Ref<EnemyParams> params;
};

TEST_F(EnemyWaveTest, SetupTimesTheWaveAndCopiesTheTypesData) {
  auto w = wave(5, 2);
  // Two spawns a second means 0.5 seconds between them. Five enemies have four gaps, 4 * 0.5 = 2,
  // and a single enemy has none, hence 0.
  EXPECT_EQ(w->sec_spawn, 0.5);
  EXPECT_EQ(w->spawning_time, 2);
  EXPECT_EQ(wave(1, 2)->spawning_time, 0);
  EXPECT_EQ(w->count, 5);
  EXPECT_EQ(w->orig_count, 5);
  EXPECT_EQ(w->level, 3);
  EXPECT_EQ(w->difficulty, "unknown");
  EXPECT_EQ(*w->start_loc_str, (std::vector<std::string>{"north", "east"}));
  EXPECT_EQ(w->nickname, "Big T");
  EXPECT_EQ(w->name, "Tyrant");
  // Matches the three spawn places in the type record, not the wave's count of 5.
  EXPECT_EQ(w->spawn_count, 3);
  EXPECT_EQ(w->alt_target, "gate");
  // Without a casual difficulty, setup writes the alternate target into the shared type record
  // itself, so it is visible to whoever reads that record next.
  EXPECT_EQ(params->alt_target, "gate");
  ASSERT_TRUE(w->stats);
  // The wave must own its stats, types and attacks, since changing them during play would
  // otherwise alter the type for other waves. For attacks the elements differ too, not just the
  // list.
  EXPECT_NE(w->stats, params->stats);
  EXPECT_EQ(w->stats->hp, 40);
  ASSERT_TRUE(w->types);
  EXPECT_NE(w->types, params->list_types);
  EXPECT_EQ(*w->types, std::vector<std::string>{"boss"});
  ASSERT_EQ(w->attacks->size(), 1u);
  EXPECT_NE((*w->attacks)[0], (*params->list_attacks)[0]);
  EXPECT_EQ((*w->attacks)[0]->name, "bite");
  EXPECT_FALSE(w->activated || w->spawning || w->defeated);
  EXPECT_FALSE(w->immunes);
}

TEST_F(EnemyWaveTest, TextFormShowsTypeCountRateAndWait) {
  EXPECT_EQ(make<EnemyWave>("T", 5, 1, 1.0, std::vector<std::string>{}, 2.0)->toString(),
            "EW{T,5,1,2}");
  // Level and rate are both 1 in the first text; a rate of 0.5 with the level still 1 shows that
  // the third part is the rate.
  EXPECT_EQ(make<EnemyWave>("T", 5, 1, 0.5, std::vector<std::string>{}, 2.0)->toString(),
            "EW{T,5,0.5,2}");
}

TEST_F(EnemyWaveTest, PhasePatternGivesOffAndOn) {
  struct Case {
    const char* pattern;
    int32_t off, on;
  };
  // A pattern is "off,on". Empty text or a single number falls back to 2 and 2 as a pair, so the 4
  // is not used, while a part that is not a number counts as 0 and leaves the other part intact.
  for (const Case& c : {Case{"3,1", 3, 1}, Case{"", 2, 2}, Case{"4", 2, 2}, Case{"x,5", 0, 5}}) {
    auto w = wave(5, 1, c.pattern);
    EXPECT_EQ(w->phase_off, c.off) << c.pattern;
    EXPECT_EQ(w->phase_on, c.on) << c.pattern;
    EXPECT_EQ(w->phase_pattern, c.pattern);
  }
}

TEST_F(EnemyWaveTest, RefusesARateNotAboveZeroAndAnUnknownTypeNamingBoth) {
  auto w = wave(5, 2);
  struct Case {
    double rate;
    const char* type;
    const char* text;
  };
  // NaN fails every ordered comparison, so a check written as rate <= 0 would let it through. The
  // last case has a good rate and an unknown type, and its message still gives both.
  for (const Case& c : {Case{0, "T", "(rate 0)"}, Case{-1, "T", "(rate -1)"},
                        Case{std::nan(""), "T", "(rate NaN)"}, Case{1, "ghost", "(rate 1)"}}) {
    try {
      w->setup(c.type, 9, 1, c.rate, {}, 0);
      ADD_FAILURE() << c.type << " " << c.rate;
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(e.message().find(std::string("\"") + c.type + "\""), std::string::npos)
          << e.message();
      EXPECT_NE(e.message().find(c.text), std::string::npos) << e.message();
    }
    // Nothing of the refused set-up was taken.
    EXPECT_EQ(w->count, 5);
    EXPECT_EQ(w->rate, 2);
    EXPECT_EQ(w->type, "T");
  }
}

TEST_F(EnemyWaveTest, CopyKeepsWhatIsLeftAndStartsTimingAfresh) {
  auto w = wave(5, 2, "3,1");
  // Two enemies are taken off as if already spawned. The copy carries the remaining 3 as its count
  // but keeps 5 as the original count, while the flags and spawn timer go back to their starting
  // state.
  w->count -= 2;
  w->activated = w->spawning = true;
  w->time_spawn = 0.3;
  w->types->push_back("flyer");
  auto c = w->copy();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->count, 3);
  EXPECT_EQ(c->orig_count, 5);
  EXPECT_FALSE(c->activated || c->spawning || c->defeated);
  EXPECT_EQ(c->time_spawn, 0);
  EXPECT_EQ(c->phase_off, 3);
  EXPECT_EQ(c->alt_target, "gate");
  EXPECT_NE(c->types, w->types);
  EXPECT_EQ(*c->types, (std::vector<std::string>{"boss", "flyer"}));
  ASSERT_EQ(c->attacks->size(), 1u);
  EXPECT_NE((*c->attacks)[0], (*w->attacks)[0]);
  EXPECT_EQ(c->toString(), "EW{T,3,2,2}");
}

TEST_F(EnemyWaveTest, CopyReportsWhatFailsThroughTheErrorHandler) {
  std::string out;
  vellum::core::Trace::set(
      [&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
        out += v.asString() + "\n";
      });
  auto w = wave(5, 2);
  // An attack list with a hole: copying stops there, keeping the attacks before it.
  w->attacks->push_back(nullptr);
  // A good attack after the hole separates stopping from skipping: skipping the null would give
  // two attacks, stopping gives one.
  w->attacks->push_back((*w->attacks)[0]);
  auto c = w->copy();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->attacks->size(), 1u);
  EXPECT_NE(out.find("(EnemyWave.copy() [copy attacks])"), std::string::npos) << out;

  out.clear();
  // With the type gone from the hub, building the new wave fails inside copy. The error is traced
  // and null is returned instead of being thrown, so callers have to check the result.
  OmniData::OMNI->list_enemies->clear();
  EXPECT_FALSE(w->copy());
  EXPECT_NE(out.find("(EnemyWave.copy() [new EnemyWave()])"), std::string::npos) << out;
}

TEST_F(EnemyWaveTest, CasualWavesWorkOnACopyOfTheTypesRecord) {
  auto& factory = *OmniData::OMNI->factory_enemy;
  EXPECT_EQ(factory.getEnemyParams("T"), params);
  // Either flag alone is enough to get a copy; with neither, the shared record itself comes back.
  // An unknown type gives null whatever the flags.
  auto copy = factory.getEnemyParams("T", true);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, params);
  EXPECT_NE(factory.getEnemyParams("T", false, true), params);
  EXPECT_FALSE(factory.getEnemyParams("ghost"));
  EXPECT_FALSE(factory.getEnemyParams("ghost", true, true));

  // The casual wave sets its target on a copy of the record, so "keep" must not show up in the
  // shared one, unlike "gate" in the set-up case.
  make<EnemyWave>("T", 5, 1, 1.0, std::vector<std::string>{}, 0.0, 1.0, 1.0, "keep", "", "casual");
  EXPECT_EQ(params->alt_target.value_or(""), "");
}

TEST_F(EnemyWaveTest, DestroyReleasesTheListsAndStats) {
  auto w = wave(5, 2);
  // These extra references keep the lists alive past destroy, which shows that they are emptied in
  // place and not merely let go. Anyone else holding them sees them become empty.
  auto locs = w->start_loc_str;
  auto attacks = w->attacks;
  w->immunes = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"stun"});
  w->destroy();
  EXPECT_FALSE(w->start_loc_str || w->stats || w->types || w->attacks || w->immunes);
  EXPECT_TRUE(locs->empty());
  EXPECT_TRUE(attacks->empty());
  // A second call finds the pointers already null and must do nothing harmful.
  w->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil
