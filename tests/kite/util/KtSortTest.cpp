/*
 * Checks a comparison that returns the given order when the first value is smaller, the negated
 * order when it is larger and 0 otherwise, both on plain numbers and on the y of two objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "kite/KtObject.h"
#include "kite/util/KtSort.h"
#include "vellum/core/Error.h"

using kite::KtObject;
using kite::util::KtSort;
using vellum::core::make;
using vellum::core::Ref;

TEST(KtSortTest, ByValues) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int32_t order;
    double a, b;
    int32_t expected;
  };
  // The order is itself the result, not a flag: 5 gives 5 for 1 against 2, and -5 for 2 against 1.
  // NaN is neither smaller nor larger than a number, so it yields 0.
  const Case cases[] = {
      {KtSort::ASCENDING, 1, 2, -1},
      {KtSort::ASCENDING, 2, 1, 1},
      {KtSort::ASCENDING, 3, 3, 0},
      {KtSort::DESCENDING, 1, 2, 1},
      {KtSort::DESCENDING, 2, 1, -1},
      {5, 1, 2, 5},
      {5, 2, 1, -5},
      {KtSort::ASCENDING, NaN, 1, 0},
      {KtSort::DESCENDING, 1, NaN, 0},
      {KtSort::ASCENDING, -0.0, 0.0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KtSort::byValues(c.order, c.a, c.b), c.expected)
        << c.order << ": " << c.a << " vs " << c.b;
}

TEST(KtSortTest, ByYSortsObjectsByTheirVerticalPosition) {
  auto high = make<KtObject>(0.0, 10.0);
  auto low = make<KtObject>(0.0, 20.0);
  EXPECT_EQ(KtSort::byY(KtSort::ASCENDING, high, low), -1);
  EXPECT_EQ(KtSort::byY(KtSort::DESCENDING, high, low), 1);

  std::vector<Ref<KtObject>> objects{low, high, make<KtObject>(0.0, 15.0)};
  // std::sort wants a yes or no for "comes before", hence the test for a negative result.
  std::sort(objects.begin(), objects.end(),
            [](const auto& a, const auto& b) { return KtSort::byY(KtSort::ASCENDING, a, b) < 0; });
  EXPECT_EQ(objects.front(), high);
  EXPECT_EQ(objects.back(), low);

  // A missing object raises on either side.
  EXPECT_THROW(KtSort::byY(KtSort::ASCENDING, Ref<KtObject>(), low),
               vellum::core::NullReferenceError);
  EXPECT_THROW(KtSort::byY(KtSort::ASCENDING, high, Ref<KtObject>()),
               vellum::core::NullReferenceError);
}
