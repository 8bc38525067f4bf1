/*
 * Checks KtSprite from loading a picture to the pixels that reach a camera, in both the tile and
 * the blit render mode. Loading cuts a graphic into frames, the animation controller picks one,
 * and the sprite keeps its own copy of it, from which frame pixels or draw batches are made when
 * needed. The fixtures build on each other: the first sets tile mode, the next adds a scrolled
 * camera, and the drawing one locks a camera, draws sprites and reads back its batches or picture.
 * Tests share the graphic cache and the mode flags in KtG, so those that switch mode or reuse a
 * key empty the cache in between.
 */
#include "kite/KtSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "CameraDrawTest.h"
#include "graphics/GraphicsTestUtil.h"
#include "kite/GraphicDefault.h"
#include "kite/KtCamera.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/graphics/tile/KtDrawTilesItem.h"
#include "kite/graphics/tile/KtTilesheet.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"

namespace kite {
namespace {

using kite::graphics::KtGraphic;
using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

class KtSpriteTest : public kite::test::CacheTest {
 protected:
  // Sets the mode anew for each test, so a test may switch to blit and leave it there without
  // upsetting the next one.
  void SetUp() override {
    CacheTest::SetUp();
    KtG::renderTile = true;
    KtG::renderBlit = false;
  }
  Ref<KtSprite> sprite() { return make<KtSprite>(); }
};

// A frame size of 0 leaves that side for the sprite to work out; the last three fields are what it
// should arrive at.
struct LoadCase {
  int32_t w, h;
  bool animated;
  int32_t frameW, frameH;
  int32_t numFrames, expectW, expectH;
};

TEST_F(KtSpriteTest, LoadGraphicCutsFramesFromTheGraphicSize) {
  // With no size given, 128 x 32 yields 128 / 32 = 4 squares. For 20 x 50 the height would be too
  // wide, so the side becomes 20 and 50 / 20 gives 2 whole rows. Explicit 16 x 8 frames in 64 x 16
  // make 4 columns by 2 rows, 8 in all.
  const LoadCase cases[] = {
      {128, 32, true, 0, 0, 4, 32, 32},    // squares as high as the bitmap
      {20, 50, true, 0, 0, 2, 20, 20},     // width capped, height from width
      {40, 20, false, 10, 10, 1, 40, 20},  // not animated: sizes ignored
      {64, 16, true, 16, 8, 8, 16, 8},     // explicit sizes used as given
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    // The counter gives each case its own key, since the use count of 1 checked below would be off
    // if two cases shared a graphic.
    auto g = graphic(c.w, c.h, "g" + std::to_string(n++));
    auto s = sprite();
    s->loadGraphic(g, c.animated, c.frameW, c.frameH);
    EXPECT_EQ(s->numFrames, c.numFrames);
    EXPECT_EQ(s->frameWidth, c.expectW);
    EXPECT_EQ(s->frameHeight, c.expectH);
    EXPECT_DOUBLE_EQ(s->get_width(), c.expectW);
    EXPECT_DOUBLE_EQ(s->get_height(), c.expectH);
    EXPECT_DOUBLE_EQ(s->origin->x, c.expectW / 2.0);
    EXPECT_DOUBLE_EQ(s->origin->y, c.expectH / 2.0);
    EXPECT_EQ(s->_flashRect, vellum::geom::Rectangle(0, 0, c.expectW, c.expectH));
    EXPECT_EQ(s->graphic, g);
    EXPECT_EQ(g->get_useCount(), 1);
    ASSERT_TRUE(s->_frame);
    EXPECT_NE(s->_frame, s->frame);  // the sprite's own copy
  }
}

// A 100 wide frame does not fit in 64, so no frame is cut: the collection exists but is empty, and
// the index is -1 rather than 0.
TEST_F(KtSpriteTest, FrameLargerThanTheImageLeavesAnEmptyCollectionWithoutFrame) {
  auto g = graphic(64, 16, "strip");
  auto s = sprite();
  s->loadGraphic(g, true, 100, 0);
  EXPECT_EQ(s->numFrames, 0);
  EXPECT_FALSE(s->frame);
  EXPECT_EQ(s->animation->frameIndex, -1);
}

TEST_F(KtSpriteTest, UnknownSourceLeavesTheSpriteUnchanged) {
  auto s = sprite();
  s->loadGraphic(Ref<KtGraphic>());
  EXPECT_FALSE(s->graphic);
  EXPECT_FALSE(s->frames);
}

// Setting the same graphic again must not count a second use, and replacing it moves the use from
// a to b. A second destroy must not push the count below zero.
TEST_F(KtSpriteTest, GraphicUseCounts) {
  auto a = graphic(8, 8, "a");
  auto b = graphic(8, 8, "b");
  a->persist = b->persist = true;
  auto s = sprite();
  s->set_graphic(a);
  s->set_graphic(a);
  EXPECT_EQ(a->get_useCount(), 1);
  s->set_graphic(b);
  EXPECT_EQ(a->get_useCount(), 0);
  EXPECT_EQ(b->get_useCount(), 1);
  s->destroy();
  EXPECT_EQ(b->get_useCount(), 0);
  s->destroy();  // safe twice
  EXPECT_EQ(b->get_useCount(), 0);
}

TEST_F(KtSpriteTest, SetFrameNoneFallsBackToTheFirstFrameKeepingTheSize) {
  auto s = sprite();
  s->loadGraphic(graphic(48, 16, "three"), true);
  ASSERT_EQ(s->numFrames, 3);
  // A width the frame could not have: if the fallback measured the first frame again, 5 would turn
  // back into 16.
  s->frameWidth = 5;
  s->dirty = false;
  EXPECT_EQ(s->set_frame(nullptr), s->frames->frames[0]);
  EXPECT_TRUE(s->dirty);
  EXPECT_EQ(s->frameWidth, 5);

  // With no frames to fall back on, the result is null, not an error.
  auto bare = sprite();
  EXPECT_FALSE(bare->set_frame(nullptr));
  EXPECT_FALSE(bare->frame);
}

// Index 6 of four frames wraps to 6 % 4 = 2, and frame 2 of 16 wide cells starts at x = 32.
TEST_F(KtSpriteTest, FrameIndexChoosesTheFrameModuloTheCount) {
  auto s = sprite();
  s->loadGraphic(graphic(64, 16, "four"), true);
  EXPECT_EQ(s->animation->set_frameIndex(6), 2);
  EXPECT_EQ(s->frame, s->frames->frames[2]);
  EXPECT_DOUBLE_EQ(s->_frame->frame->x, 32);
}

TEST_F(KtSpriteTest, FacingFlips) {
  auto s = sprite();
  s->setFacingFlip(KtObject::LEFT, true, false);
  s->set_facing(KtObject::LEFT);
  EXPECT_TRUE(s->flipX);
  EXPECT_FALSE(s->flipY);
  EXPECT_EQ(s->_facingHorizontalMult, -1);
  // No flip was registered for UP, so the facing changes while the flip left by LEFT stays.
  s->set_facing(KtObject::UP);
  EXPECT_TRUE(s->flipX);
  EXPECT_EQ(s->facing, KtObject::UP);
  // Only a real change of flip asks for new frame pixels; setting the same value leaves dirty
  // alone.
  s->dirty = false;
  s->set_flipX(true);
  EXPECT_FALSE(s->dirty);
  s->set_flipX(false);
  EXPECT_TRUE(s->dirty);
}

TEST_F(KtSpriteTest, GraphicSizeHitboxAndOffsets) {
  auto s = sprite();
  s->makeGraphic(32, 16);
  // A side of 0 takes the other side's scale: 64 / 32 = 2 for both. The hitbox stays 32 wide until
  // updateHitbox is called.
  s->setGraphicSize(64, 0);
  EXPECT_DOUBLE_EQ(s->scale->x, 2);
  EXPECT_DOUBLE_EQ(s->scale->y, 2);
  EXPECT_DOUBLE_EQ(s->get_width(), 32);
  s->scale->set(1, 1);
  s->setGraphicSize(0, 0);
  EXPECT_DOUBLE_EQ(s->scale->x, 1);

  auto h = sprite();
  h->makeGraphic(16, 16);
  // The hitbox uses the size of the scale without its sign: 2 * 16 = 32. The offset is half the
  // difference, (16 - 32) / 2 = -8, while the origin stays at the middle of the unscaled frame.
  h->scale->set(-2, 1);
  h->updateHitbox();
  EXPECT_DOUBLE_EQ(h->get_width(), 32);
  EXPECT_DOUBLE_EQ(h->get_height(), 16);
  EXPECT_DOUBLE_EQ(h->offset->x, -8);
  EXPECT_DOUBLE_EQ(h->offset->y, 0);
  EXPECT_DOUBLE_EQ(h->origin->x, 8);

  // The offsets become (16 - 10) / 2 = 3 and (16 - 12) / 2 = 2. Passing true also moves the sprite
  // by them, 100 + 3 = 103, so the picture stays where it was.
  h->set_width(10);
  h->set_height(12);
  h->set_x(100);
  h->centerOffsets(true);
  EXPECT_DOUBLE_EQ(h->offset->x, 3);
  EXPECT_DOUBLE_EQ(h->offset->y, 2);
  EXPECT_DOUBLE_EQ(h->x, 103);
}

// A sprite without a frame has no size to divide by, so the scale must stay 1 instead of becoming
// infinite.
TEST_F(KtSpriteTest, GraphicSizeOfAFramelessSpriteDoesNotDivideByZero) {
  auto s = sprite();
  s->setGraphicSize(10, 10);
  EXPECT_DOUBLE_EQ(s->scale->x, 1);
  EXPECT_DOUBLE_EQ(s->scale->y, 1);
}

// The key holds the size and the colour printed as a signed number, so opaque white is -1. A
// unique request for a taken key appends a counter from 0: the ending -10 is "-1" followed by "0",
// not minus ten.
TEST_F(KtSpriteTest, MakeGraphicSharesOrNumbersTheKey) {
  auto a = sprite();
  auto b = sprite();
  a->makeGraphic(16, 16);
  b->makeGraphic(16, 16);
  EXPECT_EQ(a->graphic, b->graphic);
  EXPECT_EQ(a->graphic->key, "16x16:-1");
  EXPECT_EQ(a->graphic->get_useCount(), 2);
  // Without this the first unique sprite would find the plain key taken and get a numbered one.
  emptyCache();
  auto c = sprite();
  auto d = sprite();
  c->makeGraphic(16, 16, 0xFFFFFFFF, true);
  d->makeGraphic(16, 16, 0xFFFFFFFF, true);
  EXPECT_EQ(c->graphic->key, "16x16:-1");
  EXPECT_EQ(d->graphic->key, "16x16:-10");
}

TEST_F(KtSpriteTest, PixelsAreCachedUnderAFreePixelsKey) {
  auto a = sprite();
  a->set_pixels(kite::test::coordinateBitmap(4, 4));
  EXPECT_EQ(a->graphic->key, "pixels");
  auto b = sprite();
  b->set_pixels(kite::test::coordinateBitmap(4, 4));
  EXPECT_EQ(b->graphic->key, "pixels0");
  auto c = sprite();
  // A bitmap that is already cached brings back its existing graphic instead of being stored again
  // under a new key.
  c->set_pixels(a->get_pixels());
  EXPECT_EQ(c->graphic, a->graphic);
}

// The caller's own rectangle is rounded and kept, so it changes under the caller: 0.4 to 0, 0.6 to
// 1, 10.5 up to 11 and 3.49 down to 3.
TEST_F(KtSpriteTest, ClipRectRoundsInPlace) {
  auto s = sprite();
  s->makeGraphic(16, 16);
  auto r = KtRect::get(0.4, 0.6, 10.5, 3.49);
  EXPECT_EQ(s->set_clipRect(r), r);
  EXPECT_EQ(s->clipRect, r);
  EXPECT_DOUBLE_EQ(r->x, 0);
  EXPECT_DOUBLE_EQ(r->y, 1);
  EXPECT_DOUBLE_EQ(r->width, 11);
  EXPECT_DOUBLE_EQ(r->height, 3);
}

// The clone holds the same frames and the same clip rectangle object, so later changes to that
// rectangle reach both sprites. Position and alpha are not copied and start at their defaults.
TEST_F(KtSpriteTest, CloneSharesFramesAndClipRect) {
  auto s = sprite();
  s->makeGraphic(16, 16);
  s->set_clipRect(KtRect::get(0, 0, 8, 8));
  s->set_x(30);
  s->set_alpha(0.5);
  auto c = s->clone();
  EXPECT_EQ(c->frames, s->frames);
  EXPECT_EQ(c->graphic->get_useCount(), 2);
  EXPECT_EQ(c->clipRect, s->clipRect);
  EXPECT_DOUBLE_EQ(c->x, 0);
  EXPECT_DOUBLE_EQ(c->alpha, 1);
}

TEST_F(KtSpriteTest, RotatedGraphicKeysAndFrames) {
  auto g = graphic(64, 16, "strip");
  auto s = sprite();
  // The strip holds 64 / 16 = 4 square frames, so frame 5 wraps to 5 % 4 = 1, which is the number
  // in the key. Sixteen rotations are 360 / 16 = 22.5 degrees apart, and 50 / 22.5 = 2.2 later
  // picks rotation 2.
  s->loadRotatedGraphic(g, 16, 5);
  ASSERT_TRUE(s->graphic);
  EXPECT_EQ(s->graphic->key, "strip:1:16:false");
  EXPECT_DOUBLE_EQ(s->bakedRotationAngle, 22.5);
  EXPECT_EQ(s->frameWidth, 16);
  EXPECT_EQ(s->numFrames, 16);
  EXPECT_TRUE(s->animation->_prerotated != nullptr);
  // The angle picks the nearest baked rotation.
  s->set_angle(50);
  EXPECT_EQ(s->animation->frameIndex, 2);

  auto t = sprite();
  // Frame -1 takes the whole picture and leaves the frame number out of the key. The last argument
  // adds room for turned corners to the cell, but the hitbox keeps the size of the source.
  t->loadRotatedGraphic(g, 16, -1, false, true);
  EXPECT_EQ(t->graphic->key, "strip:16:true");
  EXPECT_EQ(t->frameWidth, 96);  // 64 * 1.5
  EXPECT_DOUBLE_EQ(t->get_width(), 64);
}

// Zero rotations leave no angle step, and an 8 wide strip holds no 16 high square, so there is no
// count to wrap the frame number by. Both must end in an Error.
TEST_F(KtSpriteTest, RotatedGraphicRefusesZeroCountsAndNarrowStrips) {
  auto s = sprite();
  EXPECT_THROW(s->loadRotatedGraphic(graphic(16, 16, "sq"), 0), vellum::core::Error);
  EXPECT_THROW(s->loadRotatedGraphic(graphic(8, 16, "narrow"), 16, 0), vellum::core::Error);
}

// Two frames of one sheet differ just in their rectangle, so the key carries it to keep their
// baked sheets apart.
TEST_F(KtSpriteTest, RotatedFrameIsKeyedByTheFrameRectangle) {
  auto src = sprite();
  src->loadGraphic(graphic(32, 16, "sheet"), true);
  auto s = sprite();
  s->loadRotatedFrame(src->frames->frames[1], 8);
  EXPECT_EQ(s->graphic->key, "sheet:(x: 16 | y: 0 | w: 16 | h: 16):8:false");
}

TEST_F(KtSpriteTest, ColourAndAlpha) {
  auto s = sprite();
  s->set_alpha(1.5);
  EXPECT_DOUBLE_EQ(s->alpha, 1);
  s->set_alpha(-1);
  EXPECT_DOUBLE_EQ(s->alpha, 0);
  s->set_alpha(1);
  EXPECT_FALSE(s->useColorTransform);
  // White with a set alpha byte is not equal to 0xFFFFFF, so it switches the colour transform on
  // even though nothing is tinted.
  s->set_color(0xFFFFFFFF);
  EXPECT_TRUE(s->useColorTransform);
  // Green 0x80 is 128, hence 128 / 255. The alpha multiplier comes from the sprite's alpha, not
  // from the colour.
  s->set_color(0xFF8000);
  s->set_alpha(0.5);
  EXPECT_DOUBLE_EQ(s->colorTransform.greenMultiplier, 128 / 255.0);
  EXPECT_DOUBLE_EQ(s->colorTransform.blueMultiplier, 0);
  EXPECT_DOUBLE_EQ(s->colorTransform.alphaMultiplier, 0.5);
}

TEST_F(KtSpriteTest, DestroyReleasesPointsAndFrames) {
  auto s = sprite();
  s->makeGraphic(4, 4);
  // Keeps the graphic alive past destroy, so that its use count can still be read.
  auto g = s->graphic;
  s->destroy();
  EXPECT_FALSE(s->origin);
  EXPECT_FALSE(s->animation);
  EXPECT_FALSE(s->frames);
  EXPECT_FALSE(s->_frame);
  EXPECT_EQ(g->get_useCount(), 0);
}

// The index is carried over, not the picture: frame 3 of the 16 wide strip becomes frame 3 of the
// 8 wide one.
TEST_F(KtSpriteTest, SetFramesKeepsTheFrameIndex) {
  auto s = sprite();
  s->loadGraphic(graphic(64, 16, "four"), true);
  s->animation->set_frameIndex(3);
  auto other = sprite();
  other->loadGraphic(graphic(64, 8, "eight"), true);
  s->setFrames(other->frames);
  EXPECT_EQ(s->frame, other->frames->frames[3]);
}

TEST_F(KtSpriteTest, BlitModeKeepsFramePixels) {
  KtG::renderTile = false;
  KtG::renderBlit = true;
  auto s = sprite();
  EXPECT_TRUE(s->useFramePixels);
  // Blit mode draws from frame pixels, so the request to turn them off is refused, and the setter
  // returns the value in force, true.
  EXPECT_TRUE(s->set_useFramePixels(false));
  EXPECT_TRUE(s->useFramePixels);
  s->loadGraphic(graphic(8, 4, "blit"));
  ASSERT_TRUE(s->framePixels);
  EXPECT_TRUE(s->dirty);  // the controller sets the frame again after the pixels were painted
  EXPECT_EQ(s->framePixels->getPixel32(3, 2), kite::test::coordinate(3, 2));
}

// updateTrig clears the flag. Setting an equal angle must not raise it again, or the sine and
// cosine would be worked out for nothing.
TEST_F(KtSpriteTest, AnUnchangedAngleLeavesTheTrigCache) {
  auto s = sprite();
  s->updateTrig();
  EXPECT_FALSE(s->_angleChanged);
  s->set_angle(0);
  EXPECT_FALSE(s->_angleChanged);
  s->set_angle(90);
  EXPECT_TRUE(s->_angleChanged);
  s->updateTrig();
  EXPECT_NEAR(s->_sinAngle, 1, 1e-12);
}

TEST_F(KtSpriteTest, SpritesTurnedInTurnEachGetTheirOwnAnglesTrig) {
  // Sprites share the last angle worked out: turning back and forth, and one sprite after
  // another, must still give each the sine and cosine of its own angle.
  auto a = sprite();
  auto b = sprite();
  // Covers a repeated angle, a change of sign, more than two full turns, both zeros and a value so
  // small that it is nearly zero. An entry left over from a neighbour would show in one of these.
  const double angles[] = {30, 30, -45, 30, 720.5, -0.0, 0, 1e-300, 30};
  for (double angle : angles) {
    for (const auto& s : {a, b}) {
      s->set_angle(angle);
      s->updateTrig();
      const double radians = s->angle * (M_PI / 180);
      // Compared exactly, not within a tolerance, so that a value kept from a nearly equal angle
      // such as 1e-300 against 0 is caught.
      EXPECT_EQ(s->_sinAngle, std::sin(radians)) << angle;
      EXPECT_EQ(s->_cosAngle, std::cos(radians)) << angle;
      // Equality treats 0 and -0 as the same, so the sign bit has to be compared separately.
      EXPECT_EQ(std::signbit(s->_sinAngle), std::signbit(std::sin(radians))) << angle;
    }
    // One sprite a step behind the other.
    b->set_angle(angle + 1);
    b->updateTrig();
    a->set_angle(angle - 1);
    a->updateTrig();
    EXPECT_EQ(b->_sinAngle, std::sin((angle + 1) * (M_PI / 180))) << angle;
    EXPECT_EQ(a->_cosAngle, std::cos((angle - 1) * (M_PI / 180))) << angle;
  }
  // 0 and -0 compare equal but keep their own signed sine.
  a->set_angle(5);
  a->set_angle(0);
  a->updateTrig();
  // The last angle worked out is now 0. Asked for -0.0, the shared value must not be handed to b
  // on the strength of a plain equality test. Going through 5 first makes the setter see a change.
  b->set_angle(5);
  b->set_angle(-0.0);
  b->updateTrig();
  EXPECT_FALSE(std::signbit(a->_sinAngle));
  EXPECT_TRUE(std::signbit(b->_sinAngle));
}

// The step is 360 / 8 = 45. The cell is 16 * 1.5 = 24 wide but the hitbox stays 16, and the clone
// has to take both over along with the offset that centres one in the other.
TEST_F(KtSpriteTest, CopyingAPrerotatedSpriteKeepsItsAngleStepAndSize) {
  auto src = sprite();
  src->loadRotatedGraphic(graphic(16, 16, "ball"), 8, -1, false, true);
  auto c = src->clone();
  EXPECT_DOUBLE_EQ(c->bakedRotationAngle, 45);
  EXPECT_DOUBLE_EQ(c->get_width(), 16);
  EXPECT_DOUBLE_EQ(c->offset->x, 4);  // (24 - 16) / 2
  EXPECT_TRUE(c->animation->_prerotated != nullptr);
}

// Multipliers and offsets are the arguments; colour, alpha and used are what the sprite should
// derive from them.
struct ColorTransformCase {
  const char* name;
  double rm, gm, bm, am;
  int32_t ro, ao;
  uint32_t color;
  double alpha;
  bool used;
};

TEST_F(KtSpriteTest, ColorTransformFollowsTheMultipliersAndTheColourOffsets) {
  // Half red is 0.5 * 255 = 127.5, rounded to 128 or 0x80. A multiplier of 2 gives a colour
  // clamped to 0xFF, yet the transform itself keeps the 2. Whether it is used depends on the
  // clamped colour, the clamped alpha and the colour offsets, so an alpha offset alone does not
  // count.
  const ColorTransformCase cases[] = {
      {"half red rounds up", 0.5, 1, 1, 1, 0, 0, 0x80FFFF, 1, true},
      {"identity", 1, 1, 1, 1, 0, 0, 0xFFFFFF, 1, false},
      {"alpha offset alone", 1, 1, 1, 1, 0, 50, 0xFFFFFF, 1, false},
      {"red offset", 1, 1, 1, 1, 40, 0, 0xFFFFFF, 1, true},
      {"alpha clamped, multiplier not", 2, 1, 1, 1.5, 0, 0, 0xFFFFFF, 1, false},
      {"faded", 1, 1, 1, 0.25, 0, 0, 0xFFFFFF, 0.25, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = sprite();
    // Cleared first because even the identity case is expected to mark the frame pixels for
    // repainting.
    s->dirty = false;
    s->setColorTransform(c.rm, c.gm, c.bm, c.am, c.ro, 0, 0, c.ao);
    EXPECT_EQ(s->color, c.color);
    EXPECT_DOUBLE_EQ(s->alpha, c.alpha);
    EXPECT_EQ(s->useColorTransform, c.used);
    EXPECT_DOUBLE_EQ(s->colorTransform.redMultiplier, c.rm);
    EXPECT_DOUBLE_EQ(s->colorTransform.alphaMultiplier, c.am);
    EXPECT_DOUBLE_EQ(s->colorTransform.redOffset, c.ro);
    EXPECT_DOUBLE_EQ(s->colorTransform.alphaOffset, c.ao);
    EXPECT_TRUE(s->dirty);
  }
}

// Colour and alpha are written back as multipliers, so green drops to 0 with pure red, but the
// offset of 40 survives both setters.
TEST_F(KtSpriteTest, ColourChangesRewriteTheMultipliersButKeepTheOffsets) {
  auto s = sprite();
  s->setColorTransform(1, 1, 1, 1, 40);
  s->set_alpha(0.5);
  s->set_color(0xFF0000);
  EXPECT_DOUBLE_EQ(s->colorTransform.redOffset, 40);
  EXPECT_DOUBLE_EQ(s->colorTransform.redMultiplier, 1);
  EXPECT_DOUBLE_EQ(s->colorTransform.greenMultiplier, 0);
  EXPECT_DOUBLE_EQ(s->colorTransform.alphaMultiplier, 0.5);
  // Back to white and opaque: the offset no longer counts.
  s->set_color(0xFFFFFF);
  s->set_alpha(1);
  EXPECT_FALSE(s->useColorTransform);
  // Repeating the current alpha and colour must not cause a repaint.
  s->dirty = false;
  s->set_alpha(1);
  s->set_color(0xFFFFFF);
  EXPECT_FALSE(s->dirty);
}

TEST_F(KtSpriteTest, FramePixelsHoldTheFlipsAndTheColour) {
  for (bool tileMode : {true, false}) {
    SCOPED_TRACE(tileMode ? "tile" : "blit");
    KtG::renderTile = tileMode;
    KtG::renderBlit = !tileMode;
    // The same key is used in both modes, so the cache is emptied to give the second one a fresh
    // graphic.
    emptyCache();
    auto s = sprite();
    s->loadGraphic(graphic(8, 4, "fp"));
    s->set_flipX(true);
    s->set_color(0x808080);
    // Asks for the pixels directly, so they are built in tile mode too. The flip puts x = 7 at
    // column 0, and the tint multiplies it: 7 * 128 / 255 is about 3.5, which is why either
    // neighbour is accepted.
    auto pixels = s->updateFramePixels();
    ASSERT_TRUE(pixels);
    EXPECT_FALSE(s->dirty);
    // Pixel (0, 0) now shows x = 7, every channel halved (rounded to nearest).
    const uint32_t p = pixels->getPixel32(0, 0);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR((p >> 16) & 0xFF, 7 * 128 / 255.0, 1);
    // Nothing changed: the same pixels are returned without painting.
    pixels->setPixel32(0, 0, 0);
    EXPECT_EQ(s->updateFramePixels()->getPixel32(0, 0), 0u);
  }
}

// The drawn flip is the sprite's against the frame's own, then against the current
// animation's.
TEST_F(KtSpriteTest, TheCurrentAnimationsFlipsJoinTheSpritesByExclusiveOr) {
  struct Case {
    bool sprite, frame, animation, drawn;
  };
  // All eight combinations. With three flips set, sprite against frame gives false and false
  // against animation gives true, so the picture is drawn flipped.
  const Case cases[] = {
      {false, false, false, false}, {true, false, false, true}, {false, true, false, true},
      {false, false, true, true},   {true, false, true, false}, {true, true, true, true},
      {false, true, true, false},   {true, true, false, false},
  };
  auto g = graphic(16, 8, "flips");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sprite) + std::to_string(c.frame) + std::to_string(c.animation));
    // A frame's own flips are fixed when it is added, so each case needs a collection of its own.
    auto collection = make<kite::graphics::frames::KtFramesCollection>(g);
    collection->addAtlasFrame(KtRect::get(0, 0, 8, 8), KtPoint::get(8, 8), KtPoint::get(0, 0), "f",
                              0, c.frame, c.frame);
    auto s = sprite();
    s->set_frames(collection);
    s->set_flipX(c.sprite);
    s->set_flipY(c.sprite);
    // The vector arguments are a length of 1 and a value of 0: an animation that shows just frame
    // 0, so its flip is the one thing it changes.
    s->animation->add("a", std::make_shared<std::vector<int32_t>>(1, 0), 30, true, c.animation,
                      c.animation);
    // Before play there is no current animation, so just the sprite and the frame count.
    EXPECT_EQ(s->checkFlipX(), c.sprite != c.frame);
    s->animation->play("a");
    EXPECT_EQ(s->checkFlipX(), c.drawn);
    EXPECT_EQ(s->checkFlipY(), c.drawn);
  }
  // And the painted frame pixels show it: x = 7 at the left edge.
  auto s = sprite();
  s->loadGraphic(graphic(8, 4, "mirror"));
  s->animation->add("m", std::make_shared<std::vector<int32_t>>(1, 0), 30, true, true);
  s->animation->play("m");
  auto pixels = s->updateFramePixels();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->getPixel32(0, 0), kite::test::coordinate(7, 0));
}

