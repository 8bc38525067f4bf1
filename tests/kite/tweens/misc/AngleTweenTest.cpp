/*
 * Checks that an angle tween keeps its running angle unwrapped while the sprite receives it
 * reduced to within one turn, and that the tween also runs without a sprite.
 */
#include "kite/tweens/misc/AngleTween.h"

#include <gtest/gtest.h>

#include "../TweenFixture.h"
#include "kite/KtSprite.h"

namespace kite::tweens::misc {
namespace {

using testing::TweenFixture;
using vellum::core::make;
using vellum::core::Ref;

class AngleTweenTest : public TweenFixture {};

TEST_F(AngleTweenTest, TheSpriteGetsTheAngleWrappedWithItsSign) {
  struct Case {
    double angle, sprite;
  };
  // The sign survives the wrap: -370 gives -10, not 350.
  const Case cases[] = {{370, 10}, {360, 0}, {-30, -30}, {-370, -10}};
  for (const auto& c : cases) {
    auto sprite = make<KtSprite>();
    auto t = KtTween::angle(sprite, 0, c.angle, 1);
    step(4);
    EXPECT_EQ(sprite->angle, c.sprite) << c.angle;
    EXPECT_EQ(t->angle, c.angle) << "unwrapped";
  }
}

TEST_F(AngleTweenTest, SetupTurnsTheSpriteAtOnce) {
  auto sprite = make<KtSprite>();
  auto t = KtTween::angle(sprite, 450, 90, 2);
  EXPECT_EQ(sprite->angle, 90);
  step();
  // One step of 0.25 s is an eighth of the 2 s run, so 45 of the 360 degrees are covered.
  EXPECT_EQ(t->angle, 450 - 360 * 0.125);
  EXPECT_EQ(sprite->angle, 45) << "405 wraps to 45";
  auto alone = KtTween::angle(nullptr, 0, 90, 1);
  step(2);
  EXPECT_EQ(alone->angle, 45);
}

}  // namespace
}  // namespace kite::tweens::misc
