/*
 * Checks a packer that gathers many images into one bitmap by cutting a rectangle into a binary
 * tree of nodes. Adding an image looks for a free leaf, cuts it down to the image plus its border
 * and draws the pixels there; when no leaf is large enough, the root is wrapped in a larger one,
 * within the size limits. The batch, queue, export and frame tests build on that one path. Many
 * expected numbers follow from the 128 x 128 default size and the border of 1, so a 100 x 40 image
 * takes 101 x 41.
 */
#include "kite/graphics/atlas/KtAtlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/atlas/KtNode.h"
#include "kite/graphics/frames/KtAtlasFrames.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/GraphicLogo.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/display/BitmapData.h"

using kite::KtG;
using kite::graphics::atlas::AtlasQueueEntry;
using kite::graphics::atlas::KtAtlas;
using kite::graphics::atlas::KtNode;
using kite::graphics::frames::KtAtlasFrames;
using kite::graphics::frames::KtTileFrames;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// An image whose every pixel tells its own position: 0xFF000000 | x << 12 | y.
Ref<BitmapData> image(int32_t w, int32_t h) {
  auto b = make<BitmapData>(w, h, true, 0u);
  // x sits in bits 12 to 23 and y in bits 0 to 11, so colours are distinct only while both stay
  // below 4096; the larger images in the limit tests are checked by size alone.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b->setPixel32(x, y, 0xFF000000u | static_cast<uint32_t>(x) << 12 | static_cast<uint32_t>(y));
  return b;
}

uint32_t pixelOf(int32_t x, int32_t y) {
  return 0xFF000000u | static_cast<uint32_t>(x) << 12 | static_cast<uint32_t>(y);
}

void expectRect(const Ref<KtNode>& n, double x, double y, double w, double h) {
  // ASSERT_NE leaves only this helper, not the calling test; a caller that must stop on a null
  // node has to assert it itself.
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->rect->x, x);
  EXPECT_EQ(n->rect->y, y);
  EXPECT_EQ(n->rect->width, w);
  EXPECT_EQ(n->rect->height, h);
}

bool isPowerOfTwo(int32_t v) {
  // v & (v - 1) clears the lowest set bit: 128 & 127 is 0, 138 & 137 is 136. Zero would pass that
  // test, hence v > 0.
  return v > 0 && (v & (v - 1)) == 0;
}

}  // namespace

TEST(KtAtlas, NewAtlasHasAMinimumRootAndNoBitmap) {
  auto atlas = make<KtAtlas>("a");
  EXPECT_EQ(atlas->get_width(), 128);
  EXPECT_EQ(atlas->get_height(), 128);
  EXPECT_TRUE(atlas->root->get_isEmpty());
  EXPECT_EQ(atlas->get_bitmapData(), nullptr);
  EXPECT_EQ(atlas->border, 1);
  EXPECT_EQ(atlas->maxWidth, 1024);
  EXPECT_FALSE(atlas->allowRotation);
}

TEST(KtAtlas, SizeLimitsAtConstruction) {
  // The maximum height of 200 is below the minimum of 256, so the height is fixed at 256, while
  // the width may grow from 64 to 512.
  auto atlas = make<KtAtlas>("a", false, 1, false, KtPoint::get(64, 256), KtPoint::get(512, 200));
  EXPECT_EQ(atlas->minWidth, 64);
  EXPECT_EQ(atlas->minHeight, 256);
  EXPECT_EQ(atlas->maxWidth, 512);
  EXPECT_EQ(atlas->maxHeight, 256);  // a maximum not above the minimum falls back to it
  EXPECT_EQ(atlas->get_width(), 64);
  EXPECT_EQ(atlas->get_height(), 256);
  // No maximum is passed, so the default 1024 applies: the minimum of 2000 is refused, and 1024 is
  // not above 2000 either. Both width limits end at 128, which leaves no room to grow in width.
  auto big = make<KtAtlas>("b", false, 1, false, KtPoint::get(2000, 100));
  EXPECT_EQ(big->minWidth, 128);  // above the maximum in force: stays at the default
  EXPECT_EQ(big->maxWidth, 128);  // the maximum asked is not above the minimum asked
}

TEST(KtAtlas, FirstImageDividesTheRoot) {
  auto atlas = make<KtAtlas>("a");
  // The node is 100 + 1 by 40 + 1. Beside it 27 would be left, below it 87, so the root is first
  // cut across: a 128 x 41 strip with the image, and 128 x 87 below. The strip is then cut at x =
  // 101, which leaves 27 x 41.
  auto node = atlas->addNode(image(100, 40), "img");
  expectRect(node, 0, 0, 101, 41);
  EXPECT_TRUE(node->filled);
  EXPECT_EQ(node->key, "img");
  EXPECT_EQ(atlas->getNode("img"), node);
  EXPECT_TRUE(atlas->hasNodeWithName("img"));
  expectRect(atlas->root->left, 0, 0, 128, 41);
  expectRect(atlas->root->right, 0, 41, 128, 87);
  expectRect(atlas->root->left->right, 101, 0, 27, 41);
  EXPECT_EQ(atlas->root->left->left, node);

  auto bmp = atlas->get_bitmapData();
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->width(), 128);
  EXPECT_EQ(bmp->height(), 128);
  EXPECT_EQ(bmp->getPixel32(0, 0), pixelOf(0, 0));
  EXPECT_EQ(bmp->getPixel32(99, 39), pixelOf(99, 39));
  EXPECT_EQ(bmp->getPixel32(100, 0), 0u);  // the border strip stays transparent
  EXPECT_EQ(bmp->getPixel32(0, 40), 0u);
}

