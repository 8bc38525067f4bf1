// The video page's window-size lists (the player's screen joining the list of its shape, the
// labels, the sizes too large for the screen made unavailable), and the page itself over a
// started game: full screen and window, a size click resizing the window through the holder,
// cancel, the cursor and the art-style choosers.
#include "vexil/ui/Popup_Options_SubMenu_Video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenImage.h"
#include "TestFiles.h"
#include "kite/KtG.h"
#include "kite/addons/ui/CheckStyle.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/text/KtText.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Stage.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/geom/Point.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_OptionsHolder.h"
#include "vexil/screens/State_Title.h"
#include "vexil/ui/Popup_Countdown.h"
#include "vexil/ui/Popup_Options_SubMenu_Video_Resolution.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Sizes = std::vector<std::string>;

class Popup_Options_SubMenu_VideoTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    page = make<Popup_Options_SubMenu_Video>("video", nullptr, nullptr);
  }
  void TearDown() override {
    page = nullptr;
    screen();
    StartUpFixture::TearDown();
  }
  static void screenOf(int32_t w, int32_t h) {
    Main::setScreenSource([w, h] { return vellum::geom::Point{double(w), double(h)}; });
  }
  // A table of the asset folder's name in place of the sample one.
  void table(const std::string& text) {
    library->entries["assets/xml/resolutions.xml"] = {
        "TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
  }
  Ref<Popup_Options_SubMenu_Video> page;
};

const char* const kTable = R"(<resolutions>
  <category id="16:9"><resolution width="1280" height="720"/>
    <resolution width="1600" height="900"/><resolution width="1920" height="1080"/></category>
  <category id="4:3"><resolution width="800" height="600"/>
    <resolution width="1024" height="768"/></category>
</resolutions>)";

// The screen joins the list whose shape it has, once: at an equal size, before the first larger
// area, or last. A ratio 0.25 or more off both shapes goes with the narrow list.
TEST_F(Popup_Options_SubMenu_VideoTest, TheScreenJoinsTheListOfItsShapeInAreaOrder) {
  table(kTable);
  struct Case {
    int32_t w, h;
    Sizes wide, narrow;
  };
  const Sizes wide = {"1280,720", "1600,900", "1920,1080"};
  const Sizes narrow = {"800,600", "1024,768"};
  const Case cases[] = {
      {1920, 1080, wide, narrow},
      {1680, 1050, {"1280,720", "1600,900", "1680,1050", "1920,1080"}, narrow},
      {1280, 1024, wide, {"800,600", "1024,768", "1280,1024"}},
      {2560, 1080, wide, {"800,600", "1024,768", "2560,1080"}},
      {2560, 1440, {"1280,720", "1600,900", "1920,1080", "2560,1440"}, narrow},
      {1024, 600, {"1024,600", "1280,720", "1600,900", "1920,1080"}, narrow},
      {640, 480, wide, {"640,480", "800,600", "1024,768"}},
      // 1000 / 640 is 1.5625, within 0.25 of both shapes: in both lists.
      {1000, 640, {"1000,640", "1280,720", "1600,900", "1920,1080"},
       {"800,600", "1000,640", "1024,768"}},
  };
  for (const auto& c : cases) {
    screenOf(c.w, c.h);
    const auto w = page->getRadioResolutions("16:9");
    const auto n = page->getRadioResolutions("4:3");
    ASSERT_TRUE(w && n) << c.w << "x" << c.h;
    EXPECT_EQ(w->ids, c.wide) << c.w << "x" << c.h;
    EXPECT_EQ(n->ids, c.narrow) << c.w << "x" << c.h;
    EXPECT_EQ(w->labels.size(), w->ids.size());
  }
}

