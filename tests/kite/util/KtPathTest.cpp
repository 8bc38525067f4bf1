/*
 * Drives an object along a list of nodes and checks its steering, arrival and end-of-path
 * handling. Updating the path alone sets the velocity and snaps the object to a reached node, but
 * does not carry it along that velocity; stepping the object does both. A node is reached when it
 * is nearer than one step covers, speed times elapsed. The path then moves its index on, calls the
 * completion callback at an end, and aims at the next node unless it has finished. By default the
 * object's centre, 5 pixels in from its corner, follows the nodes. Angles run clockwise from 0 for
 * up.
 */
#include "kite/util/KtPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kite/KtObject.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"

namespace {

using kite::KtObject;
using kite::math::KtPoint;
using kite::util::KtPath;
using vellum::core::make;
using vellum::core::Ref;

// Takes the points from the pool. The list itself, not a copy, becomes the path's list once passed
// to start, so destroying the path empties it and returns these points.
Ref<KtPath::Nodes> nodesAt(std::initializer_list<std::pair<double, double>> xy) {
  auto list = std::make_shared<KtPath::Nodes>();
  for (auto [x, y] : xy) list->push_back(KtPoint::get(x, y));
  return list;
}

// A 10 × 10 object at (0, 0) with a path attached.
class KtPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = make<KtObject>(0, 0, 10, 10);
    path = make<KtPath>();
    object->set_path(path);
    path->onComplete = [this](const Ref<KtPath>& p) {
      ++completions;
      EXPECT_EQ(p, path);
    };
  }
  // Runs the object's whole step, as the frame loop does.
  void step(int32_t n = 1, double elapsed = 1.0 / 60) {
    for (int32_t i = 0; i < n; ++i) object->update(elapsed);
  }

  Ref<KtObject> object;
  Ref<KtPath> path;
  int32_t completions = 0;
};

TEST_F(KtPathTest, StartDefaultsAndAbsoluteSpeed) {
  path->start(nodesAt({{105, 5}}));
  EXPECT_EQ(path->speed, 100);
  EXPECT_EQ(path->_mode, KtPath::FORWARD);
  EXPECT_FALSE(path->_autoRotate);
  EXPECT_TRUE(path->active);
  path->update(1.0 / 60);
  // From the centre (5, 5) the node at (105, 5) lies straight to the right, so the whole speed
  // goes into x.
  EXPECT_EQ(object->velocity->x, 100);
  EXPECT_EQ(object->velocity->y, 0);
  EXPECT_EQ(path->angle, 90);
  EXPECT_EQ(object->angle, 0) << "no auto-rotation by default";
  // The node is now straight up. The negative speed is stored as 50, and the direction comes from
  // the node, not from the sign.
  path->start(nodesAt({{5, -95}}), -50);
  EXPECT_EQ(path->speed, 50);
  path->update(1.0 / 60);
  EXPECT_EQ(object->velocity->y, -50);
  EXPECT_EQ(path->angle, 0);
}

TEST_F(KtPathTest, ObjectWalksToTheEndAndStops) {
  object->set_immovable(false);
  path->start(nodesAt({{55, 5}, {55, 55}}), 100, KtPath::FORWARD, true);
  // Two legs of 50 pixels at 100 pixels a second need about one second; 120 steps allow two.
  step(120);
  EXPECT_TRUE(path->finished);
  EXPECT_FALSE(path->active);
  EXPECT_EQ(completions, 1);
  EXPECT_DOUBLE_EQ(object->x, 50);
  EXPECT_DOUBLE_EQ(object->y, 50);
  EXPECT_EQ(object->velocity->x, 0);
  EXPECT_EQ(object->velocity->y, 0);
  EXPECT_EQ(object->angle, 180) << "last heading down";
  EXPECT_FALSE(object->immovable) << "restored at the end";
}

