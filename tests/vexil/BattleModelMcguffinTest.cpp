// The protected heroes of a battle: an enemy's strike at the end of its path through the psi
// shield, finding and counting the heroes, and the alternative targets' records and counts.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/data/OptionsData.h"
#include "vexil/battle/PsiShield.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/app/VEXILState.h"
#include "vexil/enums/DamageSignal.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Each test strikes by calling hitMcguffin directly on a freshly spawned enemy, so no enemy has to
// walk the path first. The fixture listens to the model's two signals and keeps what they report,
// which lets a test check the psi numbers and the lost perfect run beside the model's own fields.
class BattleModelMcguffinTest : public test::BattleModelFixture {
 protected:
  void SetUp() override {
    BattleModelFixture::SetUp();
    // The flash flag is static and outlives a battle, so it is cleared on both sides of a test;
    // otherwise a flash left by one test would satisfy or spoil another.
    VEXILState::_flashing = false;
  }
  void TearDown() override {
    VEXILState::_flashing = false;
    BattleModelFixture::TearDown();
  }
  // The keeper on end "a"; with `archers` the two archers guard ends "b" and "c".
  Ref<BattleModel> start(const std::string& waves = easyWaves(), bool archers = false) {
    if (archers) cls("archer")->isMcguffin = true;
    // Only the extra ends name a class and handle. Their heroes follow the main one in the group:
    // index 0 is the main hero, 1 is bow1 and 2 is bow2, which the tests rely on.
    writeMap(std::string("<end name=\"a\" x=\"19\" y=\"6\"/>") +
                 (archers ? "<end name=\"b\" x=\"19\" y=\"2\" char_class=\"archer\" char_handle=\"bow1\"/>"
                            "<end name=\"c\" x=\"19\" y=\"9\" char_class=\"archer\" char_handle=\"bow2\"/>"
                          : ""),
             waves);
    auto m = battle("test_map", "easy");
    // Damage of other kinds is dropped here, so an ordinary hit on a hero never appears among the
    // psi numbers.
    m->signalDamage->add([this](int32_t kind, double amount, Ref<CreatureSprite> c) {
      if (kind == int32_t(enums::DamageSignal::PSI)) psiNumbers.push_back({amount, c.get()});
    });
    m->signalBattle->add([this](std::string name, vellum::core::Dynamic) {
      if (name == "lose_perfect") ++perfectLost;
    });
    return m;
  }
  // The end damage is written into the spawned enemy's own stats object, which must be an
  // EnemyStats: for another type the cast gives null and the write crashes.
  Ref<EnemySprite> striker(BattleModel& m, double finalHit) {
    auto e = m.spawnEnemyManually("mire_rat", 1, "a");
    std::dynamic_pointer_cast<EnemyStats>(e->cStats)->_endHitDmg = finalHit;
    return e;
  }

  // The hero is kept as a raw pointer for comparing identity only; it does not keep the creature
  // alive.
  struct Psi {
    double amount;
    CreatureSprite* on;
  };
  std::vector<Psi> psiNumbers;
  int perfectLost = 0;
};

