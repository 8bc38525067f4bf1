// The game on a real X server driven by real key events (xdotool), with and without a window
// manager: the keyboard's bound Down moves the finger, one Return presses what it shows, the
// bound Back closes a dialog, and in the battle Return presses where the pointer stands; on a
// window tall enough to be drawn magnified the press lands where the window shows the button,
// and on a wide one (the map scrolled) where its camera shows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "XDesktop.h"

namespace {

using xdesktop::Box;
using xdesktop::Desktop;
using xdesktop::DesktopGame;
using xdesktop::Shown;

std::vector<std::string> windowOf(int width, int height) {
  return {"-window", std::to_string(width) + "x" + std::to_string(height)};
}

// The title, and the options opened over it, as game-drive shows them in a window of that size.
Shown titleAndOptions(int width, int height, const std::string& screen, bool options = true) {
  std::vector<std::string> steps = {"--screen", screen,    "--frames", "90",
                                    "--texts",  "--shot",  "title"};
  if (options)
    steps.insert(steps.end(),
                 {"--click", "btn_options", "--frames", "90", "--texts", "--shot", "options"});
  return xdesktop::drive(steps, windowOf(width, height));
}

// Waits for the still title, then puts the pointer in a corner, away from every button: the
// keys alone drive what follows.
void atTitleByKeys(DesktopGame& game, const Shown& shown) {
  ASSERT_TRUE(game.waitForWindow()) << game.err();
  ASSERT_TRUE(shown.shots.count("title") && shown.shots.at("title")) << shown.out;
  ASSERT_TRUE(game.waitForPicture(*shown.shots.at("title"), shown.texts.at("btn_quit/label")))
      << "the title never showed; " << game.err();
  game.movePointer(2, 2);
}

// Down shows the finger on Play, then Options, then Quit; one Return there quits.
void quitByKeys(DesktopGame& game) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.keyUntilChanged("Down")) << "the finger did not move";
  ASSERT_TRUE(game.key("Return"));
  EXPECT_TRUE(game.waitForExit(30)) << "one Return on the finger's Quit did not quit; "
                                    << game.err();
  EXPECT_EQ(game.exitCode(), 0) << game.err();
}

// Parameter: with a window manager.
class KeysOnDesktop : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::string why;
    desk = Desktop::start(1024, 768, GetParam(), why);
    if (!desk) GTEST_SKIP() << why;
  }
  std::unique_ptr<Desktop> desk;
};

TEST_P(KeysOnDesktop, TheBoundDownMovesTheFingerAndOneReturnPressesIt) {
  const Shown shown = titleAndOptions(800, 600, "1024x768");
  DesktopGame game(*desk, {"-nosplash", "-window", "800x600"});
  ASSERT_NO_FATAL_FAILURE(atTitleByKeys(game, shown));
  quitByKeys(game);
}

TEST_P(KeysOnDesktop, TheBoundBackClosesTheOptionsOpenedByReturn) {
  const Shown shown = titleAndOptions(800, 600, "1024x768");
  DesktopGame game(*desk, {"-nosplash", "-window", "800x600"});
  ASSERT_NO_FATAL_FAILURE(atTitleByKeys(game, shown));
  // A Down lost on a title shown before it takes keys would leave the finger on Play.
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(game.keyUntilChanged("Down")) << "the finger did not move";
  ASSERT_TRUE(game.key("Return"));
  ASSERT_TRUE(shown.shots.count("options") && shown.shots.at("options")) << shown.out;
  ASSERT_TRUE(game.waitForPicture(*shown.shots.at("options"), shown.texts.at("btn_close/label"),
                                  10))
      << "one Return on the finger's Options did not open them; " << game.err();
  ASSERT_TRUE(game.key("BackSpace"));
  // The title's name, dimmed under the options, shows as on the bare title again.
  EXPECT_TRUE(game.waitForPicture(*shown.shots.at("title"), shown.texts.at("State_Title:title"),
                                  10))
      << "Back did not close the options; " << game.err();
  EXPECT_TRUE(game.running()) << game.err();
}