TEST_F(KtPathTest, ImmovableFromTheFirstUpdateUntilTheEnd) {
  object->set_immovable(true);
  path->start(nodesAt({{105, 5}}));
  object->set_immovable(false);  // changed before the run's first update: this value comes back
  // The first update saves the object's flag and sets it; onEnd puts the saved value back and
  // clears the saved copy. Saving it in start instead would bring back true here.
  path->update(0.01);
  EXPECT_TRUE(object->immovable);
  path->onEnd();
  EXPECT_FALSE(object->immovable);
  EXPECT_FALSE(path->_wasObjectImmovable.has_value());
}

TEST_F(KtPathTest, OneNodeWithinReachEndsAtOnce) {
  object->velocity->set(7, 7);
  // The centre is 1 pixel off on each axis, about 1.41 in a line, and one step covers about 1.67,
  // so the first update snaps the corner to (1, 1) and ends the path.
  path->start(nodesAt({{6, 6}}));
  path->update(1.0 / 60);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(path->finished);
  EXPECT_FALSE(path->active);
  EXPECT_DOUBLE_EQ(object->x, 1);
  EXPECT_DOUBLE_EQ(object->y, 1);
  EXPECT_EQ(object->velocity->x, 0);
  EXPECT_EQ(object->velocity->y, 0);
}

TEST_F(KtPathTest, SpeedZeroNeverMoves) {
  object->velocity->set(3, 4);
  path->start(nodesAt({{5, 5}, {100, 100}}), 0);
  step(30);
  EXPECT_EQ(path->nodeIndex, 0) << "the strict reach test never passes, even on the node";
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(path->active);
  EXPECT_EQ(object->velocity->x, 3);
  EXPECT_EQ(object->velocity->y, 4);
}

TEST_F(KtPathTest, OneNodeYoyoTurnsEveryStepAtTheNode) {
  path->start(nodesAt({{5, 5}}), 100, KtPath::YOYO);
  for (int i = 1; i <= 4; ++i) {
    path->update(1.0 / 60);
    EXPECT_EQ(completions, i);
    // A single node has no neighbour on either side, so each arrival flips the direction, counts
    // as a completion and leaves the index at 0.
    EXPECT_EQ(path->_inc, i % 2 ? -1 : 1);
    EXPECT_EQ(path->nodeIndex, 0);
  }
  EXPECT_FALSE(path->finished);
}

// The nodes approached after each reached node, with the completions counted along the way,
// over three nodes 10 pixels apart that every step reaches.
struct Walk {
  int32_t mode;
  std::vector<int32_t> indices;
  int32_t completions;
  bool finished;
};

TEST_F(KtPathTest, TraversalModes) {
  // Yoyo from node 0 goes 1, 2, turns to 1, 0, turns to 1, 2 and turns to 1, which makes three
  // completions. When modes are combined one of them wins: BACKWARD over LOOP_FORWARD, and
  // LOOP_FORWARD over YOYO.
  const Walk walks[] = {
      {KtPath::FORWARD, {1, 2, 2, 2}, 1, true},
      {KtPath::BACKWARD, {1, 0, 0, 0}, 1, true},
      {KtPath::LOOP_FORWARD, {1, 2, 0, 1, 2, 0}, 2, false},
      {KtPath::LOOP_BACKWARD, {1, 0, 2, 1, 0, 2}, 2, false},
      {KtPath::YOYO, {1, 2, 1, 0, 1, 2, 1}, 3, false},
      {KtPath::BACKWARD | KtPath::LOOP_FORWARD, {1, 0, 0}, 1, true},
      {KtPath::LOOP_FORWARD | KtPath::YOYO, {1, 2, 0}, 1, false},
  };
  for (const auto& w : walks) {
    SCOPED_TRACE(w.mode);
    completions = 0;
    object->setPosition(0, 0);
    path->start(nodesAt({{5, 5}, {15, 5}, {25, 5}}), 100, w.mode);
    // Centres the object on the node the mode starts from, which is the last one for the backward
    // modes.
    object->setPosition(path->nodes->at(path->nodeIndex)->x - 5, 0);
    std::vector<int32_t> seen;
    for (size_t i = 0; i < w.indices.size(); ++i) {
      // Half a second at speed 100 covers 50 pixels, more than the 20 of a loop's wrap. A finished
      // path is not updated again, so its index just repeats.
      if (path->active) path->update(0.5);
      seen.push_back(path->nodeIndex);
    }
    EXPECT_EQ(seen, w.indices);
    EXPECT_EQ(completions, w.completions);
    EXPECT_EQ(path->finished, w.finished);
  }
}