TEST_F(BattleModelMcguffinTest, TheShieldSpendsPsiForTheHitOrBreaks) {
  struct Case {
    const char* name;
    double mult, purse, finalHit;
    const char* immuneOrType;  // "immune", "no_end", or ""
    std::vector<double> psi;   // the psi numbers on the hero
    double purseAfter;
    bool perfect;
  };
  // The shield holds when the purse exceeds damage times mult, but the charge is never below the
  // damage. In the first row 10 * 2 = 20 is under 25, leaving 5. In the second 10 * 0.5 = 5 is
  // under 8, so it holds, yet 10 is charged and the purse stops at 0. An equal or smaller purse is
  // emptied, its whole amount is reported and the perfect run is lost.
  const Case cases[] = {
      {"the purse pays the cost", 2, 25, 10, "", {20}, 5, true},
      {"the charge is at least the damage", 0.5, 8, 10, "", {10}, 0, true},
      {"a purse equal to the cost breaks", 2, 20, 10, "", {20}, 0, false},
      {"a short purse breaks", 2, 15, 10, "", {15}, 0, false},
      {"an empty purse does nothing", 2, 0, 10, "", {}, 0, false},
      {"an immune enemy passes it", 2, 25, 10, "immune", {}, 25, false},
      {"no end damage still reports", 2, 25, 10, "no_end", {0}, 25, true},
  };
  auto m = start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One model serves all rows, so the records, the perfect flag, the shield and the purse are
    // set anew before each strike.
    psiNumbers.clear();
    perfectLost = 0;
    m->isPerfect = true;
    m->_psiShield->active = true;
    m->_psiShield->mult = c.mult;
    state->setPSI(c.purse);
    auto e = striker(*m, c.finalHit);
    if (std::string(c.immuneOrType) == "immune")
      e->cStats->immune = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"psi_shield"});
    if (std::string(c.immuneOrType) == "no_end") e->_types->push_back("no_end_damage");
    m->hitMcguffin(e);
    // The size is asserted, not just expected, because the loop below indexes both lists.
    ASSERT_EQ(psiNumbers.size(), c.psi.size());
    for (size_t k = 0; k < c.psi.size(); ++k) {
      EXPECT_DOUBLE_EQ(psiNumbers[k].amount, c.psi[k]);
      EXPECT_EQ(psiNumbers[k].on, m->get__mcguffin().get());
    }
    EXPECT_DOUBLE_EQ(state->getPSI(), c.purseAfter);
    EXPECT_EQ(m->isPerfect, c.perfect);
    EXPECT_EQ(perfectLost, c.perfect ? 0 : 1);
    // Whatever the shield did, the striker is used up and pays no reward.
    EXPECT_TRUE(e->noReward);
    EXPECT_TRUE(!e->alive || e->dying) << "the striker dies";
  }
}

TEST_F(BattleModelMcguffinTest, TheShieldFlashesOnlyWithTheOption) {
  auto m = start();
  m->_psiShield->active = true;
  m->_psiShield->mult = 1;
  // The option is off for the first strike because nothing clears the flag between the two; in the
  // other order the false check would fail.
  hub->options->set("access.flashing", vellum::core::Dynamic(false));
  m->hitMcguffin(striker(*m, 1));
  EXPECT_FALSE(VEXILState::_flashing);
  hub->options->set("access.flashing", vellum::core::Dynamic(true));
  m->hitMcguffin(striker(*m, 1));
  EXPECT_TRUE(VEXILState::_flashing);
  // An alpha of 1 that falls by 2 a second is gone after 0.5 seconds.
  EXPECT_DOUBLE_EQ(VEXILState::_flashAlphaDown, 2) << "white for half a second";
}

TEST_F(BattleModelMcguffinTest, AnyHitLosesThePerfectRunOnceAndAMissingNamedTargetSendsTheEnemyOn) {
  auto m = start();
  // Damage below one whole point already ends the perfect run, and the second strike must not send
  // the signal again.
  m->hitMcguffin(striker(*m, 0.9));
  m->hitMcguffin(striker(*m, 0.9));
  EXPECT_FALSE(m->isPerfect);
  EXPECT_EQ(perfectLost, 1);
  // A named hero the battle does not hold: the enemy walks on to the main one, unharmed.
  auto lost = striker(*m, 5);
  // A target is written as class, "-", handle. As no hero matches, the strike is called off: the
  // target is cleared and the enemy stays in play, its reward intact.
  lost->currTarget = "archer-nobody";
  m->hitMcguffin(lost);
  EXPECT_TRUE(lost->alive);
  EXPECT_FALSE(lost->dying);
  EXPECT_EQ(lost->currTarget, "");
  EXPECT_FALSE(lost->noReward);
}

