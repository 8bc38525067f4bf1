/*
 * Checks the geometry of Zone: which points lie inside each shape, which pairs of zones hit, and
 * how a zone takes its reach, shape and centre from an owner. The tests without an owner build
 * their zones through the zone helper or Zone::make and mostly run tables of cases around the
 * origin, so expected results can be worked out by hand. The owner tests use the party fixture for
 * a hero and set up each sprite before the zone is made from it. Coordinates and radii are
 * compared exactly, so the values are ones that doubles hold without rounding or that are passed
 * through unchanged.
 */
#include "vexil/creatures/Zone.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vexil/PartyFixture.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/DefenderStats.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// The arguments are the centre and the radius, not a corner and a size. An empty shape is allowed
// and gives a zone that hits nothing. The hole is set for every shape, though a circle or square
// uses it only in some of the tests.
Ref<Zone> zone(const std::optional<std::string>& shape, double x, double y, double r, double hole = 0) {
  auto z = make<Zone>(Zone::Owner());
  z->shape = shape;
  z->set_centerX(x);
  z->set_centerY(y);
  z->set_radius(r);
  z->set_min_radius(hole);
  return z;
}

TEST(ZoneTest, PointsInsideEachShape) {
  struct Case {
    std::optional<std::string> shape;
    double r, hole, px, py;
    bool withHole, inside;
  };
  // A typed empty optional, so that a row of the table can stand for a zone without any shape.
  const std::optional<std::string> none;
  // Columns are shape, radius, hole, point x, point y, withHole and the expected result. The ring
  // is closed inside and open outside: for a donut of 5 with a hole of 2.5, a point at 2.5 is in,
  // one at 3.5 is in, one at 5 is out. A square measures each axis by itself, so (4, 4) is inside
  // a square of 5 although its distance from the centre is about 5.66.
  const std::vector<Case> cases = {
      // The outer edge is outside.
      {"circle", 5, 0, 5, 0, false, false},
      {"circle", 5, 0, 6, 0, false, false},
      {"circle", 5, 0, 2, 0, false, true},
      {"square", 5, 0, 5, 5, false, false},
      {"square", 5, 0, 10, 5, false, false},
      {"square", 5, 0, 2, 0, false, true},
      {"square", 5, 0, 4.999, -4.999, false, true},
      // A donut always has its hole; the hole's edge is in the ring.
      {"donut", 5, 2.5, 5, 0, false, false},
      {"donut", 5, 2.5, 6, 0, false, false},
      {"donut", 5, 2.5, 3.5, 0, false, true},
      {"donut", 5, 2.5, 2.5, 0, false, true},
      {"donut", 5, 2.5, 2, 0, false, false},
      {"donut", 5, 2.5, 0, 0, false, false},
      {"donut", 3, 3, 2, 0, false, false},
      // Radius 0 holds nothing.
      {"circle", 0, 0, 0, 0, false, false},
      {"square", 0, 0, 0, 0, false, false},
      {"donut", 0, 0, 0, 0, false, false},
      // The hole of a circle or square only when asked for.
      {"circle", 5, 2, 1, 0, false, true},
      {"circle", 5, 2, 1, 0, true, false},
      {"square", 5, 2, 1, 1, true, false},
      {"square", 5, 2, 2, 0, true, true},
      {"square", 5, 2, 3, 0, true, true},
      // Asking for a hole of 0 changes nothing.
      {"circle", 5, 0, 2, 0, true, true},
      {"square", 5, 0, 4, 4, true, true},
      // The point rule: true only when both axes differ.
      {"point", 0, 0, 0, 0, false, false},
      {"point", 0, 0, 0, 5, false, false},
      {"point", 0, 0, 3, 4, false, true},
      // Never hit here.
      {"double_circle", 5, 0, 0, 0, false, false},
      {"square_donut", 5, 0, 0, 0, false, false},
      {"cross", 5, 0, 0, 0, false, false},
      {"Circle", 5, 0, 0, 0, false, false},
      {none, 5, 0, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    // Names the failing row, since the assertions below are on the same lines for every case.
    SCOPED_TRACE(c.shape.value_or("(none)") + " r" + std::to_string(c.r) + " hole " + std::to_string(c.hole) +
                 " at " + std::to_string(c.px) + "," + std::to_string(c.py) + (c.withHole ? " with hole" : ""));
    // Centred on the origin, so px and py are also the offsets from the zone's centre.
    auto z = zone(c.shape, 0, 0, c.r, c.hole);
    EXPECT_EQ(z->testCollisionVsPointXY(c.px, c.py, c.withHole), c.inside);
    // The zone form of the point test agrees (the point zone's centre is the point), except
    // for the shapes it treats otherwise.
    if (c.shape && *c.shape != "double_circle" && *c.shape != "point") {
      // Radius 0 puts the point zone's corner on its centre as well, so both forms are given the
      // same place. The condition tests for a shape first because an empty optional must not be
      // dereferenced; rows without a shape therefore skip this second check.
      EXPECT_EQ(z->testCollisionVsPoint(*zone("point", c.px, c.py, 0), c.withHole), c.inside);
    }
  }
}

TEST(ZoneTest, ZonePointsOverridesAndTheInnerTest) {
  // The two forms differ here: against a zone, a double circle counts (2, 0) as inside its radius
  // of 5, while the plain coordinate form reports no hit.
  auto dbl = zone("double_circle", 0, 0, 5);
  EXPECT_TRUE(dbl->testCollisionVsPoint(*zone("circle", 2, 0, 1)));
  EXPECT_FALSE(dbl->testCollisionVsPointXY(2, 0));
  auto circle = zone("circle", 0, 0, 5);
  // The point is the other zone's centre. From (0, 0) to (4, 4) the squared distance is 32, more
  // than 25, so the circle misses. The shape passed in the next call replaces "circle" for that
  // call, and as a square both offsets of 4 are below 5.
  EXPECT_FALSE(circle->testCollisionVsPoint(*zone("circle", 4, 4, 1)));
  EXPECT_TRUE(circle->testCollisionVsPoint(*zone("circle", 4, 4, 1), false, std::string("square")));
  // The inner test asks whether the point lies in the hole: 1 is below the hole's 2, 3 is beyond
  // it.
  auto holed = zone("circle", 0, 0, 5, 2);
  EXPECT_TRUE(holed->testCollisionVsPoint_Inner(*zone("circle", 1, 0, 1)));
  EXPECT_FALSE(holed->testCollisionVsPoint_Inner(*zone("circle", 3, 0, 1)));
  // A donut uses its hole both times; without a hole there is no inside of it.
  EXPECT_FALSE(zone("donut", 0, 0, 5, 2)->testCollisionVsPoint_Inner(*zone("circle", 1, 0, 1)));
  EXPECT_FALSE(circle->testCollisionVsPoint_Inner(*zone("circle", 1, 0, 1)));
  // Two "point" zones compare their positions (corners), not their centres.
  auto a = zone("point", 0, 0, 0), b = zone("point", 3, 4, 1);
  // Centre 3 less radius 1 gives x 2, and likewise y is 4 - 1 = 3. Both differ from the 0 of the
  // other zone, which is what the point rule asks for.
  EXPECT_EQ(b->x, 2);
  EXPECT_TRUE(a->testCollisionVsPoint(*b));
  EXPECT_FALSE(a->testCollisionVsPoint(*zone("point", 1, 4, 1)));  // its x is 0 too
}

TEST(ZoneTest, CentreAndPositionFollowEachOther) {
  // The corner is the centre less the radius, 0 - 5 = -5. Setting either one must move the other
  // by the same amount: centre 5 gives x 0, then x -5 gives centre 0 again, and y 5 gives centre
  // 10. The bounds have to follow too, whichever setter was used.
  auto z = Zone::make("circle", 0, 0, 5);
  EXPECT_EQ(z->x, -5);
  z->set_centerX(5);
  EXPECT_EQ(z->centerX, 5);
  EXPECT_EQ(z->x, 0);
  z->set_centerY(5);
  EXPECT_EQ(z->centerY, 5);
  EXPECT_EQ(z->y, 0);
  EXPECT_EQ(z->set_x(-5), -5);
  EXPECT_EQ(z->centerX, 0);
  z->set_y(5);
  EXPECT_EQ(z->centerY, 10);
  EXPECT_EQ(z->bounds->center_x, 0);
  EXPECT_EQ(z->bounds->center_y, 10);

  // Growing the radius from 1 to 3 leaves the centre at (10, 20) and moves the corner to (7, 17),
  // with width and height 2 * 3 = 6. The stored square of the radius must be renewed with it, 3 *
  // 3 = 9. The hole has its own square, 1.5 * 1.5 = 2.25, and does not affect the size.
  auto r = Zone::make("circle", 10, 20, 1);
  EXPECT_EQ(r->set_radius(3), 3);
  EXPECT_EQ(r->centerX, 10);
  EXPECT_EQ(r->centerY, 20);
  EXPECT_EQ(r->x, 7);
  EXPECT_EQ(r->y, 17);
  EXPECT_EQ(r->width, 6);
  EXPECT_EQ(r->height, 6);
  EXPECT_EQ(r->radius2, 9);
  EXPECT_EQ(r->bounds->halfSize_x, 3);
  EXPECT_EQ(r->bounds->halfSize_y, 3);
  EXPECT_EQ(r->set_min_radius(1.5), 1.5);
  EXPECT_EQ(r->min_radius2, 2.25);
  EXPECT_EQ(r->width, 6);

  // Made without owner: centre (0, 0), no reach, no shape, size 1.
  auto bare = make<Zone>(Zone::Owner());
  EXPECT_EQ(bare->centerX, 0);
  EXPECT_EQ(bare->x, 0);
  // Until a radius is set, the width is not twice the radius: here it is 1 with radius 0.
  EXPECT_EQ(bare->width, 1);
  EXPECT_EQ(bare->radius, 0);
  EXPECT_FALSE(bare->shape);
  EXPECT_FALSE(bare->testCollisionVsPointXY(0, 0));
}

// Pairs of zones, each tested both ways round.
TEST(ZoneTest, ZoneAgainstZone) {
  struct Case {
    const char* what;
    Ref<Zone> a, b;
    // Shapes that only touch mostly miss: two squares of 5 at distance 10 do not hit. A square's
    // corner exactly on the circle does: centre (6, 7) less 3 gives the corner (3, 4), and 9 + 16
    // = 25 equals the squared radius. From (7, 7) the corner is (4, 4), 32 is more than 25, and
    // there is no hit.
    bool hit;
  };
  // Around a hole, what counts is whether the other shape reaches past it. A square of 1.65 on the
  // centre of a hole of 2.5 has its corners at about 2.33 and stays inside. The square of 1.5 at
  // (0.5, -0.5) has its far corner at (2, -2), about 2.83 away, and so meets the ring. A circle of
  // exactly 2.5 fills the hole without a hit.
  const std::vector<Case> cases = {
      {"circles 10 apart", zone("circle", 0, 0, 5), zone("circle", 10, 0, 5), false},
      {"circles, one of 10", zone("circle", 0, 0, 5), zone("circle", 10, 0, 10), true},
      {"circles on one centre", zone("circle", 0, 0, 5), zone("circle", 0, 0, 5), true},
      // The sum of the squared radii: 49 < 50, 64 not, though the discs overlap at 8.
      {"circles 7 apart", zone("circle", 0, 0, 5), zone("circle", 7, 0, 5), true},
      {"circles 8 apart", zone("circle", 0, 0, 5), zone("circle", 8, 0, 5), false},
      {"circle and square edge to edge", zone("circle", 0, 0, 5), zone("square", 10, 0, 5), false},
      {"circle and square of 10", zone("circle", 0, 0, 5), zone("square", 10, 0, 10), true},
      {"circle and square on one centre", zone("circle", 0, 0, 5), zone("square", 0, 0, 5), true},
      {"circle and square at 4.25", zone("circle", 0, 0, 5), zone("square", 4.25, 0, 5), true},
      {"circle touching a square's edge", zone("circle", 0, 0, 5), zone("square", 8, 0, 3), false},
      {"square corner on the circle", zone("circle", 0, 0, 5), zone("square", 6, 7, 3), true},
      {"square corner beyond the circle", zone("circle", 0, 0, 5), zone("square", 7, 7, 3), false},
      {"squares edge to edge", zone("square", 0, 0, 5), zone("square", 10, 0, 5), false},
      {"squares, one of 10", zone("square", 0, 0, 5), zone("square", 10, 0, 10), true},
      {"squares on one centre", zone("square", 0, 0, 5), zone("square", 0, 0, 5), true},
      {"circle and far donut", zone("circle", 0, 0, 5), zone("donut", 10, 0, 5, 2.5), false},
      {"circle and farther donut", zone("circle", 0, 0, 5), zone("donut", 11, 0, 5, 2.5), false},
      {"circle and near donut", zone("circle", 0, 0, 5), zone("donut", 2, 0, 5, 2.5), true},
      {"circle and thin donut", zone("circle", 0, 0, 5), zone("donut", 2, 0, 2.5, 2.5), true},
      {"circle of 1.25 in the hole", zone("donut", 0, 0, 5, 2.5), zone("circle", 0, 0, 1.25), false},
      {"circle of 2.5 fills the hole", zone("donut", 0, 0, 5, 2.5), zone("circle", 0, 0, 2.5), false},
      {"circle of 3 reaches the ring", zone("donut", 0, 0, 5, 2.5), zone("circle", 0, 0, 3), true},
      {"square and far donut", zone("square", 0, 0, 5), zone("donut", 10, 0, 5, 2.5), false},
      {"square and farther donut", zone("square", 0, 0, 5), zone("donut", 11, 0, 5, 2.5), false},
      {"square and near donut", zone("square", 0, 0, 5), zone("donut", 2, 0, 5, 2.5), true},
      {"square and small donut", zone("square", 0, 0, 5), zone("donut", 2, 0, 2.5, 1.25), true},
      {"square of 1.25 in the hole", zone("donut", 0, 0, 5, 2.5), zone("square", 0, 0, 1.25), false},
      {"square of 1.65 in the hole", zone("donut", 0, 0, 5, 2.5), zone("square", 0, 0, 1.65), false},
      {"square with a corner out of the hole", zone("donut", 0, 0, 5, 2.5), zone("square", 0.5, -0.5, 1.5),
       true},
      {"donuts 10 apart", zone("donut", 0, 0, 5, 2.5), zone("donut", 10, 0, 5, 2.5), false},
      {"donuts 11 apart", zone("donut", 0, 0, 5, 2.5), zone("donut", 11, 0, 5, 2.5), false},
      {"donuts 2 apart", zone("donut", 0, 0, 5, 2.5), zone("donut", 2, 0, 5, 2.5), true},
      {"donuts 2 apart, one thin", zone("donut", 0, 0, 5, 2.5), zone("donut", 2, 0, 2.5, 2.5), true},
      {"donut of 1.25 in a hole", zone("donut", 0, 0, 1.25, 2.5), zone("donut", 0, 0, 5, 2.5), false},
      {"donut of 2.5 in a hole", zone("donut", 0, 0, 2.5, 2.5), zone("donut", 0, 0, 5, 2.5), false},
      {"donut of 3 reaching a ring", zone("donut", 0, 0, 3, 2.5), zone("donut", 0, 0, 5, 2.5), true},
      {"circle and point on its edge", zone("circle", 0, 0, 5), zone("point", 5, 0, 0), false},
      {"circle and point beyond", zone("circle", 0, 0, 5), zone("point", 6, 0, 0), false},
      {"circle and point inside", zone("circle", 0, 0, 5), zone("point", 2, 0, 0), true},
      {"square and point at its corner", zone("square", 0, 0, 5), zone("point", 5, 5, 0), false},
      {"square and point inside", zone("square", 0, 0, 5), zone("point", 2, 0, 0), true},
      {"donut and point in the ring", zone("donut", 0, 0, 5, 2.5), zone("point", 3.5, 0, 0), true},
      {"donut and point in the hole", zone("donut", 0, 0, 5, 2.5), zone("point", 2, 0, 0), false},
      {"points apart on both axes", zone("point", 0, 0, 0), zone("point", 3, 4, 0), true},
      {"points in one row", zone("point", 0, 0, 0), zone("point", 3, 0, 0), false},
      // A circle's hole plays no part here.
      {"holed circle", zone("circle", 0, 0, 5, 4), zone("circle", 0, 0, 1), true},
      {"double circle", zone("double_circle", 0, 0, 5), zone("circle", 0, 0, 5), false},
      {"square donut", zone("square_donut", 0, 0, 5), zone("square", 0, 0, 5), false},
      {"no shape", zone(std::nullopt, 0, 0, 5), zone("circle", 0, 0, 5), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a->testCollision(*c.b), c.hit);
    // A table row names a pair in one order only. The swapped call makes sure that the result does
    // not depend on which zone is asked.
    EXPECT_EQ(c.b->testCollision(*c.a), c.hit);
  }
}

class ZoneOwnerTest : public testing::PartyFixture {};

TEST_F(ZoneOwnerTest, OwnersGiveReachShapeAndCentre) {
  auto enemy = make<EnemySprite>();
  // Location and stats are filled in before the zone is made, because the zone takes its centre
  // and radius from them: centre 3 less range 4 gives x -1.
  enemy->currLoc->set(3, 2);
  enemy->cStats = make<CreatureStats>();
  enemy->cStats->range = 4;
  auto ez = make<Zone>(Zone::Owner(enemy));
  EXPECT_EQ(ez->shape, "circle");
  EXPECT_EQ(ez->radius, 4);
  EXPECT_EQ(ez->centerX, 3);
  EXPECT_EQ(ez->centerY, 2);
  EXPECT_EQ(ez->x, -1);
  EXPECT_TRUE(ez->testCollisionVsPointXY(5, 2));

  auto shot = make<ProjectileSprite>();
  shot->currLoc->set(1, 1);
  shot->unitRadius = 0.25;
  auto pz = make<Zone>(Zone::Owner(shot));
  EXPECT_EQ(pz->shape, "circle");
  EXPECT_EQ(pz->radius, 0.25);
  EXPECT_EQ(pz->centerX, 1);

  // Any other sprite only moves the centre.
  auto other = make<VEXILEntitySprite>();
  other->currLoc->set(7, 8);
  auto oz = Zone::make("square", 0, 0, 2);
  // Sets a hole so that its reset can be seen: taking this owner keeps the shape and radius but
  // puts min_radius back to 0.
  oz->set_min_radius(1);
  oz->set_ptr_owner(other);
  EXPECT_EQ(oz->shape, "square");
  EXPECT_EQ(oz->radius, 2);
  EXPECT_EQ(oz->min_radius, 0);
  EXPECT_EQ(oz->centerX, 7);
  EXPECT_EQ(oz->centerY, 8);

  // A defender with a hero and class: the hero's range, the class's hole and shape.
  auto hero = knight("ada");
  // Stops the test here if the hero has no class, as the next lines write through the pointer.
  ASSERT_TRUE(hero->class_ptr);
  hero->class_ptr->range_min = 1;
  hero->class_ptr->range_shape = "Box";
  auto defender = make<DefenderSprite>();
  defender->character = hero;
  // The defender's class and the hero's class are the same object, so the expected hole and shape
  // hold whichever pointer is read.
  defender->charClass = hero->class_ptr;
  defender->currLoc->set(4, 4);
  auto dz = make<Zone>(Zone::Owner(defender));
  // Compares with the range from the hero's own stats instead of a fixed number, so a change in
  // the knight's stats does not break the test. The next check rules out that both are merely 0.
  EXPECT_EQ(dz->radius, hero->getStats(true, true, -1, true)->range);
  EXPECT_GT(dz->radius, 0);
  EXPECT_EQ(dz->min_radius, 1);
  // The class's "Box" arrives as the zone's own shape name "square".
  EXPECT_EQ(dz->shape, "square");
  // Without a hero the reach and shape stay as set, the hole goes.
  defender->character = nullptr;
  auto kept = Zone::make("circle", 0, 0, 9);
  kept->set_min_radius(3);
  kept->set_ptr_owner(defender);
  EXPECT_EQ(kept->radius, 9);
  EXPECT_EQ(kept->min_radius, 0);
  EXPECT_EQ(kept->centerX, 4);

  // The copy shares the owner, keeps hole and shape, and moves alone.
  auto copy = dz->copy();
  EXPECT_EQ(copy->ptr_owner, dz->ptr_owner);
  EXPECT_EQ(copy->min_radius, 1);
  EXPECT_EQ(copy->shape, "square");
  EXPECT_EQ(copy->bounds->halfSize_x, dz->radius);
  // Moving the copy must leave the original's centre and bounds at 4, which would fail if both
  // zones shared one bounds object.
  copy->set_centerX(20);
  EXPECT_EQ(dz->centerX, 4);
  EXPECT_EQ(dz->bounds->center_x, 4);

  // Done last, since it clears the owner, bounds and hole that the checks above rely on.
  dz->destroy();
  EXPECT_FALSE(dz->ptr_owner);
  EXPECT_FALSE(dz->bounds);
  EXPECT_EQ(dz->min_radius, 0);
}

}  // namespace
}  // namespace com::corvanta::vexil