TEST_F(KtPathTest, HorizontalOnlyIgnoresY) {
  object->velocity->set(0, 33);
  path->start(nodesAt({{5, 500}, {-100, 900}}), 100, KtPath::HORIZONTAL_ONLY);
  // The centre's x is already on the node, so it is reached although y is 495 away. The next node
  // lies to the left, and just the x velocity is written.
  path->update(0.01);
  EXPECT_EQ(path->nodeIndex, 1) << "reached on x alone";
  EXPECT_DOUBLE_EQ(object->x, 0);
  EXPECT_DOUBLE_EQ(object->y, 0) << "y is not snapped";
  EXPECT_EQ(object->velocity->x, -100);
  EXPECT_EQ(object->velocity->y, 33);
  EXPECT_EQ(path->angle, -90);
}

TEST_F(KtPathTest, VerticalOnlyIgnoresX) {
  object->velocity->set(44, 0);
  path->start(nodesAt({{300, 5}, {-100, 105}}), 100, KtPath::VERTICAL_ONLY);
  path->update(0.01);
  EXPECT_EQ(path->nodeIndex, 1);
  EXPECT_DOUBLE_EQ(object->x, 0);
  EXPECT_EQ(object->velocity->x, 44);
  EXPECT_EQ(object->velocity->y, 100);
  EXPECT_EQ(path->angle, 180);
}

TEST_F(KtPathTest, BackwardWithAnAxisFlagWalksFromTheLastNode) {
  // The axis flag shares the mode value with the direction, and must not hide BACKWARD when the
  // starting node and the increment are chosen.
  path->start(nodesAt({{-200, 5}, {-100, 5}, {5, 5}}), 100,
              KtPath::BACKWARD | KtPath::HORIZONTAL_ONLY);
  EXPECT_EQ(path->nodeIndex, 2);
  EXPECT_EQ(path->_inc, -1);
  path->update(0.01);
  EXPECT_EQ(path->nodeIndex, 1);
  EXPECT_EQ(object->velocity->x, -100);
}

TEST_F(KtPathTest, DiagonalSpeedIsTheSpeed) {
  path->start(nodesAt({{105, 105}}), 100);
  // The node is 100 right and 100 down, so each axis gets about 70.7; the full speed on both axes
  // would make about 141.
  path->update(0.01);
  EXPECT_NEAR(path->angle, 135, 0.5);
  // The engine's fast sine and cosine are good to about a thousandth.
  EXPECT_NEAR(std::hypot(object->velocity->x, object->velocity->y), 100, 0.2);
  EXPECT_GT(object->velocity->x, 0);
  EXPECT_GT(object->velocity->y, 0);
}

TEST_F(KtPathTest, SetNodeSnapsTheCentreOrTheCorner) {
  path->start(nodesAt({{100, 100}, {200, 100}}));
  // Indices are clamped, so -5 means node 0. Snapping also counts as arriving, so the index moves
  // on to 1.
  path->setNode(-5);
  EXPECT_DOUBLE_EQ(object->x, 95);
  EXPECT_DOUBLE_EQ(object->y, 95);
  EXPECT_EQ(path->nodeIndex, 1);
  path->autoCenter = false;
  path->setNode(99);
  EXPECT_DOUBLE_EQ(object->x, 200);
  EXPECT_DOUBLE_EQ(object->y, 100);
  EXPECT_TRUE(path->finished) << "clamped onto the last node of a forward path";
  path->autoCenter = false;
  EXPECT_TRUE(path->reset()->autoCenter);
}