// A ratio exactly 0.25 off a shape does not match it (these ratios are 0.25 off in doubles
// too): 1460 by 720 is that far above 16:9 and so in neither list, 1520 by 960 that far above
// 4:3 and so wide only.
TEST_F(Popup_Options_SubMenu_VideoTest, ARatioExactlyAQuarterOffDoesNotMatch) {
  const struct {
    int32_t w, h;
    bool wide, narrow;
  } cases[] = {{1460, 720, false, false}, {1520, 960, true, false}, {1314, 876, false, true},
               {1600, 1000, true, false}, {1000, 640, true, true},  {2560, 1080, false, true}};
  for (const auto& c : cases) {
    screenOf(c.w, c.h);
    EXPECT_EQ(page->getCurrResolutionIfMatch("16:9").has_value(), c.wide) << c.w << "x" << c.h;
    EXPECT_EQ(page->getCurrResolutionIfMatch("4:3").has_value(), c.narrow) << c.w << "x" << c.h;
  }
  screenOf(300, 900);
  const auto other = page->getCurrResolutionIfMatch("21:9");
  ASSERT_TRUE(other) << "any other category takes the screen";
  EXPECT_EQ(*other, (std::pair<int32_t, int32_t>{300, 900}));
}

// Listed twice by id or by label, a size stays once; a table without the category, with it
// empty, or without categories gives no list.
TEST_F(Popup_Options_SubMenu_VideoTest, DuplicatesAreDroppedAndAMissingCategoryGivesNoList) {
  screenOf(1920, 1080);
  table(R"(<resolutions><category id="16:9"/><category id="16:9">
    <resolution width="1280" height="720"/><resolution width="1280" height="720"/>
    <resolution width="1920" height="1080"/></category>
    <category id="4:3"><resolution width="800" height="600"/><resolution width="800" height="600"/>
    </category></resolutions>)");
  const auto w = page->getRadioResolutions("16:9");
  ASSERT_TRUE(w) << "the empty category is passed over";
  EXPECT_EQ(w->ids, (Sizes{"1280,720", "1920,1080"}));
  EXPECT_EQ(w->labels, (Sizes{"128O x 72O", "192O x 1O8O"}));
  Popup_Options_SubMenu_Video::SizeList list;
  page->tryAddResolution(list, "1,2", "same");
  page->tryAddResolution(list, "3,4", "same");
  page->tryAddResolution(list, "1,2", "other");
  EXPECT_EQ(list.ids, (Sizes{"1,2"}));
  table(R"(<resolutions><category id="4:3"/></resolutions>)");
  EXPECT_FALSE(page->getRadioResolutions("4:3")) << "empty";
  EXPECT_FALSE(page->getRadioResolutions("16:9")) << "missing";
  table(R"(<resolutions/>)");
  EXPECT_FALSE(page->getRadioResolutions("16:9")) << "no categories";
}

TEST_F(Popup_Options_SubMenu_VideoTest, LabelsWriteZerosAsOAndPadShortWidths) {
  const struct {
    int32_t w, h;
    const char* label;
  } cases[] = {{1280, 720, "128O x 72O"}, {800, 600, "8OO  x 6OO"}, {1920, 1080, "192O x 1O8O"},
               {640, 48, "64O  x 48"}, {2560, 1440, "256O x 144O"}};
  for (const auto& c : cases) EXPECT_EQ(page->getResolutionLabel(c.w, c.h), c.label);
}

// A size as large as the screen stays available, one pixel wider or taller is not; with no
// screen size reported all are available, and an id that is no size fits.
TEST_F(Popup_Options_SubMenu_VideoTest, SizesLargerThanTheScreenAreUnavailable) {
  using Texts = kite::addons::ui::KtUIRadioGroup::Texts;
  const Texts ids = {"1280,720", "1281,720", "1280,721", "800,600", "wide"};
  auto group = make<kite::addons::ui::KtUIRadioGroup>(0, 0, ids, ids);
  screenOf(1280, 720);
  page->filterRadio(group);
  EXPECT_EQ(group->_list_active, (std::vector<bool>{true, false, false, true, true}));
  page->filterRadio(group, true);
  EXPECT_EQ(group->_list_active, (std::vector<bool>{false, false, false, true, true}))
      << "less the window frame";
  screenOf(0, 0);
  page->filterRadio(group);
  EXPECT_EQ(group->_list_active, (std::vector<bool>(5, true))) << "no screen size";
  screenOf(1920, 0);
  page->filterRadio(group);
  EXPECT_EQ(group->_list_active, (std::vector<bool>(5, true))) << "half a screen size";
}

