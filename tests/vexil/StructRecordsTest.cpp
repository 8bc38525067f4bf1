/*
 * Exercises the small record types through their public fields, text form, copy and release, so
 * that a change in how they treat missing texts or shared points shows up as a failed comparison.
 * The records fall into two kinds: some constructors turn a missing text into an empty one, others
 * keep it missing, and copies inherit that difference. Records holding a point keep the pointer
 * they were given, while their copies hold points of their own. Tests therefore change one side
 * and then read the other.
 */
#include <gtest/gtest.h>

#include <memory>

#include "vellum/core/Object.h"
#include "vexil/creatures/PosPoints.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringIntPair.h"
#include "vexil/util/StructStringNumPair.h"
#include "vexil/util/StructStringNumPoint.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/StructStringStringInt.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/StructStringStringString.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::geom::Point;

// Returns shared ownership, so a test can keep the same point a record holds and change it from
// outside.
std::shared_ptr<Point> pt(double x, double y) {
  return std::make_shared<Point>(x, y);
}

TEST(StructRecords, TextForms) {
  // Missing texts differ by type: the string pair built with a missing second text prints "{a:}",
  // while the point and number records print "null". Whole doubles print without a fraction (3
  // gives "3") and small ones with an exponent (1e-5 gives "1e-05"), so changing the number
  // formatting breaks these rows.
  const std::pair<std::string, std::string> cases[] = {
      {make<StructStringStringPair>()->toString(), "{:}"},
      {make<StructStringStringPair>("a", std::nullopt)->toString(), "{a:}"},
      {make<StructStringStringString>()->toString(), "{::}"},
      {make<StructStringStringString>("act1", "The Road", "1")->toString(), "{act1:The Road:1}"},
      {make<StructStringStringInt>("hp", "max", 3)->toString(), "{a:hp, b:max, x:3}"},
      {make<StructStringPoint>("tower", pt(1.5, -2))->toString(), "{tower:(1.5,-2)}"},
      {make<StructStringPoint>(std::nullopt, pt(0, 1e-5))->toString(), "{null:(0,1e-05)}"},
      {make<StructStringNumPair>("speed", 0.25)->toString(), "(speed,0.25)"},
      {make<StructStringNumPair>("speed", 3)->toString(), "(speed,3)"},
      {make<StructStringNumPair>(std::nullopt, 3)->toString(), "(null,3)"},
      {make<StructIntIntPair>()->toString(), "{0,0}"},
      {make<StructIntIntPair>(3, -1)->toString(), "{3,-1}"},
      {make<PosPoints>(pt(0, -8), pt(0, 8), pt(-8, 0), pt(8, 0))->toString(),
       "UP:(x=0, y=-8) DOWN:(x=0, y=8) LEFT:(x=-8, y=0) RIGHT:(x=8, y=0)"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);

  // A text set missing after construction prints "null".
  auto pair = make<StructStringStringPair>("a", "b");
  pair->b = std::nullopt;
  EXPECT_EQ(pair->toString(), "{a:null}");
}

TEST(StructRecords, ConstructorDefaults) {
  auto ssi = make<StructStringStringInt>("hp", "max");
  EXPECT_EQ(ssi->x, 0);
  auto sss = make<StructStringStringString>(std::nullopt, "b");
  EXPECT_EQ(sss->a, "");
  EXPECT_EQ(sss->c, "");
  auto sip = make<StructStringIntPair>();
  EXPECT_EQ(sip->str, "");
  EXPECT_EQ(sip->val, 0);
  // Unlike the records above, this one keeps both the missing text and the null point as they are.
  auto snp = make<StructStringNumPoint>(std::nullopt, 2.5, nullptr);
  EXPECT_FALSE(snp->str);
  EXPECT_FALSE(snp->pt);
}

TEST(StructRecords, CopiesAreIndependentAndFollowTheirConstructors) {
  auto pair = make<StructStringStringPair>("a", "b");
  // Set after construction, since the constructor would already have made it empty; the copy runs
  // the constructor again and so gets "" where the original has none.
  pair->a = std::nullopt;
  auto pc = pair->copy();
  EXPECT_NE(pc, pair);
  EXPECT_EQ(pc->a, "") << "through the constructor";
  EXPECT_EQ(pc->b, "b");

  auto triple = make<StructStringStringString>("a", "b", "c");
  triple->c = std::nullopt;
  // The cast gives null if copy() builds some other type, such as a pair that drops the third
  // text.
  auto tc = vellum::core::cast<StructStringStringString>(triple->copy());
  ASSERT_TRUE(tc) << "a triple copies to a triple";
  EXPECT_EQ(tc->a, "a");
  EXPECT_FALSE(tc->c) << "assigned one by one";

  auto ssi = make<StructStringStringInt>("hp", "max", 3);
  ssi->b = std::nullopt;
  auto sc = ssi->copy();
  // Empty after "b:" rather than "null", because this copy goes through the constructor too.
  EXPECT_EQ(sc->toString(), "{a:hp, b:, x:3}");

  auto sip = make<StructStringIntPair>();
  sip->str = std::nullopt;
  sip->val = 9;
  auto ic = sip->copy();
  EXPECT_FALSE(ic->str);
  EXPECT_EQ(ic->val, 9);

  auto num = make<StructStringNumPair>(std::nullopt, 0.5)->copy();
  EXPECT_FALSE(num->str);
  EXPECT_EQ(num->num, 0.5);

  auto ii = make<StructIntIntPair>(4, 5);
  auto iic = ii->copy();
  iic->x = 0;
  EXPECT_EQ(ii->x, 4);
  EXPECT_EQ(iic->y, 5);
}

TEST(StructRecords, StringPointSharesItsPointAndCopiesClone) {
  auto p = pt(1.5, -2);
  auto rec = make<StructStringPoint>("tower", p);
  EXPECT_EQ(rec->pt, p) << "stored, not copied";
  auto copy = rec->copy();
  ASSERT_TRUE(copy->pt);
  EXPECT_NE(copy->pt, p);
  // Independence is checked both ways: x written through the copy leaves the original at 1.5, and
  // y written to the original leaves the copy at -2.
  copy->pt->x = 9;
  EXPECT_EQ(p->x, 1.5);
  p->y = 7;
  EXPECT_EQ(copy->pt->y, -2);
  EXPECT_EQ(copy->str, "tower");

  // Releasing drops the record's hold on the point but keeps its text. It may be repeated, and the
  // record can still be printed and copied afterwards, with a null point.
  rec->destroy();
  EXPECT_FALSE(rec->pt);
  EXPECT_EQ(rec->str, "tower");
  EXPECT_EQ(p->y, 7) << "the point itself is left alone";
  rec->destroy();
  EXPECT_EQ(rec->toString(), "{tower:null}");
  EXPECT_FALSE(rec->copy()->pt);

  auto snp = make<StructStringNumPoint>("gate", 2, p);
  snp->destroy();
  EXPECT_FALSE(snp->pt);
  EXPECT_EQ(snp->str, "gate");
  EXPECT_EQ(snp->num, 2);
}

TEST(PosPoints, GettersCloneAndTheStoredPointsAreShared) {
  auto up = pt(0, -8);
  auto rec = make<PosPoints>(up, pt(0, 8), pt(-8, 0), pt(8, 0));
  auto a = rec->get_up();
  auto b = rec->get_up();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_NE(a, up);
  EXPECT_EQ(*a, *b);
  // Changing a point from a getter reaches neither the record nor another getter's result, whereas
  // changing the point passed in does.
  a->x = 5;
  EXPECT_EQ(b->x, 0);
  EXPECT_EQ(rec->get_up()->x, 0);
  up->x = 3;
  EXPECT_EQ(rec->get_up()->x, 3) << "the passed point is held";

  auto copy = rec->copy();
  EXPECT_EQ(copy->toString(), rec->toString());
  // The copy was taken when up stood at (3,-8), so it still gives -8 after the original's y
  // becomes 100.
  up->y = 100;
  EXPECT_EQ(copy->get_up()->y, -8);
  EXPECT_EQ(copy->get_right()->x, 8);
  EXPECT_EQ(copy->get_left()->x, -8);
  EXPECT_EQ(copy->get_down()->y, 8);

  // After release the getters return null instead of cloning, and copy() must cope with the null
  // points as well.
  rec->destroy();
  rec->destroy();
  EXPECT_FALSE(rec->get_up() || rec->get_down() || rec->get_left() || rec->get_right());
  EXPECT_EQ(rec->toString(), "UP:null DOWN:null LEFT:null RIGHT:null");
  EXPECT_EQ(up->x, 3);
  EXPECT_FALSE(rec->copy()->get_up());
}

}  // namespace
}  // namespace com::corvanta::vexil
