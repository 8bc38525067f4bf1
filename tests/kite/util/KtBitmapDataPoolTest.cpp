/*
 * Checks a static pool that recycles bitmaps. Putting adds a bitmap at the head, getting takes the
 * first one from the head that is large enough and has the asked transparency, and an overfull
 * pool disposes bitmaps from the tail. The pool is shared by the whole process, so the fixture
 * empties it and restores the limit around every test.
 */
#include "kite/util/KtBitmapDataPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "vellum/display/BitmapData.h"

using kite::util::KtBitmapDataPool;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

class KtBitmapDataPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KtBitmapDataPool::clear();
    KtBitmapDataPool::set_maxLength(8);
  }
  // Running the set-up again keeps leftovers and changed limits from reaching the next test.
  void TearDown() override { SetUp(); }

  // Bitmaps put in this order, each 8 x 8.
  static std::vector<Ref<BitmapData>> putMany(int count) {
    // The returned references let a test ask about a bitmap after the pool has dropped it.
    std::vector<Ref<BitmapData>> list;
    for (int i = 0; i < count; ++i) {
      list.push_back(make<BitmapData>(8, 8));
      KtBitmapDataPool::put(list.back());
    }
    return list;
  }
};

}  // namespace

TEST_F(KtBitmapDataPoolTest, AnEmptyPoolMakesANewWhiteBitmap) {
  auto bmd = KtBitmapDataPool::get(16, 16);
  EXPECT_EQ(bmd->width(), 16);
  EXPECT_TRUE(bmd->transparent());
  EXPECT_EQ(bmd->getPixel32(3, 3), 0xFFFFFFFFu);
  // A bitmap handed out is not counted; length covers the waiting ones.
  EXPECT_EQ(KtBitmapDataPool::length, 0);
  // An opaque bitmap ignores the given alpha, so 0x00123456 reads back as 0xFF123456.
  EXPECT_EQ(KtBitmapDataPool::get(2, 2, false, 0x00123456u)->getPixel32(0, 0), 0xFF123456u);
}

TEST_F(KtBitmapDataPoolTest, TheMostRecentFittingBitmapComesFirst) {
  auto a = make<BitmapData>(32, 32, true, 0xFF0000FFu);
  auto b = make<BitmapData>(20, 20, true, 0xFF00FF00u);
  KtBitmapDataPool::put(a);
  KtBitmapDataPool::put(b);
  // The last argument demands the exact size, so neither the 32 nor the 20 pixel bitmap will do.
  auto exact = KtBitmapDataPool::get(16, 16, true, std::nullopt, true);
  EXPECT_NE(exact, a);
  EXPECT_NE(exact, b);
  EXPECT_EQ(KtBitmapDataPool::length, 2);
  auto opaque = KtBitmapDataPool::get(16, 16, false);
  EXPECT_FALSE(opaque->transparent());
  EXPECT_EQ(KtBitmapDataPool::length, 2);
  // Both bitmaps are big enough; b wins because it was put last.
  EXPECT_EQ(KtBitmapDataPool::get(16, 16), b);
  EXPECT_EQ(KtBitmapDataPool::length, 1);
  EXPECT_EQ(KtBitmapDataPool::contents(), std::vector<Ref<BitmapData>>{a});
}

TEST_F(KtBitmapDataPoolTest, OnlyTheAskedAreaIsFilled) {
  auto a = make<BitmapData>(32, 32, true, 0xFF0000FFu);
  KtBitmapDataPool::put(a);
  // The 32 x 32 bitmap is not shrunk, so callers must not take its width for the size they asked
  // for.
  auto reused = KtBitmapDataPool::get(16, 16, true, 0u);
  EXPECT_EQ(reused, a);
  EXPECT_EQ(reused->getPixel32(15, 15), 0u);
  EXPECT_EQ(reused->getPixel32(16, 16), 0xFF0000FFu);
  KtBitmapDataPool::put(a);
  // With no colour given, a reused bitmap shows the 0 filled earlier, whereas a new one would be
  // white.
  EXPECT_EQ(KtBitmapDataPool::get(4, 4)->getPixel32(1, 1), 0u);  // old pixels kept
}

TEST_F(KtBitmapDataPoolTest, AFullPoolDisposesItsOldestBitmap) {
  auto list = putMany(8);
  auto ninth = make<BitmapData>(8, 8);
  KtBitmapDataPool::put(ninth);
  EXPECT_EQ(KtBitmapDataPool::length, 8);
  EXPECT_TRUE(list[0]->disposed());
  EXPECT_FALSE(list[1]->disposed());
  auto pooled = KtBitmapDataPool::contents();
  ASSERT_EQ(pooled.size(), 8u);
  EXPECT_EQ(pooled.front(), ninth);
  EXPECT_EQ(pooled.back(), list[1]);
}

TEST_F(KtBitmapDataPoolTest, AMaximumOfOneKeepsOneNode) {
  KtBitmapDataPool::set_maxLength(1);
  auto list = putMany(2);
  EXPECT_TRUE(list[0]->disposed());
  EXPECT_EQ(KtBitmapDataPool::length, 1);
  // A lone node has to be both ends of the list.
  EXPECT_EQ(KtBitmapDataPool::_head, KtBitmapDataPool::_tail);
  EXPECT_EQ(KtBitmapDataPool::contents(), std::vector<Ref<BitmapData>>{list[1]});
}

TEST_F(KtBitmapDataPoolTest, LoweringTheMaximumTrimsTheOldest) {
  auto list = putMany(5);
  KtBitmapDataPool::set_maxLength(2);
  EXPECT_EQ(KtBitmapDataPool::length, 2);
  // Five bitmaps under a limit of 2 lose the three oldest, indices 0 to 2.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(list[i]->disposed()) << i;
  auto first = KtBitmapDataPool::get(8, 8);
  auto second = KtBitmapDataPool::get(8, 8);
  EXPECT_EQ(first, list[4]);
  EXPECT_EQ(second, list[3]);
  EXPECT_EQ(KtBitmapDataPool::length, 0);
  // Taking the last node must reset both ends, not just the count.
  EXPECT_FALSE(KtBitmapDataPool::_head);
  EXPECT_FALSE(KtBitmapDataPool::_tail);
}

TEST_F(KtBitmapDataPoolTest, ClearDisposesEverything) {
  auto list = putMany(3);
  KtBitmapDataPool::clear();
  EXPECT_EQ(KtBitmapDataPool::length, 0);
  for (const auto& bmd : list) EXPECT_TRUE(bmd->disposed());
  auto fresh = KtBitmapDataPool::get(8, 8);
  EXPECT_FALSE(fresh->disposed());
}

TEST_F(KtBitmapDataPoolTest, APooledBitmapEntersOnceAndNoRoomDisposes) {
  auto a = make<BitmapData>(8, 8);
  KtBitmapDataPool::put(a);
  KtBitmapDataPool::put(a);
  EXPECT_EQ(KtBitmapDataPool::length, 1);
  KtBitmapDataPool::set_maxLength(0);
  EXPECT_TRUE(a->disposed());
  auto b = make<BitmapData>(8, 8);
  // With no room the bitmap is disposed at once, so a caller must not use it after putting it.
  KtBitmapDataPool::put(b);
  EXPECT_EQ(KtBitmapDataPool::length, 0);
  EXPECT_TRUE(b->disposed());
  EXPECT_THROW(KtBitmapDataPool::put(nullptr), vellum::core::NullReferenceError);
}