// Keeping animations, the current one plays on in the new frames where it stood.
TEST_F(KtSpriteTest, SetFramesKeepsTheAnimationsPlaying) {
  auto s = sprite();
  s->loadGraphic(graphic(64, 16, "four"), true);
  auto& c = *s->animation;
  c.add("walk", std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 1, 2, 3}), 10);
  // Played in reverse at 10 frames a second, walk starts at 3 and steps each 0.1. After 0.15 it
  // stands at 2 with 0.05 left over; the later 0.1 makes 0.15, enough for one more step to 1.
  c.play("walk", false, true);
  c.update(0.15);
  auto walk = c.getByName("walk");
  ASSERT_EQ(walk->curFrame, 2);
  auto other = sprite();
  other->loadGraphic(graphic(64, 8, "eight"), true);
  s->setFrames(other->frames);
  EXPECT_EQ(c.get_curAnim(), walk);
  EXPECT_TRUE(walk->reversed);
  EXPECT_EQ(walk->curFrame, 2);
  EXPECT_FALSE(walk->finished);
  EXPECT_TRUE(walk->_frames);
  c.update(0.1);
  EXPECT_EQ(walk->curFrame, 1);
  EXPECT_EQ(s->frame, other->frames->frames[1]);

  // With false the animations are dropped. The test still holds walk, which shows that it was also
  // cut off from its frames and not merely removed from the list.
  s->setFrames(other->frames, false);
  EXPECT_FALSE(c.getByName("walk"));
  EXPECT_FALSE(c.get_curAnim());
  EXPECT_FALSE(walk->_frames);
}

