/*
 * Checks the motion along a chain of quadratic curves. The points alternate between anchors and
 * controls, and neighbouring curves share an anchor, so a valid list has an odd count of at least
 * three. Each curve gets a share of the run in proportion to its length, and those shares are
 * worked out when the motion is set.
 */
#include "kite/tweens/motion/QuadPath.h"

#include <gtest/gtest.h>

#include <vector>

#include "../TweenFixture.h"
#include "kite/KtObject.h"
#include "kite/math/KtPoint.h"
#include "kite/tweens/motion/QuadMotion.h"
#include "vellum/core/Error.h"

namespace kite::tweens::motion {
namespace {

using kite::math::KtPoint;
using testing::TweenFixture;
using vellum::core::make;
using vellum::core::Ref;

class QuadPathTest : public TweenFixture {
 protected:
  static KtTween::Points points(std::initializer_list<std::pair<double, double>> list) {
    KtTween::Points out;
    for (const auto& [x, y] : list) out.push_back(KtPoint::get(x, y));
    return out;
  }
  Ref<KtObject> object = make<KtObject>();
};

TEST_F(QuadPathTest, OneCurve) {
  auto path = KtTween::quadPath(object, points({{0, 0}, {50, 100}, {100, 0}}), 1);
  EXPECT_NEAR(path->get_distance(), 147.894, 1e-3);
  EXPECT_EQ(path->get_curveT(), (std::vector<double>{0, 1}));
  step(2);
  EXPECT_EQ(object->x, 50) << "in the same step";
  EXPECT_EQ(object->y, 50);
}

TEST_F(QuadPathTest, CurvesShareTheRunByLength) {
  // Five points make two curves, with anchors at 0, 100 and 200 along x; the second curve is
  // straight and 100 long.
  auto path =
      KtTween::quadPath(object, points({{0, 0}, {50, 100}, {100, 0}, {150, 0}, {200, 0}}), 1);
  EXPECT_EQ(path->get_numSegs(), 2);
  const double first = QuadMotion::curveLength(0, 0, 50, 100, 100, 0);
  ASSERT_EQ(path->get_curveT().size(), 3u);
  // About 147.894 / 247.894, so the bent first curve takes roughly 0.6 of the run instead of half.
  EXPECT_EQ(path->get_curveT()[1], first / (first + 100));
  EXPECT_EQ(path->get_curveT()[2], 1);

  auto o = make<TweenOptions>();
  o->type = KtTween::ONESHOT | KtTween::BACKWARD;
  auto back = make<KtObject>();
  KtTween::quadPath(back, points({{0, 0}, {50, 100}, {100, 0}, {150, 0}, {200, 0}}), 1, true, o);
  // These steps also finish the forward path above, which is why its object can be checked at 200
  // below.
  step(4);
  EXPECT_EQ(back->x, 0) << "back at the first anchor";
  EXPECT_EQ(back->y, 0);
  EXPECT_EQ(object->x, 200);
}

TEST_F(QuadPathTest, PointCountsAreChecked) {
  // 0, 1 and 2 are too few, while 4 is enough but even.
  for (size_t n : {0u, 1u, 2u, 4u}) {
    KtTween::Points list;
    for (size_t i = 0; i < n; ++i) list.push_back(KtPoint::get(static_cast<double>(i), 0));
    try {
      KtTween::quadPath(make<KtObject>(), list);
      ADD_FAILURE() << n << " points";
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(),
                "A QuadPath must have at least 3 points to operate and number of points must be "
                "a odd.");
    }
  }
  EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(QuadPathTest, PointsAddedWhileRunningWaitForTheNextSetMotion) {
  auto kept = make<TweenOptions>();
  kept->type = KtTween::PERSIST;
  auto path = KtTween::quadPath(object, points({{0, 0}, {50, 100}, {100, 0}}), 1, true, kept);
  step();
  // Two points are added, a control and an anchor, which keeps the count odd for the next
  // setMotion().
  path->addPoint(150, 50)->addPoint(200, 0);
  step(3);
  // The run in progress still ends on the old last anchor and does not see the second curve.
  EXPECT_EQ(object->x, 100);
  EXPECT_EQ(path->get_numSegs(), 1);
  path->setMotion(1);
  EXPECT_EQ(path->get_numSegs(), 2);
  step(4);
  EXPECT_EQ(object->x, 200);
}

TEST_F(QuadPathTest, ACourseOfLengthZeroStaysOnItsAnchor) {
  // With all points equal the total length is 0, so a share computed by plain division would be
  // NaN and reach the object's position.
  KtTween::quadPath(object, points({{5, 5}, {5, 5}, {5, 5}}), 1);
  step(2);
  EXPECT_EQ(object->x, 5);
  EXPECT_EQ(object->y, 5);
}

}  // namespace
}  // namespace kite::tweens::motion
