// The battle screen in a game larger than 800 x 600: its 800 x 600 layout scaled by the
// game's height and the camera fitted to it, centred across; the map's squares as the layout's
// map area gives them, the map centred in that area and its drawn ring out to the area's edges
// (no square of the battle's own added); the hero panel and a default button label in the same
// unit, and the bottom panel down to the window's last row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/tile/KtTilemap.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/battle/BattleField.h"
#include "vexil/enums/BattleSignal.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"

namespace com::corvanta::vexil {
namespace {

struct BattleWindowCase {
  int32_t w, h;
  // The camera's place and width, the map area (whole tiles of 32pt), the square size, the
  // hero's health bar width, and the size of a button label the layout leaves at the default
  // (8 at 600 rows, scaled with its fraction).
  int32_t cameraX, cameraW, areaW, areaH, square;
  double barW;
  double labelSize;
  // The squares of the ring drawn round the map.
  int32_t ring;
};
// A row in a test's line: its window, not its bytes.
void PrintTo(const BattleWindowCase& c, std::ostream* out) {
  *out << "a window of " << c.w << "x" << c.h;
}

class State_BattleWindowSizeTest : public test::BattleScreenFixture,
                                   public ::testing::WithParamInterface<BattleWindowCase> {
 protected:
  void SetUp() override {
    stageWidth = GetParam().w;
    stageHeight = GetParam().h;
    BattleScreenFixture::SetUp();
  }
};

TEST_P(State_BattleWindowSizeTest, TheLayoutTheCameraAndTheSquaresFollowTheHeight) {
  const BattleWindowCase c = GetParam();
  auto battle = openBattle();
  ASSERT_EQ(kite::KtG::get_state(), battle);
  ASSERT_EQ(kite::KtG::width, c.w);
  ASSERT_EQ(kite::KtG::height, c.h);
  EXPECT_EQ(kite::KtG::camera->x, c.cameraX);
  EXPECT_EQ(kite::KtG::camera->width, c.cameraW);
  EXPECT_EQ(2 * c.cameraX + c.cameraW, c.w) << "centred across";

  const auto field = battle->_battlefield;
  ASSERT_TRUE(field);
  EXPECT_EQ(field->squareHeight, c.square);
  EXPECT_EQ(field->squareWidth, c.square);
  const double k = c.h / 600.0;
  // The map area: 20 x 12 tiles at (0, 40) of the 800 x 600 design; the map centred in it.
  auto area = battle->_layout->getAsset("battlefield");
  ASSERT_TRUE(area);
  EXPECT_EQ(area->get_width(), c.areaW);
  EXPECT_EQ(area->get_height(), c.areaH);
  EXPECT_NEAR(area->y, 40 * k, 1e-9);
  // The map's own squares inside the area and no more: the squares a window's rounding leaves
  // over (20 of 38 in 768 pixels) pad none, so the battle is the one of 800 x 600.
  EXPECT_EQ(field->squareOriginX, 0);
  EXPECT_EQ(field->squareOriginY, 0);
  EXPECT_EQ(field->widthInSquares, 20);
  EXPECT_EQ(field->heightInSquares, 12);
  EXPECT_GE(field->get_x(), area->x);
  EXPECT_LE(field->get_x() + field->get_widthInPixels(), area->x + area->get_width());
  // What they leave is drawn by a ring of squares round the map, out to the area the layout
  // asked for (640 x 384 of the design), which meets the side and bottom panels.
  EXPECT_EQ(field->ringSquares, c.ring);
  const double askedRight = 640 * k, askedBottom = (40 + 384) * k;
  if (c.ring > 0) {
    ASSERT_FALSE(field->_ringMaps.empty());
    for (const auto& map : field->_ringMaps) {
      EXPECT_LE(map->x, area->x);
      EXPECT_LE(map->y, area->y);
      EXPECT_GE(map->x + map->get_width(), askedRight);
      EXPECT_GE(map->y + map->get_height(), askedBottom);
    }
  } else {
    EXPECT_EQ(field->get_x() + field->get_widthInPixels(), askedRight);
    EXPECT_EQ(field->get_y() + field->get_heightInPixels(), askedBottom);
  }
  EXPECT_NEAR(field->get_x() + field->get_widthInPixels() * 0.5, area->x + area->get_width() * 0.5,
              1e-6);
  EXPECT_NEAR(field->get_y() + field->get_heightInPixels() * 0.5,
              area->y + area->get_height() * 0.5, 1e-6);

  auto hero = battle->_mcguffinMenu;
  ASSERT_TRUE(hero && hero->healthBar);
  EXPECT_NEAR(hero->healthBar->get_width(), c.barW, 1);
  auto menu =
      vellum::core::cast<kite::addons::ui::KtUIButton>(battle->_layout->getAsset("options"));
  ASSERT_TRUE(menu && menu->label);
  EXPECT_DOUBLE_EQ(menu->label->get_size(), c.labelSize);
  // The bottom panel reaches the window's last row.
  auto panel = battle->_layout->getAsset("panel");
  ASSERT_TRUE(panel);
  EXPECT_GE(panel->y + panel->get_height(), c.h);
}

// The battle's result stands centred across the window, as the pause menu does, and down on
// the battlefield above the bottom panel (across it stood on the battlefield's middle, which
// is left of the window's).
TEST_P(State_BattleWindowSizeTest, TheResultStandsCentredAcrossTheWindowOverTheBattlefield) {
  const BattleWindowCase c = GetParam();
  auto battle = openBattle();
  battle->onSignalBattle(std::string(enums::BattleSignal::VICTORY), {});
  step(120);
  auto result = vellum::core::cast<Popup_Confirmation>(battle->subState);
  ASSERT_TRUE(result && result->_ui);
  auto back = result->_ui->getAsset("back");
  auto area = battle->_layout->getAsset("battlefield");
  ASSERT_TRUE(back && area);
  // Drawn through the main camera, which stands at its x in the window.
  const double left = kite::KtG::camera->x + back->x;
  EXPECT_NEAR(left + back->get_width() / 2, c.w / 2.0, 1);
  EXPECT_GE(back->y, area->y);
  EXPECT_LE(back->y + back->get_height(), area->y + area->get_height());
}

// 800 x 600 as ever; 960 of 1280 at 720 rows (a tile of 38.4 offered: 38, two tiles a square:
// 38), 1440 of 1920 at 1080 (57.6: 57, then 56).
INSTANTIATE_TEST_SUITE_P(
    Sizes, State_BattleWindowSizeTest,
    ::testing::Values(BattleWindowCase{800, 600, 0, 800, 640, 384, 32, 220, 8, 0},
                      BattleWindowCase{1280, 720, 160, 960, 760, 456, 38, 264, 9.6, 1},
                      BattleWindowCase{1920, 1080, 240, 1440, 1140, 684, 56, 396, 14.4, 1}),
    [](const ::testing::TestParamInfo<BattleWindowCase>& i) {
      return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
    });

}  // namespace
}  // namespace com::corvanta::vexil