// Keys only: the video page by Down, Down, Return twice, a size clicked there (the title and
// the options are built again for it), Backspace (the page's cancel puts the window back where
// it stood and they are built again); the options then still take Return and Backspace.
TEST_P(KeysOnDesktop, TheOptionsTakeReturnAndBackAfterTheVideoPagePutTheWindowBack) {
  const Shown shown = titleAndOptions(800, 600, "1024x768");
  const std::vector<std::string> toVideo = {"--screen", "1024x768", "--click", "btn_options",
                                             "--frames", "90",       "--click", "btn_video",
                                             "--frames", "90",       "--texts", "--shot",
                                             "video"};
  const auto video = xdesktop::drive(toVideo, windowOf(800, 600));
  const auto wide = xdesktop::drive(toVideo, windowOf(1024, 576));
  const auto audio = xdesktop::drive({"--click", "btn_options", "--frames", "90", "--click",
                                      "btn_audio", "--frames", "90", "--texts", "--shot", "audio"},
                                     windowOf(800, 600));
  const Box size = video.withText("Popup_Options_SubMenu_Video", "1O24 x 576");
  ASSERT_TRUE(size.width && video.shots.count("video") && wide.shots.count("video") &&
              wide.has("btn_cancel/label") && audio.shots.count("audio") &&
              audio.has("btn_cancel/label"))
      << video.out << wide.out << audio.out;
  DesktopGame game(*desk, {"-nosplash", "-window", "800x600"});
  ASSERT_NO_FATAL_FAILURE(atTitleByKeys(game, shown));
  auto sized = [&](int w, int h) {
    return game.waitForGeometry([&](const xdesktop::Geometry& g) {
      return g.viewable && g.width == w && g.height == h;
    });
  };
  const xdesktop::Geometry before = game.geometry();
  // Each screen's first keys go again until the finger moves: one shown still may not take
  // keys yet.
  const auto downDownReturn = [&] {
    for (int i = 0; i < 2; ++i)
      ASSERT_TRUE(game.keyUntilChanged("Down")) << "the finger stood still";
    ASSERT_TRUE(game.key("Return"));
  };
  ASSERT_NO_FATAL_FAILURE(downDownReturn());
  ASSERT_TRUE(game.waitForPicture(*shown.shots.at("options"), shown.texts.at("btn_close/label")))
      << game.err();
  // The options opened by the keys show their finger at once, on Audio: one Down is Video.
  ASSERT_TRUE(game.keyUntilChanged("Down")) << "the finger stood still";
  ASSERT_TRUE(game.key("Return"));
  ASSERT_TRUE(game.clickRoad(video, {{"video", size, "1024 x 576"}}))
      << "Return did not open the video page, or it took no click";
  ASSERT_TRUE(sized(1024, 576)) << game.geometry();
  // The page comes back for the new size; Backspace is its cancel.
  ASSERT_TRUE(game.waitForPicture(*wide.shots.at("video"), wide.texts.at("btn_cancel/label")))
      << game.err();
  ASSERT_TRUE(game.keyUntilChanged("BackSpace")) << "the page came back taking no key";
  ASSERT_TRUE(sized(800, 600)) << "the cancel did not put the window back: " << game.geometry();
  EXPECT_TRUE(game.waitForGeometry([&](const xdesktop::Geometry& g) {
    return g.x == before.x && g.y == before.y;
  })) << "the window stood at " << before << ", the cancel put it at " << game.geometry();
  ASSERT_TRUE(game.waitForPicture(*shown.shots.at("options"), shown.texts.at("btn_close/label")))
      << "the options did not come back; " << game.err();

  // The finger came back on Video, where it stood; Up is Audio, Return opens it and Backspace
  // closes it, then the options.
  ASSERT_TRUE(game.keyUntilChanged("Up"));
  ASSERT_TRUE(game.key("Return"));
  ASSERT_TRUE(game.waitForPicture(*audio.shots.at("audio"), audio.texts.at("btn_cancel/label"), 10))
      << "Return on the options did nothing; " << game.err();
  ASSERT_TRUE(game.keyUntilChanged("BackSpace")) << "the audio page took no key";
  ASSERT_TRUE(game.waitForPicture(*shown.shots.at("options"), shown.texts.at("btn_close/label"),
                                  10))
      << "Backspace on the audio page did nothing; " << game.err();
  ASSERT_TRUE(game.key("BackSpace"));
  // Quit, which the options cover (the pointer Return put on Audio stands over the title's name).
  EXPECT_TRUE(game.waitForPicture(*shown.shots.at("title"), shown.texts.at("btn_quit/label"), 10))
      << "Backspace on the options did nothing; " << game.err();
  EXPECT_TRUE(game.running()) << game.err();
}

