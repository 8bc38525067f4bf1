/*
 * Builds sprites from graphic definitions and small drawn images, and checks the pixels shown, the
 * layers, the animations and what lands in the bitmap cache. A test registers images, reads a
 * definition, sets its scale or mode, and then makes an EntitySprite with it or calls
 * loadEntityGraphics. The cache joins these steps: a first load may scale or recolour a sheet and
 * store it under a key from the definition, and a later load takes it from there, so the order of
 * loads and removals in a test matters. Flags such as stillFrame and onlyAnimation are set on an
 * empty sprite before it loads. The source images are shared as well, and several tests check that
 * they stay unchanged.
 */
#include "kite/editors/EntitySprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "kite/addons/ui/AssetFixture.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntityGraphicsTestUtil.h"
#include "kite/editors/EntitySkin.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/math/KtPoint.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Matrix.h"
#include "vellum/xml/XmlElement.h"

namespace kite::editors {
namespace {

using kite::graphics::KtGraphic;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::xml::XmlElement;

// Sheets drawn here and definitions read from XML, over the fixture's in-memory library.
class EntitySpriteTest : public testing::RemoteImageFixture {
 protected:
  static Ref<EntityGraphics> read(const std::string& graphic) {
    return testing::readGraphics(graphic);
  }
  // A sheet whose frame n (of fw wide, in one row) is filled with the colour 0xFF0000nn + 1.
  static Ref<BitmapData> sheet(int32_t w, int32_t h, int32_t fw) {
    auto b = make<BitmapData>(w, h, true, 0u);
    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y) b->setPixel32(x, y, 0xFF000001u + uint32_t(x / fw));
    // Frame 0 is 0xFF000001 and frame 3 is 0xFF000004, so one pixel tells which frame it came
    // from.
    return b;
  }
  static Ref<BitmapData> solid(int32_t w, int32_t h, uint32_t c) {
    return make<BitmapData>(w, h, true, c);
  }
  // The cache may have no map at all yet, which counts as empty.
  size_t cacheSize() const { return KtG::bitmap->_cache ? KtG::bitmap->_cache->size() : 0; }
};

TEST_F(EntitySpriteTest, TheSecondSpriteOfAScaledLookTakesTheCachedSheet) {
  addImage("assets/gfx/mobs/rat.png", sheet(100, 40, 25));
  auto g = read(R"(<graphic name="rat"><skin name="a" path="mobs" asset_src="rat" width="25"
      height="40" off_x="3" off_y="-3"/><anim name="run" framerate="10" looped="true">
      <frame range="0-3"/></anim></graphic>)");
  g->scaleX = g->scaleY = 1.5;
  auto first = make<EntitySprite>(0.0, 0.0, g);
  const std::string key = g->get_scaledColorKey();
  EXPECT_EQ(key, "assets/gfx/mobs/rat.png_sX:1.5_sY:1.5");
  Ref<KtGraphic> scaled = KtG::bitmap->get(key);
  ASSERT_TRUE(scaled);
  // The frame is rounded first and then multiplied: 25 × 1.5 = 37.5 becomes 38, and four frames
  // make 152, not the 150 that scaling the whole sheet would give.
  EXPECT_EQ(scaled->bitmap->width(), 152);
  EXPECT_EQ(scaled->bitmap->height(), 60);
  EXPECT_EQ(first->graphic, scaled);
  EXPECT_EQ(first->frameWidth, 38);
  EXPECT_EQ(first->frameHeight, 60);
  EXPECT_EQ(first->numFrames, 4);
  EXPECT_TRUE(first->antialiasing);
  // trunc(1.5 × 3) and trunc(1.5 × -3), toward 0.
  EXPECT_EQ(first->offset->x, 4);
  EXPECT_EQ(first->offset->y, -4);
  // The source asset stays as it was.
  EXPECT_EQ(vellum::Assets::getBitmapData("assets/gfx/mobs/rat.png")->width(), 100);

  const size_t entries = cacheSize();
  auto second = make<EntitySprite>(0.0, 0.0, g);
  // The same graphic object and an unchanged entry count together show that the second sprite
  // scaled nothing.
  EXPECT_EQ(second->graphic, scaled);
  EXPECT_EQ(cacheSize(), entries);
  // The fast path skips the scaling but still has to set up frames, offset, smoothing and
  // animations, so each is checked again.
  EXPECT_EQ(second->frameWidth, 38);
  EXPECT_EQ(second->offset->x, 4);
  EXPECT_TRUE(second->antialiasing);
  ASSERT_TRUE(second->animation->getByName("run"));
  second->animation->play(std::string("run"));
  EXPECT_EQ(second->animation->frameIndex, 0);
}

TEST_F(EntitySpriteTest, APartialColumnIsSqueezedIntoTheScaledFrames) {
  // 110 / 25 gives four whole frames and 10 columns left over.
  addImage("assets/gfx/mobs/wide.png", sheet(110, 40, 25));
  auto g = read(R"(<graphic><skin name="a" path="mobs" asset_src="wide" width="25"
      height="40"/></graphic>)");
  g->scaleX = g->scaleY = 2;
  g->scaleSmooth = false;
  auto s = make<EntitySprite>(0.0, 0.0, g);
  // Four whole columns of 50: the fifth, partial one is drawn into them.
  EXPECT_EQ(s->get_pixels()->width(), 200);
  EXPECT_EQ(s->get_pixels()->height(), 80);
  EXPECT_EQ(s->numFrames, 4);
  EXPECT_FALSE(s->antialiasing);
  // fx = 200 / 110: source column 100 (the fifth frame's colour) lands near x 182.
  EXPECT_EQ(s->get_pixels()->getPixel32(199, 0), 0xFF000005u);
  EXPECT_EQ(s->get_pixels()->getPixel32(0, 79), 0xFF000001u);
}

// A sheet of every kind of pixel: clear, clear with colour, half seen and opaque.
Ref<BitmapData> mixedSheet(int32_t w, int32_t h) {
  auto b = make<BitmapData>(w, h, true, 0u);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // The pattern depends on x and y alone, so each run and both images of a case get the same
      // pixels. The product wraps at 32 bits; its two top bits choose the alpha and its low 24
      // bits are the colour, which a clear pixel keeps as well.
      const uint32_t n = uint32_t(x * 7 + y * 13) * 2654435761u;
      const uint32_t alphas[] = {0x00u, 0x00u, 0x80u, 0xFFu};
      b->setPixel32(x, y, (alphas[n >> 30] << 24) | (n & 0xFFFFFFu));
    }
  return b;
}

