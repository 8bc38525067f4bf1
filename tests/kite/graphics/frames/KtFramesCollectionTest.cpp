/*
 * Exercises a frame collection through small atlas, image and tile-set collections on generated
 * graphics. Frames go into an ordered list and, when named, into a name table as well, so the
 * tests check both sides: a taken name hands back the earlier frame, and an unnamed frame is
 * reachable by index. Much of the rest concerns pooled points and rectangles, where the _inPool
 * flag tells whether a call kept, copied or released what it was given. The final test checks that
 * destroy clears these parts and may run twice.
 */
#include "kite/graphics/frames/KtFramesCollection.h"

#include <gtest/gtest.h>

#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"

using kite::graphics::frames::KtFrame;
using kite::graphics::frames::KtFrameCollectionType;
using kite::graphics::frames::KtFrameKind;
using kite::graphics::frames::KtFramesCollection;
using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Ref;

namespace {

class KtFramesCollectionTest : public kite::test::CacheTest {
 protected:
  // Adds an untrimmed 4 x 4 frame at (x, 0). With std::nullopt the frame stays unnamed; with a
  // name already taken the result is the earlier frame, not a new one.
  Ref<KtFrame> addNamed(KtFramesCollection& c, std::optional<std::string> name, double x = 0) {
    return c.addAtlasFrame(KtRect::get(x, 0, 4, 4), KtPoint::get(4, 4), KtPoint::get(0, 0),
                           std::move(name));
  }
};

}  // namespace

TEST_F(KtFramesCollectionTest, AFrameNameEntersOnce) {
  auto c = make<KtFramesCollection>(graphic(16, 16, "g"), KtFrameCollectionType::ATLAS);
  auto first = addNamed(*c, "a", 0);
  auto region = KtRect::get(8, 0, 4, 4);
  auto size = KtPoint::get(4, 4);
  // The region differs from the first one (x 8 against 0), so getting the first frame back shows
  // that the name alone decides.
  auto second = c->addAtlasFrame(region, size, KtPoint::get(0, 0), std::string("a"));
  EXPECT_EQ(second, first);
  EXPECT_EQ(c->get_numFrames(), 1);
  EXPECT_EQ(c->getByName("a"), first);
  EXPECT_FALSE(region->_inPool);  // nothing passed is released when the name is taken
  EXPECT_FALSE(size->_inPool);

  // A ready-made frame pushed under a taken name follows the same rule: it stays out of the list
  // and the caller gets the earlier frame.
  auto other = make<KtFrame>(c->get_parent());
  other->name = "a";
  other->set_frame(KtRect::get(0, 0, 1, 1));
  EXPECT_EQ(c->pushFrame(other), first);
  EXPECT_EQ(c->get_numFrames(), 1);
}

TEST_F(KtFramesCollectionTest, AddAtlasFrameCopiesAndReleasesThePoints) {
  auto c = make<KtFramesCollection>(graphic(16, 16, "g"), KtFrameCollectionType::ATLAS);
  auto region = KtRect::get(1, 2, 3, 4);
  auto size = KtPoint::get(10, 11);
  auto offset = KtPoint::get(5, 6);
  auto frame = c->addAtlasFrame(region, size, offset, std::string("f"), -90, true, false);
  // The region becomes the frame's own rectangle, while size and offset are copied and go back to
  // the pool. A caller must not use those two points after the call.
  EXPECT_EQ(frame->frame, region);
  EXPECT_TRUE(size->_inPool);
  EXPECT_TRUE(offset->_inPool);
  EXPECT_NE(frame->sourceSize, size);
  EXPECT_EQ(frame->sourceSize->x, 10);
  EXPECT_EQ(frame->offset->y, 6);
  EXPECT_EQ(frame->angle, -90);
  EXPECT_TRUE(frame->flipX);
  // Its matrices were cached on the way in: angle -90 of region (1, 2, 3, 4).
  EXPECT_DOUBLE_EQ((*frame->blitMatrix)[4], 5 - 2);
  // The quarter turn swaps the axes. The x shift is offset x minus region y, 5 - 2 = 3; the y
  // shift is region x plus width plus offset y, 1 + 3 + 6 = 10.
  EXPECT_DOUBLE_EQ((*frame->blitMatrix)[5], 1 + 3 + 6);
}

