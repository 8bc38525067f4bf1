/*
 * Checks that chained setters write into the transform they are given, and runs a table of
 * transforms through four predicates that report departures from the identity values, multipliers
 * of 1 and offsets of 0.
 */
#include <gtest/gtest.h>

#include <limits>

#include "kite/util/KtColorTransformUtil.h"

using kite::util::KtColorTransformUtil;
using vellum::geom::ColorTransform;

TEST(KtColorTransformUtilTest, SettersStoreInOrderAndReturnTheSameTransform) {
  ColorTransform t;
  // The inner call's result is the outer call's target, so the address check below covers both
  // setters: a copy returned by either would fail it.
  ColorTransform& same = KtColorTransformUtil::setOffsets(
      KtColorTransformUtil::setMultipliers(t, 0.1, 0.2, 0.3, 0.4), 255, 0, 0, -255);
  EXPECT_EQ(&same, &t);
  EXPECT_EQ(t, ColorTransform(0.1, 0.2, 0.3, 0.4, 255, 0, 0, -255));
}

TEST(KtColorTransformUtilTest, ChangeTests) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    ColorTransform transform;
    // A red, green or blue change sets both flags of its pair, while an alpha change sets just the
    // RGBA one. No tolerance applies, so 1.0000001 counts as changed, and NaN counts because it
    // compares unequal to everything.
    bool rgbMultipliers, rgbaMultipliers, rgbOffsets, rgbaOffsets;
  };
  const Case cases[] = {
      {"identity", ColorTransform(), false, false, false, false},
      {"alpha multiplier", ColorTransform(1, 1, 1, 0.5), false, true, false, false},
      {"alpha offset", ColorTransform(1, 1, 1, 1, 0, 0, 0, 10), false, false, false, true},
      {"tiny red multiplier", ColorTransform(1.0000001, 1, 1, 1), true, true, false, false},
      {"blue multiplier", ColorTransform(1, 1, 0, 1), true, true, false, false},
      {"green offset", ColorTransform(1, 1, 1, 1, 0, -1, 0, 0), false, false, true, true},
      {"NaN multiplier", ColorTransform(1, NaN, 1, 1), true, true, false, false},
      {"NaN alpha offset", ColorTransform(1, 1, 1, 1, 0, 0, 0, NaN), false, false, false, true},
      {"inverting", ColorTransform(-1, -1, -1, 1, 255, 255, 255, 0), true, true, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KtColorTransformUtil::hasRGBMultipliers(c.transform), c.rgbMultipliers) << c.what;
    EXPECT_EQ(KtColorTransformUtil::hasRGBAMultipliers(c.transform), c.rgbaMultipliers) << c.what;
    EXPECT_EQ(KtColorTransformUtil::hasRGBOffsets(c.transform), c.rgbOffsets) << c.what;
    EXPECT_EQ(KtColorTransformUtil::hasRGBAOffsets(c.transform), c.rgbaOffsets) << c.what;
  }
}
