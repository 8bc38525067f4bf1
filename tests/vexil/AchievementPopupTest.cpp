// The achievement banner on a game screen: its slide in, rest and slide out, the queue of
// banners, the metrics scaled once to the game height, its plate and picture, the camera, and
// what a screen switch or a closing dialog leaves of it.
#include "vexil/data/OmniData.h"
#include "vexil/progress/AchievementPopup.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/text/KtText.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextLayout.h"
#include "vexil/ScreenFixture.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/AchievementData.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/WindowSizes.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;

class AchievementPopupTest : public testing::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    addImage("assets/gfx/_hd/ui/achievements/achievement_back.png", 560, 140);
    addImage("assets/gfx/_hd/ui/achievements/win_first.png", 48, 48);
    addImage("assets/gfx/_orig/ui/achievements/win_first.png", 24, 24);
    addImage("assets/gfx/_hd/ui/achievements/blank.png", 48, 48);
    addText("assets/xml/ui/achievement_popup.xml",
            "<layout><definition name='Title' size='12'/><definition id='subtitle' size='14' border='outline' border_size='3'>"
            "</definition><definition name='body' size='10'/>"
            "<definition name='body' size='9'/><other name='title' size='40'/></layout>");
  }
  Ref<AchievementData> record(const std::string& id = "WIN_FIRST") {
    auto r = make<AchievementData>();
    r->id = id;
    r->title = "$T";
    r->desc = "$D";
    r->achieved = true;
    return r;
  }
  // Steps until the active banner is another than `from`; the milliseconds that took.
  int64_t untilAnotherIsActive(const Ref<AchievementPopup>& from, int limit = 400) {
    const int64_t start = now;
    for (int i = 0; i < limit && AchievementPopup::ActivePopup == from; ++i) step();
    return now - start;
  }
  std::vector<std::string> warnings() {
    std::vector<std::string> lines;
    for (const auto& line : traces)
      if (line.find("achievement banner") != std::string::npos) lines.push_back(line);
    return lines;
  }
};

// The banner slides down from above the top edge in 1 s (quadratic out: more than three
// quarters of the way at half time), rests at 0 for 2.5 s and slides back up in 1 s; its left
// edge stays at the game's width less the plate's; the camera's scroll never moves it.
TEST_F(AchievementPopupTest, ItSlidesInRestsAndSlidesOutAtTheRightEdge) {
  auto s = openScreen();
  s->showAchievementPopup(record());
  Ref<AchievementPopup> b = AchievementPopup::ActivePopup;
  ASSERT_TRUE(b);
  ASSERT_TRUE(b->background);
  EXPECT_EQ(b->background->get_width(), 280) << "the plate at 600 / 1200";
  EXPECT_EQ(b->background->get_height(), 70);
  EXPECT_EQ(b->x, 800 - 280);
  EXPECT_EQ(b->y, -70) << "its bottom edge on the top edge";
  KtG::camera->scroll->set(300, 200);
  const int64_t start = now;
  struct Probe {
    int64_t ms;
    double lo, hi;
  } probes[] = {{500, -70 * 0.25 - 3, -1}, {1150, 0, 0}, {3400, 0, 0}, {4050, -70 * 0.75 - 3, -1}};
  for (const Probe& p : probes) {
    while (now - start < p.ms) step();
    EXPECT_GE(b->y, p.lo) << p.ms;
    EXPECT_LE(b->y, p.hi) << p.ms;
    EXPECT_EQ(b->x, 520) << p.ms;
    EXPECT_EQ(b->scrollFactor->x, 0);
    EXPECT_EQ(b->icon->scrollFactor->y, 0) << "members take the group's factor";
  }
  EXPECT_EQ(untilAnotherIsActive(b) + 4000 >= 4500, true);
  EXPECT_FALSE(AchievementPopup::ActivePopup);
  EXPECT_TRUE(b->get_destroyed()) << "the owner destroyed it at its end";
}

