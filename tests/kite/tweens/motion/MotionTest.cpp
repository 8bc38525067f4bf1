/*
 * Checks the single-course motions: line, circle, quadratic and cubic curve. A motion computes its
 * own position on each step, while the attached object receives the one from the step before and
 * catches up in the finishing step. The object is immovable from the start of the motion until it
 * ends. Durations may be given directly or derived from a speed and the length of the course.
 */
#include "kite/tweens/motion/Motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../TweenFixture.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/tweens/motion/CircularMotion.h"
#include "kite/tweens/motion/CubicMotion.h"
#include "kite/tweens/motion/LinearMotion.h"
#include "kite/tweens/motion/QuadMotion.h"

namespace kite::tweens::motion {
namespace {

using testing::TweenFixture;
using vellum::core::make;
using vellum::core::Ref;

constexpr double PI = std::numbers::pi;

class MotionTest : public TweenFixture {
 protected:
  Ref<KtObject> object = make<KtObject>();
};

TEST_F(MotionTest, TheObjectTrailsByOneStepAndReachesTheEnd) {
  auto m = KtTween::linearMotion(object, 0, 0, 100, 50, 2);
  EXPECT_TRUE(object->immovable) << "immovable while attached";
  step(2, 0.5);
  // Two steps of 0.5 s are half of the 2 s run, so the motion is at 50 while the object still has
  // the 25 of the first step.
  EXPECT_EQ(m->x, 50);
  EXPECT_EQ(m->y, 25);
  EXPECT_EQ(object->x, 25) << "the previous step's position";
  EXPECT_EQ(object->y, 12.5);
  step(2, 0.5);
  EXPECT_EQ(object->x, 100) << "in the finishing step";
  EXPECT_EQ(object->y, 50);
  EXPECT_FALSE(object->immovable) << "given back at the end";
}

// A sprite group, which keeps no last position, is moved with its members while it lives and
// left alone once destroyed.
TEST_F(MotionTest, ASpriteGroupMovesUntilDestroyed) {
  auto group = make<kite::group::KtTypedSpriteGroup<KtSprite>>();
  auto member = make<KtSprite>(5, 5);
  group->add(member);
  KtTween::linearMotion(group, 0, 0, 0, 100, 1);
  step(2);
  EXPECT_GT(group->y, 0);
  // The member started at 5 with the group at 0, and that offset has to survive the move.
  EXPECT_EQ(member->y, group->y + 5);
  const double y = group->y;
  group->destroy();
  step(2);
  EXPECT_EQ(group->y, y);
}

TEST_F(MotionTest, OnEndGivesBackTheFlagAsItWas) {
  // Both values are needed: a motion that simply cleared the flag at the end would pass with false
  // alone.
  for (bool was : {true, false}) {
    auto o = make<KtObject>();
    o->set_immovable(was);
    KtTween::linearMotion(o, 0, 0, 1, 1, 0.25);
    step();
    EXPECT_EQ(o->immovable, was);
  }
  EXPECT_THROW(KtTween::linearMotion(nullptr, 0, 0, 1, 1), vellum::core::NullReferenceError);
  EXPECT_TRUE(manager->tweens().empty()) << "a failed setup is not added";
}

TEST_F(MotionTest, AStillCourseFinishesWithinItsDelay) {
  auto o = make<TweenOptions>();
  o->startDelay = 5;
  auto m = KtTween::linearMotion(object, 3, 3, 3, 3, 1, true, o);
  step(3, 0.25);
  EXPECT_FALSE(m->finished);
  // This is the fourth step, making 1 s in total, which is the duration but far short of the 5 s
  // delay.
  step();
  EXPECT_TRUE(manager->tweens().empty()) << "finished at 1 s, the delay not counted";
  EXPECT_EQ(object->x, 3);
}

TEST_F(MotionTest, SpeedsGiveDurations) {
  struct Case {
    const char* name;
    Ref<KtTween> tween;
    double duration;
    bool active;
  };
  // Each speed case expects length / speed: the circle is 20π long and takes 10 s at 2π, and a
  // course without length gives 0 and an inactive tween, even at speed 0.
  const Case cases[] = {
      {"linear, 100 at 50", KtTween::linearMotion(make<KtObject>(), 0, 0, 60, 80, 50, false), 2,
       true},
      {"linear of length 0", KtTween::linearMotion(make<KtObject>(), 4, 4, 4, 4, 50, false), 0,
       false},
      {"linear of length 0 at speed 0",
       KtTween::linearMotion(make<KtObject>(), 4, 4, 4, 4, 0, false), 0, false},
      {"circle of radius 10 at 2π",
       KtTween::circularMotion(make<KtObject>(), 0, 0, 10, 0, true, 2 * PI, false), 10, true},
      {"straight quadratic", KtTween::quadMotion(make<KtObject>(), 0, 0, 50, 0, 100, 0, 25, false),
       4, true},
      {"quadratic back and forth",
       KtTween::quadMotion(make<KtObject>(), 0, 0, 150, 0, 100, 0, 1, false), 125, true},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.tween->duration, c.duration, 1e-9) << c.name;
    EXPECT_EQ(c.tween->active, c.active) << c.name;
  }
}

TEST_F(MotionTest, AnIdleMotionLeavesTheObjectImmovable) {
  KtTween::linearMotion(object, 4, 4, 4, 4, 50, false);
  step(4);
  // The flag is given back when a motion ends, and one that never becomes active never gets there.
  EXPECT_TRUE(object->immovable);
  EXPECT_EQ(object->x, 0) << "never moved";
}

TEST_F(MotionTest, CirclesTurnFromTheirStartAngle) {
  for (bool clockwise : {true, false}) {
    // The same object serves both directions, which works because four steps complete the first
    // circle before the second is made.
    auto m = KtTween::circularMotion(object, 100, 100, 10, 90, clockwise, 1);
    EXPECT_NEAR(m->x, 100, 1e-9);
    EXPECT_NEAR(m->y, 90, 1e-9) << "on the start point from the outset";
    step();
    EXPECT_NEAR(object->y, 90, 1e-9) << "the first step hands over the start point";
    // A start angle of 90 degrees is held as -π/2, so with y growing downwards the start is above
    // the centre. One step adds or subtracts a quarter turn.
    EXPECT_NEAR(m->angle, -PI / 2 + (clockwise ? 1 : -1) * PI / 2, 1e-12);
    EXPECT_NEAR(m->x, clockwise ? 110 : 90, 1e-9);
    step(3);
    EXPECT_NEAR(object->x, 100, 1e-9);
    EXPECT_NEAR(object->y, 90, 1e-9);
  }
  auto m = KtTween::circularMotion(object, 0, 0, 3, 0, true, 1);
  EXPECT_DOUBLE_EQ(m->get_circumference(), 6 * PI);
}

TEST_F(MotionTest, BezierCourses) {
  auto q = KtTween::quadMotion(object, 0, 0, 50, 100, 100, 0, 1);
  EXPECT_NEAR(q->get_distance(), 147.894, 1e-3);
  step(2);
  EXPECT_EQ(q->x, 50);
  // Halfway, the control point weighs one half and each end a quarter: 100 * 0.5 = 50.
  EXPECT_EQ(q->y, 50);
  // The length is taken from the current position, so it changes while the motion runs and is no
  // longer the 147.894 from above.
  EXPECT_EQ(q->get_distance(), QuadMotion::curveLength(50, 50, 50, 100, 100, 0))
      << "measured from where the motion stands";

  auto c = KtTween::cubicMotion(make<KtObject>(), 0, 0, 0, 100, 100, 100, 100, 0, 1);
  step(2);
  EXPECT_EQ(c->x, 50);
  // Both control points weigh 3/8 at the middle, so 100 * 3/8 * 2 = 75.
  EXPECT_EQ(c->y, 75);
  step(2);
  EXPECT_NEAR(c->x, 100, 1e-12);
  EXPECT_NEAR(c->y, 0, 1e-12);
}

TEST_F(MotionTest, StraightQuadraticLengths) {
  // A control point outside the ends makes the curve overshoot and return. With control 150, x =
  // 300t - 200t^2 peaks at 112.5 when t = 0.75, so 12.5 is travelled twice beyond the 100.
  struct Case {
    const char* name;
    double cx, cy;
    double length;
  };
  // From (0, 0) to (100, 0).
  const Case cases[] = {
      {"control midway", 50, 0, 100},
      {"control on the start", 0, 0, 100},
      {"control beyond the end", 150, 0, 100 + 2 * 12.5},
      {"control behind the start", -50, 0, 100 + 2 * 12.5},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(QuadMotion::curveLength(0, 0, c.cx, c.cy, 100, 0), c.length, 1e-9) << c.name;
  // The curve turns at 15, half of the control's 30, and comes back to where it began.
  EXPECT_NEAR(QuadMotion::curveLength(0, 0, 30, 0, 0, 0), 30, 1e-9) << "there and back";
  EXPECT_EQ(QuadMotion::curveLength(5, 5, 5, 5, 5, 5), 0);
}

}  // namespace
}  // namespace kite::tweens::motion
