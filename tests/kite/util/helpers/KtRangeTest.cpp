/*
 * Checks a range's defaults, equality and text form, over integers, strings and `Dynamic` values.
 */
#include <gtest/gtest.h>

#include <string>

#include "kite/util/helpers/KtRange.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"

using kite::util::helpers::KtRange;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using IntRange = KtRange<int32_t>;

TEST(KtRangeTest, EndDefaultsToStart) {
  auto range = make<IntRange>(3);
  EXPECT_EQ(range->start, 3);
  EXPECT_EQ(range->end, 3);
  EXPECT_FALSE(range->active);

  IntRange& same = range->set(2, 7);
  // `set` returns the range itself and not a copy, so calls can be chained.
  EXPECT_EQ(&same, range.get());
  EXPECT_EQ(range->start, 2);
  EXPECT_EQ(range->end, 7);
  // With one argument the end follows the start: it becomes 4 and does not keep the earlier 7.
  range->set(4);
  EXPECT_EQ(range->start, 4);
  EXPECT_EQ(range->end, 4);
}

TEST(KtRangeTest, EqualsComparesStartAndEndOnly) {
  auto a = make<IntRange>(0, 5);
  auto b = make<IntRange>(0, 5);
  // Only the flag differs here, so equality has to ignore it.
  b->active = true;
  EXPECT_TRUE(a->equals(b));
  EXPECT_FALSE(a->equals(make<IntRange>(0, 6)));
  EXPECT_FALSE(a->equals(make<IntRange>(1, 5)));
  // A null argument throws instead of comparing as unequal.
  EXPECT_THROW(a->equals(Ref<IntRange>()), vellum::core::NullReferenceError);

  // Over any value: texts by content, two nulls equal, null and a value not.
  using AnyRange = KtRange<Dynamic>;
  EXPECT_TRUE(make<AnyRange>(Dynamic("a"), Dynamic("b"))->equals(make<AnyRange>("a", "b")));
  // Numbers compare by value across integer and floating types, so 1 equals 1.0.
  EXPECT_TRUE(make<AnyRange>(Dynamic(1), Dynamic(2.0))->equals(make<AnyRange>(1.0, 2)));
  EXPECT_TRUE(make<AnyRange>(Dynamic())->equals(make<AnyRange>(Dynamic())));
  EXPECT_FALSE(make<AnyRange>(Dynamic())->equals(make<AnyRange>(Dynamic(0))));
}

TEST(KtRangeTest, PrintsStartAndEnd) {
  auto range = make<IntRange>(0, 5);
  range->active = true;
  // The text leaves out `active`, even when it is set.
  EXPECT_EQ(range->toString(), "(start: 0 | end: 5)");
  EXPECT_EQ(make<KtRange<std::string>>("a")->toString(), "(start: a | end: a)");
}
