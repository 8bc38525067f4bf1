// The options over the world map after the window's size changed, in either order: the size
// chosen on the video page while the options are open (the holder's road), the desktop's resize
// before they are opened, or under them. Each way the map stays drawn behind the dialog, laid
// out for the new size, and closing the options leaves a map of that size.
#include <gtest/gtest.h>

#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vexil/WindowStartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_OptionsHolder.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/ui/Popup_Options_SubMenu_Video.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

class State_OptionsHolderTest : public testing::WindowStartUpFixture {
 protected:
  // A new game's map on the fixture's 800 x 600 window, opened a second time and settled.
  Ref<State_Overworld> map() {
    startAtTitleWith({});
    step();
    State_LoadGame::loadGame(1);
    EXPECT_GE(acceptNaming(), 0);
    EXPECT_GE(stepUntil<State_Overworld>(), 0);
    auto screen = make<State_Overworld>();
    KtG::switchState(screen);
    EXPECT_GE(stepUntilSettledOn(screen), 0);
    for (int i = 0; i < 30; ++i) step();
    return screen;
  }
  // The options popup the current screen hosts, when it hosts one.
  static Ref<State_Options> popup() {
    auto screen = KtG::get_state();
    return screen ? cast<State_Options>(screen->subState) : nullptr;
  }
  Ref<State_Options> openOptions() {
    Main::openStateOptions(enums::GameState::Overworld);
    for (int i = 0; i < 3; ++i) step();
    return popup();
  }
  Ref<Popup_Options_SubMenu_Video> openVideo(const Ref<State_Options>& options) {
    options->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                      vellum::core::Dynamic::array({"video", "class=Popup_Options_SubMenu_Video"}));
    for (int i = 0; i < 3; ++i) step();
    return cast<Popup_Options_SubMenu_Video>(options->subState);
  }
  // Steps until a popup with a video page other than `old` open stands on a screen other than
  // the holder.
  Ref<Popup_Options_SubMenu_Video> reopenedVideo(const Ref<Popup_Options_SubMenu_Video>& old) {
    for (int i = 0; i < 600; ++i) {
      auto options = popup();
      auto page = options ? cast<Popup_Options_SubMenu_Video>(options->subState) : nullptr;
      if (page && page != old && page->_ui && !cast<State_OptionsHolder>(KtG::get_state()))
        return page;
      step();
    }
    return nullptr;
  }
  // The window's picture without the pointer.
  Ref<vellum::display::BitmapData> shot() {
    KtG::mouse->set_visible(false);
    step();
    auto picture = make<vellum::display::BitmapData>(KtG::width, KtG::height, false, 0xFF000000u);
    picture->draw(*game);
    return picture;
  }
  // The pure black pixels, every fourth one, right of the dialog's panel ("back" in the pages'
  // layouts) and above the map's bar: the sample map, against the window's right edge, fills
  // that part of the window, seen through the dialog's dim backdrop.
  static int32_t blackBeside(const vellum::display::BitmapData& picture, double panelRight,
                             double barTop, int32_t* counted) {
    int32_t black = 0;
    *counted = 0;
    for (int32_t y = 4; y < int32_t(barTop) - 4; y += 4)
      for (int32_t x = int32_t(panelRight) + 4; x < picture.width() - 4; x += 4) {
        ++*counted;
        if ((picture.getPixel(x, y) & 0xFFFFFFu) == 0) ++black;
      }
    return black;
  }
  // The map is the screen under the popup, laid out for the window, and drawn beside the
  // dialog's panel.
  void expectTheMapBehind(const Ref<kite::addons::ui::KtUI>& page, const char* when) {
    SCOPED_TRACE(when);
    auto screen = cast<State_Overworld>(KtG::get_state());
    ASSERT_NE(screen, nullptr) << "the map hosts the popup";
    ASSERT_TRUE(screen->_ui && screen->_map);
    auto chrome = screen->_ui->getAsset("chrome");
    ASSERT_NE(chrome, nullptr);
    EXPECT_DOUBLE_EQ(chrome->y + chrome->get_height(), KtG::height) << "the bar on the bottom edge";
    EXPECT_DOUBLE_EQ(chrome->get_width(), KtG::width) << "the bar across the window";
    auto back = page->getAsset("back");
    ASSERT_NE(back, nullptr);
    auto picture = shot();
    int32_t counted = 0;
    const int32_t black = blackBeside(*picture, back->x + back->get_width(), chrome->y, &counted);
    ASSERT_GT(counted, 500);
    EXPECT_EQ(black, 0) << "of " << counted << " pixels beside the dialog";
  }
};

