#include "kite/math/KtMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

using kite::math::KtMatrix;
using vellum::geom::Point;

namespace {

void expectFields(const KtMatrix& m, double a, double b, double c, double d, double tx, double ty) {
  EXPECT_EQ(m.a, a);
  EXPECT_EQ(m.b, b);
  EXPECT_EQ(m.c, c);
  EXPECT_EQ(m.d, d);
  EXPECT_EQ(m.tx, tx);
  EXPECT_EQ(m.ty, ty);
}

}  // namespace

TEST(KtMatrix, ConstructionDefaultsToIdentity) {
  EXPECT_TRUE(KtMatrix().isIdentity());
  expectFields(KtMatrix(2, 3, 4, 5, 6, 7), 2, 3, 4, 5, 6, 7);
  expectFields(KtMatrix(2), 2, 0, 0, 1, 0, 0);
}

TEST(KtMatrix, QuarterTurnsAreExact) {
  KtMatrix m;
  m.rotateByPositive90();
  expectFields(m, -0.0, 1, -1, 0, -0.0, 0);
  Point p = m.transformPoint({1, 0});
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 1);

  p = KtMatrix().rotateByNegative90().transformPoint({1, 0});
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, -1);

  // A translation turns with the matrix.
  KtMatrix t(1, 0, 0, 1, 5, 0);
  t.rotateByPositive90();
  EXPECT_EQ(t.tx, 0);
  EXPECT_TRUE(std::signbit(t.tx));
  EXPECT_EQ(t.ty, 5);
}

TEST(KtMatrix, OppositeTurnsRestoreTheMatrix) {
  const KtMatrix start(1.5, -0.25, 0.75, 2, 10.5, -3);
  KtMatrix m = start;
  m.rotateByPositive90().rotateByNegative90();
  EXPECT_TRUE(m == start);
  m.rotateByNegative90().rotateByPositive90();
  EXPECT_TRUE(m == start);
  m.rotateBy180();
  expectFields(m, -1.5, 0.25, -0.75, -2, -10.5, 3);
  m.rotateBy180();
  EXPECT_TRUE(m == start);
  // Two quarter turns are a half turn.
  KtMatrix q = start;
  q.rotateByPositive90().rotateByPositive90();
  KtMatrix h = start;
  h.rotateBy180();
  EXPECT_TRUE(q == h);
}

TEST(KtMatrix, RotateWithTrig) {
  const KtMatrix start(1.5, -0.25, 0.75, 2, 10.5, -3);
  KtMatrix m = start;
  EXPECT_EQ(&m.rotateWithTrig(1, 0), &m);
  EXPECT_TRUE(m == start);

  // (0, 1) is the positive quarter turn, up to the sign of zeros.
  m.rotateWithTrig(0, 1);
  KtMatrix q = start;
  q.rotateByPositive90();
  EXPECT_TRUE(m == q);

  // Each column pair turns as a vector, from its old values; it matches the platform's
  // rotate, which appends the same rotation.
  const double angle = 0.3;
  KtMatrix r = start;
  r.rotateWithTrig(std::cos(angle), std::sin(angle));
  vellum::geom::Matrix platform = start;
  platform.rotate(angle);
  EXPECT_NEAR(r.a, platform.a, 1e-15);
  EXPECT_NEAR(r.b, platform.b, 1e-15);
  EXPECT_NEAR(r.c, platform.c, 1e-15);
  EXPECT_NEAR(r.d, platform.d, 1e-15);
  EXPECT_NEAR(r.tx, platform.tx, 1e-14);
  EXPECT_NEAR(r.ty, platform.ty, 1e-14);

  // A pair that is not of unit length also scales.
  KtMatrix s;
  s.rotateWithTrig(2, 0);
  expectFields(s, 2, 0, 0, 2, 0, 0);
}

TEST(KtMatrix, OperationsReturnTheSameMatrix) {
  KtMatrix m;
  EXPECT_EQ(&m.rotateBy180(), &m);
  EXPECT_EQ(&m.rotateByPositive90(), &m);
  EXPECT_EQ(&m.rotateByNegative90(), &m);
}
