// The image elements' sample layout, headless on a 400 x 300 screen: every widget is built and
// named, and the picture matches the reference PNG in both render modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "SceneLibrary.h"
#include "kite/GameFixture.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUILine.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUITileTest.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::testing {

// Gives the sample layout a state of its own that the game can create by class.
class ImagesSampleState : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(ImagesSampleState)
 public:
  void create() override {
    // Background and layout id are set before the base create, which builds the widgets from that
    // id.
    set_bgColor(0xFF20242C);
    _xml_id = "ui/demo/images";
    kite::addons::ui::KtUIState::create();
  }
};

namespace {

using vellum::core::make;
using vellum::core::Ref;

// The parameter picks the render mode: true draws with tiles, false with blitting.
class ImagesSceneTest : public GameFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The library with the layout and the stock images must be in use before the game starts,
    // because the state loads from it in its first frames.
    auto library = _library.open();
    SceneLibrary::addStockImages(*library);
    SceneLibrary::use(library);
    stage->setStageSize(400, 300);
    game = make<KtGame>(400, 300, &ImagesSampleState::staticClass(), 1.0, 60, 60, true, false);
    KtG::renderTile = GetParam();
    KtG::renderBlit = !GetParam();
    KtObject::defaultPixelPerfectPosition = KtG::renderBlit;
    vellum::Lib::get_current()->addChild(game);
    frame(0);
    frame(17);
  }
  void TearDown() override {
    // The game goes first, while the library it draws its assets from is still open.
    GameFixture::TearDown();
    _library.close();
  }
  // Gives null when the current state is another one or has no UI yet, so a layout that failed to
  // load shows up as named failures and not as a crash.
  Ref<KtSprite> widget(const std::string& name) {
    auto* state = dynamic_cast<ImagesSampleState*>(KtG::get_state().get());
    return state && state->_ui ? state->_ui->getAsset(name) : nullptr;
  }
  SceneLibrary _library;
};

TEST_P(ImagesSceneTest, TheSampleLoadsAndLooksAsItShould) {
  for (const char* name : {"area", "panel", "panel_tiled", "panel_scaled", "box_gold", "box_blue",
                           "box_blue_again", "rule", "post", "finger", "finger_scaled",
                           "swatch_stretched", "swatch_ratio", "dot", "tiles", "bar_right",
                           "bar_left", "bar_down", "bar_up"})
    EXPECT_TRUE(widget(name)) << name;
  // Stops the test here if either box is missing, as the next line uses both unchecked.
  ASSERT_TRUE(widget("box_blue") && widget("box_blue_again"));
  // Two boxes of the same look share one graphic object.
  EXPECT_EQ(widget("box_blue")->graphic, widget("box_blue_again")->graphic);
  EXPECT_EQ(widget("swatch_ratio")->get_height(), 20);
  EXPECT_EQ(widget("finger_scaled")->get_width(), 24);
  // The scaled image has a graphic of its own whose key ends in its size, which keeps it apart
  // from the unscaled one.
  EXPECT_EQ(widget("finger_scaled")->graphic->key.value_or(""),
            "kite/kite-ui/img/finger_big.png_24x24");
  auto tiles = std::dynamic_pointer_cast<kite::addons::ui::KtUITileTest>(widget("tiles"));
  ASSERT_TRUE(tiles);
  EXPECT_EQ(tiles->get_width(), 162);

  auto shot = make<vellum::display::BitmapData>(400, 300, false, 0xFF000000u);
  shot->draw(*game);
  // Both modes are compared with one reference picture, so they may differ from it by no more than
  // 2 in a channel.
  EXPECT_TRUE(matchesGolden(*shot, "tests/kite/addons/ui/golden/layout-images.png", 2));
}

INSTANTIATE_TEST_SUITE_P(Modes, ImagesSceneTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Tile" : "Blit"; });

}  // namespace
}  // namespace kite::testing

// Registers the class with its parent and a constructor, which lets the game create the state from
// staticClass().
VELLUM_DEFINE_CLASS(kite::testing::ImagesSampleState, "kite.testing.ImagesSampleState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
