// Overlap tests and separation of positioned objects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/tile/KtBaseTilemap.h"
#include "vellum/core/Error.h"
#include "vellum/geom/Point.h"

using kite::KtBasic;
using kite::KtCamera;
using kite::KtG;
using kite::KtObject;
using kite::group::KtGroup;
using kite::math::KtPoint;
using kite::tile::KtBaseTilemap;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// A new box has its last position equal to its position, so the collision code sees it as standing
// still until movedTo says otherwise.
Ref<KtObject> box(double x, double y, double w = 10, double h = 10) {
  return make<KtObject>(x, y, w, h);
}

// Places the object where it ended a step that started at (fromX, fromY).
void movedTo(const Ref<KtObject>& o, double fromX, double fromY, double toX, double toY) {
  // Separation takes an object's movement as its position less its last one. No update runs in
  // most tests, so the last position is written by hand.
  o->last->set(fromX, fromY);
  o->set_x(toX);
  o->set_y(toY);
}

// Counts the member tests of the group search.
class CountingObject : public KtObject {
 public:
  // Each member that the group search tries on this object passes through the override below once.
  // It counts and then defers to the base, so the answer of the search stays the same.
  int memberTests = 0;
  bool overlapsCallback(const Ref<KtBasic>& m, double x_, double y_, bool s,
                        const Ref<KtCamera>& c) override {
    ++memberTests;
    return KtObject::overlapsCallback(m, x_, y_, s, c);
  }
};

// A tile map of a few tiles, each a stand-in object at an offset from the map, with a last
// position that follows the map's own movement.
class FakeTilemap : public KtBaseTilemap {
 public:
  // The two objects in the order in which the callback received them. The raw pointers are only
  // compared; the tiles and the test own the objects.
  struct Call {
    KtObject* first;
    KtObject* second;
  };
  // Runs parallel to offsets: entry i of both describes one tile, so they must grow together, as
  // addTile does.
  std::vector<Ref<KtObject>> tiles;
  std::vector<vellum::geom::Point> offsets;
  std::vector<Call> calls;
  // Where the last query put the map, kept so that a test can check which position it was asked
  // at.
  double placedX = 0, placedY = 0;

  void addTile(double ox, double oy, double w, double h) {
    tiles.push_back(make<KtObject>(0, 0, w, h));
    // Keeps separation from pushing a tile out of the map; the other object takes the whole
    // correction.
    tiles.back()->set_immovable(true);
    offsets.push_back({ox, oy});
  }

  // Moves the tiles to the asked position, or to the map's own when none is given, and tries them
  // one by one. With a callback its answer decides about a hit, without one a strict box test
  // does.
  bool overlapsWithCallback(const Ref<KtObject>& object, const TileCallback& callback, bool flip,
                            const Ref<KtPoint>& position) override {
    placedX = position ? position->x : x;
    placedY = position ? position->y : y;
    bool result = false;
    for (size_t i = 0; i < tiles.size(); ++i) {
      KtObject& t = *tiles[i];
      t.set_x(placedX + offsets[i].x);
      t.set_y(placedY + offsets[i].y);
      // Gives the tile the same movement in this step as the map, x - last->x and y - last->y,
      // even when the query places the map elsewhere. Without it a tile would seem to have jumped
      // from its old place, and the depth limit would be worked out from that jump.
      t.last->set(t.x - (x - last->x), t.y - (y - last->y));
      bool hit;
      if (callback) {
        // flip puts the object before the tile, which lets the caller keep the argument order of
        // its own call.
        calls.push_back(flip ? Call{object.get(), &t} : Call{&t, object.get()});
        hit = flip ? callback(object, tiles[i]) : callback(tiles[i], object);
      } else {
        hit = object->x + object->get_width() > t.x && object->x < t.x + t.width &&
              object->y + object->get_height() > t.y && object->y < t.y + t.height;
      }
      // Goes on after a hit, because the callback may separate the object from several tiles.
      // Stopping here would leave the later ones untested.
      if (hit) result = true;
    }
    return result;
  }
};