// The page opened from the options popup over the title, in a window of 800 by 600.
class VideoPageTest : public testing::StartUpFixture {
 protected:
  using Group = kite::addons::ui::KtUIRadioGroup;
  void SetUp() override {
    StartUpFixture::SetUp();
    Popup_Options_SubMenu_Video::cancelWaitForClose = false;
    // The stock radio and its dot, which the program's own library serves built in.
    for (const char* image : {"kite/kite-ui/img/radio.png", "kite/kite-ui/img/radio_dot.png"}) {
      const std::string bytes = read(std::string(EV_SOURCE_DIR) + "/assets/" + image);
      library->entries[image] = {"IMAGE", std::vector<uint8_t>(bytes.begin(), bytes.end()), ""};
    }
    haveLocale();
    run({"-window", "800x600"});
    ASSERT_GE(stepUntil<State_Title>(), 0);
    step();
  }
  void TearDown() override {
    Popup_Options_SubMenu_Video::cancelWaitForClose = false;
    StartUpFixture::TearDown();
  }
  static void screenOf(int32_t w, int32_t h) {
    Main::setScreenSource([w, h] { return vellum::geom::Point{double(w), double(h)}; });
  }
  static void option(const std::string& key, const std::string& value) {
    OmniData::OMNI->options->set(key, vellum::core::Dynamic(value));
  }
  // The popup hosted by the current screen, when one is.
  static Ref<State_Options> popup() {
    return vellum::core::cast<State_Options>(kite::KtG::get_state()->subState);
  }
  Ref<Popup_Options_SubMenu_Video> openVideo() {
    Main::openStateOptions(enums::GameState::Title);
    step();
    step();
    auto options = popup();
    if (!options) return nullptr;
    options->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                      vellum::core::Dynamic::array({"video", "class=Popup_Options_SubMenu_Video"}));
    for (int i = 0; i < 3; ++i) step();
    return vellum::core::cast<Popup_Options_SubMenu_Video>(options->subState);
  }
  // The page the fresh popup reopened after a window change, through the holder, over the
  // title built again.
  Ref<Popup_Options_SubMenu_Video> reopened() {
    if (stepUntil<State_OptionsHolder>() < 0) return nullptr;
    for (int i = 0; i < 300; ++i) {
      step();
      auto options = popup();
      auto page = options ? vellum::core::cast<Popup_Options_SubMenu_Video>(options->subState)
                          : nullptr;
      if (page && page->_ui && vellum::core::cast<State_Title>(kite::KtG::get_state()))
        return page;
    }
    return nullptr;
  }
  static Ref<Group> group(const Ref<Popup_Options_SubMenu_Video>& page, const char* name) {
    return vellum::core::cast<Group>(page->_ui->getAsset(name));
  }
  void clickAt(double x, double y) {
    clickAtWith(x, y, [this] { step(); });
  }
  // Clicks the middle of the group's radio of that id with the mouse.
  void clickRadio(const Ref<Group>& g, const std::string& id) {
    for (int32_t i = 0; i < g->get_numRadios(); ++i) {
      if (g->getId(i) != std::optional<std::string>(id)) continue;
      const auto& radio = g->getRadios()[static_cast<size_t>(i)];
      clickAt(radio->x + 5, radio->y + 5);
      return;
    }
    ADD_FAILURE() << "no radio " << id;
  }
  static std::pair<int32_t, int32_t> gameSize() { return {kite::KtG::width, kite::KtG::height}; }
};

