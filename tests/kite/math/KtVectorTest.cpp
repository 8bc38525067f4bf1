/*
 * Checks KtVector's arithmetic on small exact numbers: lengths and angles, rotation, products,
 * projection, line intersections, bouncing, pooling and access by name. Exact results are compared
 * with EXPECT_EQ, while those that pass through trigonometry or division mostly get a tolerance.
 * Impossible results, such as the crossing of parallel lines, are reported as NaN coordinates,
 * which isValid detects. The pool is static, so its test clears it before counting.
 */
#include "kite/math/KtVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "vellum/core/Reflect.h"

using kite::math::KtPoint;
using kite::math::KtVector;
using vellum::core::make;
using vellum::core::Ref;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Builds the vector with make instead of taking it from the pool, so the many temporaries in these
// tests do not disturb the pool's length.
Ref<KtVector> vec(double x, double y) {
  return make<KtVector>(x, y);
}

// Records the order of coordinate writes.
class OrderVector : public KtVector {
 public:
  std::string log;
  // Logs first and then forwards to the base setter, so the coordinate is still stored and the
  // final values can be checked too.
  double set_x(double v) override {
    log += "x";
    return KtVector::set_x(v);
  }
  double set_y(double v) override {
    log += "y";
    return KtVector::set_y(v);
  }
};

}  // namespace

TEST(KtVector, EpsilonsAndZeroTests) {
  // Squaring 1e-7 in doubles lands just below the literal 1e-14. The boundary checks below rely on
  // this tiny gap.
  EXPECT_EQ(KtVector::EPSILON_SQUARED, 9.999999999999998e-15);
  EXPECT_LT(KtVector::EPSILON_SQUARED, 1e-14);
  EXPECT_FALSE(vec(1e-7, 0)->isZero());
  // Each coordinate is tested by itself. The length here is about 1.4e-7, above the tolerance, yet
  // the vector still counts as zero.
  EXPECT_TRUE(vec(9.9e-8, -9.9e-8)->isZero());
  // A product of exactly 1e-14 is not below the tolerance; one just below it is.
  EXPECT_FALSE(vec(1e-14, 0)->isPerpendicular(vec(1, 0)));
  EXPECT_TRUE(vec(9.99e-15, 0)->isPerpendicular(vec(1, 0)));
  EXPECT_FALSE(vec(1, 1e-14)->isParallel(vec(1, 0)));
  auto w = vec(0, 1);
  EXPECT_TRUE(w->isNormalized());
  // The squared length is off by about 2e-7, far more than the tolerance allows.
  EXPECT_FALSE(vec(0, 1.0000001)->isNormalized());
}

TEST(KtVector, NormalizeAndPolarProperties) {
  // 5e-8 is below the zero tolerance, so there is no usable direction. normalize then sets x to 1
  // and leaves y as it was, which avoids dividing by a tiny length.
  auto z = vec(0, 5e-8);
  z->normalize();
  EXPECT_EQ(z->x, 1);
  EXPECT_EQ(z->y, 5e-8);
  auto v = vec(3, 4);
  v->normalize();
  // The expected value is written as a multiplication by the reciprocal, which can differ from 3.0
  // / 5 in the last bit.
  EXPECT_DOUBLE_EQ(v->x, 3 * (1.0 / 5));
  EXPECT_DOUBLE_EQ(v->y, 4 * (1.0 / 5));

  auto p = vec(3, 4);
  EXPECT_EQ(p->get_length(), 5);
  EXPECT_DOUBLE_EQ(p->get_dx(), 0.6);
  EXPECT_DOUBLE_EQ(p->get_dy(), 0.8);
  EXPECT_DOUBLE_EQ(p->get_radians(), std::atan2(4, 3));
  EXPECT_DOUBLE_EQ(p->get_degrees(), std::atan2(4, 3) * (180 / 3.141592653589793));
  auto zero = vec(0, 0);
  EXPECT_EQ(zero->get_dx(), 0);
  EXPECT_EQ(zero->get_dy(), 0);
  EXPECT_EQ(zero->get_radians(), 0);
  // A zero vector has no direction to stretch, so it stays at zero, but the setter still returns
  // the requested length.
  EXPECT_EQ(zero->set_length(10), 10);
  EXPECT_EQ(zero->x, 0);
  // Setting an angle keeps the current length, and a length of 0 gives (0, 0) for every angle.
  zero->set_radians(1);
  EXPECT_EQ(zero->x, 0);
  EXPECT_EQ(zero->y, 0);

  p->set_length(10);
  EXPECT_NEAR(p->x, 6, 1e-12);
  EXPECT_NEAR(p->y, 8, 1e-12);
  p->set_degrees(90);
  EXPECT_NEAR(p->x, 0, 1e-12);
  EXPECT_NEAR(p->y, 10, 1e-12);
  p->set_radians(3.141592653589793);
  EXPECT_NEAR(p->x, -10, 1e-12);

  auto n = vec(1, 2);
  // The right normal is (-y, x) and the left one (y, -x), so (1, 2) gives (-2, 1) and (2, -1).
  EXPECT_EQ(n->get_rx(), -2);
  EXPECT_EQ(n->get_ry(), 1);
  EXPECT_EQ(n->get_lx(), 2);
  EXPECT_EQ(n->get_ly(), -1);
  auto r = n->rightNormal();
  auto l = n->leftNormal();
  EXPECT_EQ(r->x, -2);
  EXPECT_EQ(r->y, 1);
  EXPECT_EQ(l->x, 2);
  EXPECT_EQ(l->y, -1);
  r->put();
  l->put();
}

