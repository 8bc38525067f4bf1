// The replay's host answers the model as a battle screen never shown: a selected enemy is heard
// as the screen's tutorial trigger and let go again, and the protected hero's death loses the run
// and takes its defender out of the battle.
#include "vexil/battle/BattleSimHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vexil/BattleHarness.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/BattleSim.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/party/Character.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::Ref;

class BattleSimHostTest : public test::BattleHarness {
 protected:
  bool heard(const std::string& line) const {
    return std::find(sim->heard.begin(), sim->heard.end(), line) != sim->heard.end();
  }
  // The run also hears the signals themselves ("ui:..."); only the triggers count here.
  bool heardATrigger() const {
    return std::any_of(sim->heard.begin(), sim->heard.end(),
                       [](const std::string& l) { return l.rfind("trig:", 0) == 0; });
  }
};

TEST_F(BattleSimHostTest, AnEnemySelectedThroughTheModelIsHeardAndLetGo) {
  startSim(sampleSetup());
  // Step 182: the first rat stands on the field.
  run(182);
  ASSERT_FALSE(model->_enemies->members->empty());
  Ref<EnemySprite> rat = model->_enemies->members->front();
  ASSERT_TRUE(rat);
  const std::string trigger = "trig:select_enemy[" + rat->name.value_or("") + "]";
  sim->heard.clear();
  model->signalUI->dispatch("select_enemy", Dynamic(Ref<vellum::core::Object>(rat)));
  EXPECT_TRUE(rat->isSelected);
  EXPECT_TRUE(heard(trigger));
  // A status change of the selected enemy selects it again; one of another creature does not.
  sim->heard.clear();
  model->signalUI->dispatch("status_change", Dynamic(Ref<vellum::core::Object>(rat)));
  EXPECT_TRUE(heard(trigger));
  sim->heard.clear();
  model->signalUI->dispatch("status_change",
                            Dynamic(Ref<vellum::core::Object>(model->get__mcguffin())));
  EXPECT_FALSE(heardATrigger());
  model->signalUI->dispatch("select_enemy", Dynamic());
  EXPECT_FALSE(rat->isSelected);
  EXPECT_FALSE(heardATrigger());
}

TEST_F(BattleSimHostTest, TheProtectedHerosDeathLosesTheRunAndTakesItsDefenderOut) {
  startSim(sampleSetup());
  run(10);
  Ref<DefenderSprite> keeper = model->get__mcguffin();
  ASSERT_TRUE(keeper);
  ASSERT_TRUE(keeper->character);
  EXPECT_EQ(sim->outcome(), "none");
  sim->host->onDefenderEndKilled(keeper);
  EXPECT_EQ(sim->outcome(), "defeat");
  EXPECT_TRUE(sim->host->battleOver);
  EXPECT_FALSE(sim->host->battlePerfect);
  EXPECT_FALSE(keeper->character->get_onField());
  const auto& members = *model->_defenders->members;
  EXPECT_EQ(std::find(members.begin(), members.end(), keeper), members.end());
}

}  // namespace
}  // namespace com::corvanta::vexil