// Keeps the camera, world bounds and separation bias, which are global, and restores them so that
// a test that changes them does not affect the next.
class KtObjectOverlapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCamera = KtG::camera;
    camera = make<KtCamera>(0, 0, 800, 600);
    KtG::camera = camera;
    const auto& b = *KtG::worldBounds;
    // Holds a copy of the values, since the bounds object itself is changed in place. It comes
    // from the pool and TearDown hands it back after copying.
    savedBounds = kite::math::KtRect::get(b.x, b.y, b.width, b.height);
    savedBias = KtObject::SEPARATE_BIAS;
  }
  void TearDown() override {
    KtG::camera = savedCamera;
    KtG::worldBounds->copyFrom(savedBounds);
    savedBounds->put();
    KtObject::SEPARATE_BIAS = savedBias;
  }
  Ref<KtCamera> camera, savedCamera;
  Ref<kite::math::KtRect> savedBounds;
  double savedBias = 4;
};

}  // namespace

// Edges that only meet do not count: boxes 10 wide at 0 and 10 are apart, while 9.9 overlaps by
// 0.1. Each pair is asked both ways round, as the answer must not depend on who asks.
TEST_F(KtObjectOverlapTest, WorldSpaceBoxesOverlapStrictly) {
  struct Case {
    double otherX, otherY;
    bool overlaps;
  } cases[] = {{10, 0, false}, {9.9, 0, true},  {-10, 0, false}, {-9.9, 5, true},
               {0, 10, false}, {5, 9.99, true}, {20, 20, false}};
  auto a = box(0, 0);
  for (const Case& c : cases) {
    auto b = box(c.otherX, c.otherY);
    EXPECT_EQ(a->overlaps(b), c.overlaps) << c.otherX << ", " << c.otherY;
    EXPECT_EQ(b->overlaps(a), c.overlaps) << c.otherX << ", " << c.otherY;
  }
  EXPECT_FALSE(a->overlaps(make<KtBasic>()));  // a bare basic has no box
  EXPECT_THROW(a->overlaps(nullptr), vellum::core::NullReferenceError);
}

TEST_F(KtObjectOverlapTest, ScreenSpaceUsesEachObjectsScrollFactor) {
  camera->scroll->set(100, 0);
  auto pinned = box(0, 0);
  // A factor of 0 ignores the scroll, so this box is drawn at 0, 0. The other one is at 105 in the
  // world and at 105 - 100 = 5 on screen, which makes the two overlap there and nowhere else.
  pinned->scrollFactor->set(0, 0);
  auto world = box(105, 0);  // drawn at 5, 0 on this camera
  EXPECT_FALSE(pinned->overlaps(world));
  EXPECT_TRUE(pinned->overlaps(world, true));
  EXPECT_TRUE(world->overlaps(pinned, true, camera));
  auto other = make<KtCamera>(0, 0, 800, 600);
  EXPECT_FALSE(pinned->overlaps(world, true, other));  // not scrolled: 105 apart
  // The other object's screen position comes from the pool and goes back to it.
  int32_t pooled = KtPoint::_pool().get_length();
  pinned->overlaps(world, true);
  // With an empty pool the call makes one point and leaves it there; otherwise it takes one and
  // returns it. A larger count would mean extra points made per call, a smaller one a point never
  // given back.
  EXPECT_EQ(KtPoint::_pool().get_length(), std::max(pooled, 1));
}

