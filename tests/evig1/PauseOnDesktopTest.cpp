// The battle's pause menu on a real X server, with and without a window manager, by real
// pointer and key events (xdotool): a new game into the first battle, the layout's Menu button
// opens the pause menu, whose restart (confirmed) starts the battle afresh; there the bound
// Back opens it again, and by the keys alone its quit (confirmed) leads to the world map, from
// which the battle is entered again and goes on. game-drive plays the same road headless
// first: its lines show the battle standing still under the menu, the fresh restart and the
// world map after the quit, and its pictures tell the desktop run when each screen has come.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "XDesktop.h"

namespace {

using xdesktop::Box;
using xdesktop::Desktop;
using xdesktop::DesktopGame;
using xdesktop::Shown;

// The model steps of each "battle" line, in order.
std::vector<int> battleSteps(const std::string& out) {
  std::vector<int> steps;
  const std::regex line("battle harrow_ford easy steps=(\\d+)");
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
    steps.push_back(std::stoi((*it)[1]));
  return steps;
}

// The road, headless, with a picture of each screen where the desktop run waits.
Shown roadShown() {
  return xdesktop::drive(
      {"--screen", "1024x768", "--frames", "90", "--texts", "--shot", "title",
       "--click", "btn_saves", "--until", "State_SaveMenu", "--frames", "60", "--texts", "--shot",
       "saves", "--click", "slot_3/btn_new", "--frames", "60", "--texts", "--shot", "newgame",
       "--click", "btn_default", "--until", "State_YouGot", "--frames", "60", "--texts", "--shot",
       "yougot", "--click", "btn_continue", "--until", "State_Overworld", "--frames", "90",
       "--texts", "--shot", "map", "--click", "btn_battle", "--frames", "60", "--texts", "--shot",
       "preview", "--click", "btn_begin", "--until", "State_Battle", "--frames", "60", "--texts",
       "--shot", "tutorial", "--dismiss", "Popup_Tutorial", "btn_next", "--frames", "100",
       "--texts", "--shot", "battle",
       // The Menu button's middle; the battle stands still under the menu.
       "--point", "720,574", "--frames", "30", "--battle", "--frames", "60", "--battle",
       "--texts", "--shot", "pause", "--click", "btn_restart", "--frames", "30", "--texts",
       "--shot", "restart", "--click", "btn_affirm", "--frames", "30", "--until", "State_Battle", "--battle", "--dismiss", "Popup_Tutorial", "btn_next", "--frames", "30",
       // Back closes the summoning menu's class, then opens the menu with the finger on its
       // first button (the keys were in use); Down twice is Quit, and the question's finger
       // shows at once too, on its Cancel, the choice that keeps: Left is its OK.
       "--key", "Backspace", "--frames", "10", "--key", "Backspace", "--frames", "30", "--key",
       "Down", "--frames", "5", "--key", "Down", "--frames", "5", "--key", "Return", "--frames",
       "30", "--texts", "--shot", "quit", "--key", "Left", "--frames", "5", "--key", "Return",
       "--until", "State_Overworld",
       "--frames", "90",
       "--shot", "map2", "--click", "btn_battle", "--frames", "60", "--click", "btn_begin",
       "--until", "State_Battle", "--dismiss", "Popup_Tutorial", "btn_next", "--frames", "120",
       "--battle", "--frames", "120", "--battle"},
      {"-window", "800x600"});
}

TEST(PauseHeadless, TheMenuPausesRestartsAfreshAndQuitsToTheMap) {
  const Shown shown = roadShown();
  const std::vector<int> steps = battleSteps(shown.out);
  ASSERT_EQ(steps.size(), 5u) << shown.out;
  EXPECT_EQ(steps[0], steps[1]) << "the battle stepped under the pause menu";
  EXPECT_GT(steps[1], 60);
  EXPECT_LT(steps[2], 30) << "the restarted battle starts from its first step";
  EXPECT_GT(steps[4], steps[3]) << "the battle entered again goes on";
  const auto at = [&](const std::string& line) { return shown.out.find(line + "\n"); };
  EXPECT_NE(at("substate State_Options"), std::string::npos) << shown.out;
  EXPECT_NE(at("substate Popup_Confirmation"), std::string::npos) << shown.out;
  // After the quit's confirmation: the world map, then a battle again.
  const size_t quit = shown.out.rfind("substate Popup_Confirmation");
  const size_t map = shown.out.find("state State_Overworld", quit);
  ASSERT_NE(map, std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("state State_Battle", map), std::string::npos) << shown.out;
}

// Over a battle stopped at "||" the pause menu takes its buttons as over a running one: its
// Quit asks the question.
TEST(PauseHeadless, TheMenuOverAStoppedBattleAsksItsQuit) {
  const Shown shown = xdesktop::drive(
      {"--screen", "1024x768", "--frames", "90", "--click", "btn_saves", "--until",
       "State_SaveMenu", "--frames", "60", "--click", "slot_3/btn_new", "--frames", "60",
       "--click", "btn_default", "--until", "State_YouGot", "--frames", "60", "--click",
       "btn_continue", "--until", "State_Overworld", "--frames", "90", "--click", "btn_battle",
       "--frames", "60", "--click", "btn_begin", "--until", "State_Battle", "--dismiss",
       "Popup_Tutorial", "btn_next", "--frames", "100", "--dismiss", "Popup_Tutorial",
       "btn_next", "--frames", "30",
       // The "||" button, the Menu button, then the menu's Quit.
       "--click", "tall/time_0", "--frames", "30",
       "--click", "tall/options", "--frames", "30", "--click", "btn_quit", "--frames", "60"},
      {"-window", "800x600"});
  const size_t menu = shown.out.find("substate State_Options\n");
  ASSERT_NE(menu, std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("substate Popup_Confirmation\n", menu), std::string::npos)
      << "Quit asked nothing\n" << shown.out;
}

// Parameter: with a window manager.
class PauseOnDesktop : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::string why;
    desk = Desktop::start(1024, 768, GetParam(), why);
    if (!desk) GTEST_SKIP() << why;
    if (!desk->takesPictures()) GTEST_SKIP() << "no tool here takes the window's picture";
  }
  std::unique_ptr<Desktop> desk;
};