TEST_F(KtSpriteTest, TileModeBuildsFramePixelsOnlyWhenAsked) {
  auto s = sprite();
  s->loadGraphic(graphic(8, 4, "lazy"));
  EXPECT_FALSE(s->useFramePixels);
  // In tile mode calcFrame leaves the pixels unbuilt and the sprite dirty; drawFrame is the
  // explicit request. As useFramePixels stays off, the copied frame still points at the sheet and
  // not at the painted pixels.
  s->calcFrame();
  EXPECT_FALSE(s->framePixels);
  EXPECT_TRUE(s->dirty);
  s->drawFrame();
  ASSERT_TRUE(s->framePixels);
  EXPECT_FALSE(s->dirty);
  EXPECT_FALSE(s->_frameGraphic);
  EXPECT_EQ(s->_frame->get_parent(), s->graphic);
}

TEST_F(KtSpriteTest, TileFramePixelsAreDrawnFromTheirOwnGraphic) {
  auto s = sprite();
  s->loadGraphic(graphic(8, 4, "own"));
  // Turning the flag on paints at once and wraps the pixels in a private graphic, which the
  // sprite's frame then uses as its source.
  EXPECT_TRUE(s->set_useFramePixels(true));
  ASSERT_TRUE(s->_frameGraphic);
  EXPECT_EQ(s->_frameGraphic->bitmap, s->framePixels);
  EXPECT_EQ(s->_frame->get_parent(), s->_frameGraphic);
  EXPECT_FALSE(s->_frameGraphic->key);  // not cached
  // A frame change goes back to the collection's frame until painted again.
  s->resetFrame();
  EXPECT_FALSE(s->_frameGraphic);
  EXPECT_EQ(s->_frame->get_parent(), s->graphic);
  s->updateFramePixels();
  ASSERT_TRUE(s->_frameGraphic);
  // Turning the flag off drops the private graphic and points the frame back at the sheet.
  s->set_useFramePixels(false);
  EXPECT_FALSE(s->_frameGraphic);
  EXPECT_EQ(s->_frame->get_parent(), s->graphic);
}

