/*
 * Checks how an atlas node reads and writes its rectangle, when it counts as empty, and what is
 * left after it is destroyed. The nodes are built by hand, so no packing runs here.
 */
#include "kite/graphics/atlas/KtNode.h"

#include <gtest/gtest.h>

#include "kite/graphics/atlas/KtAtlas.h"
#include "kite/math/KtRect.h"

using kite::graphics::atlas::KtAtlas;
using kite::graphics::atlas::KtNode;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Ref;

TEST(KtNode, ReadsTruncatedSidesAndWritesSizeOnly) {
  auto atlas = make<KtAtlas>("nodes");
  // Rounding would turn 10.9 and 20.99 into 11 and 21, so the 10 and 20 read below show that the
  // fraction is cut off.
  auto node = make<KtNode>(KtRect::get(3.7, 4.2, 10.9, 20.99), atlas);
  EXPECT_EQ(node->key, "");
  EXPECT_FALSE(node->filled);
  EXPECT_FALSE(node->rotated);
  EXPECT_EQ(node->atlas.lock(), atlas);
  EXPECT_EQ(node->get_x(), 3);
  EXPECT_EQ(node->get_y(), 4);
  EXPECT_EQ(node->get_width(), 10);
  EXPECT_EQ(node->get_height(), 20);
  EXPECT_EQ(node->set_width(50), 50);
  EXPECT_EQ(node->set_height(60), 60);
  // Writing the size must leave x and y with their fractions, not with the truncated values the
  // getters return.
  EXPECT_EQ(node->rect->x, 3.7);
  EXPECT_EQ(node->rect->y, 4.2);
  EXPECT_EQ(node->get_width(), 50);
  EXPECT_EQ(node->get_height(), 60);
}

TEST(KtNode, CanPlaceLooksAtTheSizeOnly) {
  auto filled = make<KtNode>(KtRect::get(0, 0, 20, 10), nullptr, true, "img");
  EXPECT_FALSE(filled->get_isEmpty());
  EXPECT_TRUE(filled->canPlace(20, 10));
  EXPECT_FALSE(filled->canPlace(21, 10));
  EXPECT_FALSE(filled->canPlace(20, 11));
  auto parent = make<KtNode>(KtRect::get(0, 0, 20, 10), nullptr);
  EXPECT_TRUE(parent->get_isEmpty());
  parent->right = filled;
  // The parent is not filled itself: one child is enough to make it non-empty.
  EXPECT_FALSE(parent->get_isEmpty());
  EXPECT_TRUE(parent->canPlace(5, 5));
}

TEST(KtNode, DestroyDropsEverything) {
  auto atlas = make<KtAtlas>("nodes");
  auto node = make<KtNode>(KtRect::get(0, 0, 20, 10), atlas, true, "img", true);
  node->left = make<KtNode>(KtRect::get(), atlas);
  node->right = make<KtNode>(KtRect::get(), atlas);
  // Held here so the child outlives the node's link to it.
  auto child = node->left;
  node->destroy();
  // A second call finds everything already dropped and must not throw.
  node->destroy();
  EXPECT_EQ(node->key, "");
  EXPECT_EQ(node->left, nullptr);
  EXPECT_EQ(node->right, nullptr);
  EXPECT_EQ(node->rect, nullptr);
  EXPECT_EQ(node->atlas.lock(), nullptr);
  EXPECT_NE(child->rect, nullptr);  // children are the atlas's to destroy
  EXPECT_THROW(node->get_x(), vellum::core::NullReferenceError);
}