// The sheet as the general scaled draw without smoothing leaves it over a clear bitmap.
Ref<BitmapData> drawnScaled(const BitmapData& source, int32_t w, int32_t h) {
  auto out = make<BitmapData>(w, h, true, 0u);
  vellum::geom::Matrix m;
  m.scale(double(w) / source.width(), double(h) / source.height());
  out->draw(source, &m, nullptr, vellum::display::BlendMode::Normal, nullptr, false);
  return out;
}

// A failed ASSERT leaves this helper but not the test calling it, so one differing pixel gives one
// message and the following cases still run.
void expectSamePixels(const BitmapData& got, const BitmapData& want) {
  ASSERT_EQ(got.width(), want.width());
  ASSERT_EQ(got.height(), want.height());
  for (int32_t y = 0; y < want.height(); ++y)
    for (int32_t x = 0; x < want.width(); ++x)
      ASSERT_EQ(got.getPixel32(x, y), want.getPixel32(x, y)) << "at " << x << ", " << y;
}

TEST_F(EntitySpriteTest, AnUnsmoothedScaleKeepsThePixelsOfTheScaledDraw) {
  // Whole factors, the sheet's own columns cut or not, and one factor that is not whole.
  struct Case {
    int32_t sheetW, sheetH, frameW, frameH;
    double sx, sy;
  };
  const Case cases[] = {{20, 8, 5, 4, 2, 2},   {21, 8, 5, 4, 3, 3}, {12, 6, 4, 6, 1, 4},
                        {12, 6, 4, 6, 3, 1},   {9, 5, 3, 5, 4, 2},  {20, 8, 5, 4, 1.5, 2}};
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(k);
    // A folder for each case gives each its own cache keys, so no case is served a sheet scaled
    // for an earlier one.
    const std::string dir = "assets/gfx/mix" + std::to_string(k++);
    addImage(dir + "/body.png", mixedSheet(c.sheetW, c.sheetH));
    addImage(dir + "/cape.png", mixedSheet(c.sheetW, c.sheetH));
    // substr(11) cuts "assets/gfx/" off, because a skin's path is relative to that folder.
    auto g = read("<graphic><skin name=\"a\" path=\"" + dir.substr(11) +
                  "\" asset_src=\"body\" width=\"" + std::to_string(c.frameW) +
                  "\" height=\"" + std::to_string(c.frameH) +
                  "\"><colors mode=\"layers_stacked\"><layer name=\"cape\" asset_src=\"cape\"/>"
                  "</colors></skin></graphic>");
    g->scaleX = c.sx;
    g->scaleY = c.sy;
    g->scaleSmooth = false;
    auto s = make<EntitySprite>(0.0, 0.0, g);
    const Ref<BitmapData> shown = s->get_pixels();
    ASSERT_TRUE(shown);
    const Ref<BitmapData> body = vellum::Assets::getBitmapData(dir + "/body.png");
    // The target size is taken from the sprite, so this compares the pixels; the sizes themselves
    // are covered by the tests above.
    expectSamePixels(*shown, *drawnScaled(*body, shown->width(), shown->height()));
    ASSERT_TRUE(s->_layerSprites);
    ASSERT_EQ(s->_layerSprites->_sprites->size(), 1u);
    // Layers are scaled separately from the base and have to meet the same yardstick.
    const Ref<BitmapData> cape = (*s->_layerSprites->_sprites)[0]->get_pixels();
    expectSamePixels(*cape, *drawnScaled(*vellum::Assets::getBitmapData(dir + "/cape.png"),
                                         cape->width(), cape->height()));
  }
}

TEST_F(EntitySpriteTest, ScaleOneLoadsUnscaledAndBarelyAboveOneLooksUpWithoutSmoothing) {
  addImage("assets/gfx/mobs/rat.png", sheet(100, 40, 25));
  auto g = read(R"(<graphic><skin name="a" path="mobs" asset_src="rat" width="25"
      height="40"/></graphic>)");
  auto plain = make<EntitySprite>(0.0, 0.0, g);
  EXPECT_EQ(plain->frameWidth, 25);
  // At scale 1 the sheet is used as it is, and no scaled entry is made.
  EXPECT_FALSE(KtG::bitmap->checkCache(g->get_scaledColorKey()));

  g->scaleX = 1.000000001;
  // Whatever is cached under the scaled key is taken as it stands.
  auto marker = make<BitmapData>(50, 40, true, 0xFF00FF00u);
  // The marker stands in for a scaled sheet under the right key. It is 50 wide and the frame stays
  // at 25, hence the two frames below.
  KtG::bitmap->add(marker, false, g->get_scaledColorKey());
  auto barely = make<EntitySprite>(0.0, 0.0, g);
  EXPECT_EQ(barely->get_pixels(), marker);
  EXPECT_EQ(barely->numFrames, 2);
  // scaleSmooth is on by default, but a factor this close to 1 does not turn smoothing on.
  EXPECT_FALSE(barely->antialiasing);
}

TEST_F(EntitySpriteTest, DisplayTimeScalingCachesNothingAndSetsTheSmoothing) {
  addImage("assets/gfx/mobs/rat.png", sheet(100, 40, 25));
  auto g = read(R"(<graphic><skin name="a" path="mobs" asset_src="rat" width="25"
      height="40"/></graphic>)");
  g->scaleX = 2;
  g->get_skin()->scaleY = 3;
  g->scaleWithHardware = true;
  g->scaleSmooth = false;
  auto s = make<EntitySprite>();
  // Smoothing is turned on first, so that finding it off afterwards shows that the load set it.
  s->set_antialiasing(true);
  s->loadEntityGraphics(g);
  // Each axis multiplies the definition's factor by the skin's: 2 × 1 across and 1 × 3 down. The
  // frame stays at 25 because the sprite is stretched when drawn and no sheet is scaled.
  EXPECT_EQ(s->scale->x, 2);
  EXPECT_EQ(s->scale->y, 3);
  EXPECT_EQ(s->frameWidth, 25);
  EXPECT_FALSE(s->antialiasing);
  EXPECT_FALSE(KtG::bitmap->checkCache(g->get_scaledColorKey()));
}

