// The world map, its preview and journal, and the town with its shop on a 1280 x 720 window,
// beside their 800 x 600 pictures: the map's terrain fills the window, and each panel (the
// recruiting one too) is its 800 x 600 self scaled by the height (1.2) and centred across.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vexil/StartUpFixture.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_Town.h"
#include "vexil/ui/Popup_Journal.h"
#include "vexil/ui/UI_Recruit.h"
#include "vexil/ui/UI_Shop.h"
#include "vexil/ui/WorldMap.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// PT is the number of pixels in one design unit, 720 / 600 = 1.2. It is a double, so a design size
// that falls between pixels keeps its fraction until it is compared.
constexpr int32_t W = 1280, H = 720;
constexpr double PT = H / 600.0;

// Each test starts from a running game that has gone from the title through a new game to the
// world map. The screen is held in map, and the tests drive it by sending it the events its
// buttons send and then stepping frames until the result can be looked at.
class MapAndTownWidePictureTest : public testing::StartUpFixture {
 protected:
  // The order matters: the locale and the window size must be in place before the title is
  // awaited, and loadGame(1) opens a naming step that acceptNaming() has to pass before the world
  // map can appear. A fatal assertion here keeps the test body from running, so the bodies may use
  // map without checking it.
  void SetUp() override {
    StartUpFixture::SetUp();
    haveLocale();
    // The size asked for must be the W and H above, since shot() and expectPanel() calculate with
    // those constants and not with the size of the running window.
    run({"-window", std::to_string(W) + "x" + std::to_string(H)});
    ASSERT_GE(stepUntil<State_Title>(), 0);
    step();
    State_LoadGame::loadGame(1);
    ASSERT_GE(acceptNaming(), 0);
    ASSERT_GE(stepUntil<State_Overworld>(), 0);
    map = cast<State_Overworld>(KtG::get_state());
    ASSERT_TRUE(map);
    KtG::mouse->set_visible(false);
    // These frames let the opening of the map play out, so that the first picture shows it at
    // rest.
    for (int i = 0; i < 120; ++i) step();
  }
  void TearDown() override {
    // The reference is dropped before the base class takes the game down, so that the test does
    // not keep the screen alive beyond it.
    map = nullptr;
    StartUpFixture::TearDown();
  }
  // Hides the pointer, steps once so that the frame is made without it, and draws the whole game
  // onto an opaque black bitmap the size of the window. The pointer is hidden anew for each
  // picture because the steps in between may have shown it again.
  Ref<vellum::display::BitmapData> shot() {
    KtG::mouse->set_visible(false);
    step();
    auto picture = make<vellum::display::BitmapData>(W, H, false, 0xFF000000u);
    picture->draw(*game);
    return picture;
  }
  // The panel of an 800 x 600 design at design x and width, as it stands on this window.
  static void expectPanel(const Ref<kite::KtSprite>& panel, double x, double y, double w,
                          double h, const std::string& what) {
    // A fatal assertion in a helper leaves only the helper, so the test goes on to its next check
    // when a panel is missing.
    ASSERT_TRUE(panel) << what;
    // The design is 800 * 1.2 = 960 pixels wide here, which leaves (1280 - 960) / 2 = 160 on
    // either side. The journal's back at 40, 40 with 720 x 520 is thus expected at 208, 48 with
    // 864 x 624.
    const double left = (W - 800 * PT) / 2;
    EXPECT_NEAR(panel->x, left + x * PT, 1) << what;
    EXPECT_NEAR(panel->y, y * PT, 1) << what;
    EXPECT_NEAR(panel->get_width(), w * PT, 1) << what;
    EXPECT_NEAR(panel->get_height(), h * PT, 1) << what;
  }
  // Sends "next" to an open tutorial and waits 30 frames, at most 10 times over. A sub-state of
  // another kind is sent nothing and only given time, so one that does not close by itself is
  // still open on return.
  void closeTutorials(const Ref<kite::KtState>& screen) {
    for (int i = 0; i < 10 && screen->subState; ++i) {
      if (auto tutorial = cast<Popup_Tutorial>(screen->subState))
        tutorial->getEvent("click_button", nullptr, Dynamic(),
                           Dynamic::array({Dynamic(std::string("next"))}));
      for (int k = 0; k < 30; ++k) step();
    }
  }
  Ref<State_Overworld> map;
};