// The first box game-drive showed of the widget `id` on the screen or dialog `owner` (a list's
// rows share their ids), or with `last` the last; an empty box if none.
Box firstShown(const Shown& shown, const std::string& owner, const std::string& id,
               bool last = false) {
  std::istringstream in(shown.out);
  std::string line, on;
  Box found;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, name, at, size;
    if (!(words >> kind >> name)) continue;
    if (kind == "texts") on = name;
    Box b;
    if (kind == "text" && on == owner && name == id && (words >> at >> size) &&
        std::sscanf(at.c_str(), "%d,%d", &b.x, &b.y) == 2 &&
        std::sscanf(size.c_str(), "%dx%d", &b.width, &b.height) == 2) {
      if (!last) return b;
      found = b;
    }
  }
  return found;
}

// The clicks of a new game from the title to the world map, each waiting for the screen of
// game-drive's picture of the same name, followed by `more`.
std::vector<xdesktop::RoadStep> newGameToTheMap(const Shown& shown,
                                                std::vector<xdesktop::RoadStep> more = {}) {
  std::vector<xdesktop::RoadStep> road = {
      {"title", firstShown(shown, "State_Title", "btn_saves/label"), "Saves"},
      {"saves", firstShown(shown, "State_SaveMenu", "btn_new/label"), "New"},
      {"new", firstShown(shown, "Popup_NewGame", "btn_default/label"), "Default"},
      {"named", firstShown(shown, "State_YouGot", "btn_continue/label"), "Continue"}};
  road.insert(road.end(), more.begin(), more.end());
  return road;
}

// A player who has no mouse at hand in the battle: on the ford the pointer stands on square
// 4,4, Z chooses Brannoc (the berserkers' tab stands open), and Return places him there, where no list of the finger's
// holds the square. Game-drive's road shows where to click on the way and what the psi reads
// once he stands (20 of 60).
TEST_P(KeysOnDesktop, ReturnPlacesTheChosenHeroOnTheSquareUnderThePointer) {
  const Shown shown = xdesktop::drive(
      {"--screen", "1024x768", "--frames", "30", "--texts", "--shot", "title",
       "--click", "btn_saves", "--until", "State_SaveMenu", "--frames", "60", "--texts", "--shot",
       "saves", "--click", "slot_1/btn_new", "--frames", "30", "--texts", "--shot", "new",
       "--click", "btn_default", "--until", "State_YouGot", "--frames", "60", "--texts", "--shot",
       "named", "--click", "btn_continue", "--until", "State_Overworld", "--frames", "60",
       "--texts", "--shot", "map", "--click", "btn_battle", "--frames", "30", "--texts", "--shot",
       "preview", "--click", "btn_begin", "--until", "State_Battle", "--frames", "60", "--texts",
       "--shot", "tutorial", "--dismiss", "Popup_Tutorial", "btn_next", "--frames", "30",
       "--shot", "battle", "--key", "Z", "--square", "4,4", "--frames", "30",
       "--texts", "--shot", "placed"},
      windowOf(800, 600));
  for (const char* shot : {"title", "saves", "new", "named", "map", "preview", "tutorial",
                           "battle", "placed"})
    ASSERT_TRUE(shown.shots.count(shot) && shown.shots.at(shot)) << shot << "\n" << shown.out;
  const Box psi = firstShown(shown, "State_Battle", "mcg_psi_bar_amount");
  ASSERT_GT(psi.width, 0) << shown.out;

  DesktopGame game(*desk, {"-nosplash", "-window", "800x600"});
  ASSERT_TRUE(game.waitForWindow()) << game.err();
  // Away from the buttons, so none shows the pointer over it.
  game.movePointer(2, 2);
  // A new game into the battle, and the start tutorial's pages, by their Next, until the field
  // shows undimmed.
  const Box field{150, 60, 60, 30};
  ASSERT_TRUE(game.clickRoad(
      shown, newGameToTheMap(
                 shown, {{"map", firstShown(shown, "State_Overworld", "btn_battle/label"), "Battle"},
                         {"preview", firstShown(shown, "Popup_MapPreview", "btn_begin/label"),
                          "Begin"},
                         {"tutorial", firstShown(shown, "Popup_Tutorial", "btn_next/label"), "Next",
                          "battle", field}})))
      << game.err();

  // The ford's square 4,4: 32-pixel squares under the 40-pixel wave bar.
  ASSERT_TRUE(game.movePointer(4 * 32 + 16, 40 + 4 * 32 + 16));
  ASSERT_TRUE(game.key("z"));
  ASSERT_TRUE(game.key("Return"));
  EXPECT_TRUE(game.waitForPicture(*shown.shots.at("placed"), psi, 10))
      << "Return on the square placed nobody: the psi did not drop to 20; " << game.err();
  EXPECT_TRUE(game.running()) << game.err();
}