TEST_F(EntitySpriteTest, AnUnknownModeCachesTheShownSheetUnderTheColourKey) {
  addImage("assets/gfx/mobs/rat.png", sheet(100, 40, 25));
  auto g = read(R"(<graphic><skin name="a" path="mobs" asset_src="rat" width="25"
      height="40"/></graphic>)");
  auto s = make<EntitySprite>(0.0, 0.0, g);
  // The mode is changed after the first load, so the second goes down the branch for values that
  // no named mode covers.
  g->get_skin()->color_change_mode = 4;
  s->loadEntityGraphics(g);
  ASSERT_TRUE(KtG::bitmap->get(g->get_colorKey()));
  EXPECT_EQ(KtG::bitmap->get(g->get_colorKey())->bitmap, s->get_pixels());
}

TEST_F(EntitySpriteTest, LoadingWithoutAUsableSkinFails) {
  auto g = read(R"(<graphic name="Rat"><skin name="a" path="mobs" asset_src="rat" width="0"
      height="40"/></graphic>)");
  g->skinName = "nothing";
  // The constructor leaves the sprite empty when the definition has no current skin, while a
  // direct call to loadEntityGraphics throws for the same state.
  auto empty = make<EntitySprite>(0.0, 0.0, g);  // no load, no error
  EXPECT_FALSE(empty->graphic);
  try {
    empty->loadEntityGraphics(g);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Can't load if EntityGraphics.skin == null!");
  }
  g->skinName = "a";
  try {
    empty->loadEntityGraphics(g);
    FAIL();
  } catch (const Error& e) {
    // The name in the message is "rat" because names are lowered on reading.
    EXPECT_EQ(e.message(),
              "entity graphics \"rat\", skin \"a\": the frame size 0 x 40 is not above 0");
  }
  EXPECT_FALSE(empty->graphic);
  g->get_skin()->width = 25;
  // A factor that makes the sheet far too large has to be refused before the sprite takes on
  // anything, so its graphic is still empty afterwards.
  g->scaleX = 1e6;
  EXPECT_THROW(empty->loadEntityGraphics(g), Error);
  EXPECT_FALSE(empty->graphic);
}

TEST_F(EntitySpriteTest, PixelPaletteReplacesInOrderAndCachesUnderTheColourKey) {
  const uint32_t A = 0xFF102030u, B = 0xFF405060u, C = 0xFF708090u, D = 0xFFAA0000u;
  auto image = make<BitmapData>(8, 4, true, A);
  // The palette strip: sources A, B and D down column 0.
  image->setPixel32(0, 0, A);
  // The rows of column 0 give the source colours and the clear pixel in row 3 ends them. The same
  // colours also stand elsewhere in the image, so that the replacements can be seen.
  image->setPixel32(0, 1, B);
  image->setPixel32(0, 2, D);
  image->setPixel32(0, 3, 0);
  image->setPixel32(5, 1, B);
  image->setPixel32(6, 1, 0x80102030u);  // A's colour at another alpha stays
  image->setPixel32(7, 1, D);
  addImage("assets/gfx/mobs/pal.png", image);
  auto g = read(R"(<graphic><skin name="a" path="mobs" asset_src="pal" width="4" height="4">
      <colors mode="pixels"><color value="0xFF405060"/><color value="0xFF708090"/>
      <color value="0xFF000001"/></colors></skin></graphic>)");
  // Sources and replacements pair up by position: A with 0xFF405060, which is B, then B with C,
  // then D with 0xFF000001.
  ASSERT_EQ(*g->get_skin()->list_original_pixel_colors, (std::vector<uint32_t>{A, B, D}));
  // The third replacement is this value once its alpha is left out, so that pair is skipped.
  g->ignoreColor = 1;
  auto s = make<EntitySprite>(0.0, 0.0, g);
  Ref<BitmapData> shown = s->get_pixels();
  // A became B, then B (first A among them) became C; D is spared by ignoreColor.
  EXPECT_EQ(shown->getPixel32(3, 3), C);
  EXPECT_EQ(shown->getPixel32(5, 1), C);
  // Pixels are matched with their alpha included.
  EXPECT_EQ(shown->getPixel32(6, 1), 0x80102030u);
  EXPECT_EQ(shown->getPixel32(7, 1), D);
  // The strip is cleared.
  for (int32_t y = 0; y < 3; ++y) EXPECT_EQ(shown->getPixel32(0, y), 0u) << y;
  EXPECT_EQ(KtG::bitmap->get(g->get_colorKey())->bitmap, shown);
  // The recolouring works on a copy; the registered image keeps its colours.
  EXPECT_EQ(vellum::Assets::getBitmapData("assets/gfx/mobs/pal.png")->getPixel32(3, 3), A);

  auto again = make<EntitySprite>(0.0, 0.0, g);
  EXPECT_EQ(again->get_pixels(), shown);
}

TEST_F(EntitySpriteTest, APixelPaletteWithoutSourcesClearsTheTopOfTheStrip) {
  addImage("assets/gfx/mobs/pal.png", solid(4, 20, 0xFF102030u));
  auto g = read(R"(<graphic><skin name="a" path="mobs" asset_src="pal" width="4" height="20">
      <colors mode="pixels"><color value="0xFF405060"/></colors></skin></graphic>)");
  // Without source colours the height of the strip is unknown, so a fixed 16 rows of column 0 are
  // cleared and row 16 is the first to survive.
  g->get_skin()->list_original_pixel_colors = nullptr;
  auto s = make<EntitySprite>(0.0, 0.0, g);
  EXPECT_EQ(s->get_pixels()->getPixel32(0, 15), 0u);
  EXPECT_EQ(s->get_pixels()->getPixel32(0, 16), 0xFF102030u);
  EXPECT_EQ(s->get_pixels()->getPixel32(1, 0), 0xFF102030u);
}

TEST_F(EntitySpriteTest, AMissingSkinImageLeavesTheSpriteAndCachesNothing) {
  addImage("assets/gfx/mobs/rat.png", sheet(100, 40, 25));
  auto shown = read(R"(<graphic><skin name="a" path="mobs" asset_src="rat" width="25"
      height="40"/></graphic>)");
  // Both modes build a new sheet from the skin's image and both have to give up when it is
  // missing, leaving the sprite's graphic alone and storing nothing under the key.
  for (const char* mode : {"pixels", "layers_baked"}) {
    auto missing = read(std::string(R"(<graphic><skin name="a" path="mobs" asset_src="gone"
        width="25" height="40"><colors mode=")") + mode + R"("><layer name="x" asset_src="gone"/>
        <color value="0xFF405060"/></colors></skin></graphic>)");
    auto s = make<EntitySprite>(0.0, 0.0, shown);
    Ref<KtGraphic> before = s->graphic;
    s->loadEntityGraphics(missing);
    EXPECT_EQ(s->graphic, before) << mode;
    EXPECT_FALSE(KtG::bitmap->checkCache(missing->get_colorKey())) << mode;
  }
}