TEST_F(KtSpriteTest, PaintedTileFramePixelsFollowALaterFlipOrColour) {
  auto s = sprite();
  s->loadGraphic(graphic(8, 4, "again"));
  s->set_useFramePixels(true);
  EXPECT_EQ(s->framePixels->getPixel32(0, 0), kite::test::coordinate(0, 0));
  // Painting the painted frame again would flip it twice; it is painted from the frame.
  s->set_flipX(true);
  s->updateFramePixels();
  EXPECT_EQ(s->framePixels->getPixel32(0, 1), kite::test::coordinate(7, 1));
  EXPECT_EQ(s->_frame->get_parent(), s->_frameGraphic);
  // Black multiplies each colour channel to 0 but leaves alpha, hence 0xFF000000.
  s->set_color(0x000000);
  s->updateFramePixels();
  EXPECT_EQ(s->framePixels->getPixel32(0, 1), 0xFF000000u);
  // The original colours can return only because painting starts from the sheet; pixels already
  // tinted black would have lost them.
  s->set_flipX(false);
  s->set_color(0xFFFFFF);
  s->drawFrame();
  EXPECT_EQ(s->framePixels->getPixel32(0, 1), kite::test::coordinate(0, 1));
}

TEST_F(KtSpriteTest, BlitDrawFrameRepaintsWhenForcedOrDirty) {
  KtG::renderTile = false;
  KtG::renderBlit = true;
  auto s = sprite();
  s->loadGraphic(graphic(8, 4, "bf"));
  s->updateFramePixels();
  ASSERT_FALSE(s->dirty);
  // Writing straight into the bitmap does not mark the sprite dirty, so a plain drawFrame still
  // shows the old pixel and just the forced one picks up the change.
  s->graphic->bitmap->setPixel32(1, 1, 0xFF0000FF);
  s->drawFrame();
  EXPECT_EQ(s->framePixels->getPixel32(1, 1), kite::test::coordinate(1, 1));
  s->drawFrame(true);
  EXPECT_EQ(s->framePixels->getPixel32(1, 1), 0xFF0000FFu);
}

