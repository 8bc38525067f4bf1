/*
 * Pins the angle helpers, first as plain arithmetic and then between objects in a running game.
 * The arithmetic part covers wrapping into -180 to 180, the degree and radian factors, facing
 * masks and the conversion between Cartesian and polar points. The game part measures from a
 * sprite to another sprite, a point, the mouse or a touch. Results are in radians unless a final
 * true asks for degrees, and since y grows downward, a target below gives +90.
 */
#include "kite/math/KtAngle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kite/GameFixture.h"
#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/touch/KtTouch.h"
#include "kite/math/KtPoint.h"

using kite::math::KtAngle;

namespace {

// A point that notes each setter call.
class Recording : public kite::math::KtPoint {
 public:
  std::string setters;
  double set_x(double v) override {
    setters += "x";
    return KtPoint::set_x(v);
  }
  double set_y(double v) override {
    setters += "y";
    return KtPoint::set_y(v);
  }
};

// Whole turns stepped one at a time, as the engine defines wrapping.
double steppedWrap(double angle) {
  while (angle > 180) angle -= 360;
  while (angle < -180) angle += 360;
  // Exactly 180 and -180 enter neither loop, so both ends of the range are kept.
  return angle;
}

}  // namespace

TEST(KtAngle, WrapAngleKeepsBothEnds) {
  struct Case {
    double in, out;
  };
  // The sign of the input decides which end a half turn lands on: 540 gives 180 and -540 gives
  // -180. For 1000000.25, taking off 2778 turns, or 1000080, leaves -79.75.
  const Case cases[] = {{180, 180},  {-180, -180}, {181, -179},   {720, 0},
                        {-1000, 80}, {540, 180},   {-540, -180},  {190, -170},
                        {0, 0},      {-360, 0},    {359.5, -0.5}, {1e6 + 0.25, -79.75}};
  for (const auto& c : cases) {
    EXPECT_EQ(KtAngle::wrapAngle(c.in), c.out) << c.in;
    // EXPECT_EQ treats 0 and -0 as equal, so the sign needs its own check: -360 has to wrap to
    // plain 0. Only an input of -0.0, which needs no wrapping, keeps its sign.
    EXPECT_FALSE(std::signbit(KtAngle::wrapAngle(c.in)) && c.out == 0) << c.in;
  }
  EXPECT_TRUE(std::signbit(KtAngle::wrapAngle(-0.0)));
}

TEST(KtAngle, WrapAngleMatchesStepping) {
  for (double a = -5000; a <= 5000; a += 0.73) {
    ASSERT_EQ(KtAngle::wrapAngle(a), steppedWrap(a)) << a;
  }
  // These are too large to step through in reasonable time, so the result is judged by its range
  // and by lying a whole number of turns from the input.
  for (double a : {123456789.123, -987654321.5, 4503599627370495.5}) {
    double w = KtAngle::wrapAngle(a);
    EXPECT_GE(w, -180);
    EXPECT_LE(w, 180);
    EXPECT_EQ(std::fmod(a - w, 360), 0) << a;
  }
}

// Stepping through 1e300 or ±∞ would never end: huge angles wrap at once and an infinite
// angle, which has no direction, gives NaN, as NaN does.
TEST(KtAngle, WrapAngleEndsForHugeAndInfiniteAngles) {
  double w = KtAngle::wrapAngle(1e300);
  EXPECT_GE(w, -180);
  EXPECT_LE(w, 180);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(KtAngle::wrapAngle(inf)));
  EXPECT_TRUE(std::isnan(KtAngle::wrapAngle(-inf)));
  EXPECT_TRUE(std::isnan(KtAngle::wrapAngle(std::nan(""))));
}

TEST(KtAngle, Conversions) {
  const double pi = 3.141592653589793;
  EXPECT_EQ(KtAngle::get_TO_DEG(), 180 / pi);
  EXPECT_EQ(KtAngle::get_TO_RAD(), pi / 180);
  EXPECT_EQ(KtAngle::asDegrees(pi), 180);
  // The comparison is exact, so the expected value multiplies in the same order as the result
  // must; pi * 90 / 180 could differ in the last bit.
  EXPECT_EQ(KtAngle::asRadians(90), (pi / 180) * 90);
  EXPECT_EQ(KtAngle::asDegrees(1), 57.29577951308232);
}