TEST(KtAtlas, RefusalsAndRepeatedKeys) {
  auto atlas = make<KtAtlas>("a");
  EXPECT_EQ(atlas->addNode(image(5, 5)), nullptr);  // a bitmap has no key of its own
  EXPECT_EQ(atlas->addNode(Ref<BitmapData>(), "none"), nullptr);
  EXPECT_EQ(atlas->addNode(image(1024, 4), "wide"), nullptr);  // 1025 with its border
  EXPECT_EQ(atlas->get_bitmapData(), nullptr);
  EXPECT_TRUE(atlas->root->get_isEmpty());

  auto first = atlas->addNode(image(10, 10), "img");
  // The bitmap's version shows whether it was drawn on: a taken key returns the stored node and
  // the 50 x 50 image is ignored.
  auto version = atlas->get_bitmapData()->version();
  EXPECT_EQ(atlas->addNode(image(50, 50), "img"), first);
  EXPECT_EQ(atlas->get_bitmapData()->version(), version);
  // 1024 + 1 exceeds the height limit; the refusal must leave size and nodes as they were.
  EXPECT_EQ(atlas->addNode(image(4, 1024), "tall"), nullptr);
  EXPECT_EQ(atlas->get_width(), 128);
  EXPECT_EQ(atlas->get_height(), 128);
  EXPECT_EQ(atlas->nodes->size(), 1u);
}

TEST(KtAtlas, AnyGraphicSourceGivesItsBitmapAndItsOwnKey) {
  auto pictures = make<loom::AssetLibrary>();
  auto picture = image(6, 4);
  pictures->entries["pic.png"] = {"IMAGE", picture->encode(picture->rect()), ""};
  loom::Assets::registerLibrary("atlastest", pictures);
  auto atlas = make<KtAtlas>("sources");
  auto byId = atlas->addNode(std::string("atlastest:pic.png"));
  auto byClass = atlas->addNode(&kite::system::GraphicLogo::staticClass());
  auto renamed = atlas->addNode(std::string("atlastest:pic.png"), "again");
  auto missing = atlas->addNode(std::string("atlastest:none.png"));
  // Unregistered before the assertions, since a failing ASSERT leaves the test and would keep the
  // library registered for later ones.
  loom::Assets::unregisterLibrary("atlastest");

  ASSERT_TRUE(byId);
  EXPECT_EQ(byId->key, "atlastest:pic.png");
  EXPECT_EQ(byId->get_width(), 7) << "the picture and its border";
  ASSERT_TRUE(byClass);
  EXPECT_EQ(byClass->key, "kite.system.GraphicLogo");
  ASSERT_TRUE(renamed);
  EXPECT_NE(renamed, byId);
  EXPECT_EQ(atlas->getNode("again"), renamed);
  EXPECT_EQ(missing, nullptr) << "an id that names nothing gives no bitmap";
  EXPECT_EQ(atlas->nodes->size(), 3u);
}

TEST(KtAtlas, ExactFitLeavesNoSecondChildAndTheNextImageGrowsTheAtlas) {
  auto atlas = make<KtAtlas>("a");
  // 127 + 1 fills the root in both directions. Neither cut has a remainder, and no child of zero
  // size is made for it.
  atlas->addNode(image(127, 127), "full");
  EXPECT_EQ(atlas->root->right, nullptr);
  EXPECT_EQ(atlas->root->left->right, nullptr);
  auto next = atlas->addNode(image(9, 9), "next");
  ASSERT_NE(next, nullptr);
  // Right: 138 × 128; bottom: 128 × 138; equal areas grow to the right.
  EXPECT_EQ(atlas->get_width(), 138);
  EXPECT_EQ(atlas->get_height(), 128);
  expectRect(next, 128, 0, 10, 10);
  // Growing enlarges the bitmap to the new root size and must carry the old pixels over.
  EXPECT_EQ(atlas->get_bitmapData()->width(), 138);
  EXPECT_EQ(atlas->get_bitmapData()->getPixel32(126, 126), pixelOf(126, 126));  // kept
  EXPECT_EQ(atlas->get_bitmapData()->getPixel32(136, 8), pixelOf(8, 8));
}

TEST(KtAtlas, SmallestFreeLeafAndFirstAmongEquals) {
  auto atlas = make<KtAtlas>("a");
  atlas->addNode(image(100, 40), "img");
  // Free: 128 × 87 below and 27 × 41 beside; a 20 × 20 image takes the smaller.
  expectRect(atlas->addNode(image(19, 19), "small"), 101, 0, 20, 20);
  expectRect(atlas->addNode(image(29, 29), "below"), 0, 41, 30, 30);

  auto equal = make<KtAtlas>("b");
  equal->divideNode(equal->root, 64, 128, true);  // two empty 64 × 128 leaves
  auto best = equal->findNodeToInsert(10, 10);
  // Equal areas: the leaf met first is kept, which makes the packing repeatable.
  EXPECT_EQ(best, equal->root->left->left);
  EXPECT_EQ(equal->findNodeToInsert(65, 10), nullptr);
}

