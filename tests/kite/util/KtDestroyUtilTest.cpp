/*
 * Exercises the helpers that release objects, lists, pooled points, bitmaps and child sprites. The
 * tests assign a helper's null result back to the variable, and keep a second reference to look at
 * the released object afterwards. A counting element records its destroy calls and can run an
 * action in the middle of a list walk, which shows what happens when the list shrinks or an error
 * escapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "kite/math/KtPoint.h"
#include "kite/util/IKtDestroyable.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Sprite.h"

using kite::util::KtDestroyUtil;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// Counts its destroys; may run an action from inside its destroy.
struct Item : vellum::core::Object, kite::util::IKtDestroyable {
  void destroy() override {
    // Counted before the action runs, so a call that throws is still recorded.
    ++destroyed;
    if (onDestroy) onDestroy();
  }
  int destroyed = 0;
  std::function<void()> onDestroy;
};

}  // namespace

TEST(KtDestroyUtil, DestroyCallsTheObjectAndClearsTheField) {
  auto item = make<Item>();
  auto held = item;
  item = KtDestroyUtil::destroy(item);
  EXPECT_EQ(item, nullptr);
  EXPECT_EQ(held->destroyed, 1);
  EXPECT_EQ(KtDestroyUtil::destroy(item), nullptr);  // none: nothing
}

TEST(KtDestroyUtil, DestroyArrayReleasesEveryElementAndEmptiesTheList) {
  auto a = make<Item>(), b = make<Item>();
  // The null in the middle must be stepped over, with the elements on both sides still destroyed.
  auto list = std::make_shared<std::vector<Ref<Item>>>(std::vector<Ref<Item>>{a, nullptr, b});
  auto holder = list;
  list = KtDestroyUtil::destroyArray(list);
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(holder->empty());  // the same list object, now empty
  EXPECT_EQ(a->destroyed, 1);
  EXPECT_EQ(b->destroyed, 1);

  std::vector<Ref<Item>> empty;
  KtDestroyUtil::destroyArray(empty);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(KtDestroyUtil::destroyArray(Ref<std::vector<Ref<Item>>>()), nullptr);
}

TEST(KtDestroyUtil, AnElementThatShortensTheListEndsTheWalkEarly) {
  std::vector<Ref<Item>> list{make<Item>(), make<Item>(), make<Item>(), make<Item>()};
  // Copies the references, so the elements that the resize drops stay alive and their counts can
  // still be read.
  auto kept = list;
  // The first one removes the last two: the walk stops at the new length.
  list[0]->onDestroy = [&] { list.resize(2); };
  KtDestroyUtil::destroyArray(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(kept[0]->destroyed, 1);
  EXPECT_EQ(kept[1]->destroyed, 1);
  EXPECT_EQ(kept[2]->destroyed, 0);
  EXPECT_EQ(kept[3]->destroyed, 0);
}

TEST(KtDestroyUtil, AnErrorFromAnElementLeavesTheRestInTheList) {
  std::vector<Ref<Item>> list{make<Item>(), make<Item>(), make<Item>()};
  list[1]->onDestroy = [] { throw vellum::core::Error("boom"); };
  EXPECT_THROW(KtDestroyUtil::destroyArray(list), vellum::core::Error);
  // The list is emptied after the walk, so a throw at index 1 skips that step: all three entries
  // remain, including the first, which was already destroyed.
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2]->destroyed, 0);
}

TEST(KtDestroyUtil, PutArrayReturnsEveryPointToItsPool) {
  auto p = kite::math::KtPoint::get(), q = kite::math::KtPoint::get();
  auto list = std::make_shared<std::vector<Ref<kite::math::KtPoint>>>(
      std::vector<Ref<kite::math::KtPoint>>{p, nullptr, q});
  list = KtDestroyUtil::putArray(list);
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(p->_inPool);
  EXPECT_TRUE(q->_inPool);
}

TEST(KtDestroyUtil, DisposeFreesTheBitmap) {
  auto bitmap = make<BitmapData>(4, 4);
  auto held = bitmap;
  bitmap = KtDestroyUtil::dispose(bitmap);
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_TRUE(held->disposed());
  EXPECT_EQ(KtDestroyUtil::dispose(bitmap), nullptr);
}

TEST(KtDestroyUtil, DisposeIfNotEqualKeepsABufferOfTheWantedSize) {
  struct Case {
    double width, height;
    bool kept;
  };
  // Both sides must match exactly: 32.5 is not cut down to 32, and NaN equals nothing, so either
  // one gets the 32 × 16 bitmap disposed.
  const Case cases[] = {
      {32, 16, true}, {32, 17, false}, {31, 16, false}, {32.5, 16, false}, {NAN, 16, false},
  };
  for (const auto& c : cases) {
    // Each row needs a fresh bitmap, since a mismatch disposes the one passed in.
    auto bitmap = make<BitmapData>(32, 16);
    auto result = KtDestroyUtil::disposeIfNotEqual(bitmap, c.width, c.height);
    EXPECT_EQ(result == bitmap, c.kept) << c.width << "x" << c.height;
    EXPECT_EQ(result == nullptr, !c.kept);
    EXPECT_EQ(bitmap->disposed(), !c.kept);
  }
  EXPECT_EQ(KtDestroyUtil::disposeIfNotEqual(Ref<BitmapData>(), 1, 1), nullptr);
}

TEST(KtDestroyUtil, RemoveChildTakesOnlyADirectChildOut) {
  using vellum::display::Sprite;
  auto parent = make<Sprite>();
  auto child = make<Sprite>();
  auto stranger = make<Sprite>();
  parent->addChild(child);
  EXPECT_EQ(KtDestroyUtil::removeChild(parent, stranger), nullptr);
  EXPECT_EQ(KtDestroyUtil::removeChild(parent, child), nullptr);
  // Null comes back whether or not a child was removed, so the child count is what proves the
  // removal.
  EXPECT_EQ(parent->get_numChildren(), 0);
  EXPECT_EQ(KtDestroyUtil::removeChild(Ref<Sprite>(), child), nullptr);
  EXPECT_EQ(KtDestroyUtil::removeChild(parent, Ref<Sprite>()), nullptr);
}