TEST_F(KtSpriteTest, ReplaceColorMarksTheFramePixelsOnlyWhenSomethingChanged) {
  auto s = sprite();
  s->makeGraphic(4, 4, 0xFF00FF00);
  s->dirty = false;
  // No pixel matches red, so the result is null and no repaint is asked for. The second call
  // matches all 4 * 4 = 16 pixels.
  EXPECT_FALSE(s->replaceColor(0xFFFF0000, 0xFF0000FF));
  EXPECT_FALSE(s->dirty);
  auto changed = s->replaceColor(0xFF00FF00, 0xFF0000FF, true);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->size(), 16u);
  EXPECT_TRUE(s->dirty);
  EXPECT_EQ(s->get_pixels()->getPixel32(3, 3), 0xFF0000FFu);
  // The positions are pooled points that now belong to the caller, who has to give them back.
  for (auto& p : *changed) p->put();
}

// A 100 x 80 camera scrolled to (10, 0).
class KtSpriteCameraTest : public KtSpriteTest {
 protected:
  // The view covers world x from 10 to 110 and y from 0 to 80, which is where the edge numbers in
  // these tests come from.
  void SetUp() override {
    KtSpriteTest::SetUp();
    camera = make<KtCamera>(0.0, 0.0, 100, 80, 1.0);
    camera->scroll->set(10, 0);
  }
  // Undoes SetUp in reverse, so the camera goes before the base fixture cleans up.
  void TearDown() override {
    camera->destroy();
    KtSpriteTest::TearDown();
  }
  Ref<KtSprite> square(int32_t side, const std::string& key) {
    auto s = sprite();
    s->loadGraphic(graphic(side, side, key));
    return s;
  }
  Ref<KtCamera> camera;
};