// Left and top edges belong to the box and right and bottom ones do not, so a point on the border
// between two adjoining boxes hits just one of them.
TEST_F(KtObjectOverlapTest, OverlapsPointOwnsLeftAndTopEdges) {
  auto a = box(0, 0);
  EXPECT_TRUE(a->overlapsPoint(KtPoint::get(0, 0)));
  EXPECT_TRUE(a->overlapsPoint(KtPoint::get(9.99, 9.99)));
  EXPECT_FALSE(a->overlapsPoint(KtPoint::get(10, 5)));
  EXPECT_FALSE(a->overlapsPoint(KtPoint::get(5, 10)));
  EXPECT_FALSE(a->overlapsPoint(KtPoint::get(-0.01, 5)));

  // A weak point is given back to the pool by the method it is passed to. The test may still look
  // at its flag through the reference, but callers must not go on using such a point.
  auto weak = KtPoint::weak(5, 5);
  EXPECT_TRUE(a->overlapsPoint(weak));
  EXPECT_TRUE(weak->_inPool);

  // A world position hits an object pinned to the screen where it is drawn.
  camera->scroll->set(100, 50);
  a->scrollFactor->set(0, 0);
  // The scroll of 100, 50 is taken off the point, giving 5, 5, inside the pinned box. Without the
  // screen flag the point is compared in the world, where the box still lies at 0, 0.
  EXPECT_TRUE(a->overlapsPoint(KtPoint::get(105, 55), true));
  EXPECT_FALSE(a->overlapsPoint(KtPoint::get(105, 55)));
  auto weakScreen = KtPoint::weak(100, 50);
  EXPECT_TRUE(a->overlapsPoint(weakScreen, true));
  EXPECT_TRUE(weakScreen->_inPool);
}

TEST_F(KtObjectOverlapTest, GroupSearchTestsMembersWhateverTheirFlags) {
  auto a = make<CountingObject>();
  a->setSize(10, 10);
  auto group = make<KtGroup>();
  auto gone = box(100, 100);
  group->add(gone);
  group->remove(gone);  // leaves an empty slot
  auto dead = box(200, 0);
  dead->kill();
  group->add(dead);
  // Killed but overlapping, to show that the search does not look at whether a member is alive.
  auto hitDead = box(5, 5);
  hitDead->kill();
  auto far = box(50, 50);
  group->add(far);
  EXPECT_FALSE(a->overlaps(group));
  EXPECT_EQ(a->memberTests, 2);  // the empty slot is passed over

  group->add(hitDead);
  // Added after the overlapping member, so it raises the count to 4 if the search fails to stop.
  group->add(box(300, 300));
  a->memberTests = 0;
  EXPECT_TRUE(a->overlaps(group));
  EXPECT_EQ(a->memberTests, 3);  // stops at the first hit, a dead member

  // The hit lies one group deeper, so the search has to descend into members that are groups
  // themselves, and overlapsAt has to carry its position down with it.
  auto outer = make<KtGroup>();
  auto inner = make<KtGroup>();
  inner->add(box(2, 2));
  outer->add(box(500, 500));
  outer->add(inner);
  EXPECT_TRUE(a->overlaps(outer));
  EXPECT_TRUE(a->overlapsAt(0, 0, outer));
  EXPECT_FALSE(a->overlapsAt(100, 100, outer));
  EXPECT_FALSE(a->overlaps(make<KtGroup>()));
}

TEST_F(KtObjectOverlapTest, OverlapsAtTestsTheAskedPosition) {
  auto a = box(0, 0);
  auto b = box(12, 0);
  EXPECT_FALSE(a->overlaps(b));
  // At 5 the box reaches 15 and passes the other's left edge at 12, while at its real place it
  // ends at 10.
  EXPECT_TRUE(a->overlapsAt(a->x + 5, a->y, b));
  EXPECT_EQ(a->x, 0);  // the object did not move
  a->set_x(5);
  EXPECT_TRUE(a->overlaps(b));
  // By now the object itself overlaps at x = 5, so only the asked position, which ends at 5, can
  // give false.
  EXPECT_FALSE(a->overlapsAt(-5, 0, b));
  // Screen space takes the object's own position.
  EXPECT_TRUE(a->overlapsAt(-100, 0, b, true));
}