TEST(KtVector, AssignmentOrder) {
  auto v = make<OrderVector>();
  // Drops whatever construction may have logged, so that only the writes made by set are compared.
  v->log.clear();
  v->set(1, 2);
  EXPECT_EQ(v->log, "xy");
  v->log.clear();
  // zero writes y before x, the reverse of set. Subclasses that override the setters can observe
  // this order.
  v->zero();
  EXPECT_EQ(v->log, "yx");
  EXPECT_EQ(v->x, 0);
  EXPECT_EQ(v->y, 0);
}

TEST(KtVector, Rotation) {
  auto v = vec(1, 0);
  // With sine 1 and cosine 0, x becomes 1 * 0 - 0 * 1 = 0 and y becomes 1 * 1 + 0 * 0 = 1. Swapped
  // arguments would leave the vector at (1, 0).
  v->rotateWithTrig(1, 0);  // sine first
  EXPECT_EQ(v->x, 0);
  EXPECT_EQ(v->y, 1);
  auto w = vec(1, 0);
  w->rotateByDegrees(90);
  // The cosine of 90 degrees is not exactly 0 in doubles, hence the tolerance.
  EXPECT_NEAR(w->x, 0, 1e-15);
  EXPECT_NEAR(w->y, 1, 1e-15);
  w->rotateByRadians(3.141592653589793 / 2);
  EXPECT_NEAR(w->x, -1, 1e-15);
  EXPECT_NEAR(w->y, 0, 1e-15);
}

TEST(KtVector, ProductsAndPredicates) {
  auto a = vec(2, 3), b = vec(-3, 2), c = vec(4, 6);
  EXPECT_EQ(a->dotProduct(b), 0);
  EXPECT_TRUE(a->isPerpendicular(b));
  EXPECT_FALSE(a->isPerpendicular(c));
  EXPECT_TRUE(a->isParallel(c));
  EXPECT_EQ(a->crossProductLength(b), 2 * 2 - 3 * -3);
  // The perpendicular product is the cross product with its sign turned: -13 against 13.
  EXPECT_EQ(a->perpProduct(b), 3 * -3 - 2 * 2);
  // The argument is scaled to length 1 first, so (0, 10) acts as (0, 1) and the result is just y,
  // which is 3.
  EXPECT_DOUBLE_EQ(a->dotProdWithNormalizing(vec(0, 10)), 3);
  auto ten = vec(10, 0);
  a->dotProdWithNormalizing(ten);
  EXPECT_EQ(ten->x, 10);  // the argument is unchanged
  EXPECT_DOUBLE_EQ(vec(1, 0)->radiansBetween(vec(0, 3)), 3.141592653589793 / 2);
  EXPECT_DOUBLE_EQ(vec(1, 0)->degreesBetween(vec(-2, 0)), 180);
  // A zero vector has no angle to anything, and the result is NaN rather than 0.
  EXPECT_TRUE(std::isnan(vec(0, 0)->radiansBetween(vec(1, 0))));
  EXPECT_EQ(vec(0, 0)->dist(vec(3, 4)), 5);
  EXPECT_EQ(vec(1, 1)->distSquared(vec(4, 5)), 25);
  EXPECT_TRUE(vec(1, 2)->isValid());
  EXPECT_FALSE(vec(NaN, 0)->isValid());
  EXPECT_FALSE(vec(0, INF)->isValid());
  EXPECT_FALSE(vec(-INF, 0)->isValid());
}