TEST_F(KtSpriteCameraTest, OnScreenEdgesCountAsInside) {
  // Upright, a sprite counts while x <= 110 and x + 16 >= 10. Rotated or scaled, a circle about
  // the centre decides: its radius is 8 * 1.414 = 11.31, so x may go up to 110 - 8 + 11.31 =
  // 113.31. At scale -2 the radius doubles to 22.63 and x may reach 124.63.
  struct Case {
    const char* name;
    double x, y, angle, scale;
    bool on;
  } cases[] = {
      {"left edge of the view", 110, 0, 0, 1, true},
      {"just right of the view", 110.001, 0, 0, 1, false},
      {"touching the left edge", -6, 0, 0, 1, true},
      {"left of the view", -6.001, 0, 0, 1, false},
      {"below the view", 20, 80.001, 0, 1, false},
      // Rotated: the radius about the centre, 8 * 1.41421356237.
      {"rotated corner reaches in", 110 + 8 * (1.41421356237 - 1) - 0.001, 0, 45, 1, true},
      {"rotated just outside", 110 + 8 * (1.41421356237 - 1) + 0.001, 0, 45, 1, false},
      {"scaled by -2 reaches in", 110 + 16 * 1.41421356237 - 8 - 0.001, 0, 0, -2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = square(16, "os");
    s->set_x(c.x);
    s->set_y(c.y);
    s->set_angle(c.angle);
    s->scale->set(c.scale, c.scale);
    EXPECT_EQ(s->isOnScreen(camera), c.on);
  }
}

TEST_F(KtSpriteCameraTest, OnScreenRadiusTakesTheFartherSideOfAnOffCentreOrigin) {
  auto s = square(10, "origin");
  s->origin->set(2, 5);  // 8 to the right edge
  s->set_angle(10);
  s->set_x(10 - 2 - 8 * 1.41421356237 +
           0.001);  // centre so far left that the radius just reaches 0
  EXPECT_TRUE(s->isOnScreen(camera));
  s->set_x(s->x - 0.002);
  EXPECT_FALSE(s->isOnScreen(camera));
}

TEST_F(KtSpriteCameraTest, PixelsOverlapPointReadsTheUnscaledFrame) {
  auto s = sprite();
  s->makeGraphic(8, 8, 0xFF102030);
  s->set_x(20);
  s->set_y(5);
  // Scaled, the sprite would cover 32 pixels each way, and the point 9 to the right would hit it;
  // the test expects a miss.
  s->scale->set(4, 4);  // not taken into account
  // One pixel of half alpha: it fails a threshold of 0xFF and passes 0x80, so the threshold itself
  // counts as a hit. The point 2.9, 3.9 still reads pixel (2, 3).
  s->graphic->bitmap->setPixel32(2, 3, 0x80000000);
  // The call gives a weak point back to the pool, so each check needs a new one.
  auto at = [&](double px, double py) { return KtPoint::weak(px, py); };
  EXPECT_TRUE(s->pixelsOverlapPoint(at(20 + 1, 5 + 1), 0xFF, camera));
  EXPECT_FALSE(s->pixelsOverlapPoint(at(20 + 2, 5 + 3), 0xFF, camera));
  EXPECT_TRUE(s->pixelsOverlapPoint(at(20 + 2.9, 5 + 3.9), 0x80, camera));
  EXPECT_FALSE(s->pixelsOverlapPoint(at(20 + 9, 5 + 1), 0x01, camera));
  // The right edge passes the bounds test and reads a transparent pixel.
  EXPECT_FALSE(s->pixelsOverlapPoint(at(20 + 8, 5 + 1), 0x01, camera));
  // Half faded, an opaque pixel reads 128 (127.5 rounded), counted once.
  s->set_alpha(0.5);
  EXPECT_FALSE(s->pixelsOverlapPoint(at(20 + 1, 5 + 1), 0xFF, camera));
  // Were the fade counted twice, the pixel would read about 64 and miss this threshold.
  EXPECT_TRUE(s->pixelsOverlapPoint(at(20 + 1, 5 + 1), 0x80, camera));
  EXPECT_FALSE(s->pixelsOverlapPoint(at(20 + 1, 5 + 1), 0x81, camera));

  auto weak = KtPoint::weak(0, 0);
  s->pixelsOverlapPoint(weak, 0xFF, camera);
  EXPECT_TRUE(weak->_inPool);
  // No frame, no pixels: nothing overlaps.
  EXPECT_FALSE(sprite()->pixelsOverlapPoint(at(10, 0), 0, camera));
}

TEST_F(KtSpriteCameraTest, SimpleRenderNeedsBlitModeAnUntransformedSpriteAndWholePixels) {
  KtG::renderTile = false;
  KtG::renderBlit = true;
  auto s = square(8, "simple");
  EXPECT_FALSE(s->isSimpleRender(camera));  // neither sprite nor camera asks for whole pixels
  camera->pixelPerfectRender = true;
  EXPECT_TRUE(s->isSimpleRender(camera));
  EXPECT_FALSE(s->isSimpleRenderBlit());  // without a camera the sprite's own flag decides
  s->set_pixelPerfectRender(true);
  EXPECT_TRUE(s->isSimpleRenderBlit());
  s->set_angle(90);
  EXPECT_FALSE(s->isSimpleRender(camera));
  // With baked rotations the frame already shows the turn, so an angle of 90 no longer rules out a
  // plain copy.
  s->bakedRotationAngle = 22.5;
  EXPECT_TRUE(s->isSimpleRender(camera));
  // A mirroring scale has size 1 but still needs a transform, so it rules the plain copy out.
  s->scale->set(1, -1);
  EXPECT_FALSE(s->isSimpleRender(camera));
  s->scale->set(1, 1);
  s->set_blend(vellum::display::BlendMode::Add);
  EXPECT_FALSE(s->isSimpleRender(camera));
  s->set_blend(std::nullopt);
  KtG::renderTile = true;
  KtG::renderBlit = false;
  EXPECT_FALSE(s->isSimpleRender(camera));
  // isSimpleRenderBlit looks at the sprite and the camera and leaves the render mode aside;
  // isSimpleRender asks for blit mode as well.
  EXPECT_TRUE(s->isSimpleRenderBlit(camera));
}

TEST_F(KtSpriteTest, StampCopiesOrDrawsTheBrushIntoTheSharedGraphic) {
  auto brush = sprite();
  brush->makeGraphic(2, 2, 0xFFFF0000);
  // The canvas draws from frame 1 of a two-frame sheet, at x 4 of the bitmap.
  auto canvas = sprite();
  canvas->loadGraphic(KtGraphic::fromRectangle(8, 4, 0xFF000000), true, 4, 4);
  canvas->animation->set_frameIndex(1);
  auto other = sprite();
  other->loadGraphic(canvas->graphic, true, 4, 4);
  // Whole-pixel rendering makes stamp take the plain copy. Frame 1 starts at bitmap x = 4, so
  // stamping at (1, 1) fills (5, 1) to (6, 2).
  canvas->set_pixelPerfectRender(true);
  canvas->stamp(brush, 1, 1);
  auto& bmp = *canvas->graphic->bitmap;
  EXPECT_EQ(bmp.getPixel32(5, 1), 0xFFFF0000u);
  EXPECT_EQ(bmp.getPixel32(6, 2), 0xFFFF0000u);
  EXPECT_EQ(bmp.getPixel32(7, 3), 0xFF000000u);
  // Both sprites share one bitmap, so a stamp on one shows on the other.
  EXPECT_EQ(other->get_pixels(), canvas->get_pixels());

  // Transformed: the brush doubled about its centre (1, 1), at (0, 0) of the frame.
  canvas->set_pixelPerfectRender(false);
  // Wipes the first stamp, so that the red found below comes from the second one.
  bmp.fillRect(bmp.rect(), 0xFF000000);
  brush->scale->set(2, 2);
  canvas->stamp(brush, 0, 0);
  // The 4 x 4 square about (5, 1) covers x 3..6 and y 0..2; it is not kept inside the frame.
  EXPECT_EQ(bmp.getPixel32(2, 0), 0xFF000000u);
  EXPECT_EQ(bmp.getPixel32(3, 0), 0xFFFF0000u);
  EXPECT_EQ(bmp.getPixel32(6, 2), 0xFFFF0000u);
  EXPECT_EQ(bmp.getPixel32(7, 1), 0xFF000000u);
  EXPECT_EQ(bmp.getPixel32(5, 3), 0xFF000000u);

  // A brush without a frame and a canvas without a graphic both raise an Error instead of being
  // skipped.
  EXPECT_THROW(canvas->stamp(sprite()), vellum::core::Error);
  EXPECT_THROW(sprite()->stamp(brush), vellum::core::Error);
}

// A 16 x 16 picture with every kind of pixel: colours that change along both axes, a
// transparent corner and a half-transparent band.
Ref<BitmapData> patternBitmap() {
  auto bmd = make<BitmapData>(16, 16, true, 0u);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      // The corner is tested first, so its 10 pixels with x + y < 4 are clear; rows 12 to 15 are
      // half clear.
      uint32_t a = (x + y < 4) ? 0 : (y >= 12 ? 0x80 : 0xFF);
      // Red follows x and green follows y in steps of 16, so a colour names its place: opaque
      // pixel (5, 5) is 0xFF505040.
      bmd->setPixel32(x, y, (a << 24) | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | 0x40);
    }
  return bmd;
}

// A sprite that paints its frame into its frame pixels before it is stamped, as every kind
// but a plain sprite or text does.
struct PaintingBrush : KtSprite {};

// A plain brush in tile mode is stamped from its own picture, not from frame pixels painted
// first: the canvas shows exactly what the painted brush gives, frame of a sheet, clear and
// half-clear pixels and all, copied or drawn, placed anywhere.
TEST_F(KtSpriteTest, AStampFromTheBrushsPictureShowsWhatItsPaintedFramePixelsShow) {
  struct Case {
    const char* what;
    bool copied;  // the canvas renders pixel-perfect: a plain copy
    int32_t brushFrame;
    int32_t x, y;
    bool smoothed;
    double scale;
  };
  const Case cases[] = {
      {"copied, the sheet's second frame", true, 1, 3, 2, false, 1},
      {"copied past the canvas's edge", true, 3, 9, -2, false, 1},
      {"drawn, the first frame", false, 0, 1, 1, true, 1},
      {"drawn, the last frame, off the edge", false, 3, -3, 6, false, 1},
      {"drawn doubled (painted first)", false, 2, 2, 2, true, 2},
  };
  // Builds canvas and brush afresh and returns the canvas bitmap, so two runs that differ just in
  // the brush's type can be compared pixel by pixel.
  auto canvasAfter = [](const Case& c, const Ref<KtSprite>& brush) {
    auto canvas = make<KtSprite>();
    canvas->loadGraphic(KtGraphic::fromBitmapData(patternBitmap()->clone(), false), true, 16, 8);
    // Frame 1 is the lower half of the picture. A stamp at (3, 2) therefore lands at bitmap (3,
    // 10), which also checks that the frame's own position is added.
    canvas->animation->set_frameIndex(1);
    canvas->set_pixelPerfectRender(c.copied);
    brush->loadGraphic(KtGraphic::fromBitmapData(patternBitmap(), false), true, 8, 8);
    brush->animation->set_frameIndex(c.brushFrame);
    brush->antialiasing = c.smoothed;
    brush->scale->set(c.scale, c.scale);
    canvas->stamp(brush, c.x, c.y);
    return canvas->graphic->bitmap;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto straight = canvasAfter(c, make<KtSprite>());
    const auto painted = canvasAfter(c, make<PaintingBrush>());
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x)
        ASSERT_EQ(straight->getPixel32(x, y), painted->getPixel32(x, y)) << x << "," << y;
  }
}

