#include <gtest/gtest.h>

#include <vector>

#include "kite/math/KtPoint.h"
#include "kite/util/KtArrayUtil.h"
#include "kite/util/KtDestroyUtil.h"

using kite::util::KtArrayUtil;
using kite::util::KtDestroyUtil;
using vellum::core::Dynamic;

TEST(KtArrayUtil, ClearArray) {
  auto shared = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
  std::vector<vellum::core::Ref<std::vector<int>>> nested{shared, nullptr};
  KtArrayUtil::clearArray(nested, true);
  EXPECT_TRUE(nested.empty());
  EXPECT_TRUE(shared->empty());

  auto a = Dynamic::array({1, 2});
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
  auto held = p;
  p = KtDestroyUtil::put(p);
  EXPECT_EQ(p, nullptr);
  EXPECT_TRUE(held->_inPool);
  p = KtDestroyUtil::put(p);  // none: nothing
  EXPECT_EQ(p, nullptr);
}