// In a window the size lists are active, the stored size is selected in the list holding it and
// too large sizes are unavailable; in full screen both lists are inactive and the resolution
// text reads "1920 x 1080".
TEST_F(VideoPageTest, WindowModeSelectsTheSizeAndFullScreenShowsTheResolution) {
  screenOf(1280, 720);
  option("video.fullscreen", "false");
  option("video.screen.size", "800,600");
  auto page = openVideo();
  ASSERT_NE(page, nullptr);
  auto hd = group(page, "radio_screen_size_hd");
  auto sd = group(page, "radio_screen_size_sd");
  ASSERT_TRUE(hd && sd);
  EXPECT_EQ(page->radio_screen_size_hd, hd);
  EXPECT_EQ(page->_ui->currMode, "window");
  EXPECT_EQ(group(page, "radio_video")->get_selectedId(), std::optional<std::string>("false"));
  EXPECT_TRUE(hd->active && sd->active);
  EXPECT_EQ(hd->get_selectedIndex(), -1) << "800,600 is no wide size";
  EXPECT_EQ(sd->get_selectedId(), std::optional<std::string>("800,600"));
  EXPECT_EQ(hd->_list_active, (std::vector<bool>{true, true, false, false}))
      << "1024,576 1280,720 | 1600,900 1920,1080";
  EXPECT_EQ(sd->_list_active, (std::vector<bool>{true, false, false}));
  ASSERT_NE(sd->inactiveStyle, nullptr);
  EXPECT_EQ(sd->inactiveStyle->checkColor, std::optional<uint32_t>(0xC0C0C0u));
  EXPECT_EQ(hd->inactiveStyle, sd->inactiveStyle);

  auto value = cast<kite::text::KtText>(page->_ui->getAsset("resolution_value"));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->text, "(1280,720)") << "the screen's resolution, as the layout left it empty";
  value->set_text("(1920,1080)");
  group(page, "radio_video")->set_selectedId(std::string("true"));
  page->refresh();
  EXPECT_EQ(page->_ui->currMode, "fullscreen");
  EXPECT_FALSE(hd->active || sd->active);
  EXPECT_EQ(value->text, "1920 x 1080");
  EXPECT_FALSE(kite::KtG::get_fullscreen()) << "a refresh switches nothing";
}

// A mouse click on a narrow size clears the wide selection, writes the option and resizes the
// window; the popup comes back through the holder over the title built again and reopens the
// page with the old values. A click on the size the game already has resizes nothing.
TEST_F(VideoPageTest, AClickOnANarrowSizeResizesTheWindowAndTheHolderReopensThePage) {
  screenOf(1920, 1080);
  option("video.screen.size", "1280,720");
  auto page = openVideo();
  ASSERT_NE(page, nullptr);
  auto hd = group(page, "radio_screen_size_hd");
  ASSERT_EQ(hd->get_selectedId(), std::optional<std::string>("1280,720"));
  clickRadio(group(page, "radio_screen_size_sd"), "1024,768");
  EXPECT_EQ(hd->get_selectedIndex(), -1);
  EXPECT_EQ(OmniData::OMNI->options->getString("video.screen.size"), "1024,768");
  EXPECT_EQ(gameSize(), (std::pair<int32_t, int32_t>{1024, 768}));
  auto again = reopened();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, page);
  ASSERT_TRUE(again->oldOptions && again->oldOptions->exists("video.screen.size"));
  auto oldPt = cast<kite::math::KtPoint>(again->oldOptions->get("video.screen.size").asObject());
  ASSERT_NE(oldPt, nullptr);
  EXPECT_EQ(oldPt->x, 1280);
  EXPECT_EQ(oldPt->y, 720);
  EXPECT_EQ(group(again, "radio_screen_size_sd")->get_selectedId(),
            std::optional<std::string>("1024,768"));
  EXPECT_EQ(group(again, "radio_screen_size_hd")->get_selectedIndex(), -1);

  auto screen = kite::KtG::get_state();
  clickRadio(group(again, "radio_screen_size_sd"), "1024,768");
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(kite::KtG::get_state(), screen) << "the game's own size: no rebuild";
  EXPECT_EQ(popup()->subState, again);
}

// The size text: parentheses dropped, two decimal numbers (leading blanks, digits up to the
// first other sign); no change for the game's own size, other counts, no number, or a size no
// window can take.
TEST_F(VideoPageTest, ASizeTextResizesOnlyToAnotherSizeTheWindowCanTake) {
  auto page = openVideo();
  ASSERT_NE(page, nullptr);
  const struct {
    const char* text;
    int32_t w, h;  // 800 by 600 when unchanged
  } cases[] = {{"(1024,768)", 1024, 768}, {" 640, 480px", 640, 480}, {"800,600", 800, 600},
               {"1024,768,1", 800, 600},  {"1024", 800, 600},       {"x,768", 800, 600},
               {"0,600", 800, 600},       {"-5,600", 800, 600},     {"100000,600", 800, 600},
               {"16000,16000", 800, 600}, {"", 800, 600}};
  for (const auto& c : cases) {
    page->onChangeScreenSize(c.text);
    EXPECT_EQ(gameSize(), (std::pair<int32_t, int32_t>{c.w, c.h})) << c.text;
    Main::setWindowSize(800, 600, false, false);
  }
}

