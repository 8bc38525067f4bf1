/*
 * Checks the static helpers of KtMath against fixed inputs and expected results, with most edge
 * cases held in small tables that a loop runs through. The plain TEST cases need no game, since
 * they pass numbers, points or rectangles straight in. The KtMathTargetsTest cases measure from
 * sprites to other sprites, points, the mouse and touches, so their fixture starts a game first.
 * Those cases also pin down ownership: a weak point given to a distance helper goes back to the
 * pool, a normal one stays with the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/touch/KtTouch.h"
#include "kite/math/KtMath.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Error.h"

using kite::math::KtMath;
using kite::math::KtRect;

TEST(KtMath, Constants) {
  // This is the smallest positive double, not the most negative one. MIN_VALUE_INT below is
  // likewise one above the lowest 32-bit value.
  EXPECT_EQ(KtMath::MIN_VALUE_FLOAT, std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(KtMath::MAX_VALUE_FLOAT, 1.79e308);
  EXPECT_EQ(KtMath::MIN_VALUE_INT, -2147483647);
  EXPECT_EQ(KtMath::SQUARE_ROOT_OF_TWO, 1.41421356237);
  EXPECT_EQ(KtMath::EPSILON, 1e-7);
}

TEST(KtMath, RoundDecimal) {
  struct Case {
    double v;
    int p;
    double out;
  };
  // Halves round upwards, so -2.5 gives -2 and 2.5 gives 3. A negative precision does not round to
  // tens: 1.7 with -1 gives 2, where tens would give 0.
  const Case cases[] = {
      {1.005, 2, 1},  // 100.49999... in double precision
      {-2.5, 0, -2}, {2.5, 0, 3}, {1.23456, 3, 1.235}, {1.7, -1, 2}, {0.12345, 3, 0.123},
  };
  for (const auto& c : cases) EXPECT_EQ(KtMath::roundDecimal(c.v, c.p), c.out) << c.v;
}

TEST(KtMath, BoundsAndRanges) {
  EXPECT_EQ(KtMath::bound(5, 10, 0), 0);  // max wins over min
  EXPECT_EQ(KtMath::bound(5), 5);
  EXPECT_EQ(KtMath::bound(-1, 0), 0);
  // A missing bound leaves that side open, so only the maximum of 6 applies here.
  EXPECT_EQ(KtMath::bound(7, std::nullopt, 6), 6);
  EXPECT_TRUE(std::isnan(KtMath::bound(NAN, 0, 1)));
  EXPECT_TRUE(KtMath::inBounds(10, 10, 10));
  EXPECT_FALSE(KtMath::inBounds(10, 11));
  EXPECT_TRUE(KtMath::inBounds(10, std::nullopt, 10));
  // Neither lerp nor remapToRange clamps: 10 + 1.5 × (20 - 10) = 25, and 15 on 0 to 10 lands at
  // 150 on 0 to 100.
  EXPECT_EQ(KtMath::lerp(10, 20, 1.5), 25);
  EXPECT_EQ(KtMath::remapToRange(5, 0, 10, 0, 100), 50);
  EXPECT_EQ(KtMath::remapToRange(15, 0, 10, 0, 100), 150);
}

TEST(KtMath, MaxAdd) {
  EXPECT_EQ(KtMath::maxAdd(8, 5, 10), 10);
  // The lower limit is 0 unless given, so 2 - 5 = -3 is raised to 0; with -10 as the limit, -3
  // stands.
  EXPECT_EQ(KtMath::maxAdd(2, -5, 10), 0);
  EXPECT_EQ(KtMath::maxAdd(2, -5, 10, -10), -3);
  // The sum wraps in 32 bits before it is limited: 2147483647 + 1 becomes -2147483648, which the
  // maximum lets through.
  EXPECT_EQ(KtMath::maxAdd(2147483647, 1, 2147483647, -2147483647 - 1), -2147483647 - 1);
}

TEST(KtMath, Wrap) {
  struct Case {
    int v, min, max, out;
  };
  // Both ends belong to the range, so 0 to 350 has 351 values: 700 - 351 = 349, and -702 is two
  // whole turns below 0. The last case spans all 2^32 integers, a width that does not fit in 32
  // bits, and must return its value unchanged.
  const Case cases[] = {{-1, 0, 350, 350},  {351, 0, 350, 0},
                        {700, 0, 350, 349}, {-351, 0, 350, 0},
                        {5, 5, 5, 5},       {-702, 0, 350, 0},
                        {-3, -2, 2, 2},     {2147483647, -2147483647 - 1, 2147483647, 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(KtMath::wrap(c.v, c.min, c.max), c.out) << c.v;
  // An empty range would divide by zero.
  EXPECT_THROW(KtMath::wrap(3, 5, 4), vellum::core::Error);
}

TEST(KtMath, NumbersAndSigns) {
  EXPECT_TRUE(KtMath::isEven(2.9));
  // Fractions are cut towards zero before the parity test. Rounding down would turn -2.9 into -3,
  // which is odd.
  EXPECT_TRUE(KtMath::isEven(-2.9));
  EXPECT_TRUE(KtMath::isOdd(-3));
  EXPECT_FALSE(KtMath::isOdd(4));
  EXPECT_EQ(KtMath::numericComparison(1, 1), 0);
  // NaN compares as equal to everything, so a list holding NaN has no consistent order for
  // std::sort.
  EXPECT_EQ(KtMath::numericComparison(NAN, 1), 0);
  std::vector<double> v{3, -1, 2};
  std::sort(v.begin(), v.end(),
            [](double a, double b) { return KtMath::numericComparison(a, b) < 0; });
  EXPECT_EQ(v, (std::vector<double>{-1, 2, 3}));
  EXPECT_TRUE(KtMath::equal(0.1 + 0.2, 0.3));
  // A difference equal to the tolerance still counts as equal.
  EXPECT_TRUE(KtMath::equal(0, 0.5, 0.5));
  EXPECT_FALSE(KtMath::equal(0, 0.50001, 0.5));
  // Zero, negative zero and NaN all count as positive, which is why sameSign(0, -1) is false
  // further down.
  EXPECT_EQ(KtMath::signOf(0), 1);
  EXPECT_EQ(KtMath::signOf(-0.0), 1);
  EXPECT_EQ(KtMath::signOf(NAN), 1);
  EXPECT_EQ(KtMath::signOf(-2), -1);
  EXPECT_FALSE(KtMath::sameSign(0, -1));
  EXPECT_TRUE(KtMath::sameSign(0, 3));
  // The lowest 32-bit integer has no positive counterpart and comes back unchanged, so the result
  // can be negative.
  EXPECT_EQ(KtMath::absInt(-2147483647 - 1), -2147483647 - 1);
  EXPECT_EQ(KtMath::absInt(-5), 5);
  EXPECT_EQ(KtMath::maxInt(3, 7), 7);
  EXPECT_EQ(KtMath::minInt(3, 7), 3);
}

TEST(KtMath, GetDecimalsCountsCharactersOfTheText) {
  struct Case {
    double v;
    int out;
  };
  // The count is of characters after the dot in the printed number. 1.5e-05 gives 5 for "5e-05",
  // 1e-07 has no dot and gives 0, and 0.1 + 0.2 prints as 0.3.
  for (Case c : {Case{0.25, 2}, Case{3, 0}, Case{1.0 / 3, 15}, Case{0.1 + 0.2, 1}, Case{1.5e-05, 5},
                 Case{1e-07, 0}})
    EXPECT_EQ(KtMath::getDecimals(c.v), c.out) << c.v;
}

TEST(KtMath, PointInAreas) {
  struct Case {
    double px, py;
    bool in;
  };
  const Case cases[] = {{0, 0, true},   {10, 0, true},  {10, 20, true}, {0, 20, true},
                        {5, 20, true},  {-1, 5, false}, {11, 5, false}, {5, 21, false},
                        {5, -1, false}, {NAN, 5, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(KtMath::pointInCoordinates(c.px, c.py, 0, 0, 10, 20), c.in) << c.px << "," << c.py;
    auto r = KtRect::weak(0, 0, 10, 20);
    EXPECT_EQ(KtMath::pointInKtRect(c.px, c.py, r), c.in);
    EXPECT_FALSE(r->_inPool);  // only read
    EXPECT_EQ(KtMath::pointInRectangle(c.px, c.py, vellum::geom::Rectangle(0, 0, 10, 20)), c.in);
  }
  // A negative width is not turned round: x would have to be at least 10 and at most 0, so no
  // point is inside.
  EXPECT_FALSE(KtMath::pointInCoordinates(5, 5, 10, 0, -10, 10));
}

TEST(KtMath, VectorHelpers) {
  EXPECT_EQ(KtMath::dotProduct(1, 2, 3, 4), 11);
  EXPECT_EQ(KtMath::vectorLength(3, 4), 5);
  EXPECT_DOUBLE_EQ(KtMath::sinh(1), (std::exp(1.0) - std::exp(-1.0)) / 2);
}

TEST(KtMath, FastSineAndCosineStayWithinTheirError) {
  // The sweep covers more than three full turns each way, so angles far outside one period are
  // checked too.
  for (double a = -20; a <= 20; a += 0.01) {
    EXPECT_NEAR(KtMath::fastSin(a), std::sin(a), 0.0011) << a;
    EXPECT_NEAR(KtMath::fastCos(a), std::cos(a), 0.0011) << a;
  }
  EXPECT_EQ(KtMath::fastSin(0), 0);
  EXPECT_NEAR(KtMath::fastSin(3.141592653589793 / 2), 1, 1e-9);
  EXPECT_NEAR(KtMath::fastSin(-3.141592653589793 / 2), -1, 1e-9);
  EXPECT_NEAR(KtMath::fastCos(3.141592653589793), -1, 1e-9);
}

namespace {

using kite::KtG;
using kite::math::KtPoint;
using vellum::core::make;

// A running game, for the hub's mouse and main camera.
class KtMathTargetsTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Tests write KtG::mouse directly, so the game must be running before their bodies start. They
    // run no further frame after those writes.
    start(&kite::testing::LoggingState::staticClass());
    frame(0);
  }
  // A sprite whose reference point is (px, py): the origin is part of it.
  static vellum::core::Ref<kite::KtSprite> at(double px, double py) {
    // For at(10, 10) the sprite stands at (6, 8), and its origin (4, 2) brings the reference point
    // back to (10, 10).
    auto s = make<kite::KtSprite>(px - 4, py - 2);
    s->origin->set(4, 2);
    return s;
  }
};

TEST_F(KtMathTargetsTest, DistancesRunFromTheReferencePointAndTruncate) {
  auto a = at(10, 10);
  auto b = at(12, 12);  // 2.83 apart
  EXPECT_EQ(KtMath::distanceBetween(*a, *b), 2);
  auto c = at(13, 14);  // exactly 5 apart
  EXPECT_EQ(KtMath::distanceBetween(*a, *c), 5);
  // The limit itself is outside unless the last argument is true.
  EXPECT_FALSE(KtMath::isDistanceWithin(*a, *c, 5));
  EXPECT_TRUE(KtMath::isDistanceWithin(*a, *c, 5, true));
  EXPECT_TRUE(KtMath::isDistanceWithin(*a, *c, 5.01));

  auto target = KtPoint::get(13, 14);
  EXPECT_EQ(KtMath::distanceToPoint(*a, target), 5);
  EXPECT_FALSE(target->_inPool);  // not weak: left alone
  EXPECT_TRUE(KtMath::isDistanceToPointWithin(*a, target, 5, true));
  target->put();

  auto weak = KtPoint::weak(13, 14);
  EXPECT_FALSE(KtMath::isDistanceToPointWithin(*a, weak, 5));
  EXPECT_TRUE(weak->_inPool);
  // The previous call released the weak point even though its answer was false, so a new one is
  // needed here.
  weak = KtPoint::weak(10, 7);
  EXPECT_EQ(KtMath::distanceToPoint(*a, weak), 3);
  EXPECT_TRUE(weak->_inPool);
}

TEST_F(KtMathTargetsTest, MouseAndTouchDistancesUseScreenPositions) {
  auto a = at(10, 10);
  // The offset from (10, 10) is (3, 4), a distance of exactly 5, which tests the limit without
  // rounding.
  KtG::mouse->screenX = 13;
  KtG::mouse->screenY = 14;
  KtG::mouse->x = 1000;  // the world position plays no part
  EXPECT_EQ(KtMath::distanceToMouse(*a), 5);
  EXPECT_FALSE(KtMath::isDistanceToMouseWithin(*a, 5));
  EXPECT_TRUE(KtMath::isDistanceToMouseWithin(*a, 5, true));

  auto touch = make<kite::input::touch::KtTouch>();
  touch->screenX = 10;
  touch->screenY = 30;
  EXPECT_EQ(KtMath::distanceToTouch(*a, *touch), 20);
  EXPECT_TRUE(KtMath::isDistanceToTouchWithin(*a, *touch, 20.5));
  EXPECT_FALSE(KtMath::isDistanceToTouchWithin(*a, *touch, 20, false));
  touch->destroy();
}

TEST_F(KtMathTargetsTest, MouseInKtRectPicksWorldOrScreenCoordinates) {
  auto rect = make<KtRect>(0, 0, 10, 10);
  KtG::mouse->x = 10;  // on the edge: inside
  KtG::mouse->y = 5;
  KtG::mouse->screenX = 11;
  KtG::mouse->screenY = 5;
  EXPECT_TRUE(KtMath::mouseInKtRect(true, rect));
  EXPECT_FALSE(KtMath::mouseInKtRect(false, rect));
  // With no rectangle there is no restriction, and the answer is true wherever the mouse is.
  EXPECT_TRUE(KtMath::mouseInKtRect(false, nullptr));
}

}  // namespace
