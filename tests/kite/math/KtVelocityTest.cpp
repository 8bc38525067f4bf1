/*
 * Checks the velocity helpers: one step of speed from acceleration, drag and a limit, and the
 * functions that aim a sprite at an object, point, mouse or touch. The first two tests need no
 * game; the others run on a fixture that starts one, because they use sprites and the global
 * camera and mouse. The aiming functions write their results into the sprite's velocity,
 * acceleration and maxVelocity, and the checks read them back from there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kite/GameFixture.h"
#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/touch/KtTouch.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtVelocity.h"

using kite::math::KtVelocity;

TEST(KtVelocity, ComputeVelocityTable) {
  struct Case {
    double v, a, drag, max, e, out;
  };
  // The columns are velocity, acceleration, drag, limit, elapsed seconds and result. In the third
  // row drag would take off 100 * 0.1 = 10, more than the 5 left, so the result is 0; in the
  // fourth, -50 + 10 gives -40.
  const Case cases[] = {
      {150, 0, 0, 100, 1, 100},     // only the limit
      {-150, 0, 0, 100, 1, -100},   //
      {5, 0, 100, 0, 0.1, 0},       // drag stops, never reverses
      {-50, 0, 100, 0, 0.1, -40},   // drag works from both sides
      {10, 20, 1000, 0, 0.5, 20},   // acceleration disables drag
      {0, 1e6, 0, 0, 0.1, 100000},  // a limit of 0 is none
      {0, 1e6, 0, 10000, 0.1, 10000},
      {10, 0, -10, 0, 1, 20},  // negative drag accelerates
      {0, 0, 0, 5, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(KtVelocity::computeVelocity(c.v, c.a, c.drag, c.max, c.e), c.out)
        << c.v << " " << c.a << " " << c.drag;
  // A NaN acceleration counts as not 0, so drag is skipped.
  EXPECT_TRUE(std::isnan(KtVelocity::computeVelocity(10, NAN, 5, 0, 1)));
}

TEST(KtVelocity, VelocityFromAngle) {
  auto p = KtVelocity::velocityFromAngle(90, 10);
  // The cosine of 90 degrees is about 6.1e-17 in doubles, times 10. The narrow tolerance pins this
  // remainder, so the result is not rounded to 0.
  EXPECT_NEAR(p->x, 6.1e-16, 1e-17);
  EXPECT_EQ(p->y, 10);
  EXPECT_FALSE(p->_weak);
  auto q = KtVelocity::velocityFromAngle(180, 10);
  EXPECT_EQ(q->x, -10);
  EXPECT_NEAR(q->y, 1.2e-15, 1e-16);
}

namespace {

using kite::KtG;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

class KtVelocityTargetsTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start(&kite::testing::LoggingState::staticClass());
    // Runs one frame, so each test body begins with the state already started.
    frame(0);
  }
  // Places a sprite so that its position plus its origin is exactly (px, py), the point that
  // aiming measures from. Ignoring the origin would shift the results of the tests that aim at
  // plain points.
  static Ref<kite::KtSprite> at(double px, double py) {
    auto s = make<kite::KtSprite>(px - 3, py - 1);
    s->origin->set(3, 1);
    return s;
  }
  static void expectPoint(const Ref<KtPoint>& p, double x, double y) {
    EXPECT_NEAR(p->x, x, 1e-9);
    EXPECT_NEAR(p->y, y, 1e-9);
  }
};

TEST_F(KtVelocityTargetsTest, MoveTowardsTargetsAtSpeedOrInTime) {
  auto source = at(0, 0);
  auto dest = at(300, 0);
  KtVelocity::moveTowardsObject(*source, *dest);  // default speed
  expectPoint(source->velocity, 60, 0);
  // A time above 0 overrides the given speed: 300 / 2 = 150, and the 10 is not used.
  KtVelocity::moveTowardsObject(*source, *dest, 10, 2000);  // 300 px in 2 s
  expectPoint(source->velocity, 150, 0);
  KtVelocity::moveTowardsObject(*source, *at(0, -7), 10, 3000);  // 7/3 truncates to 2
  expectPoint(source->velocity, 0, -2);
  // The distance is 0, so the speed computed from the time is 0 as well, whatever the angle.
  KtVelocity::moveTowardsObject(*source, *at(0, 0), 10, 1000);  // already there
  expectPoint(source->velocity, 0, 0);

  auto weak = KtPoint::weak(-30, 40);
  // The distance is 50, so the speed is 50 / 0.5 = 100, split along (-0.6, 0.8) into (-60, 80).
  KtVelocity::moveTowardsPoint(*source, weak, 10, 500);  // 50 px in half a second
  expectPoint(source->velocity, -60, 80);
  EXPECT_TRUE(weak->_inPool);
  auto kept = KtPoint::get(0, 40);
  KtVelocity::moveTowardsPoint(*source, kept, 5);
  expectPoint(source->velocity, 0, 5);
  EXPECT_FALSE(kept->_inPool);
  // The point was not weak, so the call left it alone and the test has to release it.
  kept->put();
}

TEST_F(KtVelocityTargetsTest, MouseAndTouchAimFromTheScreenButMeasureFromTheWorld) {
  auto source = make<kite::KtSprite>(100, 0);
  source->origin->set(0, 0);
  // Scrolling by 100 draws the sprite's world x of 100 at screen x 0, so its world and screen
  // positions differ and the checks can tell which one is used.
  KtG::camera->scroll->set(100, 0);  // on screen at (0, 0)
  KtG::mouse->screenX = 0;
  KtG::mouse->screenY = 20;
  KtVelocity::moveTowardsMouse(*source, 7);
  expectPoint(source->velocity, 0, 7);  // straight down on screen
  // The distance runs from the world position (100, 0) to the screen position (0, 20).
  KtVelocity::moveTowardsMouse(*source, 7, 1000);
  // The distance 101.98 is cut to 101 before it becomes the speed, while the direction still comes
  // from the screen positions.
  expectPoint(source->velocity, 0, 101);  // sqrt(10400) = 101.98

  auto touch = make<kite::input::touch::KtTouch>();
  touch->screenX = -40;
  touch->screenY = 0;
  KtVelocity::moveTowardsTouch(*source, *touch, 3);
  expectPoint(source->velocity, -3, 0);
  // Measured from world x 100 to screen x -40, the distance is 140, which gives 70. The 40 px seen
  // on screen would give 20.
  KtVelocity::moveTowardsTouch(*source, *touch, 3, 2000);  // 140 px in 2 s
  expectPoint(source->velocity, -70, 0);

  // The velocity left over from the move above is reset to 0 before the acceleration takes over.
  KtVelocity::accelerateTowardsTouch(*source, *touch, 10, 20);
  expectPoint(source->velocity, 0, 0);
  expectPoint(source->acceleration, -10, 0);
  expectPoint(source->maxVelocity, 20, 0);
  KtVelocity::accelerateTowardsMouse(*source, 10, 20);
  expectPoint(source->acceleration, 0, 10);
  expectPoint(source->maxVelocity, 0, 20);
  touch->destroy();
}

TEST_F(KtVelocityTargetsTest, AccelerateSplitsTheLimitIntoPositiveShares) {
  auto source = at(0, 0);
  source->velocity->set(5, 5);
  // The direction is (-0.6, -0.8). Acceleration keeps these signs, but the limit of 50 is split
  // into 30 and 40, because a limit bounds speed both ways and must not be negative.
  KtVelocity::accelerateTowardsObject(*source, *at(-30, -40), 100, 50);
  expectPoint(source->velocity, 0, 0);
  expectPoint(source->acceleration, -60, -80);
  expectPoint(source->maxVelocity, 30, 40);

  auto weak = KtPoint::weak(0, -10);
  KtVelocity::accelerateTowardsPoint(*source, weak, 4, 8);
  expectPoint(source->acceleration, 0, -4);
  expectPoint(source->maxVelocity, 0, 8);
  EXPECT_TRUE(weak->_inPool);

  source->velocity->set(1, 2);
  // This angle is in radians, unlike the one for velocityFromAngle, which takes degrees. The last
  // argument turns off the velocity reset, which is on by default.
  KtVelocity::accelerateFromAngle(*source, 3.141592653589793, 10, 20, false);
  expectPoint(source->velocity, 1, 2);  // kept without a reset
  expectPoint(source->acceleration, -10, 0);
  expectPoint(source->maxVelocity, 20, 0);
  KtVelocity::accelerateFromAngle(*source, 0, 10, 20);
  expectPoint(source->velocity, 0, 0);
}

TEST_F(KtVelocityTargetsTest, VelocityFromFacing) {
  using kite::KtObject;
  struct Case {
    int32_t facing;
    double x, y;
  };
  // A diagonal has two equal parts of about 7.07, so the overall speed stays 10 instead of growing
  // to 14.1.
  const double h = 10 * std::sqrt(0.5);
  // Facing values are combined bit flags, and y grows downwards, so UP is negative. No flag at
  // all, or LEFT together with RIGHT, falls back to facing right.
  const Case cases[] = {
      {KtObject::RIGHT, 10, 0},
      {KtObject::LEFT, -10, 0},
      {KtObject::UP, 0, -10},
      {KtObject::DOWN, 0, 10},
      {KtObject::UP | KtObject::LEFT, -h, -h},
      {KtObject::UP | KtObject::RIGHT, h, -h},
      {KtObject::DOWN | KtObject::LEFT, -h, h},
      {KtObject::DOWN | KtObject::RIGHT, h, h},
      {0, 10, 0},
      {KtObject::LEFT | KtObject::RIGHT, 10, 0},
  };
  auto sprite = make<kite::KtSprite>();
  for (const auto& c : cases) {
    sprite->facing = c.facing;
    auto p = KtVelocity::velocityFromFacing(*sprite, 10);
    expectPoint(p, c.x, c.y);
    // The result is an ordinary point that the caller owns, so each pass gives it back itself.
    EXPECT_FALSE(p->_weak);
    p->put();
  }
}

}  // namespace
