/*
 * Exercises the list helpers on plain vectors, on shared references to vectors and on Dynamic
 * lists, together with the call that returns pooled objects. The clearing, shortening and removing
 * helpers change the caller's list in place, so the tests keep outside references and look at both
 * the outer list and the inner objects afterwards. A null list is accepted by some helpers and
 * raises NullReferenceError in others, and the tests fix which is which.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kite/math/KtPoint.h"
#include "kite/util/KtArrayUtil.h"
#include "kite/util/KtDestroyUtil.h"

using kite::util::KtArrayUtil;
using kite::util::KtDestroyUtil;
using vellum::core::Dynamic;
using vellum::core::make;

TEST(KtArrayUtil, ClearArray) {
  auto shared = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
  // The null entry makes sure the recursion skips missing inner lists instead of dereferencing
  // them.
  std::vector<vellum::core::Ref<std::vector<int>>> nested{shared, nullptr};
  KtArrayUtil::clearArray(nested, true);
  EXPECT_TRUE(nested.empty());
  EXPECT_TRUE(shared->empty());

  auto a = Dynamic::array({1, 2});
  // The outer list mixes a list with a plain number, so the recursion must tell the two apart.
  auto outer = Dynamic::array({Dynamic(a), 3});
  KtArrayUtil::clearArray(*outer, true);
  EXPECT_TRUE(outer->empty());
  EXPECT_TRUE(a->empty());  // cleared first, as a list itself

  auto b = Dynamic::array({1});
  auto flat = Dynamic::array({Dynamic(b)});
  KtArrayUtil::clearArray(*flat);
  EXPECT_EQ(b->size(), 1u);  // not recursive: inner lists stay
}

TEST(KtDestroyUtil, PutReturnsPooledObjectsAndClearsTheField) {
  auto p = kite::math::KtPoint::get();
  // The second reference keeps the point reachable after p is set to null, so its pool flag can
  // still be read.
  auto held = p;
  p = KtDestroyUtil::put(p);
  EXPECT_EQ(p, nullptr);
  EXPECT_TRUE(held->_inPool);
  p = KtDestroyUtil::put(p);  // none: nothing
  EXPECT_EQ(p, nullptr);
}

namespace {
struct Thing : vellum::core::Object {
  void init(int v) { value = v; }
  int value = 0;
};
using Things = std::vector<vellum::core::Ref<Thing>>;
}  // namespace

TEST(KtArrayUtil, SetLengthOnlyShortens) {
  struct Case {
    int32_t length;
    std::vector<int> result;
  };
  const Case cases[] = {
      {2, {1, 2}}, {5, {1, 2, 3, 4, 5}}, {9, {1, 2, 3, 4, 5}}, {-1, {1, 2, 3, 4, 5}}, {0, {}},
  };
  for (const auto& c : cases) {
    std::vector<int> list{1, 2, 3, 4, 5};
    // Comparing addresses proves that the given list itself comes back, not a copy.
    EXPECT_EQ(&KtArrayUtil::setLength(list, c.length), &list);
    EXPECT_EQ(list, c.result) << c.length;
  }
  std::shared_ptr<std::vector<int>> none;
  EXPECT_EQ(KtArrayUtil::setLength(none, -1), nullptr);  // nothing asked of it
  // A length of 0 is a real request to shorten, so a null list throws here while -1 is ignored.
  EXPECT_THROW(KtArrayUtil::setLength(none, 0), vellum::core::NullReferenceError);
}

TEST(KtArrayUtil, Flatten2DArray) {
  EXPECT_EQ(KtArrayUtil::flatten2DArray({{1, 2}, {}, {3}}), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(KtArrayUtil::flatten2DArray(std::vector<std::vector<int32_t>>{}).empty());
  std::vector<std::shared_ptr<std::vector<int32_t>>> rows{
      std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{4}), nullptr};
  EXPECT_THROW(KtArrayUtil::flatten2DArray(rows), vellum::core::NullReferenceError);
}

TEST(KtArrayUtil, FastSpliceAndSwapAndPop) {
  auto a = make<Thing>(1), b = make<Thing>(2), c = make<Thing>(3), d = make<Thing>(4);
  struct Case {
    Things list;
    vellum::core::Ref<Thing> element;
    Things result;
  };
  // The gap is filled with the last element, so order is not kept: taking b from a, b, c, d moves
  // d to index 1 and leaves a, d, c. With a, b, c, b the first b is overwritten by the last one,
  // giving a, b, c.
  const Case cases[] = {
      {{a, b, c, d}, b, {a, d, c}}, {{a, b, c, d}, d, {a, b, c}},
      {{a, b, c}, d, {a, b, c}},    {{}, a, {}},
      {{a, b, c, b}, b, {a, b, c}},  // only the first
  };
  // Copied by value because fastSplice alters the list and the table is const.
  for (auto c2 : cases) {
    KtArrayUtil::fastSplice(c2.list, c2.element);
    EXPECT_EQ(c2.list, c2.result);
  }
  Things three{a, b, c};
  KtArrayUtil::swapAndPop(three, 0);
  EXPECT_EQ(three, (Things{c, b}));
  // Two elements are left after the removal above, so 2 is the first index out of range.
  EXPECT_THROW(KtArrayUtil::swapAndPop(three, 2), vellum::core::Error);
  EXPECT_THROW(KtArrayUtil::swapAndPop(three, -1), vellum::core::Error);
  Things empty;
  EXPECT_THROW(KtArrayUtil::swapAndPop(empty, 0), vellum::core::Error);
}

TEST(KtArrayUtil, ClearArrayOfAReference) {
  auto inner = std::make_shared<std::vector<int>>(std::vector<int>{1});
  auto outer = std::make_shared<std::vector<std::shared_ptr<std::vector<int>>>>(
      std::vector<std::shared_ptr<std::vector<int>>>{inner});
  EXPECT_EQ(KtArrayUtil::clearArray(outer), outer);
  EXPECT_TRUE(outer->empty());
  EXPECT_EQ(inner->size(), 1u);
  std::shared_ptr<std::vector<int>> none;
  EXPECT_EQ(KtArrayUtil::clearArray(none), nullptr);
}

TEST(KtArrayUtil, EqualsLastAndContains) {
  using IntList = std::shared_ptr<std::vector<int>>;
  auto list = [](std::vector<int> v) { return std::make_shared<std::vector<int>>(std::move(v)); };
  EXPECT_TRUE(KtArrayUtil::equals(IntList(), IntList()));
  // An empty list and a null list count as different, although two null lists are equal.
  EXPECT_FALSE(KtArrayUtil::equals(list({}), IntList()));
  EXPECT_TRUE(KtArrayUtil::equals(list({1, 2}), list({1, 2})));
  EXPECT_FALSE(KtArrayUtil::equals(list({1, 2}), list({1, 2, 3})));
  EXPECT_FALSE(KtArrayUtil::equals(list({1, 2}), list({2, 1})));
  // Objects by identity, not by content.
  EXPECT_FALSE(KtArrayUtil::equals(Things{make<Thing>(1)}, Things{make<Thing>(1)}));
  auto t = make<Thing>(1);
  EXPECT_TRUE(KtArrayUtil::equals(Things{t, nullptr}, Things{t, nullptr}));
  // Dynamic values: numbers by value across int and float, texts by content.
  EXPECT_TRUE(KtArrayUtil::equals(*Dynamic::array({1, "a", Dynamic()}),
                                  *Dynamic::array({1.0, "a", Dynamic()})));

  EXPECT_EQ(KtArrayUtil::last(Things{}), nullptr);
  EXPECT_EQ(KtArrayUtil::last(Things{t}), t);
  EXPECT_EQ(KtArrayUtil::last(std::shared_ptr<Things>()), nullptr);

  EXPECT_TRUE(KtArrayUtil::contains(Things{nullptr, t}, t));
  EXPECT_FALSE(KtArrayUtil::contains(Things{make<Thing>(1)}, t));
  EXPECT_TRUE(KtArrayUtil::contains(*Dynamic::array({1, "a"}), Dynamic("a")));
  // Unlike last, which answers null for a null list, contains refuses it.
  EXPECT_THROW(KtArrayUtil::contains(std::shared_ptr<Things>(), t),
               vellum::core::NullReferenceError);
}