TEST_F(EntitySpriteTest, BakedLayersAreTintedAndDrawnOverACopyOfTheBase) {
  addImage("assets/gfx/hero/body.png", solid(8, 4, 0xFF202020u));
  auto cape = make<BitmapData>(8, 4, true, 0u);
  // The cape fills the first frame and leaves the second clear, so the base shows through at x 6.
  cape->fillRect(vellum::geom::Rectangle(0, 0, 4, 4), 0xFFFFFFFFu);
  addImage("assets/gfx/hero/cape.png", cape);
  // The belt is one row high, so it covers the cape in row 0 and nothing below.
  addImage("assets/gfx/hero/belt.png", solid(8, 1, 0xFF808080u));
  auto g = read(R"(<graphic><skin name="a" path="hero" asset_src="body" width="4" height="4">
      <colors mode="layers_baked"><layer name="cape" asset_src="cape"/><layer name="none"/>
      <layer name="belt" asset_src="belt" alpha="0.1"/>
      <color name="cape" value="0x00FF8000"/><color name="none" value="0xFF0000FF"/></colors>
      </skin></graphic>)");
  auto s = make<EntitySprite>(0.0, 0.0, g);
  Ref<BitmapData> shown = s->get_pixels();
  // The colour's alpha byte does nothing; the belt has no colour and keeps its own; its alpha
  // does nothing either.
  EXPECT_EQ(shown->getPixel32(0, 3), 0xFFFF8000u);
  EXPECT_EQ(shown->getPixel32(6, 3), 0xFF202020u);
  // The belt comes last in the list and is drawn on top: its grey hides the cape's tint here. The
  // layer without an image is passed over.
  EXPECT_EQ(shown->getPixel32(0, 0), 0xFF808080u);
  EXPECT_EQ(KtG::bitmap->get(g->get_colorKey())->bitmap, shown);
  // Tinting must not touch the shared image, or a later look using the same cape would start from
  // coloured pixels.
  EXPECT_EQ(vellum::Assets::getBitmapData("assets/gfx/hero/cape.png")->getPixel32(0, 0),
            0xFFFFFFFFu);
  EXPECT_EQ(vellum::Assets::getBitmapData("assets/gfx/hero/body.png")->getPixel32(0, 3),
            0xFF202020u);
  auto again = make<EntitySprite>(0.0, 0.0, g);
  EXPECT_EQ(again->get_pixels(), shown);
}

TEST_F(EntitySpriteTest, StackedLayersFollowTheirRecordsOnBothPaths) {
  addImage("assets/gfx/hero/body.png", sheet(8, 4, 4));
  addImage("assets/gfx/hero/cape.png", solid(8, 4, 0xFFFFFFFFu));
  addImage("assets/gfx/hero/belt.png", solid(8, 4, 0xFF808080u));
  auto g = read(R"(<graphic><skin name="a" path="hero" asset_src="body" width="4" height="4">
      <colors mode="layers_stacked"><layer name="cape" asset_src="cape"/><layer name="none"/>
      <layer name="belt" asset_src="belt"/>
      <color name="cape" value="0xFF336699"/><color name="none" value="0xFF0000FF"/></colors>
      </skin><anim name="go" framerate="10" looped="true"><frame value="0"/><frame value="1"/>
      </anim></graphic>)");
  g->scaleX = g->scaleY = 2;
  // The first pass scales the sheets and fills the cache, the second finds them there; both must
  // give the same layers.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "fast path" : "slow path");
    auto s = make<EntitySprite>(0.0, 0.0, g);
    ASSERT_TRUE(s->_layerSprites);
    // Three layers are listed, but the one without an image gets no sprite and no record, so the
    // sprites and records still match by position.
    ASSERT_EQ(s->_layerSprites->_sprites->size(), 2u);
    ASSERT_EQ(s->_layerSpriteProperties->size(), 2u);
    EXPECT_EQ((*s->_layerSpriteProperties)[0].color, 0xFF336699u);
    // A layer without a colour is recorded as opaque white, which leaves its pixels as they are.
    EXPECT_EQ((*s->_layerSpriteProperties)[1].color, 0xFFFFFFFFu);
    auto cape = (*s->_layerSprites->_sprites)[0];
    EXPECT_EQ(cape->frameWidth, 8);
    EXPECT_EQ(cape->get_pixels()->width(), 16);
    EXPECT_EQ(cape->color, 0xFF336699u);
    EXPECT_EQ(s->color, 0xFFFFFFu);
    // (51, 102, 153) tinted by (255, 128, 128).
    s->set_color(0xFF8080);
    // The sprite's colour multiplies the recorded one: 51 × 255 / 255 = 51, 102 × 128 / 255 = 51.2
    // and 153 × 128 / 255 = 76.8, rounded to 51, 51 and 77, or 0x33334D. It starts from the
    // record, not from the layer's present colour, or repeated tints would add up.
    EXPECT_EQ(cape->color, 0xFF33334Du);
    EXPECT_EQ((*s->_layerSprites->_sprites)[1]->color, 0xFFFF8080u);
    s->set_alpha(0.5);
    EXPECT_EQ(cape->alpha, 0.5);
    s->set_alpha(2.0);
    // An alpha above 1 is held at 1 before it reaches the layers.
    EXPECT_EQ(cape->alpha, 1.0);
    EXPECT_TRUE(cape->antialiasing);
    s->set_flipX(true);
    EXPECT_TRUE(cape->flipX);
  }
  EXPECT_TRUE(KtG::bitmap->checkCache("assets/gfx/hero/cape.png_sX:2_sY:2"));
  EXPECT_TRUE(KtG::bitmap->checkCache("assets/gfx/hero/belt.png_sX:2_sY:2"));
  // The base is cached under its scaled key; the plain colour key stays unused in this mode.
  EXPECT_FALSE(KtG::bitmap->checkCache(g->get_colorKey()));

  // Layers move and show the base's frame.
  auto s = make<EntitySprite>(10.0, 20.0, g);
  s->animation->play(std::string("go"));
  s->updateAnimation(0.1);
  s->set_x(30);
  // The layers take over the position in updateMotion, so it has to run after set_x before the
  // belt can be asked where it is.
  s->updateMotion(0);
  auto belt = (*s->_layerSprites->_sprites)[1];
  EXPECT_EQ(belt->x, 30);
  EXPECT_EQ(belt->y, 20);
  // The frame is handed to the layers when the sprite draws; before that they may still show an
  // earlier one.
  s->draw();
  EXPECT_EQ(belt->animation->frameIndex, s->animation->frameIndex);

  // A look of another mode taken from the cache lets the old layers go.
  addImage("assets/gfx/hero/plain.png", sheet(8, 4, 4));
  auto plain = read(R"(<graphic><skin name="a" path="hero" asset_src="plain" width="4"
      height="4"/></graphic>)");
  plain->scaleX = plain->scaleY = 2;
  make<EntitySprite>(0.0, 0.0, plain);
  s->loadEntityGraphics(plain);
  EXPECT_FALSE(s->_layerSprites);
}

