/*
 * Tests KtPoint, a pooled two-coordinate point, and KtCallbackPoint, which reports writes to its
 * coordinates. Points come from get() or weak() and return to one static pool, either through
 * put() or, for weak ones, when an operation has used them as its argument. That pool is shared by
 * the tests, so they compare its length before and after rather than expect a fixed size.
 * Coordinate writes go through virtual setters; a spy subclass records them, and the callback
 * tests rely on the same path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kite/KtG.h"
#include "kite/math/KtCallbackPoint.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/DebuggerFrontEnd.h"
#include "vellum/core/Reflect.h"

using kite::math::KtCallbackPoint;
using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Records every coordinate write, so tests can see which operations use the setters.
class SetterSpy : public KtPoint {
 public:
  double set_x(double v) override {
    // The write is logged and then passed on, so the spy still behaves as a normal point.
    log += "x";
    return KtPoint::set_x(v);
  }
  double set_y(double v) override {
    log += "y";
    return KtPoint::set_y(v);
  }
  std::string log;
};

}  // namespace

TEST(KtPoint, GetAndWeakSetCoordinatesAndFlags) {
  // An empty pool means get() cannot hand back a point left over from another test, with its old
  // coordinates or flags.
  KtPoint::_pool().clear();
  auto p = KtPoint::get();
  EXPECT_EQ(p->x, 0);
  EXPECT_EQ(p->y, 0);
  EXPECT_FALSE(p->_weak);
  EXPECT_FALSE(p->_inPool);
  auto w = KtPoint::weak(3, 4);
  EXPECT_EQ(w->x, 3);
  EXPECT_EQ(w->y, 4);
  EXPECT_TRUE(w->_weak);
}

TEST(KtPoint, PutTwiceAddsThePointOnce) {
  auto p = KtPoint::get(1, 2);
  int before = KtPoint::_pool().get_length();
  p->put();
  // The second put() must do nothing. If the point entered the pool twice, two later get() calls
  // would share one object.
  p->put();
  EXPECT_EQ(KtPoint::_pool().get_length(), before + 1);
  EXPECT_TRUE(p->_inPool);
  auto again = KtPoint::get(5, 6);
  EXPECT_EQ(again, p);  // the pool hands back what it took in last
  EXPECT_FALSE(again->_inPool);
}

TEST(KtPoint, ReleasingOperationsReturnWeakArgumentsOnly) {
  auto a = KtPoint::get(1, 1);
  auto w = KtPoint::weak(2, 3);
  // Taken after both points have left the pool, so the only change counted is the return of w.
  int before = KtPoint::_pool().get_length();
  a->addPoint(w);
  EXPECT_EQ(a->x, 3);
  EXPECT_EQ(a->y, 4);
  EXPECT_TRUE(w->_inPool);
  // Release also clears the weak flag, so the point does not carry it into its next use.
  EXPECT_FALSE(w->_weak);
  EXPECT_EQ(KtPoint::_pool().get_length(), before + 1);

  auto strong = KtPoint::get(1, 1);
  a->subtractPoint(strong);
  EXPECT_FALSE(strong->_inPool);
  EXPECT_EQ(a->x, 2);
  EXPECT_EQ(a->y, 3);

  // Each releasing operation gives a weak argument back.
  auto check = [](auto op) {
    // Each operation needs its own weak point, because the call under test gives it up.
    auto arg = KtPoint::weak(1, 1);
    op(arg);
    EXPECT_TRUE(arg->_inPool);
  };
  check([&](const Ref<KtPoint>& p) { a->copyFrom(p); });
  check([&](const Ref<KtPoint>& p) { a->distanceTo(p); });
  check([&](const Ref<KtPoint>& p) { a->rotate(p, 10); });
  check([&](const Ref<KtPoint>& p) { a->angleBetween(p); });
  check([&](const Ref<KtPoint>& p) { a->equals(p); });
}

TEST(KtPoint, OperationsNeverReleaseThePointTheyAreCalledOn) {
  auto w = KtPoint::weak(1, 2);
  // The calls chain on the same point. If add() released a weak receiver, scale() would already be
  // working on a pooled object.
  w->add(1, 1).scale(2).floor();
  w->copyTo(KtPoint::get());
  EXPECT_TRUE(w->_weak);
  EXPECT_FALSE(w->_inPool);
}

TEST(KtPoint, CopyTo) {
  auto a = KtPoint::get(7, 8);
  // Without a destination copyTo() supplies a separate point; with one, as below, it fills and
  // returns that same object.
  auto made = a->copyTo();
  EXPECT_NE(made, a);
  EXPECT_EQ(made->x, 7);
  EXPECT_EQ(made->y, 8);
  EXPECT_FALSE(made->_inPool);

  auto w = KtPoint::weak();
  EXPECT_EQ(a->copyTo(w), w);
  EXPECT_EQ(w->x, 7);
  EXPECT_TRUE(w->_weak);  // the destination is not released
  EXPECT_FALSE(w->_inPool);
}

TEST(KtPoint, FlashPoints) {
  auto a = KtPoint::get(1, 2);
  vellum::geom::Point f(10, 20);
  a->addToFlash(f);
  // The flash point is changed in place: (10 + 1, 20 + 2). The two subtractions that follow bring
  // it from (11, 22) to (9, 18).
  EXPECT_EQ(f, vellum::geom::Point(11, 22));
  a->subtractFromFlash(f);
  a->subtractFromFlash(f);
  EXPECT_EQ(f, vellum::geom::Point(9, 18));
  EXPECT_EQ(a->copyToFlash(), vellum::geom::Point(1, 2));
  a->copyFromFlash(vellum::geom::Point(-3, 4));
  EXPECT_EQ(a->x, -3);
  EXPECT_EQ(a->y, 4);
}

TEST(KtPoint, ContainmentCountsAllFourEdges) {
  auto p = KtPoint::get(10, 20);
  EXPECT_TRUE(p->inCoords(0, 0, 10, 20));
  EXPECT_FALSE(p->inCoords(0, 0, 9.99, 20));
  auto r = KtRect::weak(0, 0, 10, 20);
  EXPECT_TRUE(p->inRect(r));
  EXPECT_TRUE(r->_weak);  // inRect only reads the rectangle
  EXPECT_FALSE(r->_inPool);
}

TEST(KtPoint, EqualsWithinOneTenMillionth) {
  struct Case {
    double dx;
    bool equal;
  };
  // The tolerance includes its limit and works in both directions, while NaN is equal to nothing.
  for (Case c :
       {Case{0.0000001, true}, Case{0.0000002, false}, Case{-0.0000001, true}, Case{NAN, false}}) {
    auto a = KtPoint::get(0, 0);
    EXPECT_EQ(a->equals(KtPoint::weak(c.dx, 0)), c.equal) << c.dx;
  }
}

TEST(KtPoint, RoundingTable) {
  struct Case {
    double x, y;
    char op;
    double ex, ey;
  };
  // Halves round upwards, so -1.5 gives -1 and -2.5 gives -2. Results pass through 32-bit
  // integers: 4294967297.5 is floored to 4294967297, less 2^32 is 1. Infinity becomes 0 and NaN
  // the lowest integer, so rounding never leaves either in a coordinate here.
  const Case cases[] = {
      {1.5, -1.5, 'r', 2, -1},
      {-0.5, 0.5, 'f', -1, 0},
      {-0.5, 0.5, 'c', 0, 1},
      {-2.5, 2.5, 'r', -2, 3},
      {2147483648.0, 4294967297.5, 'f', -2147483648.0, 1},  // wraps modulo 2^32
      {INFINITY, NAN, 'f', 0, -2147483648.0},
  };
  for (const auto& c : cases) {
    auto p = KtPoint::get(c.x, c.y);
    if (c.op == 'r') p->round();
    if (c.op == 'f') p->floor();
    if (c.op == 'c') p->ceil();
    EXPECT_EQ(p->x, c.ex) << c.x << " " << c.op;
    EXPECT_EQ(p->y, c.ey) << c.y << " " << c.op;
  }
}

TEST(KtPoint, AngleBetweenIsExactAtMultiplesOf45) {
  struct Case {
    double x, y, angle;
  };
  // Angles are in degrees from straight up, clockwise with y pointing down: (1, 0) is 90 and (0,
  // 1) is 180. Between multiples of 45 the result is approximate; for (2, 1) the true angle is
  // about 116.57, but 120 is expected. Coinciding points give 0.
  const Case cases[] = {{1, 0, 90},    {0, 1, 180},   {-1, 0, -90}, {0, -1, 0}, {1, 1, 135},
                        {-1, 1, -135}, {-1, -1, -45}, {1, -1, 45},  {0, 0, 0},  {2, 1, 120}};
  for (const auto& c : cases) {
    auto origin = KtPoint::get(0, 0);
    EXPECT_NEAR(origin->angleBetween(KtPoint::weak(c.x, c.y)), c.angle, 1e-9) << c.x << "," << c.y;
  }
}

TEST(KtPoint, RotateUsesTheFastSine) {
  auto p = KtPoint::get(1, 0);
  p->rotate(KtPoint::weak(0, 0), 90);
  EXPECT_NEAR(p->x, 0, 1e-9);
  EXPECT_NEAR(p->y, 1, 1e-9);

  auto q = KtPoint::get(1, 0);
  q->rotate(KtPoint::weak(0, 0), 45);
  // The true value is about 0.70711. The expected 0.70781 fixes the error of the fast sine, so
  // switching to std::sin would fail here.
  EXPECT_NEAR(q->x, 0.70781, 1e-5);
  EXPECT_NEAR(q->y, 0.70781, 1e-5);

  // About a pivot other than the origin, clockwise on screen.
  auto r = KtPoint::get(12, 5);
  // The offset from the pivot, (2, 0), turns into (0, 2), which puts the point at (10, 7).
  r->rotate(KtPoint::weak(10, 5), 90);
  EXPECT_NEAR(r->x, 10, 1e-9);
  EXPECT_NEAR(r->y, 7, 1e-9);
}

TEST(KtPoint, DistanceIsExact) {
  auto p = KtPoint::get(1, 1);
  EXPECT_DOUBLE_EQ(p->distanceTo(KtPoint::weak(4, 5)), 5);
}

TEST(KtPoint, Transform) {
  auto p = KtPoint::get(1, 1);
  p->transform(vellum::geom::Matrix());
  EXPECT_EQ(p->x, 1);
  EXPECT_EQ(p->y, 1);
  // x becomes 2 × 1 + 1 = 3 and y becomes 3 × 1 = 3.
  p->transform(vellum::geom::Matrix(2, 0, 0, 3, 1, 0));
  EXPECT_EQ(p->x, 3);
  EXPECT_EQ(p->y, 3);
  // Both results come from the old coordinates.
  auto q = KtPoint::get(1, 2);
  // This matrix swaps the coordinates. If the new x of 2 were stored before y was worked out, y
  // would come out as 2 instead of 1.
  q->transform(vellum::geom::Matrix(0, 1, 1, 0));
  EXPECT_EQ(q->x, 2);
  EXPECT_EQ(q->y, 1);
}

TEST(KtPoint, ChangesGoThroughTheSetters) {
  auto p = make<SetterSpy>();
  // Drops anything logged while the point was being made, so only the calls below count.
  p->log.clear();
  p->set(1, 2);
  p->add(1, 1);
  p->scale(2);
  p->round();
  p->copyFrom(KtPoint::weak(1, 1));
  // Five operations, each writing x once and then y once.
  EXPECT_EQ(p->log, "xyxyxyxyxy");
  p->log.clear();
  // Setting a property by name must also reach the setter, or subclasses would miss the change.
  vellum::core::Reflect::setProperty(*p, "x", 5.0);
  EXPECT_EQ(p->log, "x");
  EXPECT_EQ(p->x, 5);
}

TEST(KtPoint, ToStringRoundsToTheDebuggerPrecision) {
  EXPECT_EQ(KtPoint::get(1.23456, 2)->toString(), "(x: 1.235 | y: 2)");
  EXPECT_EQ(KtPoint::get(-0.5, 1e20)->toString(), "(x: -0.5 | y: 1e+20)");
  // The debugger is shared, so its precision is put back at the end. The EXPECT checks do not stop
  // the test, so a mismatch still reaches that line.
  int saved = kite::KtG::debugger->precision;
  kite::KtG::debugger->precision = 1;
  EXPECT_EQ(KtPoint::get(1.23456, 2)->toString(), "(x: 1.2 | y: 2)");
  kite::KtG::debugger->precision = saved;
}

TEST(KtPoint, CreatedByName) {
  auto obj = vellum::core::Reflect::createInstance("kite.math.KtPoint");
  auto p = vellum::core::cast<KtPoint>(obj);
  // ASSERT rather than EXPECT, because the next line dereferences the pointer.
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->x, 0);
}

namespace {

// Hands out callbacks that append their tag to one string, which shows both which ran and in what
// order. They hold a pointer to this object, so it must outlive the points using them; the tests
// declare it first for that reason.
struct CallbackLog {
  std::string text;
  KtCallbackPoint::Callback make(char tag) {
    return KtCallbackPoint::Callback([this, tag](KtPoint&) { text += tag; });
  }
};

}  // namespace

TEST(KtCallbackPoint, OneCallbackServesAllThree) {
  CallbackLog log;
  auto p = make<KtCallbackPoint>(log.make('a'));
  EXPECT_EQ(log.text, "");  // nothing runs during construction
  p->set_x(1);
  EXPECT_EQ(log.text, "a");
  p->set_y(1);
  EXPECT_EQ(log.text, "aa");
  log.text.clear();
  p->set(2, 3);
  // set() runs the x callback, the y callback and then the one for the whole change, hence three
  // letters.
  EXPECT_EQ(log.text, "aaa");
}

TEST(KtCallbackPoint, WhichCallbacksEachChangeFires) {
  CallbackLog log;
  auto p = make<KtCallbackPoint>(log.make('x'), log.make('y'), log.make('s'));
  struct Case {
    const char* name;
    std::function<void()> op;
    const char* fired;
  };
  // Only set and transform also fire the third callback; the other operations report x and y
  // alone. Callbacks follow writes, not changes of value: the identity transform fires all three
  // though the coordinates stay the same.
  const Case cases[] = {
      {"set", [&] { p->set(1, 2); }, "xys"},
      {"transform", [&] { p->transform(vellum::geom::Matrix()); }, "xys"},
      {"add", [&] { p->add(1, 1); }, "xy"},
      {"addPoint", [&] { p->addPoint(KtPoint::weak(1, 1)); }, "xy"},
      {"scale", [&] { p->scale(2); }, "xy"},
      {"floor", [&] { p->floor(); }, "xy"},
      {"rotate", [&] { p->rotate(KtPoint::weak(), 30); }, "xy"},
      {"copyFromFlash", [&] { p->copyFromFlash(vellum::geom::Point()); }, "xy"},
      {"copyTo into it", [&] { KtPoint::get(1, 1)->copyTo(p); }, "xy"},
      {"y alone", [&] { p->set_y(4); }, "y"},
  };
  for (const auto& c : cases) {
    // The cases share one point and its coordinates build up, but the log starts empty for each.
    log.text.clear();
    c.op();
    EXPECT_EQ(log.text, c.fired) << c.name;
  }
}

TEST(KtCallbackPoint, IsNeverPooledAndFiresNothingOnceDestroyed) {
  CallbackLog log;
  auto p = make<KtCallbackPoint>(log.make('a'));
  int before = KtPoint::_pool().get_length();
  // put() leaves a callback point alone. In the pool it could be handed out by get() as an
  // ordinary point with callbacks still attached.
  p->put();
  EXPECT_EQ(KtPoint::_pool().get_length(), before);
  EXPECT_FALSE(p->_inPool);
  p->destroy();
  // After destroy() the coordinates can still be written; only the callbacks are gone.
  p->set(1, 2);
  EXPECT_EQ(log.text, "");
  EXPECT_EQ(p->x, 1);
}

TEST(KtCallbackPoint, ACallbackMayDestroyItsOwnPoint) {
  std::string log;
  // Declared before it is filled, because the callback refers to the point that is built from it.
  Ref<KtCallbackPoint> p;
  auto big = std::make_shared<std::string>("kept alive while running");
  // big is captured by value and so is stored in the callback itself. Reading it after destroy()
  // checks that the running callback keeps its captures until it returns.
  p = make<KtCallbackPoint>(KtCallbackPoint::Callback([&, big](KtPoint&) {
                              log += "x";
                              p->destroy();
                              log += *big == "kept alive while running" ? "!" : "?";
                            }),
                            KtCallbackPoint::Callback([&](KtPoint&) { log += "y"; }));
  p->set(1, 2);
  EXPECT_EQ(log, "x!");  // no callback after destroy, the running one intact
  p->set(3, 4);
  EXPECT_EQ(log, "x!");
}
