/*
 * Checks the easing functions at the ends and middle of a run, at hand-worked points and at inputs
 * outside 0 to 1. One table pairs the functions with their names, and the edge test walks it,
 * using the name to pick the rules a function is held to. Exceptions and worked values join the
 * same case list, so a single loop checks them all.
 */
#include "kite/tweens/KtEase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kite::tweens {
namespace {

using Fn = double (*)(double);
// The name is more than a failure label: EdgeValues matches on it to skip curves that miss 0 or 1
// and to find those ending in InOut.
struct Named {
  const char* name;
  Fn fn;
};

const std::vector<Named>& all() {
  static const std::vector<Named> list = {
      {"quadIn", KtEase::quadIn},         {"quadOut", KtEase::quadOut},
      {"quadInOut", KtEase::quadInOut},   {"cubeIn", KtEase::cubeIn},
      {"cubeOut", KtEase::cubeOut},       {"cubeInOut", KtEase::cubeInOut},
      {"quartIn", KtEase::quartIn},       {"quartOut", KtEase::quartOut},
      {"quartInOut", KtEase::quartInOut}, {"quintIn", KtEase::quintIn},
      {"quintOut", KtEase::quintOut},     {"quintInOut", KtEase::quintInOut},
      {"sineIn", KtEase::sineIn},         {"sineOut", KtEase::sineOut},
      {"sineInOut", KtEase::sineInOut},   {"bounceIn", KtEase::bounceIn},
      {"bounceOut", KtEase::bounceOut},   {"bounceInOut", KtEase::bounceInOut},
      {"circIn", KtEase::circIn},         {"circOut", KtEase::circOut},
      {"circInOut", KtEase::circInOut},   {"expoIn", KtEase::expoIn},
      {"expoOut", KtEase::expoOut},       {"expoInOut", KtEase::expoInOut},
      {"backIn", KtEase::backIn},         {"backOut", KtEase::backOut},
      {"backInOut", KtEase::backInOut},   {"elasticIn", KtEase::elasticIn},
      {"elasticOut", KtEase::elasticOut}, {"elasticInOut", KtEase::elasticInOut},
  };
  return list;
}

// EXPECT_EQ on doubles is exact, so the last bit counts. B1 to B6 equal 1, 2, 1.5, 2.5, 2.25 and
// 2.625, each divided by 2.75.
TEST(KtEase, ConstantsAreTheDoubleQuotients) {
  EXPECT_EQ(KtEase::PI2, 1.5707963267948966);
  EXPECT_EQ(KtEase::B1, 0.36363636363636365);
  EXPECT_EQ(KtEase::B2, 0.7272727272727273);
  EXPECT_EQ(KtEase::B3, 0.5454545454545454);
  EXPECT_EQ(KtEase::B4, 0.9090909090909091);
  EXPECT_EQ(KtEase::B5, 0.8181818181818182);
  EXPECT_EQ(KtEase::B6, 0.9545454545454546);
}

TEST(KtEase, EdgeValues) {
  struct Case {
    std::string name;
    double got;
    double want;
    double tolerance;
  };
  std::vector<Case> cases;
  // A tolerance of 0 makes EXPECT_NEAR demand equality, which suits results built from powers of
  // two.
  const double exact = 0, rounding = 1e-12;
  for (const auto& f : all()) {
    const std::string n = f.name;
    // These three start beside 0, not on it: expoIn(0) is 2^-10 = 0.0009765625, and expoInOut(0)
    // is half of that.
    if (n != "expoIn" && n != "expoInOut" && n != "elasticIn")
      cases.push_back({n + "(0)", f.fn(0), 0, rounding});
    if (n != "expoOut" && n != "expoInOut" && n != "elasticOut")
      cases.push_back({n + "(1)", f.fn(1), 1, rounding});
    if (n.ends_with("InOut")) cases.push_back({n + "(0.5)", f.fn(0.5), 0.5, rounding});
  }
  // An in-out value is the plain curve at double the time, halved: backInOut(0.25) is backIn(0.5)
  // / 2 = -0.04384875. Likewise bounceIn(0.5) is 1 - bounceOut(0.5) = 1 - 0.765625, and
  // quartOut(0.25) is 1 - 0.75^4 = 0.68359375.
  const std::vector<Case> worked = {
      {"expoIn(0)", KtEase::expoIn(0), 0.0009765625, exact},
      {"expoOut(1)", KtEase::expoOut(1), 0.9990234375, exact},
      {"expoInOut(0)", KtEase::expoInOut(0), 0.00048828125, exact},
      {"expoInOut(1)", KtEase::expoInOut(1), 0.99951171875, exact},
      {"elasticIn(0)", KtEase::elasticIn(0), -0.0009765625, rounding},
      {"elasticOut(1)", KtEase::elasticOut(1), 1.0009765625, rounding},
      {"backIn(0.5)", KtEase::backIn(0.5), -0.0876975, rounding},
      {"backOut(0.5)", KtEase::backOut(0.5), 1.0876975, rounding},
      {"elasticOut(0.25)", KtEase::elasticOut(0.25), 1.125, rounding},
      {"backInOut(0.25)", KtEase::backInOut(0.25), -0.04384875, rounding},
      {"bounceOut(0.25)", KtEase::bounceOut(0.25), 0.47265625, rounding},
      {"bounceOut(0.5)", KtEase::bounceOut(0.5), 0.765625, rounding},
      {"bounceIn(0.5)", KtEase::bounceIn(0.5), 0.234375, rounding},
      {"bounceInOut(0.25)", KtEase::bounceInOut(0.25), 0.1171875, rounding},
      {"quartOut(0.25)", KtEase::quartOut(0.25), 0.68359375, exact},
      {"quintOut(0.25)", KtEase::quintOut(0.25), 0.7626953125, exact},
      {"cubeInOut(0.25)", KtEase::cubeInOut(0.25), 0.0625, exact},
      {"quartInOut(0.25)", KtEase::quartInOut(0.25), 0.03125, exact},
      {"quintInOut(0.25)", KtEase::quintInOut(0.25), 0.015625, exact},
      // At B1 exactly the second parabola applies (the tests are strict).
      {"bounce(B1)", KtEase::bounce(KtEase::B1),
       7.5625 * (KtEase::B1 - KtEase::B3) * (KtEase::B1 - KtEase::B3) + 0.75, exact},
  };
  cases.insert(cases.end(), worked.begin(), worked.end());
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, c.tolerance) << c.name;
}