TEST_F(KtObjectOverlapTest, InWorldBoundsIsStrict) {
  // The bounds run from -10 to 810 across and from -10 to 610 down. A box at -19.9 ends at -9.9
  // and is still inside by 0.1; at -20 it only meets the edge, which counts as outside.
  KtG::worldBounds->set(-10, -10, 820, 620);
  EXPECT_TRUE(box(0, 0)->inWorldBounds());
  EXPECT_TRUE(box(-19.9, 0)->inWorldBounds());
  EXPECT_FALSE(box(-20, 0)->inWorldBounds());
  EXPECT_FALSE(box(810, 0)->inWorldBounds());
  EXPECT_FALSE(box(0, 610)->inWorldBounds());
}

TEST_F(KtObjectOverlapTest, TouchingQueries) {
  // FLOOR is the same side as DOWN, and WALL covers LEFT and RIGHT, so one touched side is enough
  // for a combined query. justTouched also requires that none of the asked sides was touched in
  // the step before.
  auto a = box(0, 0);
  a->touching = KtObject::DOWN | KtObject::LEFT;
  a->wasTouching = KtObject::DOWN;
  EXPECT_TRUE(a->isTouching(KtObject::FLOOR));
  EXPECT_TRUE(a->isTouching(KtObject::WALL));
  EXPECT_FALSE(a->isTouching(KtObject::UP));
  EXPECT_FALSE(a->justTouched(KtObject::DOWN));
  EXPECT_TRUE(a->justTouched(KtObject::LEFT));
  EXPECT_FALSE(a->justTouched(KtObject::ANY));  // one of the sides was already touching
}

// Object 1 (10 wide) moved from 0 to 5; object 2 stands at the given x.
TEST_F(KtObjectOverlapTest, SeparateXPushesApartWithinTheDepthLimit) {
  // After the move object 1 covers 5 to 15. At 12 the overlap is 3 and each gives way by 1.5. The
  // depth limit is both movements plus the bias, 5 + 0 + 4 = 9: an overlap of exactly 9 at 6 is
  // still resolved, 9.5 at 5.5 is ignored and sets no flags. At 15 the edges only meet.
  struct Case {
    double x2;
    bool separated;
    double end1, end2;
  } cases[] = {
      {12, true, 3.5, 13.5}, {6, true, 0.5, 10.5}, {5.5, false, 5, 5.5}, {15, false, 5, 15}};
  for (const Case& c : cases) {
    auto o1 = box(0, 0);
    auto o2 = box(c.x2, 0);
    movedTo(o1, 0, 0, 5, 0);
    EXPECT_EQ(KtObject::separateX(o1, o2), c.separated) << c.x2;
    EXPECT_DOUBLE_EQ(o1->x, c.end1) << c.x2;
    EXPECT_DOUBLE_EQ(o2->x, c.end2) << c.x2;
    EXPECT_EQ(o1->touching, c.separated ? KtObject::RIGHT : KtObject::NONE) << c.x2;
    EXPECT_EQ(o2->touching, c.separated ? KtObject::LEFT : KtObject::NONE) << c.x2;
  }
  // The bias is a public setting.
  KtObject::SEPARATE_BIAS = 5;
  auto o1 = box(0, 0);
  auto o2 = box(5.5, 0);
  movedTo(o1, 0, 0, 5, 0);
  EXPECT_TRUE(KtObject::separateX(o1, o2));
}

// Object 2 reaches down to 2 and object 1 starts at 0, so they overlap by 2 and move 1 each, away
// from one another.
TEST_F(KtObjectOverlapTest, SeparateYMovingUpAndTouchingSides) {
  auto o1 = box(0, 0);
  auto o2 = box(0, -8);
  movedTo(o1, 0, 5, 0, 0);  // moved up into o2
  EXPECT_TRUE(KtObject::separateY(o1, o2));
  EXPECT_DOUBLE_EQ(o1->y, 1);
  EXPECT_DOUBLE_EQ(o2->y, -9);
  EXPECT_EQ(o1->touching, KtObject::UP);
  EXPECT_EQ(o2->touching, KtObject::DOWN);
}

