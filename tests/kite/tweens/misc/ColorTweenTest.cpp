/*
 * Checks how a colour tween mixes two ARGB values channel by channel and splits the result on the
 * sprite into a tint and an alpha. Tweens without a sprite are used where only the mixed colour
 * matters.
 */
#include "kite/tweens/misc/ColorTween.h"

#include <gtest/gtest.h>

#include "../TweenFixture.h"
#include "kite/KtSprite.h"

namespace kite::tweens::misc {
namespace {

using kite::util::KtColor;
using testing::TweenFixture;
using vellum::core::make;
using vellum::core::Ref;

class ColorTweenTest : public TweenFixture {};

TEST_F(ColorTweenTest, TintsAndFadesTheSpriteFromItsFirstUpdate) {
  auto sprite = make<KtSprite>();
  auto t = KtTween::color(sprite, 1, 0x00FF0000u, 0xFFFF0000u);
  EXPECT_EQ(sprite->alpha, 1) << "untouched until the first update";
  EXPECT_EQ(t->color, KtColor(0x00FF0000u));
  step(2);
  // Halfway, alpha is 255 * 0.5 = 127.5, which is cut to 0x7F; rounding would give 0x80.
  EXPECT_EQ(t->color, KtColor(0x7FFF0000u)) << "channels truncated";
  EXPECT_EQ(sprite->colorTransform.redMultiplier, 1);
  EXPECT_EQ(sprite->colorTransform.greenMultiplier, 0) << "the tint stays red";
  EXPECT_EQ(sprite->alpha, 0x7F / 255.0);
  step(2);
  EXPECT_EQ(sprite->alpha, 1);
  EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(ColorTweenTest, AnOvershootingEaseStaysInsideTheChannels) {
  auto o = make<TweenOptions>();
  o->ease = [](double) { return 1.5; };
  auto up = KtTween::color(nullptr, 1, 0xFF000000u, 0xFF808080u, o);
  step();
  // 128 * 1.5 = 192 = 0xC0: past the end value, yet still within a channel.
  EXPECT_EQ(up->color, KtColor(0xFFC0C0C0u));
  auto o2 = make<TweenOptions>();
  o2->ease = [](double) { return 2.5; };
  auto far = KtTween::color(nullptr, 1, 0xFF000000u, 0xFF808080u, o2);
  step();
  // 128 * 2.5 = 320 does not fit a channel.
  EXPECT_EQ(far->color, KtColor(0xFFFFFFFFu)) << "clamped to 255";
}

}  // namespace
}  // namespace kite::tweens::misc