TEST(KtVector, Projection) {
  // The dot product 6 divided by the squared length 4 gives 1.5, and 1.5 * (2, 0) is (3, 0).
  auto p = vec(3, 4)->projectTo(vec(2, 0));
  EXPECT_EQ(p->x, 3);
  EXPECT_EQ(p->y, 0);
  auto q = vec(3, 4)->projectToNormalized(vec(0, 1));
  EXPECT_EQ(q->x, 0);
  EXPECT_EQ(q->y, 4);
  // Projecting onto a zero vector divides 0 by 0, so the result has NaN coordinates.
  auto bad = vec(3, 4)->projectTo(vec(0, 0));
  EXPECT_FALSE(bad->isValid());
}

TEST(KtVector, SignOfTheSide) {
  auto o = vec(0, 0);
  EXPECT_EQ(o->sign(vec(1, 0), vec(2, 0)), 0);  // collinear
  EXPECT_EQ(o->sign(vec(1, 0), vec(0, 1)), 1);
  EXPECT_EQ(o->sign(vec(0, 1), vec(1, 0)), -1);
  // The product is only about 1e-300, yet the sign is still 1: unlike isParallel, this check has
  // no tolerance near 0.
  EXPECT_EQ(o->sign(vec(1e-200, 0), vec(0, 1e-100)), 1);
}

TEST(KtVector, IntersectionsOfLinesAndSegments) {
  // The line through (0, 0) along (2, 0) and the one through (1, -1) along (0, 2).
  auto dir = vec(2, 0), a = vec(0, 0), b = vec(1, -1), v = vec(0, 2);
  // The lines meet at (1, 0), halfway along dir, so the ratio is 1 / 2.
  EXPECT_DOUBLE_EQ(dir->ratio(a, b, v), 0.5);
  auto hit = dir->findIntersection(a, b, v);
  EXPECT_EQ(hit->x, 1);
  EXPECT_EQ(hit->y, 0);
  auto inBounds = dir->findIntersectionInBounds(a, b, v);
  EXPECT_EQ(inBounds->x, 1);
  EXPECT_EQ(inBounds->y, 0);

  // Shared scratch: a second call does not depend on the first.
  auto again = vec(0, 3)->findIntersection(vec(5, 0), vec(0, 1), vec(1, 0));
  EXPECT_EQ(again->x, 5);
  EXPECT_EQ(again->y, 1);
  auto first = dir->findIntersection(a, b, v);
  EXPECT_EQ(first->x, 1);

  // Outside the segments, at the start (t = 0) and at the far end (t = 1).
  EXPECT_FALSE(vec(2, 0)->findIntersectionInBounds(vec(0, 0), vec(3, -1), vec(0, 2))->isValid());
  // The crossing lies at (0, 0), where t is 0, and is rejected, while t = 1 below is accepted. The
  // range is open at the start and closed at the end.
  EXPECT_FALSE(vec(2, 0)->findIntersectionInBounds(vec(0, 0), vec(0, -1), vec(0, 2))->isValid());
  auto end = vec(2, 0)->findIntersectionInBounds(vec(0, 0), vec(2, -1), vec(0, 2));
  EXPECT_EQ(end->x, 2);
  EXPECT_EQ(end->y, 0);

  // Parallel, collinear and zero directions give NaN.
  EXPECT_TRUE(std::isnan(vec(1, 0)->ratio(vec(0, 0), vec(0, 1), vec(2, 0))));
  EXPECT_TRUE(std::isnan(vec(1, 0)->ratio(vec(0, 0), vec(0.5, 0), vec(1, 0))));
  EXPECT_TRUE(std::isnan(vec(0, 0)->ratio(vec(0, 0), vec(0, 1), vec(1, 0))));
  EXPECT_TRUE(std::isnan(vec(1, 0)->ratio(vec(0, 0), vec(0, 1), vec(0, 0))));
  auto target = vec(7, 7);
  // The given target is returned even without a crossing, and its old 7s are overwritten with NaN
  // so that they cannot pass for a result.
  EXPECT_EQ(vec(1, 0)->findIntersection(vec(0, 0), vec(0, 1), vec(2, 0), target), target);
  EXPECT_TRUE(std::isnan(target->x) && std::isnan(target->y));
}

