// The experience bar: the values it keeps, what its two bars draw and its mask.
#include "vexil/ui/LevelUpBar.h"

#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "vellum/display/BitmapData.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Starts the game and runs one frame before each test, so that a bar is built in a running game.
// The tests read the bar's own sprites and pixels rather than a drawn screen.
class LevelUpBarTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start();
    frame(0);
  }
  // The pixel the lower bar, then the upper bar over it, give at x (middle row).
  static uint32_t shown(const Ref<LevelUpBar>& bar, int32_t x) {
    const int32_t y = static_cast<int32_t>(bar->_newBar->get_height() / 2);
    const uint32_t upper = bar->_oldBar->get_pixels()->getPixel32(x, y);
    // An upper pixel with any alpha hides the lower one outright, with no blending, so the result
    // equals the drawn colour only where the upper pixel is opaque or fully clear. The mask is
    // left out, so darkness never changes the result.
    return upper >> 24 ? upper : bar->_newBar->get_pixels()->getPixel32(x, y);
  }
};

TEST_F(LevelUpBarTest, SizesAreWholePixelsAndTheMaskReachesTwoFurther) {
  // Both fractions are above one half, so rounding would give 121 by 13; the expected 120 by 12
  // shows that the size is truncated.
  auto bar = make<LevelUpBar>(10.0, 20.0, 120.9, 12.7);
  EXPECT_EQ(bar->_oldBar->get_width(), 120);
  EXPECT_EQ(bar->_newBar->get_width(), 120);
  EXPECT_EQ(bar->_newBar->get_height(), 12);
  EXPECT_EQ(bar->_brightMask->get_width(), 122);
  EXPECT_EQ(bar->_brightMask->get_height(), 14);
  // Lower bar first, upper bar over it, the mask over both.
  const auto& m = *bar->get_members();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0], bar->_newBar);
  EXPECT_EQ(m[1], bar->_oldBar);
  EXPECT_EQ(m[2], bar->_brightMask);
  EXPECT_EQ(bar->_brightMask->x, bar->_newBar->x);
  EXPECT_EQ(bar->_brightMask->y, bar->_newBar->y);
  EXPECT_EQ(bar->get_darkness(), 0);
  bar->destroy();
  // The local reference still holds the bar after destroy, so its cleared fields can be read.
  EXPECT_FALSE(bar->_brightMask);
  EXPECT_FALSE(bar->_oldBar);
}

TEST_F(LevelUpBarTest, ValuesAreKeptAsSetWhileTheBarsDrawThemClamped) {
  auto bar = make<LevelUpBar>(0.0, 0.0, 100.0, 10.0);
  struct Case {
    double oldValue, newValue;
    double oldShown, newShown;
  };
  // The cases cover a new value above 1, one below 0, equal values and a drop. One bar serves them
  // all, so each case sets both values afresh.
  for (const Case& c : {Case{0.2, 1.7, 0.2, 1}, Case{0.5, -0.3, 0.5, 0}, Case{0.4, 0.4, 0.4, 0.4},
                        Case{0.6, 0.3, 0.6, 0.3}}) {
    SCOPED_TRACE(std::to_string(c.oldValue) + " " + std::to_string(c.newValue));
    EXPECT_EQ(bar->set_oldValue(c.oldValue), c.oldValue);
    EXPECT_EQ(bar->set_newValue(c.newValue), c.newValue);
    EXPECT_EQ(bar->oldValue, c.oldValue);
    EXPECT_EQ(bar->newValue, c.newValue);
    EXPECT_DOUBLE_EQ(bar->_oldBar->value, c.oldShown);
    EXPECT_DOUBLE_EQ(bar->_newBar->value, c.newShown);
  }
}

TEST_F(LevelUpBarTest, TheDarkerFillLeadsTheGainedStretchShowsLighterAndTheRestIsBlack) {
  auto bar = make<LevelUpBar>(0.0, 0.0, 100.0, 10.0);
  bar->set_oldValue(0.3);
  bar->set_newValue(0.6);
  // On a bar 100 pixels wide the old fill ends at 30 and the new one at 60, so 15, 45 and 80 each
  // fall inside a different stretch.
  const uint32_t darker = shown(bar, 15), lighter = shown(bar, 45), empty = shown(bar, 80);
  EXPECT_EQ(empty, 0xFF000000u);
  EXPECT_NE(darker, lighter);
  EXPECT_EQ(darker >> 24, 0xFFu);
  EXPECT_EQ(lighter >> 24, 0xFFu);
  // Blue both, the lower bar's lighter.
  EXPECT_GT(lighter & 0xFF, 0x80u);
  EXPECT_GT(((lighter >> 8) & 0xFF), ((darker >> 8) & 0xFF));
  // A new value below the old one is covered by the darker fill.
  bar->set_newValue(0.1);
  // The new fill now ends at 10, short of both samples: 15 is still under the old fill, while 45
  // shows the lower bar's black.
  EXPECT_EQ(shown(bar, 15), darker);
  EXPECT_EQ(shown(bar, 45), 0xFF000000u);
}

TEST_F(LevelUpBarTest, DarknessSetsTheMasksOpacityWithinOneAndHidesItAtZero) {
  auto bar = make<LevelUpBar>(0.0, 0.0, 50.0, 8.0);
  struct Case {
    double set, returned, read;
    bool visible;
  };
  for (const Case& c : {Case{0.5, 0.5, 0.5, true}, Case{2, 2, 1, true}, Case{0, 0, 0, false},
                        Case{-1, -1, 0, false}}) {
    SCOPED_TRACE(c.set);
    // The setter hands back its argument unclamped, so 2 returns 2 although the getter then reads
    // 1.
    EXPECT_EQ(bar->set_darkness(c.set), c.returned);
    EXPECT_EQ(bar->get_darkness(), c.read);
    EXPECT_EQ(bar->_brightMask->visible, c.visible);
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