TEST(KtEase, CircFamilyIsNaNWhereItsRootIsNegative) {
  struct Case {
    const char* name;
    Fn fn;
    double t;
    bool nan;
  };
  const Case cases[] = {
      {"circIn", KtEase::circIn, 1.01, true},         {"circIn", KtEase::circIn, -1.01, true},
      {"circIn", KtEase::circIn, -0.99, false},       {"circOut", KtEase::circOut, -0.01, true},
      {"circOut", KtEase::circOut, 2.01, true},       {"circOut", KtEase::circOut, 1.99, false},
      {"circInOut", KtEase::circInOut, -0.51, true},  {"circInOut", KtEase::circInOut, 1.51, true},
      {"circInOut", KtEase::circInOut, -0.49, false}, {"circInOut", KtEase::circInOut, 1.49, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::isnan(c.fn(c.t)), c.nan) << c.name << "(" << c.t << ")";
}

TEST(KtEase, OutsideTheRunTheFormulasGoOn) {
  // No clamping: a tween whose step overshoots evaluates the ease above 1.
  EXPECT_EQ(KtEase::quadIn(1.5), 2.25);
  // quadOut peaks at 1 and falls again, so twice the run gives 0; the odd power in cubeIn keeps
  // the sign of a negative input.
  EXPECT_EQ(KtEase::quadOut(2), 0);
  EXPECT_EQ(KtEase::cubeIn(-1), -1);
}

}  // namespace
}  // namespace kite::tweens