TEST(KtAtlas, DivisionDirection) {
  auto atlas = make<KtAtlas>("a");
  auto square = make<KtNode>(kite::math::KtRect::get(0, 0, 50, 50), atlas);
  EXPECT_FALSE(atlas->needToDivideHorizontally(square, 10, 10));  // equal leftovers
  // 50 - 10 leaves 40 across and 50 - 20 leaves 30 down: true when more is left across than down.
  // Swapped sizes leave 30 and 40 and give false.
  EXPECT_TRUE(atlas->needToDivideHorizontally(square, 10, 20));
  EXPECT_FALSE(atlas->needToDivideHorizontally(square, 20, 10));
}

TEST(KtAtlas, NextPowerOfTwo) {
  auto atlas = make<KtAtlas>("a");
  // Zero and negative sizes give 1, and a fraction such as 100.7 goes up to 128. Above 2^30 the
  // next power no longer fits a signed 32-bit number, so the largest such number is returned.
  struct Case {
    double n;
    int32_t want;
  } cases[] = {{1, 1},    {128, 128},   {129, 256},         {0, 1},
               {-5, 1},   {100.7, 128}, {1 << 30, 1 << 30}, {(1 << 30) + 1.0, INT32_MAX},
               {2.5e9, 1}};  // 2.5e9 wraps to a negative 32-bit value
  for (const Case& c : cases) EXPECT_EQ(atlas->getNextPowerOfTwo(c.n), c.want) << c.n;
}

TEST(KtAtlas, RotationPicksTheTurnedCandidateOnATie) {
  auto atlas = make<KtAtlas>("a", false, 1, true);
  // The next image needs 201 x 11 upright or 11 x 201 turned. Upright below the full root gives
  // 201 x 139, turned beside it 139 x 201: the same area of 27939, smaller than the 42112 of the
  // other two placements. The turned one wins the tie.
  atlas->addNode(image(127, 127), "full");
  auto node = atlas->addNode(image(200, 10), "turned");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(atlas->get_width(), 139);
  EXPECT_EQ(atlas->get_height(), 201);
  EXPECT_TRUE(node->rotated);
  expectRect(node, 128, 0, 11, 201);
  // Turned clockwise: source (x, y) lands on (128 + 10 − 1 − y, x).
  auto bmp = atlas->get_bitmapData();
  EXPECT_EQ(bmp->width(), 139);
  EXPECT_EQ(bmp->getPixel32(137, 0), pixelOf(0, 0));
  EXPECT_EQ(bmp->getPixel32(128, 0), pixelOf(0, 9));
  EXPECT_EQ(bmp->getPixel32(137, 199), pixelOf(199, 0));
  EXPECT_EQ(bmp->getPixel32(128, 199), pixelOf(199, 9));
  EXPECT_EQ(bmp->getPixel32(138, 0), 0u);
}

TEST(KtAtlas, RotatedImageInAFreeLeaf) {
  auto atlas = make<KtAtlas>("a", false, 1, true);
  atlas->addNode(image(116, 127), "wide");  // leaves a free column 11 × 128
  // Upright the image needs 31 columns and only 11 are free; turned it needs 10 + 1 and fits
  // exactly, so the atlas keeps its size.
  auto node = atlas->addNode(image(30, 10), "turned");
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->rotated);
  expectRect(node, 117, 0, 11, 31);
  auto bmp = atlas->get_bitmapData();
  EXPECT_EQ(bmp->getPixel32(126, 0), pixelOf(0, 0));
  EXPECT_EQ(bmp->getPixel32(117, 29), pixelOf(29, 9));
  // Without rotation the image does not fit the column, so the atlas grows.
  auto upright = make<KtAtlas>("b");
  upright->addNode(image(116, 127), "wide");
  auto other = upright->addNode(image(30, 10), "upright");
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->rotated);
  EXPECT_GT(upright->get_width() * upright->get_height(), 128 * 128);
}

TEST(KtAtlas, PowerOfTwoSidesAfterGrowth) {
  auto atlas = make<KtAtlas>("a", true);
  atlas->addNode(image(99, 99), "one");
  EXPECT_EQ(atlas->get_width(), 128);
  // The first node leaves strips only 28 wide, so a second 100 x 100 node grows the atlas: 128 +
  // 100 = 228, which the root rounds up to 256. The bitmap still has the unrounded 228.
  atlas->addNode(image(99, 99), "two");
  EXPECT_EQ(atlas->get_width(), 256);
  EXPECT_EQ(atlas->get_height(), 128);
  EXPECT_EQ(atlas->get_bitmapData()->width(), 228);  // follows at the next copy
  for (int i = 0; i < 12; ++i) {
    ASSERT_NE(atlas->addNode(image(40 + i, 70 - i), "img" + std::to_string(i)), nullptr);
    EXPECT_TRUE(isPowerOfTwo(atlas->get_width())) << i;
    EXPECT_TRUE(isPowerOfTwo(atlas->get_height())) << i;
  }
}

