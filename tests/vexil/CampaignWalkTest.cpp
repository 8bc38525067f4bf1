// The sample campaign walked on the game's own start-up with faked battles: from a new game's
// world map, each site is entered through the hub at "easy", "medium" and "hard" in turn, as
// the preview's begin enters it. Each visit checks the screens the hub shows on the way back to
// the world map, the site's results in the progress and on the map, and the nodes shown.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/KtUI.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/StartUpFixture.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/MapPearl.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlParams.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Town.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/ui/WorldMap.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

class CampaignWalkTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    oldFake = Main::FAKE_BATTLES;
  }
  void TearDown() override {
    Main::FAKE_BATTLES = oldFake;
    StartUpFixture::TearDown();
  }

  // Presses the shown widget of the screen's layout by the mouse on its middle.
  // A widget of the screen's layout, or "outer/inner" for one inside a nested layout.
  bool press(const std::string& name) {
    auto screen = cast<kite::addons::ui::KtUIState>(KtG::get_state());
    Ref<kite::addons::ui::KtUI> layout = screen ? screen->_ui : nullptr;
    std::string id = name;
    if (const auto slash = name.find('/'); slash != std::string::npos && layout) {
      layout = cast<kite::addons::ui::KtUI>(layout->getAsset(name.substr(0, slash)));
      if (!layout || !layout->visible) return false;
      id = name.substr(slash + 1);
    }
    // A nested layout's widgets stand in the screen's coordinates too.
    auto b = layout ? cast<kite::KtObject>(layout->getAsset(id)) : nullptr;
    if (!b || !b->visible) return false;
    stage->setPointerPosition(b->x + b->get_width() / 2, b->y + b->get_height() / 2);
    step();
    stage->dispatchEvent(
        *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
    step();
    stage->dispatchEvent(
        *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
    return true;
  }

  // Enters the site at the difficulty through a new hub, as the preview's begin does, and
  // steps until the world map settles again: a reward screen is accepted, a town left. The
  // screens met on the way, each once in a row.
  std::vector<std::string> visit(const std::string& level, const std::string& difficulty) {
    auto site = OmniData::OMNI->index->getPearlData(level);
    EXPECT_TRUE(site) << level;
    if (!site) return {};
    KtG::switchState(make<State_Transition>(make<PearlParams>(site, nullptr, difficulty)));
    std::vector<std::string> met;
    Ref<kite::KtState> last;
    for (int i = 0; i < 3000; ++i) {
      step();
      auto state = KtG::get_state();
      if (!state || state == last) continue;
      const std::string name(state->getClass().simpleName());
      if (met.empty() || met.back() != name) met.push_back(name);
      last = state;
      if (cast<State_Overworld>(state)) break;
      if (auto got = cast<State_YouGot>(state)) {
        step();
        got->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("continue")}));
      } else if (auto inTown = cast<State_Town>(state)) {
        stepUntilUncovered();
        inTown->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("leave")}));
      }
    }
    stepUntilUncovered();
    return met;
  }

  static std::vector<int32_t> results(const std::string& level) {
    auto progress = OmniData::OMNI->get_currGameProgress();
    std::vector<int32_t> out;
    for (const char* d : {"casual", "easy", "medium", "hard"})
      out.push_back(static_cast<int32_t>(progress->getPearlStatus(level, d)));
    return out;
  }

  // The node's results as the world map on screen shows them.
  static std::vector<int32_t> shown(int32_t id) {
    auto map = cast<State_Overworld>(KtG::get_state());
    if (!map || !map->_map || !map->_map->pearls || !map->_map->pearls->count(id)) return {};
    auto p = map->_map->pearls->at(id);
    return {p->completedCasual, p->completedEasy, p->completedMed, p->completedHard};
  }

  static std::set<int32_t> visibleNodes() {
    auto progress = OmniData::OMNI->get_currGameProgress();
    return {progress->visiblePearls.begin(), progress->visiblePearls.end()};
  }

  bool oldFake = false;
};

TEST_F(CampaignWalkTest, EachSiteFakedAtEveryDifficultyRaisesItsResultsAndTheHubReturnsToTheMap) {
  ASSERT_GE(startAtTitle(), 0);
  for (int i = 0; i < 10; ++i) step();
  ASSERT_TRUE(press("btn_saves"));
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  ASSERT_TRUE(press("slot_1/btn_new"));
  ASSERT_GE(chooseDefaultNewGame(), 0);
  ASSERT_GE(acceptNaming(), 0) << "a new game names the keeper";
  ASSERT_GE(stepUntilSettled<State_Overworld>(), 0);
  Main::FAKE_BATTLES = true;
  EXPECT_EQ(visibleNodes(), (std::set<int32_t>{0, 1, 2})) << "the side quest waits for the ford";

  const std::vector<std::string> faked = {"State_Transition", "State_ProgressFaker",
                                          "State_Transition", "State_Overworld"};
  const std::vector<std::string> town = {"State_Transition", "State_Town", "State_Transition",
                                         "State_Overworld"};
  struct Row {
    const char* level;
    int32_t id;
    const char* difficulty;
    std::vector<std::string> screens;
    std::vector<int32_t> results;  // casual, easy, medium, hard
    std::set<int32_t> visible;
  };
  const std::set<int32_t> all = {0, 1, 2, 3};
  const Row rows[] = {
      // The ford's first win completes the story's step: its gold, and the side quest shown.
      {"harrow_ford", 0, "easy",
       {"State_Transition", "State_ProgressFaker", "State_Transition", "State_YouGot",
        "State_Transition", "State_Overworld"},
       {1, 1, 0, 0}, all},
      {"harrow_ford", 0, "medium", faked, {1, 1, 1, 0}, all},
      {"harrow_ford", 0, "hard", faked, {1, 1, 1, 1}, all},
      // A town is entered, not faked, at whatever difficulty: no result.
      {"ford_market", 2, "easy", town, {0, 0, 0, 0}, all},
      {"ford_market", 2, "medium", town, {0, 0, 0, 0}, all},
      {"ford_market", 2, "hard", town, {0, 0, 0, 0}, all},
      {"thorn_weir", 1, "easy", faked, {1, 1, 0, 0}, all},
      {"thorn_weir", 1, "medium", faked, {1, 1, 1, 0}, all},
      {"thorn_weir", 1, "hard", faked, {1, 1, 1, 1}, all},
      {"mire_path", 3, "easy", faked, {1, 1, 0, 0}, all},
      {"mire_path", 3, "medium", faked, {1, 1, 1, 0}, all},
      {"mire_path", 3, "hard", faked, {1, 1, 1, 1}, all},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.level) + " at " + row.difficulty);
    EXPECT_EQ(visit(row.level, row.difficulty), row.screens);
    EXPECT_EQ(results(row.level), row.results);
    EXPECT_EQ(shown(row.id), row.results) << "the map shows what the progress holds";
    EXPECT_EQ(visibleNodes(), row.visible);
    // A battle is recorded started by the hub that enters it; a town by the preview's begin,
    // which this walk passes by.
    const bool battle = std::string(row.level) != "ford_market";
    EXPECT_EQ(OmniData::OMNI->get_currGameProgress()->isPearlStarted(row.level), battle);
  }
  // Every site of the road is passed on every difficulty but the town, which records none.
  auto progress = OmniData::OMNI->get_currGameProgress();
  EXPECT_EQ(progress->checkGameBeaten(false), 4) << "both required battles passed on hard";
}

}  // namespace
}  // namespace com::corvanta::vexil