TEST(KtAngle, AngleFromFacing) {
  struct Case {
    int32_t mask;
    double degrees;
  };
  // Each hex digit is one direction: 0x0001 left, 0x0010 right, 0x0100 up, 0x1000 down. Two
  // neighbours give the diagonal, so up and left, 0x0101, is -135. Opposite pairs, no direction
  // and all four give 0, which cannot be told from facing right.
  const Case cases[] = {{0x0001, 180},  {0x0010, 0},   {0x0100, -90}, {0x1000, 90},
                        {0x0101, -135}, {0x0110, -45}, {0x1001, 135}, {0x1010, 45},
                        {0x0011, 0},    {0x1100, 0},   {0, 0},        {0x1111, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(KtAngle::angleFromFacing(c.mask, true), c.degrees) << c.mask;
    EXPECT_EQ(KtAngle::angleFromFacing(c.mask), c.degrees * (3.141592653589793 / 180)) << c.mask;
  }
  EXPECT_EQ(KtAngle::angleFromFacing(0x0100), -3.141592653589793 / 2);
}

TEST(KtAngle, CartesianAndPolarCoords) {
  auto p = KtAngle::getCartesianCoords(10, 90);
  // The cosine of a rounded pi / 2 is about 6e-17 and not zero, so x is only near 0.
  EXPECT_NEAR(p->x, 0, 1e-15);
  EXPECT_EQ(p->y, 10);
  // When no point is passed in, the helper supplies one, and the caller has to hand it back with
  // put().
  p->put();

  auto polar = KtAngle::getPolarCoords(0, -5);
  // A polar point keeps the length in x and the angle in degrees in y.
  EXPECT_EQ(polar->x, 5);
  EXPECT_EQ(polar->y, -90);
  polar->put();
  auto origin = KtAngle::getPolarCoords(0, 0);
  EXPECT_EQ(origin->x, 0);
  EXPECT_EQ(origin->y, 0);
  origin->put();

  // A given point is filled through its setters and returned.
  auto given = vellum::core::make<Recording>();
  given->setters.clear();  // construction sets x and y too
  EXPECT_EQ(KtAngle::getCartesianCoords(2, 180, given), given);
  EXPECT_EQ(given->x, -2);
  EXPECT_NEAR(given->y, 0, 1e-15);
  EXPECT_EQ(KtAngle::getPolarCoords(3, 4, given), given);
  EXPECT_EQ(given->x, 5);
  EXPECT_EQ(given->y, std::atan2(4.0, 3.0) * (180 / 3.141592653589793));
  // Two fills, each setting x before y through the virtual setters. Writing the fields directly
  // would leave this string empty.
  EXPECT_EQ(given->setters, "xyxy");
}

namespace {

using kite::KtG;
using kite::math::KtPoint;
using vellum::core::make;

class KtAngleTargetsTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start(&kite::testing::LoggingState::staticClass());
    frame(0);
  }
  // Reference point (px, py), half of it from the origin.
  static vellum::core::Ref<kite::KtSprite> at(double px, double py) {
    auto s = make<kite::KtSprite>(px / 2, py / 2);
    // The reference point is position plus origin, and the two halves add up to it: at(10, 30)
    // puts the sprite at (5, 15) with origin (5, 15).
    s->origin->set(px - px / 2, py - py / 2);
    return s;
  }
};

TEST_F(KtAngleTargetsTest, AngleBetweenSpritesUsesReferencePoints) {
  const double pi = 3.141592653589793;
  auto a = at(10, 10);
  EXPECT_DOUBLE_EQ(KtAngle::angleBetween(*a, *at(10, 30)), pi / 2);  // below
  EXPECT_DOUBLE_EQ(KtAngle::angleBetween(*a, *at(10, 30), true), 90);
  EXPECT_DOUBLE_EQ(KtAngle::angleBetween(*a, *at(-5, 10), true), 180);  // left
  // From (10, 10) to (20, 0) is 10 right and 10 up, hence -45.
  EXPECT_DOUBLE_EQ(KtAngle::angleBetween(*a, *at(20, 0), true), -45);   // up and right
  EXPECT_EQ(KtAngle::angleBetween(*a, *a), 0);
  // Only the reference point counts, not how it splits into position and origin.
  auto b = make<kite::KtSprite>(10, 30);
  EXPECT_DOUBLE_EQ(KtAngle::angleBetween(*a, *b), pi / 2);
}

TEST_F(KtAngleTargetsTest, AngleBetweenPointReleasesAWeakTarget) {
  auto a = at(10, 10);
  // A weak point is handed back to the pool by the call that uses it, so a caller must not go on
  // using it. A point from get() stays with the caller, who has to put() it.
  auto weak = KtPoint::weak(10, 0);
  EXPECT_DOUBLE_EQ(KtAngle::angleBetweenPoint(*a, weak, true), -90);
  EXPECT_TRUE(weak->_inPool);
  auto kept = KtPoint::get(0, 10);
  EXPECT_DOUBLE_EQ(KtAngle::angleBetweenPoint(*a, kept, true), 180);
  EXPECT_FALSE(kept->_inPool);
  kept->put();
}

TEST_F(KtAngleTargetsTest, MouseAndTouchAnglesStartAtTheScreenPosition) {
  // Screen position (20, 10) with the camera scrolled; the origin plays no part here.
  auto s = make<kite::KtSprite>(120, 10);
  s->origin->set(50, 50);
  // World x 120 less scroll 100 gives screen x 20. The mouse at (20, 30) is then straight below,
  // at 90; counting the origin would start from (70, 60) and give another angle.
  KtG::camera->scroll->set(100, 0);
  // The screen position is written by hand, and a frame would replace it with the stage's pointer,
  // so none may run before the checks.
  KtG::mouse->screenX = 20;
  KtG::mouse->screenY = 30;
  EXPECT_DOUBLE_EQ(KtAngle::angleBetweenMouse(s.get(), true), 90);
  // A missing sprite gives 0, the same answer as a mouse directly to the right.
  EXPECT_EQ(KtAngle::angleBetweenMouse(nullptr, true), 0);
  auto touch = make<kite::input::touch::KtTouch>();
  touch->screenX = 10;
  touch->screenY = 10;
  EXPECT_DOUBLE_EQ(KtAngle::angleBetweenTouch(*s, *touch, true), 180);
  EXPECT_DOUBLE_EQ(KtAngle::angleBetweenTouch(*s, *touch), 3.141592653589793);
  touch->destroy();
}

}  // namespace