// Sprites drawn on a 100 x 80 camera of their own, one frame cycle at a time.
class KtSpriteDrawTest : public kite::test::CameraDrawTest<KtSpriteTest> {
 protected:
  using Tiles = kite::graphics::tile::KtDrawTilesItem;
  // Tile counts of the camera's batches in drawing order.
  static std::vector<int32_t> batches(const Ref<KtCamera>& c) {
    std::vector<int32_t> out;
    // Walks the linked list from its head. The cast holds as long as each item in the stack is a
    // tile batch, which is what these sprites produce.
    for (auto item = c->_headOfDrawStack; item; item = item->next)
      out.push_back(std::static_pointer_cast<Tiles>(item)->get_numTiles());
    return out;
  }
  // What the pattern sprite at (38, 30) shows, set up by `set`, seen from a view scrolled to
  // (-3, 2) on a grey background, drawn once in one mode.
  Ref<BitmapData> showPattern(bool tileMode, const std::function<void(KtSprite&)>& set) {
    // Mode and cache are settled before anything is made, because the key "pattern" would
    // otherwise bring back the graphic of an earlier call.
    mode(tileMode);
    emptyCache();
    auto cam = addCamera(0xFF303030);
    cam->scroll->set(-3, 2);
    auto s = onCameras(sprite());
    s->loadGraphic(KtGraphic::fromBitmapData(patternBitmap(), false, "pattern"));
    s->set_x(38);
    s->set_y(30);
    set(*s);
    // The camera has to be locked before sprites draw on it, and its picture read before it is
    // destroyed. Clearing the list keeps the next call from drawing on this camera too.
    lock(cam);
    s->draw();
    auto shown = picture(cam);
    cam->destroy();
    cameras->clear();
    return shown;
  }
};

TEST_F(KtSpriteDrawTest, BatchesJoinWhileGraphicAndDrawingStatesMatch) {
  auto cam = addCamera();
  auto a = graphic(8, 8, "a");
  auto b = graphic(8, 8, "b");
  struct Step {
    const char* what;
    Ref<KtGraphic> g;
    std::function<void(KtSprite&)> set;
  };
  // Fourteen steps, twelve quads. The first four share one batch, the two tints another, and the
  // offset colour stands alone. On graphic b, plain and Normal join, while Add and smoothing each
  // split off. Alpha 0 and the sprite at x = -9, whose right edge is at -1, add nothing. The last
  // step uses graphic a again but opens a new batch, since joining the first one would change the
  // drawing order.
  const std::vector<Step> steps = {
      {"plain", a, [](KtSprite&) {}},
      {"moved and turned", a,
       [](KtSprite& s) { s.set_x(40), s.set_angle(30), s.scale->set(2, 1); }},
      {"faded: alpha alone is no colour", a, [](KtSprite& s) { s.set_alpha(0.5); }},
      {"flipped", a, [](KtSprite& s) { s.set_flipX(true); }},
      {"tinted", a, [](KtSprite& s) { s.set_color(0xFF0000); }},
      {"tinted alike", a, [](KtSprite& s) { s.set_color(0x00FF00); }},
      {"offset colour", a, [](KtSprite& s) { s.setColorTransform(1, 1, 1, 1, 10); }},
      {"other graphic", b, [](KtSprite&) {}},
      {"normal blend is none", b,
       [](KtSprite& s) { s.set_blend(vellum::display::BlendMode::Normal); }},
      {"blended", b, [](KtSprite& s) { s.set_blend(vellum::display::BlendMode::Add); }},
      {"smoothed", b, [](KtSprite& s) { s.set_antialiasing(true); }},
      {"invisible: alpha 0", b, [](KtSprite& s) { s.set_alpha(0); }},
      {"off screen", b, [](KtSprite& s) { s.set_x(-9); }},
      {"back to the first graphic", a, [](KtSprite&) {}},
  };
  std::vector<Ref<KtSprite>> sprites;
  for (const auto& step : steps) {
    auto s = onCameras(sprite());
    s->loadGraphic(step.g);
    step.set(*s);
    sprites.push_back(s);
  }
  // The second round shows that locking starts from an empty stack and that the same batches form
  // again.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    lock(cam);
    for (auto& s : sprites) s->draw();
    EXPECT_EQ(batches(cam), (std::vector<int32_t>{4, 2, 1, 2, 1, 1, 1}));
    // One platform draw call a batch.
    kite::graphics::tile::KtTilesheet::_DRAWCALLS = 0;
    cam->render();
    EXPECT_EQ(kite::graphics::tile::KtTilesheet::_DRAWCALLS, 7);
  }
}

TEST_F(KtSpriteDrawTest, EachVisibleCameraGetsItsQuad) {
  auto one = addCamera();
  auto two = addCamera();
  auto three = addCamera();
  three->set_visible(false);
  two->scroll->set(1000, 0);  // the sprite is off this view
  auto s = onCameras(sprite());
  s->loadGraphic(graphic(8, 8, "multi"));
  for (auto& c : *cameras) lock(c);
  s->draw();
  EXPECT_EQ(batches(one), (std::vector<int32_t>{1}));
  EXPECT_TRUE(batches(two).empty());
  EXPECT_TRUE(batches(three).empty());
  // Just an alpha of exactly 0 skips drawing; 0.001 still costs a quad, even if nothing of it can
  // be seen.
  s->set_alpha(0.001);
  lock(one);
  s->draw();
  EXPECT_EQ(batches(one), (std::vector<int32_t>{1}));
}

TEST_F(KtSpriteDrawTest, EmptyFramesAndFullyTransparentSpritesDrawNothing) {
  for (bool tileMode : {true, false}) {
    SCOPED_TRACE(tileMode ? "tile" : "blit");
    mode(tileMode);
    emptyCache();
    auto cam = addCamera(0xFF000000);
    auto s = onCameras(sprite());
    s->loadGraphic(graphic(8, 8, "gone"));
    s->set_alpha(0);
    // Serves as a marker: draw has to return before it builds frame pixels, or the flag would be
    // cleared.
    s->dirty = true;
    lock(cam);
    s->draw();
    EXPECT_TRUE(s->dirty);  // the frame pixels are not rebuilt
    EXPECT_TRUE(batches(cam).empty());
    EXPECT_EQ(picture(cam)->getPixel32(1, 1), 0xFF000000u);

    auto e = onCameras(sprite());
    e->makeGraphic(8, 8);
    // An empty frame has a size but no picture, so it passes for a valid frame and must still draw
    // nothing.
    e->set_frame(e->graphic->getEmptyFrame(KtPoint::weak(8, 8)));
    lock(cam);
    e->draw();
    EXPECT_TRUE(batches(cam).empty());
    EXPECT_EQ(picture(cam)->getPixel32(1, 1), 0xFF000000u);
    for (auto& c : *cameras) c->destroy();
    cameras->clear();
  }
}