// Two unlocks in one frame: the first shows at once, the second waits killed in the queue and
// takes over when the first reports its end, 4.5 s (270 steps) later and a few steps for the
// chain's hand-overs; processNext with a
// banner active or an empty queue changes nothing.
TEST_F(AchievementPopupTest, BannersOfOneFrameShowOneAfterTheOther) {
  auto s = openScreen();
  s->showAchievementPopup(record("WIN_FIRST"));
  s->showAchievementPopup(record("BEAT_GAME"));
  Ref<AchievementPopup> first = AchievementPopup::ActivePopup;
  ASSERT_EQ(AchievementPopup::Queue.size(), 1u);
  Ref<AchievementPopup> second = AchievementPopup::Queue[0];
  EXPECT_EQ(first->id, "WIN_FIRST");
  EXPECT_FALSE(second->exists);
  EXPECT_FALSE(second->alive);
  AchievementPopup::processNext();
  EXPECT_EQ(AchievementPopup::ActivePopup, first);
  EXPECT_EQ(AchievementPopup::Queue.size(), 1u);
  const int64_t took = untilAnotherIsActive(first);
  EXPECT_GE(took, 4500);
  EXPECT_LE(took, 4500 + 8 * 17);
  EXPECT_EQ(AchievementPopup::ActivePopup, second);
  EXPECT_TRUE(second->exists);
  EXPECT_TRUE(AchievementPopup::Queue.empty());
  AchievementPopup::processNext();
  EXPECT_EQ(AchievementPopup::ActivePopup, second);
  untilAnotherIsActive(second);
  AchievementPopup::processNext();
  EXPECT_FALSE(AchievementPopup::ActivePopup) << "an empty queue starts nothing";
}

// The four metrics are scaled once, by the first banner of the process, truncated; the text
// sizes with them, not truncated (nor the border); the plate always from "_hd" at height / 1200.
TEST_F(AchievementPopupTest, MetricsAndStylesAreScaledOnceToTheGameHeight) {
  const struct {
    int32_t height;
    int32_t off, margins, spacingX, spacingY, titleSize;
    double border, plateW;
  } cases[] = {{600, -5, 10, 5, 1, 12, 3, 280},
               {1200, -10, 20, 10, 2, 24, 6, 560},
               {900, -7, 15, 7, 1, 18, 4.5, 420}};
  const int32_t oldHeight = KtG::height;
  for (const auto& c : cases) {
    AchievementPopup::resetStatics();
    KtG::height = c.height;
    auto b = make<AchievementPopup>(record(), nullptr);
    KtG::height = 600;
    auto later = make<AchievementPopup>(record(), nullptr);
    EXPECT_EQ(AchievementPopup::CONTENT_OFF_Y, c.off) << c.height;
    EXPECT_EQ(AchievementPopup::CONTENT_MARGINS, c.margins) << c.height;
    EXPECT_EQ(AchievementPopup::CONTENT_SPACING_X, c.spacingX) << c.height;
    EXPECT_EQ(AchievementPopup::CONTENT_SPACING_Y, c.spacingY) << c.height;
    EXPECT_EQ(AchievementPopup::titleDef->get_size(), c.titleSize) << "\"Title\" read in lower case";
    ASSERT_TRUE(AchievementPopup::subtitleDef->border);
    EXPECT_DOUBLE_EQ(AchievementPopup::subtitleDef->border->size, c.border) << c.height;
    EXPECT_EQ(AchievementPopup::bodyDef->get_size(), 9 * c.height / 600.0)
        << "the later of two definitions wins";
    EXPECT_EQ(b->background->get_width(), c.plateW) << c.height;
    EXPECT_EQ(b->icon->x - b->x, c.margins) << c.height;
    b->destroy();
    later->destroy();
  }
  KtG::height = oldHeight;
}

// The picture follows the cutscene art option ("_orig" unless it is "hd"), scaled to the
// plate's height less the margins; the texts stand beside it, each below the one above.
TEST_F(AchievementPopupTest, ThePictureFollowsTheCutsceneArtAndTheTextsStackBesideIt) {
  for (const bool hd : {true, false}) {
    auto video = vellum::core::Dynamic::map();
    auto graphics = vellum::core::Dynamic::map();
    graphics->set("cutscenes", hd ? "hd" : "orig");
    video->set("graphics", graphics);
    auto tree = vellum::core::Dynamic::map();
    tree->set("video", video);
    hub->options = make<OptionsData>(vellum::core::Dynamic(tree));
    auto b = make<AchievementPopup>(record(), nullptr);
    EXPECT_EQ(b->icon->get_height(), 70 - 2 * 10) << hd;
    EXPECT_EQ(b->icon->get_width(), 50) << hd;
    EXPECT_EQ(b->title->x - b->x, 10 + 50 + 5);
    EXPECT_EQ(b->title->y - b->y, 10 - 5);
    EXPECT_EQ(b->title->get_fieldWidth(), 280 - (10 + 50 + 5));
    EXPECT_EQ(b->subtitle->y, b->title->y + b->title->get_height() + 1);
    EXPECT_EQ(b->description->y, b->subtitle->y + b->subtitle->get_height() + 1);
    b->destroy();
  }
}