// Cancel: with no window key changed the page closes at once; after a size change the pad's
// cancel puts the size back, the page stays open, and the page the rebuild reopens closes itself once loaded.
TEST_F(VideoPageTest, CancelAfterASizeChangeRestoresItAndTheRebuiltPageClosesOnLoad) {
  screenOf(1920, 1080);
  option("video.screen.size", "800,600");
  auto page = openVideo();
  ASSERT_NE(page, nullptr);
  page->setOption("video.mouse", vellum::core::Dynamic("system"));
  page->cancel(false);
  EXPECT_TRUE(page->closed) << "no window key: closed at once, whatever the flag";
  EXPECT_FALSE(Popup_Options_SubMenu_Video::cancelWaitForClose);
  EXPECT_EQ(OmniData::OMNI->options->getString("video.mouse"), "fancy");
  for (int i = 0; i < 3; ++i) step();

  auto options = popup();
  ASSERT_NE(options, nullptr);
  options->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                    vellum::core::Dynamic::array({"video", "class=Popup_Options_SubMenu_Video"}));
  for (int i = 0; i < 3; ++i) step();
  page = cast<Popup_Options_SubMenu_Video>(options->subState);
  ASSERT_NE(page, nullptr);
  clickRadio(group(page, "radio_screen_size_hd"), "1280,720");
  ASSERT_EQ(gameSize(), (std::pair<int32_t, int32_t>{1280, 720}));
  page = reopened();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->closed) << "the reopened page itself does not close";
  // The gamepad's cancel.
  if (!page->aCancel) page->setupActions();
  ASSERT_NE(page->aCancel, nullptr);
  page->onActionDigital(*page->aCancel);
  EXPECT_EQ(gameSize(), (std::pair<int32_t, int32_t>{800, 600}));
  EXPECT_EQ(OmniData::OMNI->options->getString("video.screen.size"), "800,600");
  EXPECT_FALSE(page->closed) << "it waits for the rebuild";
  EXPECT_TRUE(Popup_Options_SubMenu_Video::cancelWaitForClose);
  auto before = kite::KtG::get_state();
  ASSERT_GE(stepUntil<State_OptionsHolder>(), 0);
  EXPECT_NE(kite::KtG::get_state(), before) << "a fresh holder";
  // The title is built again beneath the fresh popup, whose page then loads.
  Ref<State_Options> options2;
  for (int i = 0; i < 300 && !(options2 = popup()); ++i) step();
  ASSERT_NE(options2, nullptr);
  EXPECT_NE(vellum::core::cast<State_Title>(kite::KtG::get_state()), nullptr);
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(options2->subState, nullptr) << "the rebuilt page closed itself on finish_load";
  EXPECT_FALSE(Popup_Options_SubMenu_Video::cancelWaitForClose);
  EXPECT_EQ(gameSize(), (std::pair<int32_t, int32_t>{800, 600}));
  // The file keeps the size it had before the page: the window's came from the command line
  // ("-window 800x600"), and the cancel put that back.
  vellum::core::BackgroundWriter::flush();
  const std::string saved = testfiles::readAll(Main::saveFolder() + "options.xml");
  EXPECT_NE(saved.find("<size value=\"1280,720\"/>"), std::string::npos) << saved;
}