// A picture taken of a stacked sprite holds its layers on the frame it shows, each in its tint
// over the base; the frame's own pixels hold the base alone. The file's colours are kept aside
// for a creature without its own, which the definition's list gives one colour of here.
TEST_F(EntitySpriteTest, TheComposedFrameDrawsTheLayersInTheirTintsOverTheShownFrame) {
  addImage("assets/gfx/hero/body.png", sheet(8, 4, 4));
  // The cape covers the left column of each frame: white, so it shows its tint alone.
  auto cape = make<BitmapData>(8, 4, true, 0u);
  for (int32_t y = 0; y < 4; ++y) cape->setPixel32(0, y, 0xFFFFFFFFu), cape->setPixel32(4, y, 0xFFFFFFFFu);
  addImage("assets/gfx/hero/cape.png", cape);
  auto g = read(R"(<graphic><skin name="a" path="hero" asset_src="body" width="4" height="4">
      <colors mode="layers_stacked"><layer name="cape" asset_src="cape"/>
      <color name="cape" value="0xFF336699"/></colors>
      </skin><anim name="go" framerate="10" looped="true"><frame value="0"/><frame value="1"/>
      </anim></graphic>)");
  auto skin = g->get_skin();
  ASSERT_TRUE(skin->list_default_colors);
  EXPECT_EQ(*skin->list_default_colors, EntitySkin::Colors{0xFF336699u});
  // colorsOver gives the file's colours when it gets none, and otherwise returns the very list it
  // was given.
  EXPECT_EQ(*skin->colorsOver(nullptr), EntitySkin::Colors{0xFF336699u});
  auto own = std::make_shared<EntitySkin::Colors>(EntitySkin::Colors{0xFF102030u});
  EXPECT_EQ(skin->colorsOver(own), own);

  auto s = make<EntitySprite>(0.0, 0.0, g);
  s->animation->play(std::string("go"));
  // Frame 1 is chosen because a picture wrongly taken of frame 0 would show 0xFF000001 in the
  // body.
  s->animation->set_frameIndex(1);
  ASSERT_EQ(s->animation->frameIndex, 1);
  auto picture = s->composedFrame();
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width(), 4);
  for (int32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(picture->getPixel32(0, y), 0xFF336699u) << "the cape, tinted, at " << y;
    EXPECT_EQ(picture->getPixel32(1, y), 0xFF000002u) << "the second frame's body at " << y;
    // framePixels belongs to the base sprite, so composing the picture must not draw the cape into
    // it.
    EXPECT_EQ(s->framePixels->getPixel32(0, y), 0xFF000002u) << "the base alone at " << y;
  }
  s->set_color(0xFF8080);
  // The sprite's colour multiplies the cape's, which gives the same 0x33334D as in the stacked
  // test above.
  EXPECT_EQ(s->composedFrame()->getPixel32(0, 0) & 0xFFFFFFu, 0x33334Du) << "the sprite's tint too";
  s->releaseLayers();
  EXPECT_FALSE(s->_layerSprites);
}

// A sprite alone with its look (a preview reloaded as its colours change) is the only user of
// the scaled layer copies; a reload must not lose them to the cache it releases them into.
TEST_F(EntitySpriteTest, ALoneSpriteReloadingItsScaledLayersKeepsThemScaled) {
  addImage("assets/gfx/hero/body.png", sheet(8, 4, 4));
  addImage("assets/gfx/hero/cape.png", solid(8, 4, 0xFFFFFFFFu));
  addImage("assets/gfx/hero/paint.png", solid(8, 4, 0xFF808080u));
  auto g = read(R"(<graphic><skin name="a" path="hero" asset_src="body" width="4" height="4">
      <colors mode="layers_stacked"><layer name="cape" asset_src="cape"/>
      <layer name="paint" asset_src="paint"/><color name="cape" value="0xFF336699"/>
      <color name="paint" value="0xFF996633"/></colors></skin></graphic>)");
  struct Load {
    double scale;
    int32_t frame;
  };
  // One sprite is reloaded throughout, so no second user keeps the scaled copies alive while it
  // lets its old layers go.
  auto s = make<EntitySprite>(0.0, 0.0);
  // Loading at the same scale twice makes the sprite let go of the very copies it is about to
  // take; the change to 3 and back covers copies that were dropped in between.
  for (const Load& load : {Load{2, 8}, Load{2, 8}, Load{3, 12}, Load{2, 8}, Load{2, 8}}) {
    SCOPED_TRACE(load.scale);
    g->scaleX = g->scaleY = load.scale;
    s->loadEntityGraphics(g);
    EXPECT_EQ(s->frameWidth, load.frame);
    ASSERT_TRUE(s->_layerSprites && s->_layerSprites->_sprites);
    ASSERT_EQ(s->_layerSprites->_sprites->size(), 2u);
    for (const auto& layer : *s->_layerSprites->_sprites) {
      ASSERT_TRUE(layer->graphic && layer->graphic->key);
      // The part of the key before "_sX:" is joined to the present suffix, so a key of an older
      // scale fails, and so does one without a suffix.
      EXPECT_EQ(*layer->graphic->key, layer->graphic->key->substr(0, layer->graphic->key->find(
                                          "_sX:")) + g->getScaleSuffix());
      EXPECT_EQ(layer->frameWidth, load.frame);
      // The sheet has two frames, so its width shows that the pixels were scaled and not just the
      // frame size.
      EXPECT_EQ(layer->get_pixels()->width(), 2 * load.frame);
    }
  }
}