// The size chosen on the open video page: the page comes back over the map built again for
// the new size, the root too once the page closes, and closing the options leaves a map of
// that size.
TEST_F(State_OptionsHolderTest, ASizeChosenWithTheOptionsOpenKeepsTheMapBehindThem) {
  map();
  auto options = openOptions();
  ASSERT_NE(options, nullptr);
  auto page = openVideo(options);
  ASSERT_NE(page, nullptr);
  page->onChangeScreenSize("1024,576");
  ASSERT_EQ(KtG::width, 1024);
  ASSERT_EQ(KtG::height, 576);
  auto again = reopenedVideo(page);
  ASSERT_NE(again, nullptr);
  expectTheMapBehind(again->_ui, "the video page reopened");

  again->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                  vellum::core::Dynamic::array({"close"}));
  for (int i = 0; i < 5; ++i) step();
  ASSERT_NE(popup(), nullptr);
  ASSERT_EQ(popup()->subState, nullptr) << "back on the root";
  expectTheMapBehind(popup()->_ui, "the root after the page closed");
  popup()->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                    vellum::core::Dynamic::array({"close"}));
  for (int i = 0; i < 30; ++i) step();
  auto screen = cast<State_Overworld>(KtG::get_state());
  ASSERT_NE(screen, nullptr) << "the map again";
  EXPECT_EQ(popup(), nullptr);
  auto chrome = screen->_ui ? screen->_ui->getAsset("chrome") : nullptr;
  ASSERT_NE(chrome, nullptr);
  EXPECT_DOUBLE_EQ(chrome->y + chrome->get_height(), 576);
  EXPECT_DOUBLE_EQ(chrome->get_width(), 1024);
}

// The desktop resizes the window on the map; the options opened afterwards stand over it.
TEST_F(State_OptionsHolderTest, OptionsOpenedAfterTheDesktopsResizeStandOverTheMap) {
  map();
  ASSERT_TRUE(window().noteSize(1024, 576));
  app->onWindowResize(window(), 1024, 576);
  for (int i = 0; i < 30; ++i) step();
  ASSERT_EQ(KtG::width, 1024);
  ASSERT_EQ(KtG::height, 576);
  auto options = openOptions();
  ASSERT_NE(options, nullptr);
  expectTheMapBehind(options->_ui, "the root");
  auto page = openVideo(options);
  ASSERT_NE(page, nullptr);
  expectTheMapBehind(page->_ui, "the video page");
}

// The desktop resizes the window while the options are open on the map: they come back, on
// their root, over the map built again for the new size.
TEST_F(State_OptionsHolderTest, ADesktopResizeUnderOpenOptionsBringsThemBackOverTheMap) {
  auto before = map();
  auto options = openOptions();
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(window().noteSize(1024, 576));
  app->onWindowResize(window(), 1024, 576);
  Ref<State_Options> again;
  for (int i = 0; i < 600 && !(again && again != options && again->_ui); ++i) {
    step();
    again = cast<State_Overworld>(KtG::get_state()) ? popup() : nullptr;
  }
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, options);
  EXPECT_NE(KtG::get_state(), before) << "a map built again";
  EXPECT_EQ(again->subState, nullptr) << "on the root";
  expectTheMapBehind(again->_ui, "the root");
}

}  // namespace
}  // namespace com::corvanta::vexil