// Cancel after a full-screen change writes the old flag back, which leaves full screen again.
TEST_F(VideoPageTest, CancelAfterAFullScreenChangeLeavesFullScreen) {
  screenOf(1280, 720);
  option("video.fullscreen", "false");
  option("video.screen.size", "800,600");
  auto page = openVideo();
  ASSERT_NE(page, nullptr);
  clickRadio(group(page, "radio_video"), "true");
  EXPECT_TRUE(kite::KtG::get_fullscreen());
  EXPECT_EQ(gameSize(), (std::pair<int32_t, int32_t>{1280, 720})) << "the screen's size";
  page = reopened();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->_ui->currMode, "fullscreen");
  EXPECT_TRUE(kite::KtG::get_fullscreen()) << "the loaded page keeps the option's mode";
  page->cancel(true);
  EXPECT_FALSE(kite::KtG::get_fullscreen());
  EXPECT_EQ(gameSize(), (std::pair<int32_t, int32_t>{800, 600}));
  EXPECT_FALSE(OmniData::OMNI->options->getBool("video.fullscreen"));
  EXPECT_FALSE(page->closed);
  ASSERT_GE(stepUntil<State_OptionsHolder>(), 0);
  for (int i = 0; i < 300 && !(popup() && !popup()->subState); ++i) step();
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->subState, nullptr) << "the rebuilt page closed itself";
  EXPECT_FALSE(kite::KtG::get_fullscreen());
}

// A desktop that keeps the window as it was (X without a window manager): the page stays, in
// the window mode, and a dialog over it says why; nothing is rebuilt for a size that stayed.
TEST_F(VideoPageTest, FullScreenTheDesktopRefusesLeavesThePageInAWindowAndSaysWhy) {
  screenOf(1280, 720);
  option("video.fullscreen", "false");
  option("video.screen.size", "800,600");
  auto page = openVideo();
  ASSERT_NE(page, nullptr);
  auto* stage = kite::KtG::get_stage();
  stage->displayStateChanged = [stage](vellum::display::StageDisplayState state) {
    if (state != vellum::display::StageDisplayState::NORMAL)
      stage->set_displayState(vellum::display::StageDisplayState::NORMAL);
  };
  clickRadio(group(page, "radio_video"), "true");
  EXPECT_FALSE(kite::KtG::get_fullscreen());
  EXPECT_FALSE(OmniData::OMNI->options->getBool("video.fullscreen"));
  EXPECT_EQ(gameSize(), (std::pair<int32_t, int32_t>{800, 600}));
  EXPECT_EQ(group(page, "radio_video")->get_selectedId(), std::optional<std::string>("false"));
  EXPECT_EQ(page->_ui->currMode, "window");
  EXPECT_NE(cast<Popup_Confirmation>(page->subState), nullptr) << "no line on screen";
  for (int i = 0; i < 30; ++i) step();
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->subState, page) << "the page stays open, not rebuilt";
}

// "fancy" shows the drawn cursor at once, any other value the system one.
TEST_F(VideoPageTest, TheMouseChoiceSwitchesTheCursorAtOnce) {
  auto page = openVideo();
  ASSERT_NE(page, nullptr);
  auto mouse = group(page, "radio_mouse");
  ASSERT_NE(mouse, nullptr);
  clickRadio(mouse, "system");
  EXPECT_TRUE(kite::KtG::mouse->useSystemCursor);
  EXPECT_EQ(OmniData::OMNI->options->getString("video.mouse"), "system");
  clickRadio(mouse, "fancy");
  EXPECT_FALSE(kite::KtG::mouse->useSystemCursor);
  EXPECT_EQ(OmniData::OMNI->options->getString("video.mouse"), "fancy");
  page->getEvent("click_radio_group", nullptr, vellum::core::Dynamic("SOMETHING"),
                 vellum::core::Dynamic::array({"video.mouse"}));
  EXPECT_TRUE(kite::KtG::mouse->useSystemCursor);
}