TEST_F(KtPathTest, NodeEditing) {
  path->start(std::make_shared<KtPath::Nodes>());
  EXPECT_FALSE(path->active) << "no nodes, nothing to follow";
  EXPECT_EQ(path->head(), nullptr);
  EXPECT_EQ(path->tail(), nullptr);
  EXPECT_EQ(path->removeAt(0), nullptr);
  // Index 0 inserts in front, 99 appends, and -1 adds nothing, which is why 9 is absent below.
  path->add(1, 1)->add(2, 2)->addAt(0, 0, 0)->addAt(9, 9, -1)->addAt(3, 3, 99);
  auto xs = [&] {
    std::vector<double> v;
    for (const auto& n : *path->nodes) v.push_back(n->x);
    return v;
  };
  EXPECT_EQ(xs(), (std::vector<double>{0, 1, 2, 3}));
  auto mine = KtPoint::get(7, 7);
  path->addPoint(mine, true)->addPoint(mine)->addPointAt(mine, 1, true);
  EXPECT_EQ(path->nodes->at(1), mine);
  EXPECT_EQ(path->tail()->x, 7);
  EXPECT_NE(path->tail(), mine) << "a copy unless by reference";
  // Removal goes by identity and takes the first match, here the one at index 1; a new point equal
  // to node 0 finds nothing.
  EXPECT_EQ(path->remove(mine), mine);
  EXPECT_EQ(path->remove(KtPoint::get(0, 0)), nullptr);
  EXPECT_EQ(xs(), (std::vector<double>{0, 1, 2, 3, 7, 7}));
  // Unlike in addAt, a negative index counts back from the end here. One out of range is pulled to
  // the nearest end, so 99 takes the last node and -99 the first.
  EXPECT_EQ(path->removeAt(-1)->x, 7);
  EXPECT_EQ(path->removeAt(99)->x, 7);
  EXPECT_EQ(path->removeAt(-99)->x, 0);
  EXPECT_EQ(path->removeAt(1)->x, 2);
  EXPECT_EQ(xs(), (std::vector<double>{1, 3}));
  EXPECT_EQ(path->nodeIndex, 0) << "editing leaves the index alone";
}

TEST_F(KtPathTest, DestroyReturnsEveryNodeToThePool) {
  auto byReference = KtPoint::get(1, 1);
  auto list = nodesAt({{5, 5}});
  auto first = list->front();
  path->start(list);
  path->addPoint(byReference, true);
  path->destroy();
  EXPECT_TRUE(first->_inPool);
  EXPECT_TRUE(byReference->_inPool);
  EXPECT_TRUE(list->empty()) << "the caller's list is the path's list";
  EXPECT_EQ(path->nodes, nullptr);
  EXPECT_EQ(path->object.lock(), nullptr);
  EXPECT_FALSE(path->onComplete);
  EXPECT_EQ(object->path, path) << "the object keeps the path";
  path->destroy();
  path->update(1);  // no object: nothing happens
}

TEST_F(KtPathTest, MisuseRaisesTheNullReferenceError) {
  EXPECT_THROW(path->add(1, 1), vellum::core::NullReferenceError);
  EXPECT_THROW(path->head(), vellum::core::NullReferenceError);
  // The missing list raises the error even for a negative index, which is ignored when a list
  // exists.
  EXPECT_THROW(path->addAt(1, 1, -1), vellum::core::NullReferenceError);
  EXPECT_THROW(path->start(nullptr, 100, KtPath::BACKWARD), vellum::core::NullReferenceError);
  path->start(nodesAt({{5, 5}}));
  // With one node, 0 is the only valid index, so 3 must raise the error rather than read past the
  // list.
  path->nodeIndex = 3;
  EXPECT_THROW(path->update(0.1), vellum::core::NullReferenceError);
}

TEST_F(KtPathTest, CallbackMayDetachTheObject) {
  path->onComplete = [this](const Ref<KtPath>&) { object->set_path(nullptr); };
  object->velocity->set(1, 2);
  path->start(nodesAt({{5, 5}, {50, 50}}), 100, KtPath::LOOP_FORWARD);
  path->nodeIndex = 1;
  // The centre sits on node 1, the last, so the update wraps and fires the callback. The path must
  // look at its object again after that call, before it writes a velocity.
  object->setPosition(45, 45);
  path->update(0.1);
  EXPECT_EQ(path->object.lock(), nullptr);
  EXPECT_EQ(object->velocity->x, 1) << "a detached object is not steered";
}

}  // namespace