TEST_F(KtObjectOverlapTest, VelocityExchangeByMassAndElasticity) {
  // Each object first gets the speed the other's energy would give it, and the two are averaged.
  // Elasticity then decides how much of the difference from the average stays. With equal masses
  // and speeds 100 and 0 these are 0 and 100: elasticity 0 gives both 50, elasticity 1 swaps the
  // speeds.
  struct Case {
    double e1, e2, m1, m2, v1, v2, want1, want2;
  } cases[] = {
      {0, 0, 1, 1, 100, 0, 50, 50},
      {1, 1, 1, 1, 100, 0, 0, 100},
      {1, 1, 1, 1, 100, -40, -40, 100},
      {0, 0, 1, 4, 100, 0, 25, 25},  // n1 = 0, n2 = √(100² / 4) = 50
  };
  for (const Case& c : cases) {
    auto o1 = box(0, 0);
    auto o2 = box(12, 0);
    movedTo(o1, 0, 0, 5, 0);
    o1->elasticity = c.e1;
    o2->elasticity = c.e2;
    o1->mass = c.m1;
    o2->mass = c.m2;
    o1->velocity->set_x(c.v1);
    o2->velocity->set_x(c.v2);
    ASSERT_TRUE(KtObject::separateX(o1, o2));
    EXPECT_NEAR(o1->velocity->x, c.want1, 1e-9);
    EXPECT_NEAR(o2->velocity->x, c.want2, 1e-9);
  }
}

TEST_F(KtObjectOverlapTest, AgainstAnImmovableObject) {
  // The result must not depend on which argument is the immovable one. The overlap of 3 falls
  // wholly on the mover, 5 - 3 = 2, and its speed turns round scaled by its elasticity, 100 to
  // -50.
  for (bool moverFirst : {true, false}) {
    auto mover = box(0, 0);
    auto wall = box(12, 0);
    wall->set_immovable(true);
    movedTo(mover, 0, 0, 5, 0);
    mover->velocity->set_x(100);
    mover->elasticity = 0.5;
    if (moverFirst) {
      ASSERT_TRUE(KtObject::separateX(mover, wall));
    } else {
      ASSERT_TRUE(KtObject::separateX(wall, mover));
    }
    EXPECT_DOUBLE_EQ(mover->x, 2) << moverFirst;
    EXPECT_DOUBLE_EQ(wall->x, 12) << moverFirst;
    EXPECT_DOUBLE_EQ(mover->velocity->x, -50) << moverFirst;
  }
  auto a = box(0, 0);
  auto b = box(5, 0);
  a->set_immovable(true);
  b->set_immovable(true);
  // Moving into the other box would normally separate them, so the unchanged position and flags
  // come from both being immovable.
  movedTo(a, -5, 0, 0, 0);
  EXPECT_FALSE(KtObject::separate(a, b));
  EXPECT_EQ(a->x, 0);
  EXPECT_EQ(a->touching, KtObject::NONE);
}

// Overlap alone is not enough: separation works from the difference between the two movements.
// Both boxes move by 3 on each axis, so the difference is 0 and neither is pushed, although they
// overlap by 5.
TEST_F(KtObjectOverlapTest, ObjectsThatMovedAlikeAreNotSeparated) {
  auto a = box(0, 0);
  auto b = box(5, 5);
  EXPECT_FALSE(KtObject::separate(a, b));  // both standing still
  movedTo(a, -3, -3, 0, 0);
  movedTo(b, 2, 2, 5, 5);
  a->velocity->set(180, 180);
  b->velocity->set(180, 180);
  EXPECT_FALSE(KtObject::separate(a, b));
  EXPECT_EQ(a->x, 0);
  EXPECT_EQ(b->x, 5);
}

