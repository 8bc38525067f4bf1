// The main class's hand-overs through the application's loop, over the game's own data: a
// lost battle that asks for its game-over scene reaches the cutscene screen and, once the
// scene is over, the hub and the world map; a story step ending on a puppet show plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "vexil/GameDataRoadFixture.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/enums/WaitTarget.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/screens/State_Cutscene_Placeholder.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_PuppetShow.h"
#include "vexil/screens/State_Transition.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Swaps a settled progress into the hub, then each test calls one of Main's static hand-overs and
// lets the fixture's reach run the game on to the expected screen. What the player has started or
// seen is read back from the progress's lists.
class ScreenFlowRoadTest : public testing::GameDataRoadFixture {
 protected:
  void SetUp() override {
    GameDataRoadFixture::SetUp();
    progress = make<testing::SettledProgress>();
    // The hub and the test hold the same object, so whatever the game records through the hub
    // shows up in the test's own reads.
    hub->gameProgress_normal = progress;
    // The flag is static and outlives the test, so TearDown puts this value back for whichever
    // test runs next.
    oldFake = Main::FAKE_CUTSCENES;
  }
  void TearDown() override {
    Main::FAKE_CUTSCENES = oldFake;
    progress = nullptr;
    GameDataRoadFixture::TearDown();
  }
  // Counting, not just finding, makes a scene recorded twice fail the checks for 1.
  static int count(const std::vector<std::string>& list, const std::string& name) {
    return static_cast<int>(std::count(list.begin(), list.end(), name));
  }

  Ref<GameProgress> progress;
  bool oldFake = false;
};

TEST_F(ScreenFlowRoadTest, ALostGameOverPlaysItsSceneThenTheHubOpensTheWorldMap) {
  for (bool fake : {true, false}) {
    SCOPED_TRACE(fake ? "scenes faked" : "the scene itself");
    Main::FAKE_CUTSCENES = fake;
    // Both passes share one progress: the faked pass leaves its scene in the watched list, which
    // would spoil the second pass's count of 1.
    progress->list_cutscenes.clear();
    progress->list_cutscenes_started.clear();
    auto record = make<RewardParameters>(std::string("harrow_ford"), std::string("easy"), false,
                                         false, 1.0, 2.0, nullptr);
    record->gameOver = true;
    record->gameOverScene = "gameover_harrow";
    Main::endBattle(record);
    if (fake) {
      auto placeholder = reach<State_Cutscene_Placeholder>();
      ASSERT_TRUE(placeholder);
      EXPECT_EQ(placeholder->_scene, "gameover_harrow");
      EXPECT_EQ(count(progress->list_cutscenes_started, "gameover_harrow"), 1);
      clickAtWith(400, 300, [&] { pump(1); });
    } else {
      auto scene = reach<State_Cutscene>();
      ASSERT_TRUE(scene);
      EXPECT_EQ(scene->sceneId, std::optional<std::string>("gameover_harrow"));
      EXPECT_TRUE(scene->isGameOver) << "the special flag makes a game-over scene of it";
      EXPECT_EQ(count(progress->list_cutscenes_started, "gameover_harrow"), 1);
      // The narration waits for the player's "next".
      for (int i = 0; i < 600 && KtG::get_state() == scene; ++i) {
        // "next" goes straight to the scene as a button event, and only in frames where it waits
        // for a click.
        if (scene->waitTarget == enums::WaitTarget::USER_CLICK)
          scene->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"next"}));
        pump(1);
      }
    }
    EXPECT_TRUE(reach<State_Overworld>()) << "through the hub to the world map";
    // Finishing moves the scene between lists: started goes from 1 to 0 while watched goes from 0
    // to 1.
    EXPECT_EQ(count(progress->list_cutscenes, "gameover_harrow"), 1) << "watched";
    EXPECT_EQ(count(progress->list_cutscenes_started, "gameover_harrow"), 0);
    EXPECT_EQ(progress->currPos, 0) << "the lost battle recorded no position";
  }
}

TEST_F(ScreenFlowRoadTest, AStoryStepEndingOnAPuppetShowPlaysTheSampleShow) {
  Main::endScreen("finishpuppet", "harrow_duel");
  auto show = reach<State_PuppetShow>();
  ASSERT_TRUE(show);
  EXPECT_EQ(show->currScene, "harrow_duel");
  EXPECT_EQ(count(progress->list_puppets_started, "harrow_duel"), 1);
  // Stops early once the show finishes; after 1200 frames it gives up and the next check fails.
  for (int i = 0; i < 1200 && !show->finished; ++i) pump(1);
  EXPECT_TRUE(show->finished) << "played to its end";
  // Checked before moving on to the map, so the show must be recorded by the time it counts as
  // finished.
  EXPECT_EQ(count(progress->list_puppets, "harrow_duel"), 1);
  EXPECT_TRUE(reach<State_Overworld>()) << "a show that is no ending goes back to the map";
}

}  // namespace
}  // namespace com::corvanta::vexil
