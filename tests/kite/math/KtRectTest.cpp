/*
 * Checks how rectangles move in and out of KtRect's shared pool, and how its edge, overlap, union
 * and rounding arithmetic treats touching edges, NaN and negative sizes. The pool is static and
 * outlives a single test, so the tests compare its length before and after a step, or check object
 * identity right after a release, instead of assuming a starting count. Several calls hand a weak
 * argument back to the pool, so a test keeps its own reference when it needs to inspect that
 * argument afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Reflect.h"

using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Compares exactly, without a tolerance, so callers need values that come out exact in a double. A
// NaN field fails here, because NaN equals nothing; NaN results need std::isnan.
void expectRect(const Ref<KtRect>& r, double x, double y, double w, double h) {
  EXPECT_EQ(r->x, x);
  EXPECT_EQ(r->y, y);
  EXPECT_EQ(r->width, w);
  EXPECT_EQ(r->height, h);
}

}  // namespace

TEST(KtRect, GetWeakAndPut) {
  auto r = KtRect::get(1, 2, 3, 4);
  expectRect(r, 1, 2, 3, 4);
  EXPECT_FALSE(r->_weak || r->_inPool);
  int before = KtRect::_pool().get_length();
  r->put();
  // The second put must change nothing. Two entries for one object would let two later gets hand
  // out the same rectangle.
  r->put();
  EXPECT_EQ(KtRect::_pool().get_length(), before + 1);
  EXPECT_TRUE(r->_inPool);
  expectRect(r, 1, 2, 3, 4);  // a free rectangle keeps its values

  // The pool hands out the rectangle released last, so this is r again, now marked weak and no
  // longer in the pool.
  auto w = KtRect::weak(5, 6, 7, 8);
  EXPECT_EQ(w, r);
  EXPECT_TRUE(w->_weak);
  EXPECT_FALSE(w->_inPool);

  auto plain = KtRect::get();
  plain->putWeak();  // not weak: nothing
  EXPECT_FALSE(plain->_inPool);
}

TEST(KtRect, AWeakArgumentOfOverlapsGoesBackToThePool) {
  auto r = KtRect::get(0, 0, 10, 10);
  auto w = KtRect::weak(5, 5, 10, 10);
  EXPECT_TRUE(r->overlaps(w));
  EXPECT_TRUE(w->_inPool);
  EXPECT_FALSE(w->_weak);
  // Proves that the release really stored the object: the next get returns the very same one.
  EXPECT_EQ(KtRect::get(), w);
}

TEST(KtRect, OverlapIsStrict) {
  struct Case {
    double x, y, w, h;
    bool overlaps;
  };
  const Case cases[] = {
      {10, 0, 5, 5, false},                        // shares the right edge
      {10, 10, 5, 5, false},                       // shares a corner
      {0, -5, 10, 5, false},                       // shares the top edge
      {9.5, 9.5, 5, 5, true}, {2, 2, 1, 1, true},  // inside
      {NAN, 0, 5, 5, false},
  };
  for (const auto& c : cases) {
    auto r = KtRect::get(0, 0, 10, 10);
    // Each pass needs a new weak argument, since overlaps releases the one it gets. The NaN row is
    // false because ordered comparisons with NaN fail.
    EXPECT_EQ(r->overlaps(KtRect::weak(c.x, c.y, c.w, c.h)), c.overlaps) << c.x << "," << c.y;
  }
}

TEST(KtRect, IntersectionOfRectanglesThatOnlyTouchIsEmpty) {
  auto r = KtRect::get(0, 0, 10, 10);
  auto i = r->intersection(KtRect::get(10, 0, 5, 5));
  expectRect(i, 0, 0, 0, 0);
  // Left is max(0, 5) = 5, top max(0, -5) = 0, right min(10, 15) = 10 and bottom min(10, 5) = 5,
  // which gives a 5 by 5 result.
  auto j = r->intersection(KtRect::get(5, -5, 10, 10));
  expectRect(j, 5, 0, 5, 5);
  EXPECT_NE(j, r);
}

TEST(KtRect, IntersectionWithAWeakArgumentReturnsThatObject) {
  auto r = KtRect::get(0, 0, 10, 10);
  auto w = KtRect::weak(5, 5, 10, 10);
  // The weak argument is reused for the result, so its old values are overwritten. It comes back
  // neither pooled nor weak, and the caller now holds an ordinary rectangle.
  auto i = r->intersection(w);
  EXPECT_EQ(i, w);
  expectRect(i, 5, 5, 5, 5);
  EXPECT_FALSE(i->_inPool);
  EXPECT_FALSE(i->_weak);
}

TEST(KtRect, ContainsPointCountsEdgesAndCorners) {
  struct Case {
    double px, py;
    bool inside;
  };
  for (Case c : {Case{0, 0, true}, Case{10, 10, true}, Case{10, 5, true}, Case{10.01, 5, false},
                 Case{5, -0.01, false}, Case{NAN, 5, false}}) {
    auto r = KtRect::get(0, 0, 10, 10);
    auto p = KtPoint::weak(c.px, c.py);
    EXPECT_EQ(r->containsPoint(p), c.inside) << c.px << "," << c.py;
    EXPECT_TRUE(p->_inPool);
  }
  // The right edge is 10 - 5 = 5, left of x = 10. No px can be both at least 10 and at most 5, so
  // 7 is outside.
  auto negative = KtRect::get(10, 0, -5, 10);
  EXPECT_FALSE(negative->containsPoint(KtPoint::weak(7, 5)));
}

TEST(KtRect, IsEmpty) {
  EXPECT_TRUE(KtRect::get(0, 0, 0, 5)->get_isEmpty());
  EXPECT_TRUE(KtRect::get(0, 0, 5, 0)->get_isEmpty());
  // Only a size of exactly 0 counts as empty; a negative width does not.
  EXPECT_FALSE(KtRect::get(0, 0, -5, 3)->get_isEmpty());
}

TEST(KtRect, EqualsWithinOneTenMillionthOnEveryValue) {
  auto r = KtRect::get(1, 2, 3, 4);
  EXPECT_TRUE(r->equals(KtRect::weak(1.00000005, 2, 3, 4.00000009)));
  EXPECT_TRUE(KtRect::get()->equals(KtRect::weak(0, 0, 0, 0.0000001)));  // the bound itself
  EXPECT_FALSE(r->equals(KtRect::weak(1, 2, 3.000001, 4)));
  EXPECT_FALSE(r->equals(KtRect::weak(1, NAN, 3, 4)));
}

TEST(KtRect, RoundingTable) {
  struct Case {
    double v;
    double floor, ceil, round;
  };
  // Halves round towards positive infinity: 2.5 gives 3 and -2.5 gives -2. Results are limited to
  // 32-bit integers, so 2147483648 (2 to the 31st) wraps to the lowest value. Infinity and NaN
  // have fixed results of their own.
  const Case cases[] = {
      {2.5, 2, 3, 3},
      {-2.5, -3, -2, -2},
      {-0.4, -1, 0, 0},
      {-0.5, -1, 0, 0},
      {2147483648.0, -2147483648.0, -2147483648.0, -2147483648.0},
      {INFINITY, 0, 0, 0},
      {NAN, -2147483648.0, -2147483648.0, -2147483648.0},
  };
  for (const auto& c : cases) {
    // The value goes through a different field in each of these checks, so between them x, y,
    // width and height are all covered.
    EXPECT_EQ(KtRect::get(c.v, 0, 0, c.v)->floor().x, c.floor) << c.v;
    EXPECT_EQ(KtRect::get(0, c.v, 0, 0)->ceil().y, c.ceil) << c.v;
    EXPECT_EQ(KtRect::get(0, 0, c.v, 0)->round().width, c.round) << c.v;
    EXPECT_EQ(KtRect::get(0, 0, 0, c.v)->floor().height, c.floor) << c.v;
  }
}

TEST(KtRect, EdgeProperties) {
  auto r = KtRect::get(0, 0, 30, 5);
  // Moving the left edge keeps the right one in place: the width becomes 30 - 10 = 20. The setter
  // returns the assigned value, not the new width.
  EXPECT_EQ(r->set_left(10), 10);
  expectRect(r, 10, 0, 20, 5);
  EXPECT_EQ(r->get_right(), 30);

  r->set(0, 0, 30, 5);
  r->set_right(10);
  expectRect(r, 0, 0, 10, 5);

  r->set(0, 0, 30, 5);
  // The bottom stays at 5, so the height drops to 5 - 2 = 3. Setting the bottom to 10 then keeps
  // the top at 2 and gives 8.
  r->set_top(2);
  expectRect(r, 0, 2, 30, 3);
  r->set_bottom(10);
  expectRect(r, 0, 2, 30, 8);

  vellum::core::Reflect::setProperty(*r, "left", 5.0);
  expectRect(r, 5, 2, 25, 8);
}

TEST(KtRect, UnionsAndPoints) {
  auto r = KtRect::get(0, 0, 10, 10);
  // The union spans x from 0 to 15 and y from -5 to 10, so both sides are 15.
  r->unionWith(KtRect::weak(5, -5, 10, 10));
  expectRect(r, 0, -5, 15, 15);

  auto q = KtRect::get(99, 99, 1, 1);
  auto p1 = KtPoint::weak(5, 8), p2 = KtPoint::weak(1, 2);
  // The points may come in any order: the smaller coordinates (1, 2) become the corner, and the
  // differences 4 and 6 the size.
  q->fromTwoPoints(p1, p2);
  expectRect(q, 1, 2, 4, 6);
  EXPECT_TRUE(p1->_inPool && p2->_inPool);

  auto s = KtRect::get(0, 0, 2, 2);
  s->unionWithPoint(KtPoint::weak(-1, 5));
  expectRect(s, -1, 0, 3, 5);

  auto n = KtRect::get(0, 0, 2, 2);
  // NaN is not skipped; it spreads into the result.
  n->unionWith(KtRect::weak(NAN, 0, 1, 1));
  EXPECT_TRUE(std::isnan(n->x));
}

TEST(KtRect, CopyTo) {
  auto r = KtRect::get(1, 2, 3, 4);
  auto w = KtRect::weak();
  // The returned reference is already in the pool. Its values can be read only until the pool
  // hands it out again.
  auto result = r->copyTo(w);
  EXPECT_EQ(result, w);
  expectRect(result, 1, 2, 3, 4);
  EXPECT_TRUE(w->_inPool);  // the target is released

  auto c = KtRect::get();
  c->copyFrom(KtRect::weak(4, 3, 2, 1));
  expectRect(c, 4, 3, 2, 1);
}

TEST(KtRect, FlashRectangles) {
  auto r = KtRect::get(1, 2, 3, 4);
  EXPECT_EQ(r->copyToFlash(), vellum::geom::Rectangle(1, 2, 3, 4));
  vellum::geom::Rectangle f;
  // With a target given, the call fills it and returns a reference to that same object, not a
  // copy.
  EXPECT_EQ(&r->copyToFlash(f), &f);
  EXPECT_EQ(f, vellum::geom::Rectangle(1, 2, 3, 4));
  r->copyFromFlash(vellum::geom::Rectangle(5, 6, 7, 8));
  expectRect(r, 5, 6, 7, 8);
}

TEST(KtRect, SetOffsetAndFriends) {
  auto r = KtRect::get(1, 2, 3, 4);
  r->set();
  expectRect(r, 0, 0, 0, 0);
  r->setPosition(1, 2).setSize(3, 4).offset(1, -1);
  expectRect(r, 2, 1, 3, 4);
}

TEST(KtRect, ToString) {
  // Fractions are limited to three decimals, and whole numbers print without a decimal point.
  EXPECT_EQ(KtRect::get(1, 2.5, 3, 0.12345)->toString(), "(x: 1 | y: 2.5 | w: 3 | h: 0.123)");
  EXPECT_EQ(KtRect::get()->toString(), "(x: 0 | y: 0 | w: 0 | h: 0)");
}