TEST_F(KtObjectOverlapTest, AllowCollisionsExcludesSides) {
  auto ledge = box(0, 20, 30, 10);
  ledge->set_immovable(true);
  ledge->set_allowCollisions(KtObject::UP);
  auto faller = box(5, 12);
  // Falling by 4 hits the upper side, the only one allowed. The ledge is immovable, so the faller
  // takes the whole 2 and ends at 10, resting on the edge at 20.
  movedTo(faller, 5, 8, 5, 12);  // from above, overlapping by 2
  EXPECT_TRUE(KtObject::separate(faller, ledge));
  EXPECT_DOUBLE_EQ(faller->y, 10);
  auto walker = box(-8, 22);
  // Moving right would touch the ledge's left side, which is excluded, and there is no vertical
  // movement to resolve on the other axis.
  movedTo(walker, -12, 22, -8, 22);  // from the side, overlapping by 2
  EXPECT_FALSE(KtObject::separate(walker, ledge));
  EXPECT_DOUBLE_EQ(walker->x, -8);
}

// The rider sinks 0.5 into a platform that moved 3 to the right. It is lifted to 90 and also
// shifted by those 3, or it would slide off a moving platform. Switching off the rider's drag
// flag, or the platform's moves or active flag, stops the shift but not the lift. Both argument
// orders take the same path.
TEST_F(KtObjectOverlapTest, PlatformCarriesItsRider) {
  enum class Off { Nothing, Drag, Moves, Active };
  for (Off off : {Off::Nothing, Off::Drag, Off::Moves, Off::Active}) {
    for (bool riderFirst : {true, false}) {
      auto rider = box(0, 90.5);
      movedTo(rider, 0, 90, 0, 90.5);
      auto platform = box(3, 100, 100, 10);
      movedTo(platform, 0, 100, 3, 100);
      platform->set_immovable(true);
      if (off == Off::Drag) rider->collisonXDrag = false;
      if (off == Off::Moves) platform->set_moves(false);
      if (off == Off::Active) platform->set_active(false);
      bool separated =
          riderFirst ? KtObject::separateY(rider, platform) : KtObject::separateY(platform, rider);
      EXPECT_TRUE(separated);
      EXPECT_DOUBLE_EQ(rider->y, 90);
      // The enum prints as its number, so a failure names the case and the argument order.
      EXPECT_DOUBLE_EQ(rider->x, off == Off::Nothing ? 3 : 0)
          << static_cast<int>(off) << " " << riderFirst;
      EXPECT_TRUE(rider->isTouching(KtObject::FLOOR));
    }
  }
}

TEST_F(KtObjectOverlapTest, LandingOnAFloorIsJustTouchedOnce) {
  auto faller = box(0, 0);
  faller->acceleration->set_y(600);
  auto floor = box(-50, 30, 200, 10);
  floor->set_immovable(true);
  std::vector<bool> just, touching;
  // A drop of 20 at an acceleration of 600 takes about 0.26 s, so most of the 60 steps are spent
  // at rest.
  for (int step = 0; step < 60; ++step) {
    // Both updates come before the separation, and the flags are read after it. The faller sinks
    // in a little each step and is pushed back, which renews the touch, while the step before
    // still counts as touched. That is why only the first contact is a landing.
    faller->update(1.0 / 60);
    floor->update(1.0 / 60);
    KtObject::separate(faller, floor);
    just.push_back(faller->justTouched(KtObject::DOWN));
    touching.push_back(faller->isTouching(KtObject::DOWN));
  }
  int landings = 0, firstTouch = -1;
  for (size_t i = 0; i < just.size(); ++i) {
    if (just[i]) ++landings;
    if (touching[i] && firstTouch < 0) firstTouch = static_cast<int>(i);
  }
  EXPECT_EQ(landings, 1);
  ASSERT_GE(firstTouch, 0);
  EXPECT_TRUE(just[static_cast<size_t>(firstTouch)]);
  EXPECT_TRUE(touching.back());  // resting: touched again every step
  EXPECT_DOUBLE_EQ(faller->y + faller->height, 30);
}