using AchievementPopupSizeTest = testing::AtWindowSize<AchievementPopupTest>;

// The banner shows an achievement's sentence, not the note after its "*" (the options page's
// footnote) nor the mark; the description's last line ends inside the plate, in smaller
// letters when the sentence needs more lines than the plate has room for: at every window
// size, where the plate and the letters both scale with the height.
TEST_P(AchievementPopupSizeTest, TheDescriptionIsTheSentenceAloneAndEndsInsideThePlate) {
  ASSERT_EQ(KtG::height, stageHeight);
  struct Case {
    const char* desc;
    const char* shown;
  };
  const Case cases[] = {
      {"Raise the keeper to level 5.*A keeper raised in another slot counts too.",
       "Raise the keeper to level 5."},
      {"Win a battle.", "Win a battle."},
      {"Hold every ford and weir of the campaign with no defender lost and no enemy through.",
       nullptr},
  };
  std::string table = "FLAG\tTEXT\n";
  for (size_t i = 0; i < std::size(cases); ++i)
    table += "$D" + std::to_string(i) + "\t" + cases[i].desc + "\n";
  addText("assets/locales/index.xml",
          "<data><file id='ui' value='ui.tsv'/><locale id='en-US' is_default='true' sort='1'/>"
          "</data>");
  addText("assets/locales/en-US/ui.tsv", table);
  hub->LOCALE_DATA = make<LexiconEx>();
  hub->LOCALE_DATA->init("en-US", nullptr, true, true);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.desc);
    auto r = record();
    r->desc = "$D" + std::to_string(i);
    auto b = make<AchievementPopup>(r, nullptr);
    if (c.shown) {
      EXPECT_EQ(b->description->text, c.shown);
    } else {
      EXPECT_GT(b->description->textField->get_numLines(), 1);
    }
    EXPECT_EQ(b->description->text.find('*'), std::string::npos);
    const double bottom = b->description->y - b->y + vellum::text::TextLayout::GUTTER +
                          b->description->textField->get_textHeight();
    EXPECT_LE(bottom, b->background->get_height());
    EXPECT_NEAR(b->background->get_height(), 70 * stageHeight / 600.0, 1) << "scaled";
    b->destroy();
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, AchievementPopupSizeTest,
                         ::testing::ValuesIn(testing::WINDOW_SIZES), testing::windowSizeName);

// A missing layout asset gives every line the default style, one log line a definition; a
// missing picture shows the blank one and is logged once, however many banners show it.
TEST_F(AchievementPopupTest, AMissingLayoutOrPictureFallsBackAndIsLoggedOnce) {
  addText("assets/xml/ui/achievement_popup.xml", "<layout><definition name='body'/></layout>");
  AchievementPopup::resetStatics();
  auto a = make<AchievementPopup>(record("NO_SUCH"), nullptr);
  auto b = make<AchievementPopup>(record("NO_SUCH"), nullptr);
  const auto lines = warnings();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("ui/achievement_popup has no definition \"title\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"subtitle\""), std::string::npos);
  EXPECT_NE(lines[2].find("no picture assets/gfx/_orig/ui/achievements/no_such.png"),
            std::string::npos);
  ASSERT_TRUE(AchievementPopup::titleDef);
  EXPECT_EQ(a->icon->get_height(), 50) << "the blank picture, scaled";
  a->destroy();
  b->destroy();
}

