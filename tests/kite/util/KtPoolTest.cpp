/*
 * Pins down how an object pool hands out, takes back and counts its objects, using an item that
 * counts its own destroy calls. Storing an object destroys it and raises the length, while taking
 * one out lowers the length but leaves the object in its slot. Length and storage size therefore
 * drift apart until a clear hands the storage over.
 */
#include <gtest/gtest.h>

#include "kite/util/KtPool.h"
#include "vellum/core/Object.h"

using kite::util::KtPool;
using vellum::core::make;
using vellum::core::Ref;

namespace {

struct Item : vellum::core::Object, kite::util::IKtDestroyable {
  void destroy() override { ++destroyed; }
  int destroyed = 0;
};

}  // namespace

TEST(KtPool, GetOnAnEmptyPoolMakesANewObjectEachTime) {
  KtPool<Item> pool;
  auto a = pool.get(), b = pool.get();
  EXPECT_NE(a, nullptr);
  EXPECT_NE(a, b);
  // Objects made on demand go straight to the caller and are not counted as stored.
  EXPECT_EQ(pool.get_length(), 0);
}

TEST(KtPool, PutStoresAnObjectOnceAndDestroysItOnTheWayIn) {
  KtPool<Item> pool;
  auto a = make<Item>();
  pool.put(a);
  pool.put(a);
  EXPECT_EQ(pool.get_length(), 1);
  EXPECT_EQ(a->destroyed, 1);
  EXPECT_EQ(pool.get(), a);
  // The pool is empty again here, so this call makes a new item.
  EXPECT_NE(pool.get(), a);
}

TEST(KtPool, AnObjectTakenOutIsAcceptedAgainDespiteItsStaleSlot) {
  KtPool<Item> pool;
  auto a = make<Item>();
  pool.put(a);
  EXPECT_EQ(pool.get(), a);  // its slot is now stale but still refers to it
  pool.put(a);
  EXPECT_EQ(pool.get_length(), 1);
  EXPECT_EQ(a->destroyed, 2);
  EXPECT_EQ(pool.get(), a);
  EXPECT_EQ(pool.get_length(), 0);
}

TEST(KtPool, NullIsIgnored) {
  KtPool<Item> pool;
  pool.put(nullptr);
  pool.putUnsafe(nullptr);
  EXPECT_EQ(pool.get_length(), 0);
}

TEST(KtPool, PutUnsafeDoesNotLookFirst) {
  KtPool<Item> pool;
  auto a = make<Item>();
  pool.putUnsafe(a);
  pool.putUnsafe(a);
  EXPECT_EQ(pool.get_length(), 2);
  EXPECT_EQ(a->destroyed, 2);
}

TEST(KtPool, PreAllocateAddsFreshObjectsWithoutDestroyingThem) {
  KtPool<Item> pool;
  pool.preAllocate(0);
  pool.preAllocate(-1);
  EXPECT_EQ(pool.get_length(), 0);
  pool.preAllocate(3);
  EXPECT_EQ(pool.get_length(), 3);
  EXPECT_EQ(pool.get()->destroyed, 0);
}

TEST(KtPool, ClearReturnsTheWholeStorageIncludingStaleSlots) {
  KtPool<Item> pool;
  pool.preAllocate(3);
  pool.get();
  pool.get();
  EXPECT_EQ(pool.get_length(), 1);
  auto old = pool.clear();
  // Two gets took the length from 3 to 1, yet the three slots are still there.
  EXPECT_EQ(old.size(), 3u);
  EXPECT_EQ(pool.get_length(), 0);
}

TEST(KtPool, UsesTheGivenFactory) {
  int made = 0;
  KtPool<Item> pool([&] {
    ++made;
    return make<Item>();
  });
  pool.get();
  pool.preAllocate(2);
  // One from the get on an empty pool, two from the preallocation.
  EXPECT_EQ(made, 3);
}