// The exchange divides by the masses: without two positive finite masses the objects are
// pushed apart and keep their velocities.
TEST_F(KtObjectOverlapTest, UnusableMassKeepsSeparationAndSkipsExchange) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    // Covers zero, negative, not-a-number and infinite masses on either side or both. One bad mass
    // is enough to skip the exchange.
    double m1, m2;
  } cases[] = {{0, 1}, {1, 0}, {0, 0}, {-2, 1}, {1, -1}, {nan, 1}, {1, inf}, {inf, inf}};
  for (const Case& c : cases) {
    auto o1 = box(0, 0);
    auto o2 = box(12, 0);
    movedTo(o1, 0, 0, 5, 0);
    o1->mass = c.m1;
    o2->mass = c.m2;
    // Nonzero, so an exchange that did run would show in the speeds as well.
    o1->elasticity = 0.3;
    o1->velocity->set_x(100);
    o2->velocity->set_x(-20);
    EXPECT_TRUE(KtObject::separateX(o1, o2)) << c.m1 << " " << c.m2;
    EXPECT_DOUBLE_EQ(o1->x, 3.5);
    EXPECT_DOUBLE_EQ(o2->x, 13.5);
    EXPECT_EQ(o1->velocity->x, 100);
    EXPECT_EQ(o2->velocity->x, -20);

    // The same on the other axis, which has code of its own: 5 to 15 against a top at 12 is again
    // an overlap of 3. The finite check catches a bad mass that finds its way into the positions.
    auto top = box(0, 5);
    auto bottom = box(0, 12);
    movedTo(top, 0, 0, 0, 5);
    top->mass = c.m1;
    bottom->mass = c.m2;
    top->velocity->set_y(100);
    EXPECT_TRUE(KtObject::separateY(top, bottom));
    EXPECT_TRUE(std::isfinite(top->y) && std::isfinite(bottom->y));
    EXPECT_EQ(top->velocity->y, 100);
    EXPECT_EQ(bottom->velocity->y, 0);
  }
}

TEST_F(KtObjectOverlapTest, UpdateTouchingFlagsMovesNothingAndHasNoDepthLimit) {
  auto o1 = box(0, 0);
  auto o2 = box(5.5, 0);  // 9.5 deep: beyond the limit of separation
  movedTo(o1, 0, 0, 5, 0);
  // Both are immovable, which would stop a separation at once, yet the flags are still set.
  o1->set_immovable(true);
  o2->set_immovable(true);
  EXPECT_TRUE(KtObject::updateTouchingFlags(o1, o2));
  EXPECT_EQ(o1->x, 5);
  EXPECT_EQ(o2->x, 5.5);
  EXPECT_EQ(o1->touching, KtObject::RIGHT);
  EXPECT_EQ(o2->touching, KtObject::LEFT);
  // The last argument turns the depth limit off and gives the plain overlap, 15 - 5.5. With the
  // limit of 9 in force the same pair counts as 0.
  EXPECT_DOUBLE_EQ(KtObject::computeOverlapX(o1, o2, false), 9.5);
  EXPECT_EQ(KtObject::computeOverlapX(o1, o2), 0);
  // Two boxes that stand still have no movement to tell a side from, so they get no flags despite
  // overlapping.
  EXPECT_FALSE(KtObject::updateTouchingFlags(box(0, 0), box(5, 0)));
}