TEST(KtVector, TruncateAndBounce) {
  auto v = vec(3, 4);
  // The limit only shortens: a length of 5 is under 10 and stays.
  v->truncate(10);
  EXPECT_NEAR(v->x, 3, 1e-12);
  EXPECT_NEAR(v->y, 4, 1e-12);
  v->truncate(1);
  EXPECT_NEAR(v->x, 0.6, 1e-12);
  EXPECT_NEAR(v->y, 0.8, 1e-12);
  auto z = vec(0, 0);
  z->truncate(1);
  EXPECT_EQ(z->x, 0);
  auto n = vec(3, 4);
  // A NaN limit is not ignored; it makes the coordinates NaN.
  n->truncate(NaN);
  EXPECT_TRUE(std::isnan(n->x));

  auto b = vec(1, -1);
  // By default the part along the normal is fully reversed, so y goes from -1 to 1. With the
  // factor 0 below, that part is removed and y ends at 0.
  b->bounce(vec(0, 1));
  EXPECT_EQ(b->x, 1);
  EXPECT_EQ(b->y, 1);
  auto flat = vec(1, -1);
  flat->bounce(vec(0, 1), 0);
  EXPECT_EQ(flat->x, 1);
  EXPECT_EQ(flat->y, 0);
  auto f = vec(1, -1);
  f->bounceWithFriction(vec(0, 1));
  EXPECT_EQ(f->x, 0);  // friction 0 removes the surface part
  EXPECT_EQ(f->y, 1);
  auto g = vec(2, -1);
  // The first factor scales the reversed normal part, 1 * 0.5 = 0.5, and the second the part along
  // the surface, 2 * 0.25 = 0.5.
  g->bounceWithFriction(vec(0, 1), 0.5, 0.25);
  EXPECT_EQ(g->x, 0.5);
  EXPECT_EQ(g->y, 0.5);
}

TEST(KtVector, NewVectorsComeFromThePool) {
  auto a = vec(1, 2);
  auto s = a->scaleNew(2);
  auto sum = a->addNew(vec(1, 1));
  auto diff = a->subtractNew(vec(1, 1));
  auto neg = a->negateNew();
  EXPECT_EQ(s->x, 2);
  EXPECT_EQ(s->y, 4);
  EXPECT_EQ(sum->x, 2);
  EXPECT_EQ(diff->y, 1);
  EXPECT_EQ(neg->x, -1);
  EXPECT_EQ(neg->y, -2);
  // The methods ending in New must leave their source as it was.
  EXPECT_EQ(a->x, 1);
  EXPECT_EQ(a->y, 2);
  auto target = vec(0, 0);
  EXPECT_EQ(a->clone(target), target);
  EXPECT_EQ(target->y, 2);
}

TEST(KtVector, PoolKeepsEachVectorOnce) {
  auto& pool = KtVector::_pool();
  // Earlier tests may have left vectors in the shared pool, so the counts below are only reliable
  // after clearing.
  pool.clear();
  EXPECT_EQ(pool.get_length(), 0);
  // An empty pool creates a vector on demand and does not count it as held.
  auto fresh = pool.get();
  EXPECT_EQ(fresh->x, 0);
  EXPECT_EQ(pool.get_length(), 0);
  pool.preAllocate(3);
  EXPECT_EQ(pool.get_length(), 3);
  pool.clear();

  auto v = KtVector::get(1, 2);
  EXPECT_FALSE(v->_inPool);
  v->put();
  v->put();
  EXPECT_TRUE(v->_inPool);
  EXPECT_EQ(pool.get_length(), 1);
  pool.put(v);  // already held
  EXPECT_EQ(pool.get_length(), 1);
  auto again = KtVector::get(5, 6);
  EXPECT_EQ(again, v);
  EXPECT_FALSE(again->_inPool);
  EXPECT_EQ(again->x, 5);
  pool.put(again);  // only a stale entry: stored again
  EXPECT_EQ(pool.get_length(), 1);
  // clear returns the vectors it removed, here the single one stored just above.
  auto old = pool.clear();
  EXPECT_EQ(old.size(), 1u);
  EXPECT_EQ(pool.get_length(), 0);

  // Point operations never release a vector: vectors are never weak.
  auto p = KtPoint::get(0, 0);
  auto arg = vec(1, 1);
  p->addPoint(arg);
  EXPECT_FALSE(arg->_inPool);
  p->put();
}

TEST(KtVector, ReachableByName) {
  // Creation by name returns a general object, so the cast is needed, and the null check stops the
  // test before v is used.
  auto obj = vellum::core::Reflect::createInstance("kite.math.KtVector");
  auto v = vellum::core::cast<KtVector>(obj);
  ASSERT_NE(v, nullptr);
  v->set(3, 4);
  EXPECT_EQ(vellum::core::Reflect::getProperty(*v, "length").as<double>(), 5);
  vellum::core::Reflect::setProperty(*v, "length", 10.0);
  EXPECT_NEAR(v->x, 6, 1e-12);
  EXPECT_EQ(vellum::core::Reflect::getProperty(*v, "rx").as<double>(), -v->y);
  // dx can be read on a vector, but writing it by name throws instead of being silently ignored.
  EXPECT_THROW(vellum::core::Reflect::setProperty(*v, "dx", 1.0), vellum::core::Error);
}