TEST_F(MapAndTownWidePictureTest, TheMapThePreviewAndTheJournal) {
  ASSERT_TRUE(map->_map);
  EXPECT_GE(map->_map->map_width, W) << "the terrain is as wide as the window";
  EXPECT_GE(map->_map->map_height, H);
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/wide_world_map.png"));

  map->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(std::string("journal"))}));
  for (int i = 0; i < 60; ++i) step();
  auto book = cast<Popup_Journal>(map->subState);
  ASSERT_TRUE(book);
  expectPanel(book->_ui->getAsset("back", true), 40, 40, 720, 520, "the book");
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/wide_journal.png"));
  // The journal must be gone before the pearl is clicked, because both dialogs are looked for in
  // the same map->subState.
  book->close();
  for (int i = 0; i < 30; ++i) step();
  ASSERT_FALSE(map->subState);

  ASSERT_TRUE(map->curr_pearl);
  map->clickPearl(map->curr_pearl);
  for (int i = 0; i < 60; ++i) step();
  auto preview = cast<Popup_MapPreview>(map->subState);
  ASSERT_TRUE(preview);
  expectPanel(preview->_ui->getAsset("back"), 120, 60, 560, 480, "the preview");
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/wide_map_preview.png"));
}

TEST_F(MapAndTownWidePictureTest, TheTownItsShopAndItsRecruits) {
  auto town = make<State_Town>("ford_market");
  // The switch takes effect over the following frames, so the town's parts are not touched until
  // it has settled.
  KtG::switchState(town);
  ASSERT_GE(stepUntilSettledOn(town), 0);
  // A tutorial lying over the town would be part of the picture.
  closeTutorials(town);
  ASSERT_TRUE(town->_ui);
  auto chrome = town->_ui->getAsset("chrome");
  ASSERT_TRUE(chrome);
  // The bar is compared without tolerance: it must be exactly 1280 wide and its lower edge must be
  // exactly at 720.
  EXPECT_EQ(chrome->get_width(), W) << "the bar spans the window";
  EXPECT_EQ(chrome->y + chrome->get_height(), H);
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/wide_town.png"));

  town->getEvent("click_button", nullptr, Dynamic(),
                 Dynamic::array({Dynamic(std::string("recruit"))}));
  for (int i = 0; i < 60; ++i) step();
  // The recruiting panel and the shop are members of the town, not sub-states, so they are looked
  // for in town->recruit and town->shop.
  ASSERT_TRUE(town->recruit);
  expectPanel(town->recruit->getAsset("recruit_back", true), 40, 40, 720, 520, "the recruits");
  // A small part shows that the contents scale along with the back: 60, 56 with 120 x 28 becomes
  // 232, 67.2 with 144 x 33.6, and the tolerance of one pixel covers rounding.
  expectPanel(town->recruit->getAsset("recruit_tab1", true), 60, 56, 120, 28, "the first tab");
  expectPanel(town->recruit->getAsset("recruit_hire_btn", true), 460, 480, 200, 40, "hire");
  // The recruits are closed first so that they do not stand in the picture of the shop.
  town->getEvent("click_button", nullptr, Dynamic(),
                 Dynamic::array({Dynamic(std::string("close_recruit"))}));
  for (int i = 0; i < 30; ++i) step();

  town->onItem(0);
  for (int i = 0; i < 30; ++i) step();
  ASSERT_TRUE(town->shop);
  expectPanel(town->shop->getAsset("shop_back", true), 20, 20, 760, 560, "the shop");
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/wide_shop.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