TEST_F(KtObjectOverlapTest, TileMapAnswersForItself) {
  auto map = make<FakeTilemap>();
  map->setPosition(100, 0);
  map->last->set(100, 0);
  map->addTile(0, 0, 16, 16);
  map->addTile(16, 0, 16, 16);
  EXPECT_EQ(map->kiteType, KtBasic::KIND_TILEMAP);

  auto a = box(90, 0);
  EXPECT_FALSE(a->overlaps(map));
  // The first tile covers 100 to 116, so a box ending at 100 only meets it, and one asked at 95
  // reaches 5 into it.
  EXPECT_TRUE(a->overlapsAt(95, 0, map));
  // The map moves by the opposite offset instead of the object.
  EXPECT_DOUBLE_EQ(map->placedX, 100 - 5);
  // At 125 the box hits the second tile, which ends at 132; at 135 it has passed both. Inside the
  // map the same test has the tiles at 65 and the box still at 90.
  EXPECT_TRUE(a->overlapsAt(125, 0, map));
  EXPECT_FALSE(a->overlapsAt(135, 0, map));

  auto group = make<KtGroup>();
  group->add(box(0, 0));
  group->add(box(110, 5));
  EXPECT_TRUE(map->overlaps(group));
  EXPECT_TRUE(box(0, 0)->overlaps(map) == false);
  // Here the map is the one asked, so it goes straight to the given position. Its tiles then cover
  // -10 to 22 and meet the member at 0, 0; at -100 they end at -68 and meet nothing.
  EXPECT_TRUE(map->overlapsAt(-10, 0, group));
  EXPECT_DOUBLE_EQ(map->placedX, -10);
  EXPECT_FALSE(map->overlapsAt(-100, 0, group));
}

TEST_F(KtObjectOverlapTest, SeparationAgainstTileMapPassesEachTile) {
  auto map = make<FakeTilemap>();
  map->setPosition(0, 20);
  map->last->set(0, 20);
  map->set_immovable(true);
  map->addTile(0, 0, 16, 16);
  map->addTile(16, 0, 16, 16);
  // Falls by 4 and ends 2 deep in the first tile. It covers 4 to 14 across, so the second tile,
  // from 16 on, is asked but never hit.
  auto faller = box(4, 12);
  movedTo(faller, 4, 8, 4, 12);

  EXPECT_TRUE(KtObject::separate(faller, map));
  ASSERT_EQ(map->calls.size(), 4u);                                         // two tiles, x then y
  for (const auto& call : map->calls) EXPECT_EQ(call.first, faller.get());  // flipped
  EXPECT_DOUBLE_EQ(faller->y, 10);

  map->calls.clear();
  // The separation above left the object at 10, so the same fall has to be set up again before the
  // arguments are swapped.
  movedTo(faller, 4, 8, 4, 12);
  EXPECT_TRUE(KtObject::separate(map, faller));
  ASSERT_EQ(map->calls.size(), 4u);
  for (const auto& call : map->calls) EXPECT_EQ(call.second, faller.get());
  EXPECT_DOUBLE_EQ(faller->y, 10);

  map->calls.clear();
  movedTo(faller, 4, 8, 4, 12);
  EXPECT_TRUE(KtObject::updateTouchingFlags(faller, map));
  // Flags go through the same tile callbacks, two tiles on each axis, but the object keeps its
  // overlapping position.
  EXPECT_EQ(faller->y, 12);
  EXPECT_EQ(map->calls.size(), 4u);
}

TEST(KtBaseTilemap, BaseClassHasNoTiles) {
  auto map = make<KtBaseTilemap>();
  EXPECT_EQ(map->kiteType, KtBasic::KIND_TILEMAP);
  try {
    // The base class leaves tile lookup to its subclasses and raises an error rather than
    // answering false, which would look like an empty map.
    map->overlapsWithCallback(make<KtObject>(0, 0, 1, 1));
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(std::string(e.what()), "overlapsWithCallback must be implemented");
  }
  // An object asked about a map passes the question to the map, so the same error comes out of an
  // ordinary overlaps call.
  EXPECT_THROW(make<KtObject>(0, 0, 1, 1)->overlaps(map), vellum::core::Error);
}
