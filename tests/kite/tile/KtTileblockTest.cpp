#include "kite/tile/KtTileblock.h"

#include <gtest/gtest.h>

#include <string>

#include "kite/KtG.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/math/KtRandom.h"
#include "vellum/display/BitmapData.h"

namespace kite::tile {
namespace {

using kite::math::KtRandom;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

class KtTileblockTest : public kite::test::CacheTest {
 protected:
  static constexpr int32_t SEED = 987654321;
  void SetUp() override {
    CacheTest::SetUp();
    KtG::renderTile = true;
    KtG::renderBlit = false;
    _saved = KtG::random;
    KtG::random = make<KtRandom>(SEED);
  }
  void TearDown() override {
    KtG::random = _saved;
    CacheTest::TearDown();
  }
  // FNV-1a over the block's pixels, row by row.
  static uint64_t hash(const BitmapData& b) {
    uint64_t h = 1469598103934665603ull;
    for (int32_t y = 0; y < b.height(); ++y)
      for (int32_t x = 0; x < b.width(); ++x) {
        h ^= b.getPixel32(x, y);
        h *= 1099511628211ull;
      }
    return h;
  }
  Ref<KtRandom> _saved;
};

TEST_F(KtTileblockTest, ANewBlockIsAnEmptySolidRectangle) {
  auto block = make<KtTileblock>(3, 4, 20, 10);
  EXPECT_EQ(block->x, 3);
  EXPECT_EQ(block->y, 4);
  EXPECT_EQ(block->get_width(), 20);
  EXPECT_EQ(block->get_height(), 10);
  EXPECT_FALSE(block->active);
  EXPECT_TRUE(block->immovable);
  EXPECT_FALSE(block->moves);
  EXPECT_TRUE(block->get_solid());
  EXPECT_EQ(block->get_pixels()->getPixel32(19, 9), 0u);
  EXPECT_NE(block->graphic, make<KtTileblock>(0, 0, 20, 10)->graphic);
  EXPECT_FALSE(block->tileSprite);
}

TEST_F(KtTileblockTest, TheBlockGrowsToWholeTiles) {
  struct Case {
    int32_t blockW, blockH, sheetW, sheetH;
    int32_t tileW, tileH;  // asked for; 0 takes the sheet's shorter side
    int32_t expectW, expectH, frameW, frameH;
  };
  const Case cases[] = {
      {20, 8, 32, 8, 0, 0, 24, 8, 8, 8},     // int(20 / 8 + 1) x 8
      {16, 16, 32, 8, 0, 0, 16, 16, 8, 8},   // already whole
      {16, 16, 24, 8, 0, 0, 16, 16, 8, 8},   // a strip of square tiles
      {16, 16, 8, 24, 0, 0, 16, 16, 8, 8},   // tile height: the smaller of height and width
      {10, 10, 24, 24, 6, 4, 12, 12, 6, 4},  // sizes as given
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.blockW) + "x" + std::to_string(c.blockH) + " on " +
                 std::to_string(c.sheetW) + "x" + std::to_string(c.sheetH));
    auto block = make<KtTileblock>(0, 0, c.blockW, c.blockH);
    auto before = block->graphic;
    EXPECT_EQ(&block->loadTiles(graphic(c.sheetW, c.sheetH, "sheet"), c.tileW, c.tileH),
              block.get());
    EXPECT_EQ(block->get_width(), c.expectW);
    EXPECT_EQ(block->get_height(), c.expectH);
    EXPECT_EQ(block->get_pixels()->width(), c.expectW);
    EXPECT_EQ(block->get_pixels()->height(), c.expectH);
    EXPECT_EQ(block->graphic == before, c.expectW == c.blockW && c.expectH == c.blockH);
    ASSERT_TRUE(block->tileSprite);
    EXPECT_EQ(block->tileSprite->frameWidth, c.frameW);
    EXPECT_EQ(block->tileSprite->frameHeight, c.frameH);
    EXPECT_TRUE(block->dirty);
    emptyCache();
  }
}

// The generator is drawn in a fixed order: one float per cell, row by row, then for a drawn
// cell its frame. So the same state gives the same block, and a model of that order
// predicts every cell.
TEST_F(KtTileblockTest, OneGeneratorStateGivesOneBlock) {
  // Four frames whose top-left pixels differ (red = x), two empty choices.
  auto sheet = graphic(32, 8, "four");
  auto block = make<KtTileblock>(0, 0, 40, 24);
  block->loadTiles(sheet, 0, 0, 2);
  const auto& pixels = *block->get_pixels();

  auto model = make<KtRandom>(SEED);
  int drawn = 0;
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t column = 0; column < 5; ++column) {
      SCOPED_TRACE(std::to_string(column) + ", " + std::to_string(row));
      const uint32_t at = pixels.getPixel32(8 * column, 8 * row);
      if (model->float_() * 6 > 2) {
        const int32_t frame = model->int_(0, 3);
        EXPECT_EQ(at, kite::test::coordinate(8 * frame, 0));
        EXPECT_EQ(pixels.getPixel32(8 * column + 7, 8 * row + 7),
                  kite::test::coordinate(8 * frame + 7, 7));
        ++drawn;
      } else {
        EXPECT_EQ(at, 0u);
      }
    }
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 15);
  EXPECT_EQ(KtG::random->get_currentSeed(), model->get_currentSeed());

  EXPECT_EQ(hash(pixels), 0x560d9260752c2c83ull);
  // Again, in both render modes.
  for (bool tileMode : {true, false}) {
    SCOPED_TRACE(tileMode ? "tile" : "blit");
    KtG::renderTile = tileMode;
    KtG::renderBlit = !tileMode;
    emptyCache();
    KtG::random->set_initialSeed(SEED);
    auto again = make<KtTileblock>(0, 0, 40, 24);
    again->loadTiles(graphic(32, 8, "four"), 0, 0, 2);
    EXPECT_EQ(hash(*again->get_pixels()), 0x560d9260752c2c83ull);
  }
}