// A preview shows only its first frame: its scaled copies, the sheet's and each layer's, are
// that frame alone and pixel for pixel the whole scaled sheet's, the smoothed taps across the
// frame's edge included; a whole sheet already scaled serves it, a still frame serves no other.
TEST_F(EntitySpriteTest, AStillSpriteScalesItsFirstFrameAloneToTheWholeSheetsPixels) {
  // Frames of far-apart colours, so that a tap across an edge shows.
  auto striped = [](int32_t stripe) {
    const uint32_t colours[] = {0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u, 0xFFFFFFFFu};
    auto b = make<BitmapData>(12, 4, true, 0u);
    for (int32_t x = 0; x < 12; ++x)
      for (int32_t y = 0; y < 4; ++y) b->setPixel32(x, y, colours[x / stripe % 4]);
    return b;
  };
  addImage("assets/gfx/hero/body.png", striped(4));
  // Stripes of 3 do not line up with frames of 4, so the cape also changes colour inside the first
  // frame.
  addImage("assets/gfx/hero/cape.png", striped(3));
  auto g = read(R"(<graphic><skin name="a" path="hero" asset_src="body" width="4" height="4">
      <colors mode="layers_stacked"><layer name="cape" asset_src="cape"/>
      <color name="cape" value="0xFF336699"/></colors>
      </skin><anim name="go" framerate="10" looped="true"><frame value="0"/><frame value="1"/>
      </anim></graphic>)");
  g->scaleX = g->scaleY = 1.5;
  ASSERT_TRUE(g->scaleSmooth);
  const std::string bodyKey = "assets/gfx/hero/body.png" + g->getScaleSuffix();
  const std::string capeKey = "assets/gfx/hero/cape.png" + g->getScaleSuffix();
  auto firstFrame = [](const Ref<BitmapData>& b) {
    auto out = make<BitmapData>(6, 6, true, 0u);
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 6; ++x) out->setPixel32(x, y, b->getPixel32(x, y));
    return out;
  };
  auto wholeSprite = make<EntitySprite>(0.0, 0.0, g);
  ASSERT_EQ(wholeSprite->get_pixels()->width(), 18);
  const Ref<BitmapData> body = firstFrame(wholeSprite->get_pixels());
  const Ref<BitmapData> cape = firstFrame((*wholeSprite->_layerSprites->_sprites)[0]->get_pixels());
  // Target column 5 has its centre at 5.5 / 1.5 = 3.67 in the sheet, past the centre of column 3
  // at 3.5, so smoothing mixes in column 4, which belongs to the next frame. A still frame cut out
  // before scaling would miss that, and the comparison below relies on it.
  ASSERT_NE(body->getPixel32(5, 0), body->getPixel32(0, 0)) << "the next frame bleeds in";

  auto expectFirstFrame = [&](EntitySprite& s) {
    ASSERT_TRUE(s._layerSprites && s._layerSprites->_sprites);
    auto layer = (*s._layerSprites->_sprites)[0];
    for (const auto& [shown, expected] :
         {std::pair{s.get_pixels(), body}, std::pair{layer->get_pixels(), cape}}) {
      ASSERT_TRUE(shown);
      EXPECT_EQ(shown->width(), 6);
      EXPECT_EQ(shown->height(), 6);
      for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x)
          EXPECT_EQ(shown->getPixel32(x, y), expected->getPixel32(x, y)) << x << ", " << y;
    }
    EXPECT_EQ(s.frameWidth, 6);
    EXPECT_EQ(s.numFrames, 1);
    // "go" lists frames 0 and 1, but the still sheet holds frame 0 alone. Half a second at 10
    // frames a second would otherwise have moved on.
    s.animation->play(std::string("go"));
    s.updateAnimation(0.5);
    EXPECT_EQ(s.animation->frameIndex, 0) << "the frames it does not hold are left out";
  };

  auto withWhole = make<EntitySprite>(0.0, 0.0);
  // The flag has to be set before loading, which is why the sprite is made without a definition.
  withWhole->stillFrame = true;
  withWhole->loadEntityGraphics(g);
  EXPECT_EQ(withWhole->get_pixels()->width(), 18) << "the whole sheet at hand is taken";

  // Both users are destroyed and both keys removed, so that no whole sheet is left to serve the
  // still sprites.
  wholeSprite->destroy();
  withWhole->destroy();
  KtG::bitmap->removeByKey(bodyKey);
  KtG::bitmap->removeByKey(capeKey);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "from the kept frame" : "scaled");
    auto still = make<EntitySprite>(0.0, 0.0);
    still->stillFrame = true;
    still->loadEntityGraphics(g);
    expectFirstFrame(*still);
    // The single frame must not be stored under the key of the whole sheet, or a sprite that plays
    // its frames would be given a sheet of one frame.
    EXPECT_FALSE(KtG::bitmap->checkCache(bodyKey));
    EXPECT_FALSE(KtG::bitmap->checkCache(capeKey));
    // Reloading covers the case where the sprite itself is the user of the frame it takes again.
    still->loadEntityGraphics(g);
    expectFirstFrame(*still);
  }
  // The still frame has been kept by now, and this sprite must scale the whole sheet all the same.
  auto moving = make<EntitySprite>(0.0, 0.0, g);
  EXPECT_EQ(moving->get_pixels()->width(), 18) << "a sprite that plays its frames";
  EXPECT_EQ(moving->numFrames, 3);
}

