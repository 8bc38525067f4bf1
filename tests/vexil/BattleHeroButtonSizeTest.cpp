// The battle's hero buttons at every window size: the hero's head on a button is drawn at its
// 800 x 600 size scaled by the window's height, as the button is, and stands centred across it.
#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIButton.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/WindowSizes.h"
#include "vexil/hud/UI_BattleCharacterButtonGroup.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"

namespace com::corvanta::vexil {
namespace {

using testing::WindowSize;

using BattleHeroButtonSizeTest = testing::AtWindowSize<test::BattleScreenFixture>;

TEST_P(BattleHeroButtonSizeTest, TheHeadGrowsWithTheHeight) {
  auto battle = openBattle();
  auto menu = battle->charMenu();
  ASSERT_TRUE(menu);
  auto button = menu->charButton(0);
  auto face = menu->face(0);
  ASSERT_TRUE(button && face && face->sprite) << "the berserker's button";
  ASSERT_TRUE(face->sprite->visible);
  // The berserker's head is 40 x 32 at 800 x 600.
  const double unit = GetParam().height / 600.0;
  EXPECT_NEAR(face->sprite->frameWidth, 40 * unit, 1);
  EXPECT_NEAR(face->sprite->frameHeight, 32 * unit, 1);
  EXPECT_NEAR(face->sprite->x + face->sprite->width / 2, button->x + button->get_width() / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, BattleHeroButtonSizeTest,
                         ::testing::ValuesIn(testing::WINDOW_SIZES), testing::windowSizeName);

}  // namespace
}  // namespace com::corvanta::vexil