TEST_F(BattleModelMcguffinTest, FindingAndCountingProtectedHeroes) {
  auto m = start(easyWaves(), true);
  auto main = m->get__mcguffin();
  auto bow = (*m->_mcguffins->members)[1];
  // The handle decides: left empty, it gives the main hero even though the class asked for is
  // "archer".
  EXPECT_EQ(m->getMcguffin("archer", ""), main) << "an empty handle names the main hero";
  EXPECT_EQ(m->getMcguffin("archer", "bow1"), bow);
  EXPECT_EQ(m->getMcguffin("archer", "bow9"), nullptr);
  EXPECT_EQ(m->countMcguffins(), 3);
  // The flag is set directly, without kill(), so only the counting and the alive check are under
  // test.
  main->alive = false;
  EXPECT_EQ(m->countMcguffins(), 3) << "the dead still count";
  EXPECT_FALSE(m->isMcguffinAlive("mcguffin", ""));
  EXPECT_TRUE(m->isMcguffinAlive("archer", "bow1"));
}

TEST_F(BattleModelMcguffinTest, AlternativeTargetsRecordsAndCounts) {
  // Three waves naming two targets, and one name without "-".
  const std::string waves =
      "<waves diff=\"easy\">"
      "<wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a\" alt_target=\"archer-bow1\"/>"
      "<wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a\" alt_target=\"archer-bow2\"/>"
      "<wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a\" alt_target=\"archer-bow1\"/>"
      "<wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a\" alt_target=\"lonely\"/>"
      "</waves>";
  auto m = start(waves, true);
  auto b = (*m->_mcguffins->members)[2];
  // Repeated names are merged and keep the order of their first wave, so four waves give three
  // targets.
  EXPECT_EQ(m->getAltTargets(), (std::vector<std::string>{"archer-bow1", "archer-bow2", "lonely"}));
  EXPECT_EQ(m->countAltTargets(), 3);
  EXPECT_EQ(m->countAltTargets(true), 3);
  // bow1 harmed by a strike (a health to spare: the heroes stand with their own stats), bow2
  // dead.
  for (const auto& d : *m->_mcguffins->members)
    if (d) d->health = std::max(d->health, 10.0);
  // A strike of 1 against at least 10 health leaves bow1 alive but no longer perfect, which is the
  // status 1 expected below.
  auto e = striker(*m, 1);
  e->currTarget = "archer-bow1";
  m->hitMcguffin(e);
  // Only the records of bow2 are changed; the sprite itself is not killed, so the status 0 below
  // comes from the records.
  m->setAltTargetAlive(b, false);
  m->setAltTargetPerfect(b, false);
  EXPECT_TRUE(m->isPerfect) << "a hit elsewhere keeps the main hero's run";
  auto status = m->getAltTargetStatus();
  ASSERT_EQ(status.size(), 3u);
  EXPECT_EQ(status[0].id, "archer-bow1");
  EXPECT_EQ(status[0].name, "Ysolde");
  EXPECT_EQ(status[0].status, 1);
  EXPECT_EQ(status[1].name, "Maren");
  EXPECT_EQ(status[1].status, 0);
  EXPECT_EQ(status[2].id, "lonely");
  EXPECT_EQ(status[2].name, "");
  EXPECT_EQ(status[2].status, 0);
  // Without flags every named target counts. The first flag keeps those not recorded dead, the
  // second those still perfect: bow1 was hit and bow2 marked, which leaves "lonely". That name
  // counts as alive and perfect here although its status is 0, since no hero stands behind it.
  EXPECT_EQ(m->countAltTargets(), 3);
  EXPECT_EQ(m->countAltTargets(true), 2);  // bow1 and "lonely"
  EXPECT_EQ(m->countAltTargets(false, true), 1);
  EXPECT_EQ(m->countAltTargets(true, true), 2) << "the first flag wins";
}

// The default waves name no target, so the lists come back empty and the count is 0 whichever flag
// is set.
TEST_F(BattleModelMcguffinTest, NoAlternativeTargetsWithoutWavesNamingThem) {
  auto m = start();
  EXPECT_TRUE(m->getAltTargets().empty());
  EXPECT_TRUE(m->getAltTargetStatus().empty());
  EXPECT_EQ(m->countAltTargets(), 0);
  EXPECT_EQ(m->countAltTargets(true), 0);
  EXPECT_EQ(m->countAltTargets(false, true), 0);
}

}  // namespace
}  // namespace com::corvanta::vexil