TEST_F(KtSpriteDrawTest, PrerotatedFramesAreNotTurnedAgain) {
  auto cam = addCamera();
  auto s = onCameras(sprite());
  s->loadRotatedGraphic(graphic(8, 8, "baked"), 16);
  s->set_angle(90);
  lock(cam);
  s->draw();
  auto item = std::static_pointer_cast<Tiles>(cam->_headOfDrawStack);
  ASSERT_TRUE(item);
  ASSERT_EQ(item->get_numTiles(), 1);
  // The 2 x 2 part of the record: upright.
  EXPECT_DOUBLE_EQ(item->drawData[6], 1);
  EXPECT_DOUBLE_EQ(item->drawData[7], 0);
  EXPECT_DOUBLE_EQ(item->drawData[8], 0);
  EXPECT_DOUBLE_EQ(item->drawData[9], 1);
  // The sheet's frame for 90 degrees shows the turn.
  ASSERT_EQ(s->animation->frameIndex, 4);
  // 90 / 22.5 = 4, so the quad's source position has to be that of frame 4 of the baked sheet.
  EXPECT_DOUBLE_EQ(item->drawData[2], s->frames->frames[4]->frame->x);
  EXPECT_DOUBLE_EQ(item->drawData[3], s->frames->frames[4]->frame->y);
}

struct Look {
  const char* name;
  std::function<void(KtSprite&)> set;
};

// Every sprite state, drawn once by each render path, gives the same picture.
TEST_F(KtSpriteDrawTest, TileAndBlitModesDrawTheSamePicture) {
  // Each entry changes one state or a mix of them, and showPattern draws it once by each path on
  // an equal background.
  const std::vector<Look> looks = {
      {"plain", [](KtSprite&) {}},
      {"faded", [](KtSprite& s) { s.set_alpha(0.5); }},
      {"turned", [](KtSprite& s) { s.set_angle(30); }},
      {"quarter turn", [](KtSprite& s) { s.set_angle(90); }},
      {"smoothed turn", [](KtSprite& s) { s.set_angle(33), s.set_antialiasing(true); }},
      {"whole pixels",
       [](KtSprite& s) {
         // Position rounding is switched off so that the fractions reach the renderer, where
         // whole-pixel rendering has to deal with them.
         s.set_x(38.6), s.set_y(30.4), s.pixelPerfectPosition = false;
         s.set_pixelPerfectRender(true);
       }},
      {"scaled", [](KtSprite& s) { s.scale->set(2.2, 1.6); }},  // no pixel centre on a texel edge
      {"mirrored by scale", [](KtSprite& s) { s.scale->set(-1, 1); }},
      {"flipped", [](KtSprite& s) { s.set_flipX(true), s.set_flipY(true); }},
      {"tinted", [](KtSprite& s) { s.set_color(0xFF8040); }},
      {"offset colour", [](KtSprite& s) { s.setColorTransform(0.5, 1, 1, 0.75, 40, -20, 0, 0); }},
      {"added", [](KtSprite& s) { s.set_blend(vellum::display::BlendMode::Add); }},
      {"multiplied", [](KtSprite& s) { s.set_blend(vellum::display::BlendMode::Multiply); }},
      {"everything",
       [](KtSprite& s) {
         s.set_angle(-60), s.scale->set(1.5, 0.75), s.set_flipX(true), s.set_alpha(0.7);
         s.set_color(0x80FF80);
         s.origin->set(3, 12);
       }},
      {"offset and scrolled",
       [](KtSprite& s) { s.offset->set(5, -3), s.scrollFactor->set(0.5, 2); }},
      {"painted frame pixels",
       [](KtSprite& s) {
         s.set_useFramePixels(true), s.set_flipX(true), s.set_color(0x4080FF), s.set_angle(47);
       }},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.name);
    const auto tile = showPattern(true, look.set);
    const auto blit = showPattern(false, look.set);
    // The two paths may round a channel differently, so a difference of 1 is accepted.
    EXPECT_LE(kite::test::worstChannelDifference(*tile, *blit), 1);
    // Two blank pictures would also be equal, so the sprite has to cover more than 100 pixels for
    // the comparison to mean anything.
    EXPECT_GT(kite::test::pixelsOtherThan(*blit, 0xFF303030u), 100);  // the sprite is in view
  }
}

// Where frame pixels land, worked out by hand for the sprite at (38, 30) seen from a view
// scrolled to (-3, 2): the frame's top-left corner at (41, 28), the origin at its centre.
TEST_F(KtSpriteDrawTest, FramePixelsLandWhereTheTransformSays) {
  // Plain, texel (5, 5) goes to (41 + 5, 28 + 5). For the quarter turn, the middle of texel (2, 3)
  // lies (-5.5, -4.5) from the centre (49, 36); clockwise that becomes (4.5, -5.5), pixel (53,
  // 30). Flipped, column 2 shows at 15 - 2 = 13. Doubled, texel (4, 6) starts at twice its
  // distance (-4, -2) from the centre. An offset is subtracted: 45 - 1 and 34 - 2.
  struct Case {
    const char* name;
    std::function<void(KtSprite&)> set;
    int32_t texelX, texelY, screenX, screenY;
  } cases[] = {
      {"plain", [](KtSprite&) {}, 5, 5, 46, 33},
      {"quarter turn clockwise", [](KtSprite& s) { s.set_angle(90); }, 2, 3, 53, 30},
      {"flipped", [](KtSprite& s) { s.set_flipX(true); }, 2, 3, 54, 31},
      {"doubled about the centre", [](KtSprite& s) { s.scale->set(2, 2); }, 4, 6, 41, 32},
      {"offset up and left", [](KtSprite& s) { s.offset->set(1, 2); }, 4, 6, 44, 32},
  };
  const auto pattern = patternBitmap();
  for (bool tileMode : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (tileMode ? " (tile)" : " (blit)"));
      EXPECT_EQ(showPattern(tileMode, c.set)->getPixel32(c.screenX, c.screenY),
                pattern->getPixel32(c.texelX, c.texelY));
    }
  }
}

// A destroyed sprite has no frame either, but it must not load the default graphic as a live
// frameless sprite does, so graphic has to stay null.
TEST_F(KtSpriteDrawTest, DestroyedSpritesDrawNothing) {
  auto cam = addCamera();
  auto s = onCameras(sprite());
  s->loadGraphic(graphic(8, 8, "dead"));
  s->destroy();
  lock(cam);
  s->draw();
  EXPECT_TRUE(batches(cam).empty());
  EXPECT_FALSE(s->graphic);
}

// Drawing a sprite that was never given a picture loads the default graphic into it as a side
// effect, which sets its frame size and counts one use.
TEST_F(KtSpriteDrawTest, ASpriteWithoutAFrameShowsTheDefaultGraphic) {
  for (bool tileMode : {true, false}) {
    SCOPED_TRACE(tileMode ? "tile" : "blit");
    mode(tileMode);
    emptyCache();
    auto cam = addCamera(0xFF303030);
    auto s = onCameras(sprite());
    s->set_x(10);
    s->set_y(20);
    lock(cam);
    s->draw();
    ASSERT_TRUE(s->graphic);
    EXPECT_EQ(s->frameWidth, GraphicDefault::SIZE);
    EXPECT_EQ(s->graphic->get_useCount(), 1);
    const auto expected = GraphicDefault::draw();
    const auto shown = picture(cam);
    // Three sample points, shifted by the sprite's position (10, 20), are compared with a freshly
    // drawn default picture.
    for (auto [x, y] : {std::pair{1, 1}, std::pair{8, 7}, std::pair{15, 3}})
      EXPECT_EQ(shown->getPixel32(10 + x, 20 + y), expected->getPixel32(x, y)) << x << ", " << y;
    // One cached graphic serves every frameless sprite.
    auto other = onCameras(sprite());
    // calcFrame alone is enough to load the default graphic; no draw is needed.
    other->calcFrame();
    EXPECT_EQ(other->graphic, s->graphic);
    cam->destroy();
    cameras->clear();
  }
}

}  // namespace
}  // namespace kite
