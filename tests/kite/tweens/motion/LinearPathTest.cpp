/*
 * Checks the motion along straight segments between points. Setting the motion measures the path,
 * storing the distance up to each point and the same as a fraction of the whole; each step then
 * turns the eased scale into a segment and a place on it. Unlike the single motions, a path moves
 * its object within the same step. The tests also cover bad point lists, segments without length
 * and points added during a run.
 */
#include "kite/tweens/motion/LinearPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../TweenFixture.h"
#include "kite/KtObject.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"

namespace kite::tweens::motion {
namespace {

using kite::math::KtPoint;
using testing::TweenFixture;
using vellum::core::make;
using vellum::core::Ref;

class LinearPathTest : public TweenFixture {
 protected:
  // (0, 0), (100, 0), (100, 100), run over 1 s.
  Ref<LinearPath> corner(const Ref<TweenOptions>& options = nullptr) {
    // The two legs are equally long, so the corner lies at exactly half of the run and each step
    // of 0.25 covers 50 units.
    return KtTween::linearPath(
        object, KtTween::Points{KtPoint::get(0, 0), KtPoint::get(100, 0), KtPoint::get(100, 100)},
        1, true, options);
  }
  // The object's position after each step of 0.25 s.
  std::vector<std::pair<double, double>> walk(int n) {
    // Steps first and records afterwards, so the starting position is not in the list.
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < n; ++i) {
      step();
      out.emplace_back(object->x, object->y);
    }
    return out;
  }
  using Walk = std::vector<std::pair<double, double>>;
  Ref<KtObject> object = make<KtObject>();
};

TEST_F(LinearPathTest, MeasuresAndWalksInTheSameStep) {
  auto path = corner();
  EXPECT_EQ(path->distance, 200);
  EXPECT_EQ(path->get_pointD(), (std::vector<double>{0, 100, 200}));
  EXPECT_EQ(path->get_pointT(), (std::vector<double>{0, 0.5, 1}));
  EXPECT_EQ(walk(3), (Walk{{50, 0}, {100, 0}, {100, 50}}))
      << "0.5 exactly stays on the first segment; no step behind";
  EXPECT_EQ(path->get_index(), 1);
}

TEST_F(LinearPathTest, BackwardRunsFromTheLastPoint) {
  auto o = make<TweenOptions>();
  o->type = KtTween::ONESHOT | KtTween::BACKWARD;
  auto path = corner(o);
  // A backward path starts at the index of its last point, here 2 of 0 to 2.
  EXPECT_EQ(path->get_index(), 2);
  EXPECT_EQ(walk(4), (Walk{{100, 50}, {100, 0}, {50, 0}, {0, 0}}));
}

TEST_F(LinearPathTest, ASwingingEaseExtendsTheCurrentSegment) {
  auto o = make<TweenOptions>();
  // The scale jumps to 0.75, on the second segment, and then back to 0.25, which belongs to the
  // first.
  std::vector<double> eased = {0.75, 0.25, 0.5, 1};
  size_t i = 0;
  o->ease = [&](double) { return eased[i++ % eased.size()]; };
  corner(o);
  // The second segment spans 0.5 to 1, so 0.25 lies at (0.25 - 0.5) / 0.5 = -0.5 of it, which is y
  // = -50.
  EXPECT_EQ(walk(2), (Walk{{100, 50}, {100, -50}})) << "back past the segment's first point";
}

TEST_F(LinearPathTest, SpeedsErrorsAndPoints) {
  auto path = KtTween::linearPath(
      object, KtTween::Points{KtPoint::get(0, 0), KtPoint::get(100, 0), KtPoint::get(100, 100)}, 50,
      false);
  // With the flag false the number is a speed: 200 units at 50 per second take 4 s.
  EXPECT_EQ(path->duration, 4);
  EXPECT_EQ(path->getPoint(5), path->points[2]);
  EXPECT_EQ(path->getPoint(-1), nullptr);

  const auto raises = [&](const std::function<void()>& f, const std::string& message) {
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), message);
    }
  };
  // Empties the manager first, so that the check below sees only what the failing calls might have
  // added.
  manager->clear();
  raises([&] { KtTween::linearPath(make<KtObject>(), KtTween::Points{KtPoint::get(1, 1)}); },
         "A LinearPath must have at least 2 points to operate.");
  raises([&] { KtTween::linearPath(make<KtObject>(), std::nullopt); },
         "A LinearPath must have at least 2 points to operate.");
  EXPECT_TRUE(manager->tweens().empty()) << "a failed setup is not added";
  raises([] { make<LinearPath>()->getPoint(); }, "No points have been added to the path yet.");
  // Two entries satisfy the count check, so the null point is what raises this error.
  EXPECT_THROW(KtTween::linearPath(object, KtTween::Points{KtPoint::get(), nullptr}),
               vellum::core::NullReferenceError);
}

TEST_F(LinearPathTest, PointsAddedWhileRunningWaitForTheNextSetMotion) {
  auto kept = make<TweenOptions>();
  // PERSIST keeps the tween after it finishes, so setMotion() can start it again below.
  kept->type = KtTween::PERSIST;
  auto path = corner(kept);
  step();
  path->addPoint(0, 100);
  // The running path still ends at (100, 100), although a fourth point is already in its list.
  EXPECT_EQ(walk(3), (Walk{{100, 0}, {100, 50}, {100, 100}}));
  path->setMotion(3);
  // Setting the motion measures again and takes in the new leg from (100, 100) to (0, 100).
  EXPECT_EQ(path->distance, 300);
  EXPECT_EQ(path->get_pointT().size(), 4u);
  step(12);
  EXPECT_EQ(object->x, 0);
  EXPECT_EQ(object->y, 100);
}

TEST_F(LinearPathTest, CoursesOfLengthZeroStayFinite) {
  auto path = KtTween::linearPath(object,
                                  KtTween::Points{KtPoint::get(0, 0), KtPoint::get(10, 0),
                                                  KtPoint::get(10, 0), KtPoint::get(10, 10)},
                                  1);
  // The repeated point adds no distance, so the total is 20 and the halfway step lands on it
  // without dividing by its zero length.
  EXPECT_EQ(walk(4), (Walk{{5, 0}, {10, 0}, {10, 5}, {10, 10}}));

  auto still = make<KtObject>();
  auto p = KtTween::linearPath(still, KtTween::Points{KtPoint::get(3, 4), KtPoint::get(3, 4)}, 1);
  step(2);
  EXPECT_EQ(still->x, 3) << "on the first point, not NaN";
  EXPECT_EQ(still->y, 4);
  auto idle = KtTween::linearPath(
      make<KtObject>(), KtTween::Points{KtPoint::get(3, 4), KtPoint::get(3, 4)}, 0, false);
  // Plain division would give 0 / 0, which is NaN.
  EXPECT_EQ(idle->duration, 0) << "speed 0 over length 0";
  EXPECT_FALSE(idle->active);
}

TEST_F(LinearPathTest, CancelGivesTheFlagBackAndDetaches) {
  auto path = corner();
  step();
  path->cancel();
  // The path made the object immovable while attached; cancelling restores the earlier value.
  EXPECT_FALSE(object->immovable);
  EXPECT_FALSE(path->get_object());
  EXPECT_NO_THROW(step(2));
  EXPECT_EQ(object->x, 50) << "not moved again";
}

}  // namespace
}  // namespace kite::tweens::motion