// A screen switch while a banner shows leaves no banner and an empty queue; a dialog closing
// while one shows makes it vanish at once, its slide-out ends unreported, and a new unlock
// meanwhile shows a banner at once. Destroying twice is harmless.
TEST_F(AchievementPopupTest, AScreenSwitchOrAClosingDialogDropsTheBanners) {
  auto s = openScreen();
  s->showAchievementPopup(record());
  s->showAchievementPopup(record());
  Ref<AchievementPopup> shown = AchievementPopup::ActivePopup;
  openScreen();
  EXPECT_FALSE(AchievementPopup::ActivePopup);
  EXPECT_TRUE(AchievementPopup::Queue.empty());
  EXPECT_TRUE(shown->get_destroyed());

  auto next = openScreen();
  next->showAchievementPopup(record());
  shown = AchievementPopup::ActivePopup;
  for (int i = 0; i < 30; ++i) step();
  auto dialog = make<VEXILPopUp>();
  next->openSubState(dialog);
  step();
  dialog->close();
  step();
  EXPECT_FALSE(AchievementPopup::ActivePopup);
  EXPECT_TRUE(shown->get_destroyed());
  const double y = shown->y;
  shown->destroy();
  next->showAchievementPopup(record("BEAT_GAME"));
  Ref<AchievementPopup> fresh = AchievementPopup::ActivePopup;
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, shown);
  for (int i = 0; i < 60; ++i) step();
  EXPECT_EQ(shown->y, y) << "nothing moves a destroyed banner";
  EXPECT_EQ(AchievementPopup::ActivePopup, fresh);
  EXPECT_EQ(untilAnotherIsActive(fresh) + 1000 >= 4500, true);
}

// A screen that wins an achievement as it opens, with a dialog over it when asked.
class UnlockingScreen : public testing::RecordingScreen {
 public:
  Ref<vellum::core::Object> won;
  bool withDialog = false;
  void create() override {
    testing::RecordingScreen::create();
    if (withDialog) openSubState(make<VEXILPopUp>());
    showAchievementPopup(won);
  }
};

// A banner won while a screen opens shows from the next frame, also while a dialog over the
// screen holds its updates; the screen's longest frame builds none.
TEST_F(AchievementPopupTest, ABannerWonInTheOpeningFrameShowsFromTheNextFrame) {
  for (bool withDialog : {false, true}) {
    SCOPED_TRACE(withDialog ? "under a dialog" : "plain");
    auto s = make<UnlockingScreen>();
    s->won = record();
    s->withDialog = withDialog;
    open(s);
    EXPECT_FALSE(AchievementPopup::ActivePopup) << "held through the opening frame";
    step();
    ASSERT_TRUE(AchievementPopup::ActivePopup);
    EXPECT_EQ(AchievementPopup::ActivePopup->achievement, s->won);
    EXPECT_EQ(AchievementPopup::ActivePopup->id, "WIN_FIRST");
    s->showAchievementPopup(record("BEAT_GAME"));
    EXPECT_EQ(AchievementPopup::Queue.size(), 1u) << "after the opening, queued at once";
    openScreen();
  }
  // A screen left in its opening frame drops what it held.
  auto s = make<UnlockingScreen>();
  s->won = record();
  KtG::switchState(s);
  frame(17);
  openScreen();
  step();
  EXPECT_FALSE(AchievementPopup::ActivePopup);
}

class AchievementBannerPictureTest : public testing::StartUpFixture {};

// A won site's achievement unlocked on the world map: its banner at rest at the top right,
// the sample plate, badge and texts over the map.
TEST_F(AchievementBannerPictureTest, TheBannerAtRestOverTheWorldMap) {
  ASSERT_GE(startAtTitle(), 0);
  step();
  State_LoadGame::loadGame(1);
  ASSERT_GE(acceptNaming(), 0);
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  KtG::mouse->set_visible(false);
  for (int i = 0; i < 120 && AchievementPopup::ActivePopup; ++i) step();
  for (int i = 0; i < 400 && AchievementPopup::ActivePopup; ++i) step();
  auto record = OmniData::OMNI->achievementChecker->getAchievement("WIN_FIRST");
  ASSERT_NE(record, nullptr);
  ASSERT_FALSE(record->achieved);
  OmniData::OMNI->achievementChecker->unlockAchievement("WIN_FIRST");
  ASSERT_TRUE(AchievementPopup::ActivePopup);
  EXPECT_EQ(AchievementPopup::ActivePopup->id, "WIN_FIRST");
  for (int i = 0; i < 120; ++i) step();
  EXPECT_EQ(AchievementPopup::ActivePopup->y, 0) << "at rest";
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/achievement_banner.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