TEST(KtAtlas, SettersOfSizeAndLimits) {
  auto atlas = make<KtAtlas>("a");
  atlas->addNode(image(50, 50), "img");
  // set_width returns the value asked for even when it is ignored, so the result must be read with
  // get_width.
  EXPECT_EQ(atlas->set_width(100), 100);  // not above: ignored
  EXPECT_EQ(atlas->get_width(), 128);
  EXPECT_EQ(atlas->set_width(2000), 2000);  // above the maximum: ignored
  EXPECT_EQ(atlas->get_width(), 128);
  EXPECT_EQ(atlas->set_width(300), 300);
  EXPECT_EQ(atlas->get_width(), 300);
  EXPECT_EQ(atlas->root->right, nullptr);  // the new strip is the remainder beside the tree
  // The old tree keeps its place; the gain of 300 - 128 = 172 columns, and next 200 - 128 = 72
  // rows, becomes a free leaf.
  expectRect(atlas->root->left->right, 128, 0, 172, 128);
  EXPECT_EQ(atlas->set_height(200), 200);
  expectRect(atlas->root->right, 0, 128, 300, 72);
  EXPECT_EQ(atlas->getNode("img")->get_x(), 0);

  // Unlike set_width, the limit setters return the value in force when they refuse: 1024 here, as
  // 200 is less than the present width of 300.
  EXPECT_EQ(atlas->set_maxWidth(200), 1024);  // below the current width: refused
  EXPECT_EQ(atlas->set_maxWidth(400), 400);
  EXPECT_EQ(atlas->set_minWidth(500), 128);  // above the maximum: refused
  EXPECT_EQ(atlas->set_minWidth(350), 350);
  EXPECT_EQ(atlas->get_width(), 350);

  auto small = make<KtAtlas>("b", false, 1, false, KtPoint::get(100, 100), KtPoint::get(120, 120));
  EXPECT_FALSE(small->set_powerOfTwo(true));  // 128 would exceed the maximum
  EXPECT_FALSE(small->powerOfTwo);
  small->set_maxWidth(200);
  small->set_maxHeight(200);
  small->addNode(image(20, 20), "img");
  EXPECT_TRUE(small->set_powerOfTwo(true));
  EXPECT_EQ(small->get_width(), 128);
  EXPECT_EQ(small->get_height(), 128);
  EXPECT_EQ(small->root->left->left->get_width(), 100);  // the old tree, kept whole
  EXPECT_EQ(small->getNode("img")->get_width(), 21);
}

TEST(KtAtlas, FailedGrowthKeepsTheWrapper) {
  auto atlas = make<KtAtlas>("a", false, 1, false, nullptr, KtPoint::get(128, 128));
  atlas->addNode(image(100, 40), "img");
  // 121 x 101 fits neither free leaf, 27 x 41 or 128 x 87, and growing would need a width of 249
  // or a height of 229 against the limit of 128. The root has already been wrapped by the time
  // this is known.
  EXPECT_EQ(atlas->addNode(image(120, 100), "huge"), nullptr);
  EXPECT_EQ(atlas->root->right, nullptr);  // wrapped
  EXPECT_EQ(atlas->get_width(), 128);
  // Every later image now tries to grow at once, so even a small one is refused.
  EXPECT_EQ(atlas->addNode(image(5, 5), "small"), nullptr);
  EXPECT_EQ(atlas->nodes->size(), 1u);
}

// With no limit, or limits whose area exceeds 32 bits, the free leaves are still found.
TEST(KtAtlas, FreeLeavesAreFoundWithoutOrWithLargeLimits) {
  auto unlimited = make<KtAtlas>("a");
  // Zero means no limit. It is written to the field, as set_maxWidth refuses a value below the
  // present width.
  unlimited->maxWidth = 0;
  unlimited->maxHeight = 0;
  auto large = make<KtAtlas>("b");
  // 65536 x 65536 is 2^32, which is 0 in 32 bits: a search that started from such an area would
  // find no leaf smaller.
  large->set_maxWidth(65536);
  large->set_maxHeight(65536);
  EXPECT_EQ(large->maxWidth, 65536);
  for (auto* atlas : {&unlimited, &large}) {
    // Ten nodes of 12 take 120 of the 128 pixels in each direction, so there is room for 10 rows
    // of 10.
    for (int i = 0; i < 100; ++i) {
      ASSERT_NE((*atlas)->addNode(image(11, 11), "img" + std::to_string(i)), nullptr) << i;
    }
    // 100 images of 12 × 12 fill a 128 × 128 atlas without growing it.
    EXPECT_EQ((*atlas)->get_width(), 128);
    EXPECT_EQ((*atlas)->get_height(), 128);
  }
}

TEST(KtAtlas, UnlimitedAtlasStopsAtTheLargestBitmap) {
  auto atlas = make<KtAtlas>("a");
  atlas->maxWidth = 0;
  atlas->maxHeight = 0;
  // The border adds 1 to the largest bitmap side, so this image is refused and one a pixel
  // narrower fits exactly.
  EXPECT_EQ(atlas->addNode(image(BitmapData::MAX_DIMENSION, 1), "wide"), nullptr);
  EXPECT_NE(atlas->addNode(image(BitmapData::MAX_DIMENSION - 1, 1), "fits"), nullptr);
  EXPECT_EQ(atlas->get_width(), BitmapData::MAX_DIMENSION);
  // The full width is used and the free leaf below the 2 rows taken is 126 high, too low for 301,
  // so the atlas grows to 128 + 301 = 429.
  EXPECT_NE(atlas->addNode(image(20, 300), "below"), nullptr);  // it can still grow down
  EXPECT_EQ(atlas->get_width(), BitmapData::MAX_DIMENSION);
  EXPECT_EQ(atlas->get_height(), 128 + 301);
  EXPECT_EQ(atlas->get_bitmapData()->height(), 128 + 301);
  // 16384 × 8430 would pass the platform's pixel count.
  EXPECT_EQ(atlas->addNode(image(20, 8000), "deep"), nullptr);
  EXPECT_EQ(atlas->get_height(), 128 + 301);
}