// A figure that only plays one animation (a hero on a card) has its scaled copies, the sheet's
// and each layer's, drawn within that animation's frames alone: there pixel for pixel the whole
// scaled sheet's, the smoothed taps across every edge of an inner frame included, the other
// frames clear. They are kept apart from the whole sheet, which serves such a figure too.
TEST_F(EntitySpriteTest, AFigureOfOneAnimationScalesOnlyItsFramesToTheWholeSheetsPixels) {
  // Three frames by two, each of its own colour, so that a tap across an edge shows.
  auto tiles = [](uint32_t shade) {
    auto b = make<BitmapData>(12, 8, true, 0u);
    for (int32_t x = 0; x < 12; ++x)
      for (int32_t y = 0; y < 8; ++y)
        b->setPixel32(x, y, 0xFF000000u | (shade * uint32_t(1 + x / 4 + 3 * (y / 4))));
    return b;
  };
  addImage("assets/gfx/card/body.png", tiles(0x0A1420u));
  addImage("assets/gfx/card/cape.png", tiles(0x201408u));
  auto g = read(R"(<graphic><skin name="a" path="card" asset_src="body" width="4" height="4">
      <colors mode="layers_stacked"><layer name="cape" asset_src="cape"/>
      <color name="cape" value="0xFF336699"/></colors></skin>
      <anim name="icon"><frame value="4"/></anim>
      <anim name="go" framerate="10" looped="true"><frame value="0"/><frame value="1"/></anim>
      </graphic>)");
  g->scaleX = g->scaleY = 1.5;
  ASSERT_TRUE(g->scaleSmooth);
  const std::string bodyKey = "assets/gfx/card/body.png" + g->getScaleSuffix();
  const std::string capeKey = "assets/gfx/card/cape.png" + g->getScaleSuffix();
  auto pictures = [](EntitySprite& s) {
    // The base comes first and the layers follow in order, so position i means the same image in
    // the expected and the shown list.
    std::vector<Ref<BitmapData>> out{s.get_pixels()};
    if (s._layerSprites && s._layerSprites->_sprites)
      for (const auto& layer : *s._layerSprites->_sprites) out.push_back(layer->get_pixels());
    return out;
  };
  auto whole = make<EntitySprite>(0.0, 0.0, g);
  // Copies: the cache lets the scaled sheets go with their last user.
  std::vector<Ref<BitmapData>> expected;
  for (const auto& b : pictures(*whole)) expected.push_back(b->clone());
  ASSERT_EQ(expected.size(), 2u);
  ASSERT_EQ(expected[0]->width(), 18);
  ASSERT_EQ(expected[0]->height(), 12);
  auto expectFrameFour = [&](EntitySprite& s) {
    const std::vector<Ref<BitmapData>> shown = pictures(s);
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      ASSERT_EQ(shown[i]->width(), 18);
      ASSERT_EQ(shown[i]->height(), 12);
      size_t wrong = 0, filled = 0;
      for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 18; ++x) {
          // Frame 4 covers columns 4 to 7 and rows 4 to 7 of the sheet, which at 1.5 become 6 to
          // 11 both ways; 12 is the sheet's full height, so y needs no upper limit.
          const bool inFrame = x >= 6 && x < 12 && y >= 6;
          const uint32_t want = inFrame ? expected[i]->getPixel32(x, y) : 0u;
          wrong += shown[i]->getPixel32(x, y) != want;
          // This counts the pixels the whole sheet has outside the frame. Were there none, the
          // clear surroundings would prove nothing.
          filled += !inFrame && expected[i]->getPixel32(x, y) != 0u;
        }
      EXPECT_EQ(wrong, 0u) << "picture " << i;
      EXPECT_GT(filled, 0u) << "the whole sheet fills the other frames";
    }
    // The sheet keeps its full size and its six frames, so the frame number 4 of the definition
    // still points to the right place.
    EXPECT_EQ(s.numFrames, 6);
  };

  auto withWhole = make<EntitySprite>(0.0, 0.0);
  withWhole->onlyAnimation = "icon";
  withWhole->loadEntityGraphics(g);
  // Comparing the bitmaps by reference shows that the cached sheet itself is used.
  EXPECT_EQ(withWhole->get_pixels(), whole->get_pixels()) << "the whole sheet at hand is taken";

  whole->destroy();
  withWhole->destroy();
  // Without this the figures below would be given the whole sheet again and would scale nothing.
  KtG::bitmap->removeByKey(bodyKey);
  KtG::bitmap->removeByKey(capeKey);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "from the kept frames" : "scaled");
    auto figure = make<EntitySprite>(0.0, 0.0);
    figure->onlyAnimation = "icon";
    figure->loadEntityGraphics(g);
    expectFrameFour(*figure);
    EXPECT_FALSE(KtG::bitmap->checkCache(bodyKey));
    EXPECT_FALSE(KtG::bitmap->checkCache(capeKey));
  }
  auto moving = make<EntitySprite>(0.0, 0.0, g);
  // Pixel (1, 1) lies in frame 0, which a figure of "icon" leaves clear.
  EXPECT_EQ(pictures(*moving)[0]->getPixel32(1, 1), expected[0]->getPixel32(1, 1))
      << "a sprite that plays its frames has them all";
}

TEST_F(EntitySpriteTest, SafeColorTransformTouchesEveryPixelOnce) {
  // Two long, thin shapes and a large square, so that work split along either side has to meet
  // without a gap or an overlap.
  for (auto [w, h] : {std::pair{100, 4097}, std::pair{4097, 100},
                                          std::pair{2048, 2048}}) {
    auto b = make<BitmapData>(w, h, true, 0xFF000000u);
    vellum::geom::ColorTransform add;
    add.redOffset = 1;
    auto s = make<EntitySprite>();
    EXPECT_EQ(s->safeColorTransform(b, add), b);
    const std::vector<uint32_t> pixels = b->getVector(b->rect());
    const size_t wrong = static_cast<size_t>(
        std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0xFF010000u; }));
    EXPECT_EQ(wrong, 0u) << w << " x " << h;
  }
}

