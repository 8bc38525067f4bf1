// The town's recruit preview at every window size: each of its layers (the body, the cloak,
// the war paint) is drawn, at the size it has at 800 x 600 scaled by the window's height.
#include <gtest/gtest.h>

#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/editors/EntitySprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "vexil/StartUpFixture.h"
#include "vexil/WindowSizes.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_Town.h"
#include "vexil/ui/UI_Recruit.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

using testing::WindowSize;

// Runs the real start-up at the window size given by the parameter, and reaches the town by the
// same events a player's clicks would send.
class RecruitPreviewSizeTest : public testing::StartUpFixture,
                               public ::testing::WithParamInterface<WindowSize> {
 protected:
  void TearDown() override { StartUpFixture::TearDown(); }
  Ref<UI_Recruit> openRecruits() {
    haveLocale();
    // The size is passed as one argument, such as "800x600" after "-window".
    run({"-window", std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height)});
    EXPECT_GE(stepUntil<State_Title>(), 0);
    step();
    State_LoadGame::loadGame(1);
    EXPECT_GE(acceptNaming(), 0);
    EXPECT_GE(stepUntil<State_Overworld>(), 0);
    auto town = make<State_Town>("ford_market");
    KtG::switchState(town);
    EXPECT_GE(stepUntilSettledOn(town), 0);
    // Entering the town can bring up tutorial popups over it. Each round clicks "next" once and
    // gives the screen 30 steps to react; the limit of 10 rounds keeps a popup that does not close
    // from hanging the test.
    for (int i = 0; i < 10 && town->subState; ++i) {
      if (auto tutorial = cast<Popup_Tutorial>(town->subState))
        tutorial->getEvent("click_button", nullptr, Dynamic(),
                           Dynamic::array({Dynamic(std::string("next"))}));
      for (int k = 0; k < 30; ++k) step();
    }
    // Sent straight to the town's event handler with the button's parameter, so the result does
    // not depend on where the button stands at this window size.
    town->getEvent("click_button", nullptr, Dynamic(),
                   Dynamic::array({Dynamic(std::string("recruit"))}));
    // The panel gets 60 steps to open and settle before its sprites are measured.
    for (int i = 0; i < 60; ++i) step();
    return town->recruit;
  }
};

TEST_P(RecruitPreviewSizeTest, EveryLayerIsDrawnAtTheWindowsScale) {
  auto recruit = openRecruits();
  ASSERT_TRUE(recruit);
  auto icon = recruit->newCharIcon;
  ASSERT_TRUE(icon && icon->graphic && icon->graphic->key);
  // 96 rows of art in the pixel style at 800 x 600, grown with the window's height.
  const double unit = GetParam().height / 600.0;
  // A window 900 high has a unit of 1.5, so the body should be 144 high and 120 wide. The
  // tolerance of 1 allows for rounding to whole pixels.
  EXPECT_NEAR(icon->frameHeight, 96 * unit, 1);
  EXPECT_NEAR(icon->frameWidth, 80 * unit, 1);
  ASSERT_TRUE(icon->_layerSprites && icon->_layerSprites->_sprites);
  ASSERT_EQ(icon->_layerSprites->_sprites->size(), 2u) << "the cloak and the war paint";
  for (const auto& layer : *icon->_layerSprites->_sprites) {
    ASSERT_TRUE(layer && layer->graphic && layer->graphic->key);
    const std::string& key = *layer->graphic->key;
    // The key must name the big art; the small icon's layers scaled up would also fill the frame.
    EXPECT_NE(key.find("defenders/berserker_big_"), std::string::npos) << key;
    // Compared with the body exactly, without a tolerance: layers rounded differently from the
    // body would no longer line up with it.
    EXPECT_EQ(layer->frameWidth, icon->frameWidth) << key;
    EXPECT_EQ(layer->frameHeight, icon->frameHeight) << key;
    EXPECT_EQ(layer->get_pixels()->height(), icon->get_pixels()->height()) << key;
    EXPECT_EQ(layer->x, icon->x) << key;
    EXPECT_EQ(layer->y, icon->y) << key;
    EXPECT_TRUE(layer->visible && layer->alpha > 0) << key;
  }
  // Inside its region, centred across it.
  auto region = recruit->newCharHolder;
  ASSERT_TRUE(region);
  // The drawn corner is the position less the offset, so x and y alone would not tell where the
  // picture stands.
  const double left = icon->x - icon->offset->x;
  const double top = icon->y - icon->offset->y;
  EXPECT_GE(left, region->x);
  EXPECT_GE(top, region->y);
  EXPECT_LE(left + icon->frameWidth, region->x + region->width);
  EXPECT_LE(top + icon->frameHeight, region->y + region->height);
  // Only the horizontal centre is checked; vertically it is enough that the icon lies within the
  // region.
  EXPECT_NEAR(left + icon->frameWidth / 2.0, region->x + region->width / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, RecruitPreviewSizeTest,
                         ::testing::ValuesIn(testing::WINDOW_SIZES), testing::windowSizeName);

}  // namespace
}  // namespace com::corvanta::vexil