TEST(KtAtlas, ClearAndDestroy) {
  auto atlas = make<KtAtlas>("a", true, 1, false, KtPoint::get(100, 100));
  atlas->addNode(image(200, 50), "img");
  // Held here, because the atlas lets go of its bitmap on clear; destroy, further down, disposes
  // it instead.
  auto kept = atlas->get_bitmapData();
  atlas->clear();
  EXPECT_EQ(atlas->getNode("img"), nullptr);
  EXPECT_EQ(atlas->get_width(), 128);  // the minimum, rounded up
  EXPECT_EQ(atlas->get_height(), 128);
  EXPECT_EQ(atlas->get_bitmapData(), nullptr);
  EXPECT_FALSE(kept->disposed());  // dropped, not freed
  EXPECT_TRUE(atlas->powerOfTwo);
  ASSERT_NE(atlas->addNode(image(10, 10), "again"), nullptr);

  auto node = atlas->getNode("again");
  auto bitmap = atlas->get_bitmapData();
  atlas->destroy();
  // The second call meets members that are already null and must pass over them.
  atlas->destroy();
  EXPECT_EQ(atlas->root, nullptr);
  EXPECT_EQ(atlas->nodes, nullptr);
  EXPECT_EQ(atlas->get_bitmapData(), nullptr);
  EXPECT_TRUE(bitmap->disposed());
  EXPECT_EQ(node->rect, nullptr);  // every node was destroyed
  EXPECT_EQ(atlas->get_width(), 0);
  EXPECT_THROW(atlas->addNode(image(1, 1), "x"), vellum::core::NullReferenceError);
}

// Random packs under every combination of settings: image nodes lie inside the root and apart,
// have the image's size plus the border, and the bitmap still holds every image's pixels.
TEST(KtAtlas, RandomPacksKeepImagesApartAndIntact) {
  // The fixed seed repeats the same sizes on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> side(1, 60);
  for (int settings = 0; settings < 8; ++settings) {
    // The bits of settings pick the options: 5, for instance, is powers of two without rotation
    // and with no border.
    bool pow2 = settings & 1, rotate = settings & 2;
    int32_t border = (settings & 4) ? 0 : 2;
    auto atlas = make<KtAtlas>("p", pow2, border, rotate, nullptr, KtPoint::get(512, 512));
    std::vector<Ref<BitmapData>> images;
    std::vector<Ref<KtNode>> placed;
    for (uint32_t i = 0; i < 300; ++i) {
      int32_t w = side(rng), h = side(rng);
      auto b = make<BitmapData>(w, h, true, 0u);
      // Sides stay at 60 or less, so x and y fit 6 bits each and the image number sits above them:
      // each pixel names its image and its place in it.
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          b->setPixel32(x, y, 0xFF000000u | i << 12 | static_cast<uint32_t>(x) << 6 | y);
      auto node = atlas->addNode(b, "i" + std::to_string(i));
      images.push_back(b);
      placed.push_back(node);
    }
    auto bmp = atlas->get_bitmapData();
    ASSERT_NE(bmp, nullptr);
    int count = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
      const auto& n = placed[i];
      // Images that no longer fit in 512 x 512 were refused with null; that is expected and not an
      // error.
      if (!n) continue;
      ++count;
      const auto& img = *images[i];
      int32_t iw = n->rotated ? img.height() : img.width();
      int32_t ih = n->rotated ? img.width() : img.height();
      ASSERT_EQ(n->get_width(), iw + border) << settings << " " << i;
      ASSERT_EQ(n->get_height(), ih + border) << settings << " " << i;
      ASSERT_LE(n->get_x() + n->get_width(), atlas->get_width());
      ASSERT_LE(n->get_y() + n->get_height(), atlas->get_height());
      for (size_t j = 0; j < i; ++j) {
        const auto& m = placed[j];
        if (!m) continue;
        // Two nodes are apart when one starts at or past the other's end on either axis; touching
        // edges are allowed.
        bool apart = n->get_x() >= m->get_x() + m->get_width() ||
                     m->get_x() >= n->get_x() + n->get_width() ||
                     n->get_y() >= m->get_y() + m->get_height() ||
                     m->get_y() >= n->get_y() + n->get_height();
        ASSERT_TRUE(apart) << settings << ": " << i << " and " << j;
      }
      for (int32_t sy = 0; sy < img.height(); ++sy) {
        for (int32_t sx = 0; sx < img.width(); ++sx) {
          // A clockwise turn: source row sy becomes column height - 1 - sy, and source column sx
          // becomes row sx. For a 30 x 10 image, (0, 0) lands at column 9, row 0.
          int32_t tx = n->rotated ? n->get_x() + img.height() - 1 - sy : n->get_x() + sx;
          int32_t ty = n->rotated ? n->get_y() + sx : n->get_y() + sy;
          ASSERT_EQ(bmp->getPixel32(tx, ty), img.getPixel32(sx, sy))
              << settings << " image " << i << " at " << sx << ", " << sy;
        }
      }
    }
    // Without a lower bound the checks above could pass with almost nothing placed.
    EXPECT_GT(count, 100) << settings;
    EXPECT_EQ(atlas->nodes->size(), static_cast<size_t>(count));
    if (pow2) {
      EXPECT_TRUE(isPowerOfTwo(atlas->get_width()));
      EXPECT_TRUE(isPowerOfTwo(atlas->get_height()));
    }
  }
}

