/*
 * Checks two UU image helpers: one redraws an entity's sprite sheet at the entity's scale, the
 * other copies a bitmap into a texture atlas. The map fixture registers generated images under
 * asset ids, and the helpers find them by those ids. The atlas tests reuse the sheet fixture and
 * also work with the shared cache KtG::bitmap, from which the atlas helper either takes its image,
 * removing it, or which it leaves alone. Plain or patterned colours let a single pixel tell which
 * image, and which frame of it, was used.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kite/KtG.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/atlas/KtAtlas.h"
#include "kite/graphics/atlas/KtNode.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/display/BitmapData.h"
#include "vexil/MapFixture.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::editors::EntityGraphics;
using kite::editors::EntitySkin;
using kite::graphics::atlas::KtAtlas;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// A sheet of 3 x 2 frames of 10 x 8 pixels, each frame filled with a colour of its own, and a
// 2-pixel rim past the last whole column and row that no frame covers.
Ref<BitmapData> frameSheet() {
  // The size is 3 * 10 + 2 by 2 * 8 + 2, and the rim keeps the opaque black fill. Red grows with
  // the column and blue with the row, so a pixel identifies its frame: column 1, row 1 is
  // 0xFF8000C0.
  auto sheet = make<BitmapData>(32, 18, true, 0xFF000000u);
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t c = 0; c < 3; ++c)
      sheet->fillRect({double(c * 10), double(r * 8), 10, 8},
                      0xFF000000u | uint32_t(0x40 * (c + 1)) << 16 | uint32_t(0x60 * (r + 1)));
  return sheet;
}

class UUEntitySheetTest : public test::MapFixture {
 protected:
  // The frame size is found through the skin, so the skin has to be stored under the same name
  // that skinName holds. Smoothing is off so that scaled pixels keep the exact frame colours the
  // tests compare.
  Ref<EntityGraphics> graphics(int32_t w, int32_t h, double sx, double sy) {
    auto g = make<EntityGraphics>();
    auto skin = make<EntitySkin>();
    skin->width = w;
    skin->height = h;
    g->map_skins->set("base", skin);
    g->skinName = "base";
    g->scaleX = sx;
    g->scaleY = sy;
    g->scaleSmooth = false;
    return g;
  }
};

TEST_F(UUEntitySheetTest, TheSheetIsRedrawnAtTheEntitysScaleInWholeFrames) {
  addImage("gfx/rat.png", frameSheet());
  // 10 × 1.25 = 12.5 rounds up to 13 a frame; 8 × 0.5 = 4.
  auto sheet = UU::scaleEntitySprite(graphics(10, 8, 1.25, 0.5), "gfx/rat.png");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->width(), 3 * 13);
  EXPECT_EQ(sheet->height(), 2 * 4);
  // The whole image is drawn onto the frames' area, the uncovered rim included.
  EXPECT_EQ(sheet->getPixel32(1, 0), frameSheet()->getPixel32(0, 0));
  // Integer division makes x 19 of 39, about half of the 32 source pixels, and y 5 of 8 falls in
  // the lower row. Both sides therefore lie in the frame at column 1, row 1.
  EXPECT_EQ(sheet->getPixel32(3 * 13 / 2, 5), frameSheet()->getPixel32(16, 10));
  auto same = UU::scaleEntitySprite(graphics(10, 8, 1, 1), "gfx/rat.png");
  // At scale 1 the result is still 3 * 10 by 2 * 8, not the source's 32 by 18, because the size is
  // counted in whole frames.
  EXPECT_EQ(same->width(), 30) << "the rim past the last whole frame is squeezed in";
  EXPECT_EQ(same->height(), 16);
}

TEST_F(UUEntitySheetTest, ThePrefixedAssetIsUsedWhenItExists) {
  addSheet("gfx/rat.png", 20, 8, 0xFF112233u);
  addSheet("hd/gfx/rat.png", 20, 8, 0xFF445566u);
  auto g = graphics(10, 8, 1.5, 1.5);
  // The prefix goes directly in front of the id, so it has to bring its own slash. The two images
  // differ in colour, which shows which one was drawn.
  EXPECT_EQ(UU::scaleEntitySprite(g, "gfx/rat.png", "hd/")->getPixel32(0, 0), 0xFF445566u);
  EXPECT_EQ(UU::scaleEntitySprite(g, "gfx/rat.png", "orig/")->getPixel32(0, 0), 0xFF112233u)
      << "a missing prefixed asset falls back to the plain one";
}

TEST_F(UUEntitySheetTest, NoImageSkinOrFrameSizeGivesNoSheet) {
  addSheet("gfx/rat.png", 20, 8);
  EXPECT_EQ(UU::scaleEntitySprite(graphics(10, 8, 2, 2), "gfx/none.png"), nullptr);
  // A frame width of 0 gives null, as do a missing image, an entity without a skin and a null
  // entity.
  EXPECT_EQ(UU::scaleEntitySprite(graphics(0, 8, 2, 2), "gfx/rat.png"), nullptr);
  EXPECT_EQ(UU::scaleEntitySprite(make<EntityGraphics>(), "gfx/rat.png"), nullptr);
  EXPECT_EQ(UU::scaleEntitySprite(nullptr, "gfx/rat.png"), nullptr);
  // This is not the same as the failures above: 20 / 30 gives 0 columns, and the result is a sheet
  // of width 0 rather than null. A caller that tests only for null will still receive it.
  auto big = UU::scaleEntitySprite(graphics(30, 8, 2, 2), "gfx/rat.png");  // 20 wide
  ASSERT_TRUE(big);
  EXPECT_EQ(big->width(), 0) << "no whole column: an empty sheet";
}

using UUAtlasNodeTest = UUEntitySheetTest;

TEST_F(UUAtlasNodeTest, ACachedImageMovesIntoTheAtlasAndLeavesTheCache) {
  auto image = make<BitmapData>(12, 6, true, 0xFF208040u);
  // The key names a cached graphic and no asset, so the node can only come from the cache, which
  // the last argument of the helper selects.
  kite::KtG::bitmap->add(image, false, "tiles_x2_pad1");
  auto atlas = make<KtAtlas>("worldmap_tiles");
  auto node = UU::createNodeAndDisposeBitmap("tiles_x2_pad1", atlas, true);
  ASSERT_TRUE(node);
  EXPECT_EQ(atlas->getNode("tiles_x2_pad1"), node);
  EXPECT_FALSE(kite::KtG::bitmap->checkCache("tiles_x2_pad1"));
  // The source bitmap is disposed even though this test still holds a reference to it, so other
  // holders of a cached image must not draw with it after this call.
  EXPECT_TRUE(image->disposed());
  // Offsets 11 and 5 address the last pixel of the 12 by 6 image, and the node's own position is
  // added because the atlas decides where the image goes.
  EXPECT_EQ(atlas->get_bitmapData()->getPixel32(node->get_x() + 11, node->get_y() + 5), 0xFF208040u)
      << "the atlas keeps its own copy";
}

TEST_F(UUAtlasNodeTest, AnAssetIsLoadedByItsIdAndTheCacheLeftAlone) {
  addSheet("gfx/map/tree.png", 8, 8, 0xFF0A0B0Cu);
  // A white graphic is cached under the same id as a decoy; if the helper looked in the cache, the
  // pixel read below would be white.
  kite::KtG::bitmap->add(make<BitmapData>(4, 4, true, 0xFFFFFFFFu), false, "gfx/map/tree.png");
  auto atlas = make<KtAtlas>("features");
  auto node = UU::createNodeAndDisposeBitmap("gfx/map/tree.png", atlas);
  ASSERT_TRUE(node);
  EXPECT_EQ(atlas->get_bitmapData()->getPixel32(node->get_x(), node->get_y()), 0xFF0A0B0Cu)
      << "the asset, not the cached graphic";
  EXPECT_TRUE(kite::KtG::bitmap->checkCache("gfx/map/tree.png"));
  // The key still being cached would not be enough: its bitmap must also be undisposed to remain
  // usable.
  EXPECT_FALSE(kite::KtG::bitmap->get("gfx/map/tree.png")->bitmap->disposed());
}

TEST_F(UUAtlasNodeTest, AMissingAssetOrUncachedKeyLeavesTheAtlasUnchanged) {
  auto atlas = make<KtAtlas>("empty");
  EXPECT_EQ(UU::createNodeAndDisposeBitmap("gfx/none.png", atlas), nullptr);
  EXPECT_EQ(UU::createNodeAndDisposeBitmap("nothing_cached", atlas, true), nullptr);
  addSheet("gfx/only_asset.png", 4, 4);
  // The asset exists, but with the cache flag set there is no fallback to loading it.
  EXPECT_EQ(UU::createNodeAndDisposeBitmap("gfx/only_asset.png", atlas, true), nullptr)
      << "from the cache only";
  // The three failed calls must not leave a node behind. The call after this one has a loadable
  // asset, so its null comes from the missing atlas.
  EXPECT_TRUE(atlas->nodes->empty());
  EXPECT_EQ(UU::createNodeAndDisposeBitmap("gfx/only_asset.png", nullptr), nullptr);
}

}  // namespace
}  // namespace com::corvanta::vexil
