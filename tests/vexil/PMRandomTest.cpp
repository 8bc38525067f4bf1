/*
 * Checks the random generator against fixed numbers, first its single steps and then the fractions
 * and ranges made from them. The seed field holds the whole state, so writing it restarts the
 * sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vexil/util/PMRandom.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

TEST(PMRandom, StepsWrapTheProductAtThirtyTwoBits) {
  auto r = make<PMRandom>();
  EXPECT_EQ(r->seed, 1);
  EXPECT_EQ(r->gen(), 16807);
  EXPECT_EQ(r->gen(), 282475249);
  // 282475249 times 16807 is 4747561509943, which wraps to 1622647863 at 32 bits before the
  // remainder is taken.
  EXPECT_EQ(r->gen(), 1622647863) << "not the textbook 1622650073";
  EXPECT_EQ(r->gen(), -1199696159);
  auto n = make<PMRandom>();
  // nextInt drops the sign of a step, so the fourth value is positive here.
  for (int32_t expected : {16807, 282475249, 1622647863, 1199696159})
    EXPECT_EQ(n->nextInt(), expected);
}

TEST(PMRandom, DerivedDrawsGiveTheGoldenValues) {
  auto f = make<PMRandom>();
  // The fraction is 0.5 plus the step divided by twice 2147483647: 16807 gives 0.5000039, and a
  // negative step falls below 0.5.
  EXPECT_EQ(f->nextFloat(), 0.5000039131846297);
  EXPECT_EQ(f->nextFloat(), 0.5657688940715832);
  EXPECT_EQ(make<PMRandom>()->nextIntRange(0, 3), 2);
  EXPECT_EQ(make<PMRandom>()->nextFloatRange(10, 20), 15.000039131846297);
}

TEST(PMRandom, SpecialSeeds) {
  auto r = make<PMRandom>();
  r->seed = 0;
  EXPECT_EQ(r->gen(), 0);
  EXPECT_EQ(r->gen(), 0) << "state 0 is never left";
  EXPECT_EQ(r->nextInt(), 0);
  EXPECT_EQ(r->nextFloat(), 0.5);
  EXPECT_EQ(r->nextIntRange(1, 6), 4);

  r->seed = -1;
  EXPECT_EQ(r->gen(), -16807);
  r->seed = -1;
  EXPECT_EQ(r->nextInt(), 16807);

  // The product of INT32_MIN wraps to INT32_MIN itself, whose remainder is -1.
  r->seed = INT32_MIN;
  EXPECT_EQ(r->gen(), -1);
}

// A generator whose fraction is given, to reach the extremes.
class FixedFraction : public PMRandom {
 public:
  double fraction = 0;
  double nextFloat() override { return fraction; }
};

TEST(PMRandom, IntRangeKeepsItsEndsForExtremeFractions) {
  auto r = make<FixedFraction>();
  struct Case {
    double fraction;
    int32_t expected;
  };
  // The range 1 to 6 is widened by 0.4999 at both ends and the result rounded. Fraction 0.5 gives
  // 0.5001 + 5.9998 * 0.5 = 3.5, so 4, and a fraction near 1 gives 6.4999, so 6.
  for (Case c : {Case{1e-12, 1}, Case{0.5 / 5.9998, 1}, Case{0.5, 4}, Case{1 - 1e-12, 6}}) {
    r->fraction = c.fraction;
    EXPECT_EQ(r->nextIntRange(1, 6), c.expected) << c.fraction;
  }
  auto g = make<PMRandom>();
  for (int i = 0; i < 20000; ++i) {
    int32_t v = g->nextIntRange(1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
  }
  for (int32_t state : {2147483646, -2147483646}) {
    g->seed = state;  // one step from here lands on some state; the fraction stays inside (0, 1)
    double f = g->nextFloat();
    EXPECT_GT(f, 0);
    EXPECT_LT(f, 1);
  }
}

TEST(PMRandom, WritingTheSeedReplaysTheSequence) {
  auto r = make<PMRandom>();
  r->seed = 987654321;
  double a1 = r->nextFloat();
  double a2 = r->nextFloat();
  r->seed = 987654321;
  EXPECT_EQ(r->nextFloat(), a1);
  EXPECT_EQ(r->nextFloat(), a2);
}

}  // namespace
}  // namespace com::corvanta::vexil