namespace {

// Records the order in which images reach addNode.
class RecordingAtlas : public KtAtlas {
 public:
  std::vector<std::string> placed;
  // Overriding works as a probe because the batch methods place images through this virtual
  // method.
  Ref<KtNode> addNode(const kite::system::KtAssets::GraphicSource& source,
                      const std::optional<std::string>& key = std::nullopt) override {
    // Written down before packing, so refused images are listed too. A call without a key shows as
    // ?.
    placed.push_back(key.value_or("?"));
    return KtAtlas::addNode(source, key);
  }
};

// The atlas tests that reach the bitmap cache leave it empty behind them.
class KtAtlasCacheTest : public kite::test::CacheTest {};

}  // namespace

TEST(KtAtlasBatch, WithoutRotationWiderThenTallerImagesComeFirst) {
  auto atlas = make<RecordingAtlas>("batch");
  // Width decides first: 30 before 10. Among the two of width 30 the height of 20 goes before 8,
  // giving c, b, a.
  auto result = atlas->addNodes({image(10, 5), image(30, 8), image(30, 20)}, {"a", "b", "c"});
  EXPECT_EQ(result, atlas);
  EXPECT_EQ(atlas->placed, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(atlas->_tempStorage, nullptr);
  for (const char* key : {"a", "b", "c"}) EXPECT_TRUE(atlas->hasNodeWithName(key));
}

TEST(KtAtlasBatch, WithRotationLargerAreasComeFirst) {
  auto atlas = make<RecordingAtlas>("batch", false, 1, true);
  atlas->addNodes({image(20, 20), image(10, 50)}, {"square", "tall"});
  EXPECT_EQ(atlas->placed, (std::vector<std::string>{"tall", "square"}));
}

TEST(KtAtlasBatch, SorterTable) {
  struct Case {
    bool rotate;
    int32_t w1, h1, w2, h2;
    int32_t sign;
  };
  const Case cases[] = {
      {false, 30, 8, 10, 50, -1},  // wider first, whatever the height
      {false, 10, 8, 10, 20, 1},   // equal widths: taller first
      {false, 10, 8, 10, 8, 0},    //
      {true, 10, 50, 20, 20, -1},  // area 500 before 400
      {true, 20, 20, 40, 10, 0},   // equal areas
  };
  for (const Case& c : cases) {
    auto atlas = make<KtAtlas>("s", false, 1, c.rotate);
    int32_t r = atlas->bitmapSorter({image(c.w1, c.h1), "a"}, {image(c.w2, c.h2), "b"});
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.w1 << "x" << c.h1 << " vs " << c.w2 << "x" << c.h2;
  }
  // An entry without a bitmap sorts as an empty image and is then skipped.
  auto atlas = make<KtAtlas>("s");
  EXPECT_GT(atlas->bitmapSorter({nullptr, "none"}, {image(1, 1), "b"}), 0);
  atlas->addNodes({nullptr, image(2, 2)}, {"none", "b"});
  EXPECT_FALSE(atlas->hasNodeWithName("none"));
  EXPECT_TRUE(atlas->hasNodeWithName("b"));
}

TEST(KtAtlasBatch, ListsOfDifferentLengthsPlaceNothing) {
  auto atlas = make<KtAtlas>("batch");
  // Opened first to show that a refused batch leaves a waiting queue untouched.
  atlas->addToQueue(image(4, 4), "queued");
  auto queue = atlas->_tempStorage;
  // Two bitmaps and one key: null comes back instead of the atlas, and not even the first pair is
  // placed.
  EXPECT_EQ(atlas->addNodes({image(2, 2), image(3, 3)}, {"one"}), nullptr);
  EXPECT_TRUE(atlas->nodes->empty());
  EXPECT_EQ(atlas->_tempStorage, queue);
  ASSERT_EQ(queue->size(), 1u);
}

TEST(KtAtlasBatch, QueueCollectsImagesAndPlacesThemTogether) {
  auto atlas = make<RecordingAtlas>("queue");
  // No queue: nothing happens.
  EXPECT_EQ(atlas->generateFromQueue(), atlas);
  EXPECT_TRUE(atlas->placed.empty());

  EXPECT_EQ(atlas->createQueue(), atlas);
  // addToQueue returns the atlas, so calls can be chained; nothing is packed until
  // generateFromQueue sorts and places the queue, here 40 wide before 5.
  atlas->addToQueue(image(5, 5), "small")->addToQueue(image(40, 5), "wide");
  EXPECT_TRUE(atlas->placed.empty());
  atlas->generateFromQueue();
  EXPECT_EQ(atlas->placed, (std::vector<std::string>{"wide", "small"}));
  EXPECT_EQ(atlas->_tempStorage, nullptr);

  // The queue is gone: generating again places nothing; a new entry starts a new queue.
  atlas->generateFromQueue();
  EXPECT_EQ(atlas->placed.size(), 2u);
  atlas->addToQueue(image(3, 3), "later");
  ASSERT_NE(atlas->_tempStorage, nullptr);
  EXPECT_EQ(atlas->_tempStorage->size(), 1u);
  atlas->generateFromQueue();
  EXPECT_TRUE(atlas->hasNodeWithName("later"));

  // Placing any list ends an open queue.
  atlas->addToQueue(image(3, 3), "dropped");
  KtAtlas::Queue other{{image(2, 2), "other"}};
  // The list is placed and _tempStorage cleared, so the queued image is lost and not placed later.
  atlas->addFromAtlasObjects(other);
  EXPECT_EQ(atlas->_tempStorage, nullptr);
  EXPECT_FALSE(atlas->hasNodeWithName("dropped"));
}

TEST(KtAtlasExport, OneUprightImage) {
  auto atlas = make<KtAtlas>("sheet");
  atlas->addNode(image(100, 40), "hero");
  // The whole text is compared, line breaks and indents included. Both sizes are those of the
  // node, 101 x 41 with the border, not the image's 100 x 40.
  EXPECT_EQ(atlas->getLibGdxData(),
            "\nsheet\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
            "hero\n  rotate: false\n  xy: 0, 0\nsize: 101, 41\norig: 101, 41\n"
            "  offset: 0, 0\n  index: -1\n");
}

TEST(KtAtlasExport, EmptyAtlasWritesTheHeaderOnly) {
  auto atlas = make<KtAtlas>("");
  EXPECT_EQ(atlas->getLibGdxData(), "\n\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n");
}

TEST(KtAtlasExport, TurnedImagesGiveTheirUpturnedSize) {
  auto atlas = make<KtAtlas>("turned", false, 1, true);
  atlas->addNode(image(127, 127), "a");
  atlas->addNode(image(200, 10), "b");  // stored turned at 128, 0 in an 11 x 201 node
  // For b, rotate is true and the stored 11 x 201 is swapped back to 201 x 11; xy stays the place
  // in the atlas.
  EXPECT_EQ(atlas->getLibGdxData(),
            "\nturned\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
            "a\n  rotate: false\n  xy: 0, 0\nsize: 128, 128\norig: 128, 128\n"
            "  offset: 0, 0\n  index: -1\n"
            "b\n  rotate: true\n  xy: 128, 0\nsize: 201, 11\norig: 201, 11\n"
            "  offset: 0, 0\n  index: -1\n");
}

TEST_F(KtAtlasCacheTest, ExportReadsBackAsTheNodeLayout) {
  auto atlas = make<KtAtlas>("roundtrip");
  atlas->addNodes({image(20, 10), image(8, 30), image(5, 5)}, {"a", "b", "c"});
  auto frames = KtAtlasFrames::fromLibGdx(atlas->get_bitmapData(), atlas->getLibGdxData());
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->frames.size(), 3u);
  // Rotation is off, so a frame and its node must match side by side. Frames are found by name, as
  // their order need not be that of the nodes.
  for (const auto& [key, node] : *atlas->nodes) {
    SCOPED_TRACE(key);
    auto found = frames->framesHash.find(key);
    ASSERT_NE(found, frames->framesHash.end());
    const auto& r = found->second->frame;
    EXPECT_EQ(r->x, node->get_x());
    EXPECT_EQ(r->y, node->get_y());
    EXPECT_EQ(r->width, node->get_width());
    EXPECT_EQ(r->height, node->get_height());
  }
}

