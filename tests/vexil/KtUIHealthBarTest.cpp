// The labelled amount bar: its made frame, the fill by amount ÷ max, the amount label's
// rounding of the value given, and the clamps of both values.
#include "vexil/hud/KtUIHealthBar.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using vellum::core::make;

struct Bar {
  vellum::core::Ref<KtUISprite> sprite;
  vellum::core::Ref<KtUIText> amount;
  vellum::core::Ref<KtUIHealthBar> bar;
};

// A bar sprite of 50 × 8 at (10, 20) and an amount label.
Bar makeBar() {
  Bar b;
  b.sprite = make<KtUISprite>(10.0, 20.0);
  b.sprite->makeGraphic(50, 8, 0xFFC04030u);
  // The "?" cannot pass for a rounded amount, so the label checks prove that the widget wrote the
  // text.
  b.amount = make<KtUIText>(0.0, 0.0, 40.0, std::string("?"));
  b.bar = make<KtUIHealthBar>(b.sprite, nullptr, nullptr, b.amount);
  return b;
}

TEST(KtUIHealthBarTest, WithoutABackTheBarGetsABlackFrameOnePixelWide) {
  Bar b = makeBar();
  ASSERT_TRUE(b.bar->back);
  EXPECT_DOUBLE_EQ(b.bar->back->x, 10);
  EXPECT_DOUBLE_EQ(b.bar->back->y, 20);
  EXPECT_DOUBLE_EQ(b.bar->back->get_width(), 50);
  EXPECT_DOUBLE_EQ(b.bar->back->get_height(), 8);
  // The frame takes over the sprite's old place and size, and the sprite shrinks by one pixel on
  // each side: 50 - 2 = 48 wide, 8 - 2 = 6 high. That 48 is the full fill in the tests below.
  EXPECT_DOUBLE_EQ(b.sprite->x, 11);
  EXPECT_DOUBLE_EQ(b.sprite->y, 21);
  EXPECT_DOUBLE_EQ(b.sprite->get_width(), 48);
  EXPECT_DOUBLE_EQ(b.sprite->get_height(), 6);
  const auto r = b.bar->getRect();
  EXPECT_EQ(r, (vellum::geom::Rectangle{10, 20, 50, 8})) << "the frame, not only the fill";
  // Members: back, bar, then the label.
  ASSERT_EQ(b.bar->group->members->size(), 3u);
  EXPECT_EQ((*b.bar->group->members)[0], b.bar->back);
}

TEST(KtUIHealthBarTest, TheFillFollowsTheKeptAmountTheLabelTheValueGiven) {
  struct Case {
    double max, value, fill;
    const char* label;
  };
  // The label rounds down, so -3.5 reads -4 where cutting off the fraction would give -3. The fill
  // uses the clamped amount: 7.9 of 10 gives 48 × 0.79 = 37.92, and 15 stops at 48 though the
  // label says 15.
  const Case cases[] = {{10, 7.9, 48 * 0.79, "7"},
                        {10, -3.5, 0, "-4"},
                        {10, 15, 48, "15"},
                        {10, 0, 0, "0"}};
  for (const Case& c : cases) {
    Bar b = makeBar();
    b.bar->set_max(c.max);
    EXPECT_EQ(b.bar->set_amount(c.value), c.value) << "the value given comes back";
    EXPECT_NEAR(b.sprite->get_width(), c.fill, 1e-9) << c.value;
    EXPECT_DOUBLE_EQ(b.sprite->get_height(), 6);
    EXPECT_EQ(b.amount->text, c.label) << c.value;
    EXPECT_GE(b.bar->amount, 0);
    EXPECT_LE(b.bar->amount, b.bar->max);
  }
}

TEST(KtUIHealthBarTest, TheMaximumIsAtLeastOneAndLoweringItLowersTheAmount) {
  Bar b = makeBar();
  // A floor of 1 keeps amount ÷ max from dividing by zero.
  b.bar->set_max(0);
  EXPECT_EQ(b.bar->max, 1);
  b.bar->set_max(20);
  b.bar->set_amount(15);
  // At 15 of 20 the fill is 36 wide; lowering the maximum clamps the amount to 10 and widens the
  // fill to 48 without another set_amount.
  b.bar->set_max(10);
  EXPECT_EQ(b.bar->amount, 10);
  EXPECT_DOUBLE_EQ(b.sprite->get_width(), 48);
  b.bar->destroy();
  EXPECT_FALSE(b.bar->bar);
  EXPECT_FALSE(b.bar->back);
  EXPECT_FALSE(b.bar->amountLabel);
}

}  // namespace
}  // namespace com::corvanta::vexil