TEST_F(EntitySpriteTest, ASweetSpotIsReportedOncePerArrivalOnItsFrame) {
  addImage("assets/gfx/mobs/rat.png", sheet(125, 40, 25));
  auto g = read(R"(<graphic><skin name="a" path="mobs" asset_src="rat" width="25"
      height="40"/><anim name="A" framerate="10" looped="true"><frame value="0"/>
      <frame value="1"/><frame value="2"/><frame value="3" sweet="S" x="12" y="40"/>
      <frame value="4"/></anim><anim name="once" framerate="10"><frame value="0"/>
      <frame value="1" sweet="end"/></anim></graphic>)");
  struct Report {
    std::vector<std::string> calls;
    std::vector<std::string> finished;
  };
  struct Spy : EntitySprite {
    // Null until the test sets it, so anything that finishes before then is not recorded.
    std::vector<std::string>* finished = nullptr;
    void onAnimationFinish(const std::optional<std::string>& name) override {
      if (finished) finished->push_back(name.value_or("null"));
    }
  };
  auto report = std::make_shared<Report>();
  auto s = make<Spy>(0.0, 0.0, g);
  s->finished = &report->finished;
  // The callback holds a plain pointer. That works because report is declared before the sprite
  // and is therefore destroyed after it.
  Report* r = report.get();
  s->onSweetSpotCallback = [r](const std::string& anim, const std::string& spot, double x,
                               double y) {
    r->calls.push_back(anim + ":" + spot + "@" + std::to_string(int(x)) + "," +
                       std::to_string(int(y)));
  };
  auto& controller = *s->animation;
  // Playing from frame 3 puts the animation straight on the frame with the sweet spot.
  controller.play(std::string("A"), true, false, 3);
  controller.update(0);
  controller.fireCallback();  // frame 3 of A again: not reported twice
  EXPECT_EQ(r->calls, (std::vector<std::string>{"A:s@12,40"}));
  // A frame lasts 0.1 seconds, so 0.11 moves on to frame 4. Leaving the frame is what lets the
  // next arrival be reported again.
  controller.update(0.11);  // frame 4
  controller.play(std::string("A"), true, false, 3);
  controller.update(0);
  EXPECT_EQ(r->calls.size(), 2u);

  auto spot = s->getSweetSpot(std::string("A"), 3);
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->name, "s");
  // A frame inside the animation settles the answer: frame 2 has no spot, and the name does not
  // send the search elsewhere. Without a frame, or with 99, which is past the end, the name is
  // looked up instead, while -1 finds nothing.
  EXPECT_FALSE(s->getSweetSpot(std::string("A"), 2, std::string("s")));
  EXPECT_EQ(s->getSweetSpot(std::string("A"), std::nullopt, std::string("s")), spot);
  EXPECT_EQ(s->getSweetSpot(std::string("A"), 99, std::string("s")), spot);
  EXPECT_FALSE(s->getSweetSpot(std::string("A"), -1, std::string("s")));
  EXPECT_EQ(s->getSweetSpotList(), s->getSweetSpotList(std::string("A")));
  // The sprite keeps copies of the spots, not the objects of the definition.
  EXPECT_NE(s->getSweetSpotList()->at(3), g->animations->find("A")->get()->getSweetSpot(3));

  // A one-shot animation reports its last frame's spot once, then stands finished.
  r->calls.clear();
  controller.play(std::string("once"), true);
  controller.update(0.1);
  // The first update reaches the last frame and its spot; the two that follow stay on it and must
  // not report it again.
  controller.update(0.1);
  controller.update(0.1);
  EXPECT_EQ(r->calls, (std::vector<std::string>{"once:end@0,0"}));
  EXPECT_FALSE(r->finished.empty());
  EXPECT_EQ(r->finished.back(), "once");

  // A reload drops the old lists.
  s->loadAnimations(std::make_shared<EntityGraphics::AnimationMap>(), false, false);
  EXPECT_FALSE(s->getSweetSpotList(std::string("A")));
  // The sweet-spot lists are dropped at once, but the animations already added to the controller
  // stay.
  EXPECT_TRUE(s->animation->getByName("A"));
}

TEST_F(EntitySpriteTest, AtlasSkinsTakeNamedFramesAndScaleAtDisplayTime) {
  addImage("assets/gfx/hero/knight.png", sheet(40, 20, 10));
  addText("assets/gfx/hero/knight.xml",
          R"(<TextureAtlas imagePath="knight.png"><SubTexture name="0" x="0" y="0" width="10"
          height="20"/><SubTexture name="1" x="10" y="0" width="10" height="20"/>
          <SubTexture name="10" x="20" y="0" width="10" height="20"/></TextureAtlas>)");
  auto g = read(R"(<graphic><skin name="a" path="hero" asset_src="knight"
      asset_meta="knight.xml" width="10" height="20" off_x="2"/><anim name="go" framerate="5">
      <frame value="0"/><frame value="1"/><frame value="10"/></anim></graphic>)");
  // An atlas skin is stretched when drawn: scale becomes 2 and no scaled sheet is cached.
  g->scaleX = g->scaleY = 2;
  auto s = make<EntitySprite>(0.0, 0.0, g);
  EXPECT_TRUE(s->_usingAtlas);
  EXPECT_EQ(s->numFrames, 3);
  EXPECT_EQ(s->scale->x, 2);
  // updateHitbox centres the offset (-5, -10), then trunc(2 × 2) is added.
  EXPECT_EQ(s->offset->x, -1);
  EXPECT_EQ(s->offset->y, -10);
  EXPECT_FALSE(KtG::bitmap->checkCache(g->get_scaledColorKey()));
  auto go = s->animation->getByName("go");
  ASSERT_TRUE(go);
  // Frame values are names in the atlas, not positions: "10" is the third sub-texture and becomes
  // index 2.
  EXPECT_EQ(*go->_frames, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(s->checkHasAtlas("hero", "knight.xml"));
  EXPECT_FALSE(s->checkHasAtlas("hero", "knight.json"));
  // Both the folder and the full file name have to match a registered text; the extension is not
  // filled in.
  EXPECT_FALSE(s->checkHasAtlas("hero", "knight"));
  addText("assets/gfx/hero/knight.xml.bak", "<TextureAtlas/>");
  EXPECT_TRUE(s->checkHasAtlas("hero", "knight.xml.bak"));

  // framePaint: the untrimmed size, grown where the trimmed rectangle reaches past it.
  auto frame = (*s->frames).frames[1];
  frame->sourceSize->set(32, 32);
  frame->offset->set(4, 30);
  frame->frame->width = 20;
  frame->frame->height = 8;
  auto painted = s->framePaint(frame);
  EXPECT_EQ(painted->width(), 32);
  // Across, 4 + 20 = 24 fits into 32; down, 30 + 8 = 38 reaches past 32, so the height grows to
  // 38.
  EXPECT_EQ(painted->height(), 38);
}

TEST_F(EntitySpriteTest, RemoteImagesAreReadOnlyBelowTheRoots) {
  writeImage("mod/hero/body.png", solid(2, 2, 0xFF123456u));
  auto s = make<EntitySprite>();
  // No root is registered yet, so the file on disk is not found.
  EXPECT_FALSE(s->getBmp("hero/body", "mod/"));
  EntityGraphics::setRemoteRoots({folder});
  ASSERT_TRUE(s->getBmp("hero/body", "mod/"));
  EXPECT_EQ(s->getBmp("hero/body", "mod/")->getPixel32(0, 0), 0xFF123456u);
  // The remote path is put in front of the image path as it is, with no slash added.
  EXPECT_FALSE(s->getBmp("hero/body", "mod"));  // "modhero/body.png"
  // An absolute path is refused even though it leads into the registered folder, and so is ".." in
  // the image path although the file it reaches exists.
  EXPECT_FALSE(s->getBmp("hero/body", folder + "/mod/"));
  EXPECT_FALSE(s->getBmp("../mod/hero/body", "mod/"));
  // Without a remote path only the registered images are searched, and none has this name.
  EXPECT_FALSE(s->getBmp("hero/body"));
}

}  // namespace
}  // namespace kite::editors