TEST_F(KtAtlasCacheTest, AtlasFramesNameEveryStoredImage) {
  auto atlas = make<KtAtlas>("framed", false, 1, true);
  EXPECT_EQ(atlas->getAtlasFrames(), nullptr);  // no bitmap yet
  atlas->addNode(image(127, 127), "first");
  auto frames = atlas->getAtlasFrames();
  ASSERT_TRUE(frames);
  // The graphic is cached under the atlas's name and shares its bitmap rather than a copy.
  EXPECT_EQ(KtG::bitmap->get("framed")->bitmap, atlas->get_bitmapData());
  // Later images get their frame as they are placed; a turned one is stored at -90 degrees.
  atlas->addNode(image(30, 10), "turned");
  ASSERT_EQ(frames->framesHash.count("turned"), 1u);
  auto f = frames->framesHash["turned"];
  EXPECT_EQ(f->angle, -90);
  // The frame leaves the border out: 10 x 30 in the atlas where the node is 11 x 31. sourceSize
  // gives the upright 30 x 10.
  kite::test::expectRect(f->frame, 128, 0, 10, 30);
  EXPECT_DOUBLE_EQ(f->sourceSize->x, 30);
  EXPECT_DOUBLE_EQ(f->sourceSize->y, 10);
  // Growth hands the new bitmap to the cached graphic.
  atlas->addNode(image(300, 300), "big");
  EXPECT_EQ(KtG::bitmap->get("framed")->bitmap, atlas->get_bitmapData());

  atlas->clear();
  EXPECT_EQ(KtG::bitmap->get("framed"), nullptr);
  atlas->addNode(image(4, 4), "again");
  // A cached graphic must exist again, or destroy would have nothing to remove.
  atlas->getAtlasFrames();
  atlas->destroy();
  EXPECT_EQ(KtG::bitmap->get("framed"), nullptr);
}