// A kind offering both art styles shows its chooser and keeps the heading; with one style for
// each kind all three are hidden.
TEST_F(VideoPageTest, AnArtStyleChooserShowsOnlyWhenBothStylesExist) {
  auto& styles = *OmniData::OMNI->GRAPHICS;
  const struct {
    std::vector<std::string> cutscenes, sprites;
    bool cutsceneChooser, spriteChooser, heading;
  } cases[] = {{{"original"}, {"hd"}, false, false, false},
               {{"original", "hd"}, {"original"}, true, false, true},
               {{"hd", "original"}, {"original", "hd"}, true, true, true}};
  for (const auto& c : cases) {
    styles.addMode("cutscenes", nullptr, c.cutscenes);
    styles.addMode("sprites", nullptr, c.sprites);
    auto page = openVideo();
    ASSERT_NE(page, nullptr);
    auto shown = [&](const char* name) { return page->_ui->getAsset(name)->visible; };
    EXPECT_EQ(shown("radio_graphics_cutscenes"), c.cutsceneChooser);
    EXPECT_EQ(page->_ui->getAsset("radio_graphics_cutscenes")->active, c.cutsceneChooser);
    EXPECT_EQ(shown("graphics_cutscenes_title"), c.cutsceneChooser);
    EXPECT_EQ(shown("radio_graphics_sprites"), c.spriteChooser);
    EXPECT_EQ(shown("graphics_sprites_title"), c.spriteChooser);
    EXPECT_EQ(shown("graphics_title"), c.heading);
    page->cancel(true);
    for (int i = 0; i < 3; ++i) step();
    kite::KtG::get_state()->closeSubState();
    step();
  }
}

// The page in a window on a screen of 1920 by 1000: the wide list holds the screen's size, and
// 1920 by 1080 alone is drawn in the grey of an unavailable size.
TEST_F(VideoPageTest, TheWindowModePageLooksAsItShould) {
  screenOf(1920, 1000);
  option("video.fullscreen", "false");
  option("video.screen.size", "800,600");
  auto page = openVideo();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(group(page, "radio_screen_size_hd")->_list_active,
            (std::vector<bool>{true, true, true, true, false}));
  EXPECT_EQ(group(page, "radio_screen_size_sd")->_list_active, (std::vector<bool>(3, true)));
  kite::KtG::mouse->set_visible(false);
  for (int i = 0; i < 20; ++i) step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/ui_options_video.png"));
}

// The resolution chooser's labels keep their zeros and pad a three-digit side; its filter keeps
// the first of equal modes.
TEST(Popup_Options_SubMenu_Video_Resolution, LabelsAndTheFilter) {
  using R = Popup_Options_SubMenu_Video_Resolution;
  EXPECT_EQ(R::getResolutionStr(1920, 1080), "1920 x 1080");
  EXPECT_EQ(R::getResolutionStr(800, 600), "800  x 600 ");
  EXPECT_EQ(R::getResolutionStr(1024, 60), "1024 x 60");
  auto chooser = make<R>("resolution", nullptr);
  EXPECT_EQ(chooser->filter({{800, 600}, {1024, 768}, {800, 600}, {600, 800}, {1024, 768}}),
            (std::vector<R::Mode>{{800, 600}, {1024, 768}, {600, 800}}));
}