// The party screen's rename by real keys: Down, Right and Down reach Rename, whose Return opens
// the dialog; A and B type, BackSpace takes back the B (it closed the dialog, the name left as
// it was), and Return on Accept keeps the name. Game-drive's road of the same keys shows the
// field and the renamed hero.
TEST_P(KeysOnDesktop, TheRenameFieldTakesBackSpaceAndReturnKeepsTheName) {
  const std::vector<std::string> keys = {"--key", "a", "--frames", "5", "--key", "b", "--frames",
                                         "5", "--key", "BackSpace", "--frames", "5"};
  std::vector<std::string> steps = {
      "--screen", "1024x768", "--frames", "30", "--texts", "--shot", "title",
      "--click", "btn_saves", "--until", "State_SaveMenu", "--frames", "60", "--texts", "--shot",
      "saves", "--click", "slot_1/btn_new", "--frames", "30", "--texts", "--shot", "new",
      "--click", "btn_default", "--until", "State_YouGot", "--frames", "60", "--texts", "--shot",
      "named", "--click", "btn_continue", "--until", "State_Overworld", "--frames", "60",
      "--texts", "--shot", "map", "--click", "party_btn", "--frames", "60", "--texts", "--shot",
      "party", "--hover", "2,2", "--key", "Down", "--frames", "5", "--key", "Right", "--frames",
      "5", "--key", "Down", "--frames", "5", "--key", "Return", "--frames", "30", "--texts",
      "--shot", "rename"};
  steps.insert(steps.end(), keys.begin(), keys.end());
  for (const char* s : {"--texts", "--shot", "typed", "--key", "Return", "--frames", "30",
                        "--texts", "--shot", "renamed", "--party"})
    steps.push_back(s);
  const Shown shown = xdesktop::drive(steps, windowOf(800, 600));
  for (const char* shot : {"title", "saves", "new", "named", "map", "party", "rename", "typed",
                           "renamed"})
    ASSERT_TRUE(shown.shots.count(shot) && shown.shots.at(shot)) << shot << "\n" << shown.out;
  ASSERT_NE(shown.out.find("party mcguffin keeper name=\"Wrena\""), std::string::npos)
      << shown.out;
  const Box title = firstShown(shown, "Popup_InputText", "text_title");
  const Box field = firstShown(shown, "Popup_InputText", "input_name", true);
  const Box name = firstShown(shown, "State_Party", "selected_character_name", true);
  ASSERT_TRUE(title.width > 0 && field.width > 0 && name.width > 0) << shown.out;

  DesktopGame game(*desk, {"-nosplash", "-window", "800x600"});
  ASSERT_TRUE(game.waitForWindow()) << game.err();
  game.movePointer(2, 2);
  ASSERT_TRUE(game.clickRoad(
      shown, newGameToTheMap(shown, {{"map", firstShown(shown, "State_Overworld", "party_btn/label"),
                                      "Party", "party",
                                      firstShown(shown, "State_Party", "txt_party_title")}})))
      << game.err();
  game.movePointer(2, 2);
  for (const char* key : {"Down", "Right", "Down", "Return"}) ASSERT_TRUE(game.key(key));
  ASSERT_TRUE(game.waitForPicture(*shown.shots.at("rename"), title, 10))
      << "Return on Rename opened no dialog; " << game.err();
  for (const char* key : {"a", "b", "BackSpace"}) ASSERT_TRUE(game.key(key));
  EXPECT_TRUE(game.waitForPicture(*shown.shots.at("typed"), field, 10))
      << "the field does not read WRENA; " << game.err();
  ASSERT_TRUE(game.waitForPicture(*shown.shots.at("typed"), title, 2))
      << "BackSpace closed the dialog; " << game.err();
  ASSERT_TRUE(game.key("Return"));
  EXPECT_TRUE(game.waitForPicture(*shown.shots.at("renamed"), name, 10))
      << "Return on Accept did not keep the name; " << game.err();
  EXPECT_TRUE(game.running()) << game.err();
}