TEST_F(KtAtlasCacheTest, NodesHandOutImageAndTileFrames) {
  auto atlas = make<KtAtlas>("nodes");
  auto node = atlas->addNode(image(6, 4), "strip");
  auto single = node->getImageFrame();
  ASSERT_TRUE(single);
  ASSERT_EQ(single->frames.size(), 1u);
  kite::test::expectRect(single->frames[0]->frame, 0, 0, 6, 4);
  auto tiles = node->getTileFrames(make<KtPoint>(2.0, 4.0));
  ASSERT_TRUE(tiles);
  EXPECT_EQ(tiles->frames.size(), 3u);
  // 6 / 2 gives 3 tiles; the third starts at x = 4.
  kite::test::expectRect(tiles->frames[2]->frame, 4, 0, 2, 4);
  // A structural node names no image.
  EXPECT_EQ(atlas->root->getImageFrame(), nullptr);
  EXPECT_EQ(atlas->root->getTileFrames(make<KtPoint>(2.0, 2.0)), nullptr);
}

TEST_F(KtAtlasCacheTest, SpacedTilesAreTheOriginalTiles) {
  auto atlas = make<KtAtlas>("spaced");
  // Two 2 x 2 tiles side by side, laid out 1 apart with a border of 1 around each.
  auto source = image(4, 2);
  auto size = make<KtPoint>(2.0, 2.0);
  auto spacing = make<KtPoint>(1.0, 1.0);
  auto border = make<KtPoint>(1.0, 1.0);
  auto tiles = atlas->addNodeWithSpacesAndBorders(source, "tiles", size, spacing, border);
  ASSERT_TRUE(tiles);
  // The caller's point is changed: each spacing becomes 1 + 2 * 1 = 3, the distance between tiles
  // once both their borders are counted. A point must therefore not be reused for a second call.
  EXPECT_DOUBLE_EQ(spacing->x, 3);
  EXPECT_DOUBLE_EQ(spacing->y, 3);
  ASSERT_EQ(atlas->nodes->size(), 1u);
  const auto& [key, node] = *atlas->nodes->begin();
  // The key is built from the values as passed in, with spacing 1_1 and not the widened 3_3, so
  // the same layout gives the same key again.
  EXPECT_EQ(key, "tiles_FrameSize:2_2_Spaces:1_1_Border:1_1");
  EXPECT_EQ(node->get_width(), 10);  // 1 + 2 + 1 + 1 + 1 + 2 + 1, and the atlas border
  EXPECT_EQ(node->get_height(), 5);
  ASSERT_EQ(tiles->frames.size(), 2u);
  kite::test::expectRect(tiles->frames[0]->frame, 1, 1, 2, 2);
  // 1 + 2 + 3 = 6: first border, first tile, widened spacing.
  kite::test::expectRect(tiles->frames[1]->frame, 6, 1, 2, 2);
  // Each tile shows the source tile's pixels.
  auto bmd = atlas->get_bitmapData();
  for (int32_t t = 0; t < 2; ++t)
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 2; ++x) {
        const auto& r = *tiles->frames[static_cast<size_t>(t)]->frame;
        EXPECT_EQ(bmd->getPixel32(static_cast<int32_t>(r.x) + x, static_cast<int32_t>(r.y) + y),
                  source->getPixel32(2 * t + x, y));
      }

  // The same layout again, with fresh points: placed once, cut the same way.
  auto spacing2 = make<KtPoint>(1.0, 1.0);
  auto again = atlas->addNodeWithSpacesAndBorders(source, "tiles", make<KtPoint>(2.0, 2.0),
                                                  spacing2, make<KtPoint>(1.0, 1.0));
  ASSERT_TRUE(again);
  EXPECT_EQ(atlas->nodes->size(), 1u);
  // Spacing is widened even when the node is already there, or the tiles would be cut 1 apart.
  EXPECT_DOUBLE_EQ(spacing2->x, 3);
  ASSERT_EQ(again->frames.size(), 2u);
  kite::test::expectRect(again->frames[1]->frame, 6, 1, 2, 2);

  // Without a border the spacing is used as given.
  auto plain = atlas->addNodeWithSpacesAndBorders(source, "plain", make<KtPoint>(2.0, 2.0),
                                                  make<KtPoint>(1.0, 0.0));
  ASSERT_TRUE(plain);
  ASSERT_EQ(plain->frames.size(), 2u);
  // 2 for the tile and 1 of spacing.
  EXPECT_DOUBLE_EQ(plain->frames[1]->frame->x - plain->frames[0]->frame->x, 3);
}

TEST_F(KtAtlasCacheTest, SpacedTilesRefuseWhatCannotBeResolvedOrPlaced) {
  auto atlas = make<KtAtlas>("refuse");
  auto size = make<KtPoint>(2.0, 2.0);
  // A bitmap has no key of its own.
  EXPECT_EQ(atlas->addNodeWithSpacesAndBorders(image(4, 2), std::nullopt, size, nullptr), nullptr);
  // An asset id that names nothing.
  EXPECT_EQ(atlas->addNodeWithSpacesAndBorders(std::string("assets/none.png"), std::nullopt, size,
                                               nullptr),
            nullptr);
  // Larger than the atlas may grow.
  EXPECT_EQ(atlas->addNodeWithSpacesAndBorders(image(1100, 2), "wide", size, nullptr), nullptr);
  EXPECT_TRUE(atlas->nodes->empty());
}