TEST_P(PauseOnDesktop, TheMenuButtonAndTheBoundBackOpenThePauseMenuWhichRestartsAndQuits) {
  const Shown shown = roadShown();
  for (const char* shot : {"title", "saves", "newgame", "yougot", "map", "preview", "tutorial",
                           "battle", "pause", "restart", "quit", "map2"})
    ASSERT_TRUE(shown.shots.count(shot) && shown.shots.at(shot)) << shot << "\n" << shown.out;
  const auto box = [&](const std::string& id) {
    const auto it = shown.texts.find(id);
    return it == shown.texts.end() ? Box{} : it->second;
  };
  const auto picture = [&](const std::string& shot) -> const vellum::display::BitmapData& {
    return *shown.shots.at(shot);
  };
  const Box menu = box("State_Battle:options/label");
  ASSERT_GT(menu.width, 0) << "no Menu button on the battle\n" << shown.out;

  DesktopGame game(*desk, {"-nosplash", "-window", "800x600"});
  ASSERT_TRUE(game.waitForWindow()) << game.err();
  // Away from every button, so that none shows its hover while the title is awaited.
  game.movePointer(2, 2);
  // A new game by the pointer into the first battle, through the start tutorial's pages until
  // the battle shows undimmed.
  const Box next = box("Popup_Tutorial:btn_next/label");
  const Box begin = box("Popup_MapPreview:btn_begin/label");
  ASSERT_TRUE(game.clickRoad(shown, {{"title", box("State_Title:btn_saves/label"), "Saves"},
                                     // the last slot's
                                     {"saves", box("State_SaveMenu:btn_new/label"), "New"},
                                     {"newgame", box("Popup_NewGame:btn_default/label"), "Default"},
                                     {"yougot", box("State_YouGot:btn_continue/label"), "Continue"},
                                     {"map", box("State_Overworld:btn_battle/label"), "Battle"},
                                     {"preview", begin, "Begin"},
                                     {"tutorial", next, "Next", "battle", menu}}))
      << game.err();
  // A tutorial closed once stays closed: a battle started again shows its field at once.
  const auto battleShown = [&](const char* when) {
    ASSERT_TRUE(game.waitForPicture(picture("battle"), menu, 30))
        << when << ": the battle did not show; " << game.err();
  };

  // The Menu button: the pause menu; its restart, confirmed, starts the battle afresh.
  const Box restart = box("State_Options:btn_restart/label");
  const Box ok = box("Popup_Confirmation:btn_affirm/label");
  ASSERT_TRUE(game.clickRoad(
      shown, {{"battle", menu, "Menu"}, {"pause", restart, "Restart"}, {"restart", ok, "OK"}}))
      << game.err();
  ASSERT_NO_FATAL_FAILURE(battleShown("restarted battle"));
  // The restarted battle stands still for the keys: on a starved machine it would otherwise
  // reach its next wave's tutorial before they come, and that page does not take Back.
  const Box stop = box("State_Battle:time_0/label");
  ASSERT_GT(stop.width, 0) << "no || button on the battle\n" << shown.out;
  ASSERT_TRUE(game.click(stop.centreX(), stop.centreY()));

  // By keys alone: Back closes the summoning menu's class, the next opens the menu (each
  // taken by the game before the next, as on the road), then Quit and its OK.
  game.movePointer(600, 450);
  const Box quit = box("State_Options:btn_quit/label");
  // Whether the first Back has a class to close depends on how far the restarted battle got
  // (a slow machine may not have chosen it yet), so Back goes once more only while no menu shows.
  bool paused = false;
  for (int i = 0; i < 3 && !paused; ++i) {
    ASSERT_TRUE(game.key("BackSpace"));
    paused = game.waitForPicture(picture("pause"), quit, i == 0 ? 2 : 10);
  }
  ASSERT_TRUE(paused) << "the bound Back, up to three times, opened no pause menu";
  // The menu opened by a key shows its finger on its first button: Down twice is Quit.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(game.keyUntilChanged("Down")) << "the finger stood still";
  ASSERT_TRUE(game.key("Return"));
  ASSERT_TRUE(game.waitForPicture(picture("quit"), ok, 10))
      << "Return on Quit asked nothing; " << game.err();
  // The question's finger shows from its opening on its Cancel, the choice that keeps: Left
  // goes to its OK, whose Return answers it.
  ASSERT_TRUE(game.keyUntilChanged("Left")) << "the finger stood still";
  ASSERT_TRUE(game.key("Return"));
  const Box battleButton = box("State_Overworld:btn_battle/label");
  ASSERT_TRUE(game.waitForPicture(picture("map2"), battleButton, 30))
      << "the confirmed quit did not lead to the world map; " << game.err();

  // The battle again, which goes on: its field moves.
  ASSERT_TRUE(
      game.clickRoad(shown, {{"map2", battleButton, "Battle"}, {"preview", begin, "Begin"}}))
      << game.err();
  ASSERT_NO_FATAL_FAILURE(battleShown("battle entered again"));
  const auto before = game.picture();
  ASSERT_TRUE(before);
  const Box field{0, 40, 640, 384};
  EXPECT_TRUE(xdesktop::waitUntil(
      [&] {
        const auto now = game.picture();
        return now && !xdesktop::sameIn(*now, *before, field, 0);
      },
      20))
      << "the battle entered again stood still; " << game.err();
  EXPECT_TRUE(game.running()) << game.err();
}

INSTANTIATE_TEST_SUITE_P(, PauseOnDesktop, ::testing::Values(false, true),
                         [](const auto& info) {
                           return info.param ? "WithWindowManager" : "WithoutWindowManager";
                         });

}  // namespace
