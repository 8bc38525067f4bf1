#include <gtest/gtest.h>

#include <cmath>

#include "kite/math/KtPoint.h"
#include "kite/math/KtVelocity.h"

using kite::math::KtVelocity;

TEST(KtVelocity, ComputeVelocityTable) {
  struct Case {
    double v, a, drag, max, e, out;
  };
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
  EXPECT_NEAR(p->x, 6.1e-16, 1e-17);
  EXPECT_EQ(p->y, 10);
  EXPECT_FALSE(p->_weak);
  auto q = KtVelocity::velocityFromAngle(180, 10);
  EXPECT_EQ(q->x, -10);
  EXPECT_NEAR(q->y, 1.2e-15, 1e-16);
}