// The chooser under the video page, its mode list filled by hand (the platform offers none):
// applying the stored mode just closes; another asks, tries it, and a "yes" within the countdown
// keeps it and rebuilds the popup; "no" or the 10 s running out bring the old selection back;
// with nothing selected nothing starts.
TEST_F(VideoPageTest, TheResolutionChooserTriesAModeAndKeepsItOnlyWhenConfirmed) {
  using R = Popup_Options_SubMenu_Video_Resolution;
  option("video.mode.size", "1280,720");
  auto page = openVideo();
  ASSERT_NE(page, nullptr);
  auto openChooser = [&]() -> Ref<R> {
    page->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                   vellum::core::Dynamic::array({"change_resolution"}));
    for (int i = 0; i < 3; ++i) step();
    auto chooser = cast<R>(page->subState);
    if (!chooser) return nullptr;
    EXPECT_EQ(chooser->optionName, "resolution");
    EXPECT_TRUE(chooser->list_screen_resolutions.empty()) << "no modes from the platform";
    chooser->list_screen_resolutions = {{1024, 768}, {1280, 720}};
    chooser->current_resolution_index = 1;
    cast<Group>(chooser->_ui->getAsset("radio_choices"))
        ->updateRadios({"0", "1"}, Group::Texts{"1024 x 768", "1280 x 720 (current)"});
    return chooser;
  };
  auto apply = [](const Ref<R>& chooser) {
    chooser->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                      vellum::core::Dynamic::array({"change_resolution"}));
  };
  auto chooser = openChooser();
  ASSERT_NE(chooser, nullptr);
  chooser->setSelectedResolutionIndex(-1);
  apply(chooser);
  chooser->getEvent("confirm_resolution", nullptr, vellum::core::Dynamic("yes"));
  step();
  EXPECT_EQ(chooser->subState, nullptr) << "no selection: nothing starts";
  EXPECT_EQ(chooser->setSelectedResolutionIndex(5), -1);

  EXPECT_EQ(chooser->setSelectedResolutionIndex(1), 1);
  apply(chooser);
  EXPECT_TRUE(chooser->closed) << "the stored mode closes at once";
  for (int i = 0; i < 3; ++i) step();

  for (const char* answer : {"no", "timeout"}) {
    chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    chooser->setSelectedResolutionIndex(0);
    apply(chooser);
    step();
    ASSERT_NE(cast<Popup_Confirmation>(chooser->subState), nullptr) << answer;
    chooser->getEvent("confirm_resolution", nullptr, vellum::core::Dynamic("yes"));
    step();
    EXPECT_EQ(gameSize(), (std::pair<int32_t, int32_t>{1024, 768})) << "the mode is tried";
    ASSERT_NE(cast<Popup_Countdown>(chooser->subState), nullptr) << answer;
    EXPECT_EQ(chooser->old_resolution_index, 1);
    if (std::string(answer) == "no") {
      chooser->getEvent("confirm_resolution_countdown", nullptr, vellum::core::Dynamic("no"));
    } else {
      for (int i = 0; i < 9 * 60; ++i) step();
      EXPECT_EQ(chooser->getSelectedResolutionIndex(), 0) << "still counting at 9 s";
      for (int i = 0; i < 2 * 60; ++i) step();
    }
    EXPECT_EQ(chooser->getSelectedResolutionIndex(), 1) << answer;
    EXPECT_EQ(chooser->old_resolution_index, -1) << answer;
    EXPECT_EQ(OmniData::OMNI->options->getString("video.mode.size"), "1280,720") << answer;
    chooser->cancel(true);
    for (int i = 0; i < 3; ++i) step();
    ASSERT_EQ(page->subState, nullptr) << answer;
  }

  chooser = openChooser();
  ASSERT_NE(chooser, nullptr);
  chooser->setSelectedResolutionIndex(0);
  apply(chooser);
  chooser->getEvent("confirm_resolution", nullptr, vellum::core::Dynamic("yes"));
  step();
  chooser->getEvent("confirm_resolution_countdown", nullptr, vellum::core::Dynamic("yes"));
  EXPECT_EQ(OmniData::OMNI->options->getString("video.mode.size"), "1024,768");
  EXPECT_TRUE(chooser->closed);
  auto again = reopened();
  ASSERT_NE(again, nullptr) << "the video page asked for the rebuild";
  EXPECT_EQ(again->oldOptions->size(), 0u) << "a rebuild for a new mode carries no old values";
}

// The keyboard's cursor reaches the full-screen choice on the page.
TEST_F(VideoPageTest, TheKeyboardCursorReachesTheDisplayChoice) {
  auto page = openVideo();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->cursor, nullptr);
  auto video = group(page, "radio_video");
  using kite::input::keyboard::KtKey;
  auto onVideo = [&] {
    auto* at = page->cursor->getCurrentWidget().get();
    for (const auto& radio : video->getRadios())
      if (at == dynamic_cast<kite::addons::ui::IKtUIWidget*>(radio.get())) return true;
    return at == dynamic_cast<kite::addons::ui::IKtUIWidget*>(video.get());
  };
  int presses = 0;
  for (; presses < 30 && !onVideo(); ++presses) {
    key("keyDown", KtKey::RIGHT);
    step();
    key("keyUp", KtKey::RIGHT);
    step();
  }
  EXPECT_TRUE(onVideo()) << "after " << presses << " presses";
}

}  // namespace
}  // namespace com::corvanta::vexil