INSTANTIATE_TEST_SUITE_P(, KeysOnDesktop, ::testing::Values(false, true),
                         [](const auto& info) {
                           return info.param ? "WithWindowManager" : "WithoutWindowManager";
                         });

// On a French keyboard (setxkbmap fr) the hero's name takes the letters of the layout: "Zoé"
// typed by its keys at "Name your hero" reads as game-drive shows it typed by the desktop's text
// input, where the key's place on a US keyboard typed "2" for the "é".
TEST(KeysOnFrenchDesktop, TheHerosNameTakesTheLettersOfTheLayout) {
  const std::string layout = xdesktop::findTool("setxkbmap");
  if (layout.empty()) GTEST_SKIP() << "no setxkbmap to choose a keyboard layout";
  std::string why;
  auto desk = Desktop::start(1024, 768, false, why);
  if (!desk) GTEST_SKIP() << why;
  if (xdesktop::run({layout, "fr"}, {{"DISPLAY", desk->display()}}).status != 0)
    GTEST_SKIP() << "the desktop takes no French layout";
  std::vector<std::string> steps = {
      "--screen", "1024x768", "--frames", "30", "--texts", "--shot", "title",
      "--click", "btn_saves", "--until", "State_SaveMenu", "--frames", "60", "--texts", "--shot",
      "saves", "--click", "slot_1/btn_new", "--frames", "30", "--texts", "--shot", "new",
      "--click", "btn_default", "--until", "State_YouGot", "--frames", "60", "--texts", "--shot",
      "named"};
  for (int i = 0; i < 6; ++i)
    for (const char* s : {"--key", "BackSpace", "--frames", "3"}) steps.push_back(s);
  for (const char* s : {"--type", "zo\u00e9", "--frames", "30", "--texts", "--shot", "typed"})
    steps.push_back(s);
  const Shown shown = xdesktop::drive(steps, windowOf(800, 600));
  for (const char* shot : {"title", "saves", "new", "named", "typed"})
    ASSERT_TRUE(shown.shots.count(shot) && shown.shots.at(shot)) << shot << "\n" << shown.out;
  ASSERT_NE(shown.out.find("\"Zo\u00e9\""), std::string::npos) << shown.out;
  const Box field = firstShown(shown, "State_YouGot", "text_input", true);
  ASSERT_GT(field.width, 0) << shown.out;

  DesktopGame game(*desk, {"-nosplash", "-window", "800x600"});
  ASSERT_TRUE(game.waitForWindow()) << game.err();
  game.movePointer(2, 2);
  std::vector<xdesktop::RoadStep> road = newGameToTheMap(shown);
  road.pop_back();  // not on to the map: the naming screen stays
  ASSERT_TRUE(game.clickRoad(shown, road)) << game.err();
  ASSERT_TRUE(game.waitForPicture(*shown.shots.at("named"), field)) << game.err();
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(game.key("BackSpace"));
  for (const char* key : {"z", "o", "eacute"}) ASSERT_TRUE(game.key(key));
  EXPECT_TRUE(game.waitForPicture(*shown.shots.at("typed"), field, 10))
      << "the field does not read Zo\u00e9; " << game.err();
  EXPECT_TRUE(game.running()) << game.err();
}