TEST_F(KtTileblockTest, EmptyChoicesAgainstTheFrames) {
  // No empty choices: every cell is drawn.
  auto full = make<KtTileblock>(0, 0, 32, 16);
  full->loadTiles(graphic(16, 8, "two"));
  for (int32_t y = 0; y < 16; y += 8)
    for (int32_t x = 0; x < 32; x += 8) EXPECT_NE(full->get_pixels()->getPixel32(x, y), 0u);

  // One frame and three empties: drawn only when the float exceeds 0.75; one frame needs no
  // draw of its own.
  KtG::random->set_initialSeed(SEED);
  auto model = make<KtRandom>(SEED);
  auto sparse = make<KtTileblock>(0, 0, 64, 8);
  sparse->loadTiles(graphic(8, 8, "one"), 0, 0, 3);
  for (int32_t column = 0; column < 8; ++column) {
    SCOPED_TRACE(column);
    const bool drawn = model->float_() > 0.75;
    EXPECT_EQ(sparse->get_pixels()->getPixel32(8 * column, 0) != 0, drawn);
  }
  EXPECT_EQ(KtG::random->get_currentSeed(), model->get_currentSeed());

  // Tiles larger than the sheet give no frames: nothing is drawn and the block keeps its size.
  auto none = make<KtTileblock>(0, 0, 20, 8);
  none->get_pixels()->fillRect(none->get_pixels()->rect(), 0xFF00FF00u);
  none->loadTiles(graphic(8, 8, "small"), 16, 16);
  EXPECT_EQ(none->get_width(), 20);
  EXPECT_EQ(none->get_pixels()->getPixel32(3, 3), 0u);
}

TEST_F(KtTileblockTest, ReloadingClearsTheOldPicture) {
  auto block = make<KtTileblock>(0, 0, 16, 16);
  auto before = block->graphic;
  block->get_pixels()->fillRect(block->get_pixels()->rect(), 0xFF00FF00u);
  // So many empties that the generator's first floats leave every cell empty.
  block->loadTiles(graphic(8, 8, "one"), 0, 0, 1000000);
  EXPECT_EQ(block->graphic, before);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) EXPECT_EQ(block->get_pixels()->getPixel32(x, y), 0u);
  auto tiles = block->tileSprite;
  block->loadTiles(graphic(16, 8, "two"));
  EXPECT_EQ(block->tileSprite, tiles);
}

TEST_F(KtTileblockTest, SetTileStampsOneFrameOverACell) {
  auto block = make<KtTileblock>(0, 0, 32, 16);
  block->setTile(0, 0, 0);  // nothing loaded: nothing to stamp
  EXPECT_EQ(block->get_pixels()->getPixel32(0, 0), 0u);
  block->loadTiles(graphic(32, 8, "four"), 0, 0, 1000000);
  block->dirty = false;
  block->setTile(2, 1, 3);
  EXPECT_TRUE(block->dirty);
  EXPECT_EQ(block->tileSprite->animation->frameIndex, 3);
  const auto& pixels = *block->get_pixels();
  EXPECT_EQ(pixels.getPixel32(16, 8), kite::test::coordinate(24, 0));
  EXPECT_EQ(pixels.getPixel32(23, 15), kite::test::coordinate(31, 7));
  EXPECT_EQ(pixels.getPixel32(15, 8), 0u);
  EXPECT_EQ(pixels.getPixel32(24, 8), 0u);
}

TEST_F(KtTileblockTest, MissingSheetsChangeNothing) {
  auto block = make<KtTileblock>(0, 0, 20, 8);
  auto before = block->graphic;
  EXPECT_EQ(&block->loadTiles(nullptr), block.get());
  EXPECT_EQ(&block->loadFrames(nullptr), block.get());
  EXPECT_EQ(&block->loadTiles("assets/no/such/sheet.png"), block.get());
  EXPECT_EQ(block->graphic, before);
  EXPECT_FALSE(block->tileSprite);
  EXPECT_EQ(block->get_width(), 20);
}

TEST_F(KtTileblockTest, DestroyReleasesTheTileSprite) {
  auto block = make<KtTileblock>(0, 0, 16, 8);
  block->loadTiles(graphic(16, 8, "two"));
  auto tiles = block->tileSprite;
  block->destroy();
  EXPECT_FALSE(block->tileSprite);
  EXPECT_FALSE(tiles->animation);
  block->destroy();
}

}  // namespace
}  // namespace kite::tile