TEST_F(KtFramesCollectionTest, LookupsByIndexAndName) {
  auto c = make<KtFramesCollection>(graphic(16, 16, "g"), KtFrameCollectionType::ATLAS);
  auto unnamed1 = addNamed(*c, std::nullopt);
  auto unnamed2 = addNamed(*c, std::nullopt);
  auto named = addNamed(*c, "n");
  EXPECT_EQ(c->get_numFrames(), 3);
  // Both have the same region and no name, yet they stay two frames: duplicates are caught by
  // name, not by content.
  EXPECT_NE(unnamed1, unnamed2);
  EXPECT_EQ(c->getByIndex(-1), nullptr);
  EXPECT_EQ(c->getByIndex(3), nullptr);
  EXPECT_EQ(c->getByIndex(2), named);
  EXPECT_EQ(c->getIndexByName("n"), 2);
  EXPECT_EQ(c->getIndexByName("missing"), -1);
  // A null name is matched like a value, so it finds the first unnamed frame at index 0 instead of
  // reporting -1.
  EXPECT_EQ(c->getIndexByName(std::nullopt), 0);
  EXPECT_EQ(c->getByName("missing"), nullptr);
  EXPECT_EQ(c->getFrameIndex(unnamed2), 1);
  EXPECT_EQ(c->getFrameIndex(named->copyTo()), -1);  // equal content, another object
}

TEST_F(KtFramesCollectionTest, EmptyFramesAreOnlyInTheList) {
  auto c = make<KtFramesCollection>(graphic(16, 16, "g"), KtFrameCollectionType::IMAGE);
  auto empty = c->addEmptyFrame(KtRect::get(0, 0, 12, 7));
  EXPECT_EQ(empty->type, KtFrameKind::EMPTY);
  EXPECT_EQ(empty->frame->width, 0);
  // The 12 x 7 of the request survives as the source size, while the frame's own region is
  // zero-sized.
  EXPECT_EQ(empty->sourceSize->x, 12);
  EXPECT_EQ(empty->sourceSize->y, 7);
  EXPECT_FALSE(empty->name);
  EXPECT_EQ(c->get_numFrames(), 1);
  EXPECT_TRUE(c->framesHash.empty());
  EXPECT_DOUBLE_EQ((*empty->blitMatrix)[0], 0);  // not cached
}

TEST_F(KtFramesCollectionTest, OnlyTypedCollectionsOfAGraphicAreFiled) {
  auto g = graphic(16, 16, "g");
  auto typed = make<KtFramesCollection>(g, KtFrameCollectionType::TILES);
  auto untyped = make<KtFramesCollection>(g);
  auto orphan = make<KtFramesCollection>(nullptr, KtFrameCollectionType::TILES);
  auto& tiles = g->getFramesCollections(KtFrameCollectionType::TILES);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0], typed);
  // Counting over every kind shows that the untyped collection was not filed under some other key.
  size_t filed = 0;
  for (const auto& entry : *g->frameCollections) filed += entry.second.size();
  EXPECT_EQ(filed, 1u);
  // USER kinds are told apart by their names.
  make<KtFramesCollection>(g, KtFrameCollectionType::USER("a"));
  EXPECT_EQ(g->getFramesCollections(KtFrameCollectionType::USER("a")).size(), 1u);
  EXPECT_TRUE(g->getFramesCollections(KtFrameCollectionType::USER("b")).empty());
}

TEST_F(KtFramesCollectionTest, TextForm) {
  auto c = make<KtFramesCollection>(graphic(16, 16, "g"), KtFrameCollectionType::ATLAS);
  addNamed(*c, "a");
  addNamed(*c, "b");
  EXPECT_EQ(c->toString(), "(frames: [(name: a),(name: b)] | type: ATLAS)");
  EXPECT_EQ(make<KtFramesCollection>(nullptr)->toString(), "(frames: [] | type: null)");
}

TEST_F(KtFramesCollectionTest, TheBaseHasNoBorderOperation) {
  auto c = make<KtFramesCollection>(graphic(16, 16, "g"), KtFrameCollectionType::ATLAS);
  try {
    c->addBorder(KtPoint::get(1, 1));
    // Reached when nothing was thrown. The message is compared below so that an unrelated Error
    // does not pass.
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "To be overriden in subclasses");
  }
}

TEST_F(KtFramesCollectionTest, DestroyDestroysTheFramesAndReleasesTheBorder) {
  auto border = KtPoint::get(1, 1);
  auto c = make<KtFramesCollection>(graphic(16, 16, "g"), KtFrameCollectionType::ATLAS, border);
  EXPECT_EQ(c->border, border);
  // This reference keeps the frame object alive, so its cleared region can be inspected after the
  // collection is destroyed.
  auto frame = addNamed(*c, "a");
  c->destroy();
  EXPECT_EQ(c->get_numFrames(), 0);
  EXPECT_FALSE(frame->frame);
  EXPECT_TRUE(border->_inPool);
  EXPECT_FALSE(c->type);
  EXPECT_FALSE(c->get_parent());
  // A second destroy must cope with the border, type and parent already being gone.
  c->destroy();
}