// A 1024 x 768 window, whose world map scrolls: Down shows the finger on the map's battle
// button and Return opens the site's preview, its finger shown; Right leads it to its Begin,
// and Return there begins the battle. Game-drive's road shows each screen on the way.
TEST(KeysOnWideDesktop, TheMapsBattleButtonAndThePreviewsBeginTakeReturn) {
  std::string why;
  auto desk = Desktop::start(1280, 1024, false, why);
  if (!desk) GTEST_SKIP() << why;
  const Shown shown = xdesktop::drive(
      {"--screen", "1280x1024", "--frames", "30", "--texts", "--shot", "title",
       "--click", "btn_saves", "--until", "State_SaveMenu", "--frames", "60", "--texts", "--shot",
       "saves", "--click", "slot_1/btn_new", "--frames", "30", "--texts", "--shot", "new",
       "--click", "btn_default", "--until", "State_YouGot", "--frames", "60", "--texts", "--shot",
       "named", "--click", "btn_continue", "--until", "State_Overworld", "--frames", "60",
       "--texts", "--shot", "map", "--click", "btn_battle", "--frames", "30", "--texts", "--shot",
       "preview", "--click", "btn_begin", "--until", "State_Battle", "--frames", "60", "--texts",
       "--shot", "tutorial"},
      windowOf(1024, 768));
  for (const char* shot : {"title", "saves", "new", "named", "map", "preview", "tutorial"})
    ASSERT_TRUE(shown.shots.count(shot) && shown.shots.at(shot)) << shot << "\n" << shown.out;

  DesktopGame game(*desk, {"-nosplash", "-window", "1024x768"});
  ASSERT_TRUE(game.waitForWindow()) << game.err();
  game.movePointer(2, 2);
  ASSERT_TRUE(game.clickRoad(
      shown, newGameToTheMap(shown)))
      << game.err();
  const Box battle = firstShown(shown, "State_Overworld", "btn_battle/label");
  ASSERT_TRUE(game.waitForPicture(*shown.shots.at("map"), battle, 30)) << game.err();
  game.movePointer(2, 2);
  ASSERT_TRUE(game.key("Down"));
  ASSERT_TRUE(game.key("Return"));
  const Box begin = firstShown(shown, "Popup_MapPreview", "btn_begin/label");
  ASSERT_TRUE(game.waitForPicture(*shown.shots.at("preview"), begin, 10))
      << "Return on the finger's battle button opened no preview; " << game.err();
  // The preview opened by the keys shows its finger at once on a star; Down goes below it and
  // Right along to Begin, the page's right-most widget there.
  ASSERT_TRUE(game.key("Down"));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(game.key("Right"));
  ASSERT_TRUE(game.key("Return"));
  // Its title: the keys were in use, so the tutorial's finger shows by Next from its opening.
  const Box title = firstShown(shown, "Popup_Tutorial", "title");
  EXPECT_TRUE(game.waitForPicture(*shown.shots.at("tutorial"), title, 30))
      << "Return on the finger's Begin began no battle; " << game.err();
  EXPECT_TRUE(game.running()) << game.err();
}

// 1,200 rows: the game lays out for 1,080 and the window shows it magnified by 10/9, so the
// finger's Quit stands lower and further right in the window than its game pixel.
TEST(KeysOnTallDesktop, OneReturnPressesWhereTheMagnifiedWindowShowsTheFinger) {
#ifdef __SANITIZE_ADDRESS__
  // A magnified 1600 x 1200 frame takes about a second there: a key's press and release fall
  // in one frame and real-time input is not what such a build tests.
  GTEST_SKIP() << "the magnified window's frames are too slow for real-time keys here";
#endif
  std::string why;
  auto desk = Desktop::start(1920, 1440, false, why);
  if (!desk) GTEST_SKIP() << why;
  const Shown shown = titleAndOptions(1600, 1200, "1920x1440", false);
  DesktopGame game(*desk, {"-nosplash", "-window", "1600x1200"});
  ASSERT_NO_FATAL_FAILURE(atTitleByKeys(game, shown));
  quitByKeys(game);
}

}  // namespace
