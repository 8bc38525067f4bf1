#include "kite/KtSprite.h"

#include <gtest/gtest.h>

#include "graphics/GraphicsTestUtil.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Error.h"

namespace kite {
namespace {

using kite::graphics::KtGraphic;
using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Ref;

class KtSpriteTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    KtG::renderTile = true;
    KtG::renderBlit = false;
  }
  Ref<KtSprite> sprite() { return make<KtSprite>(); }
};

struct LoadCase {
  int32_t w, h;
  bool animated;
  int32_t frameW, frameH;
  int32_t numFrames, expectW, expectH;
};

TEST_F(KtSpriteTest, LoadGraphicCutsFramesFromTheGraphicSize) {
  const LoadCase cases[] = {
      {128, 32, true, 0, 0, 4, 32, 32},    // squares as high as the bitmap
      {20, 50, true, 0, 0, 2, 20, 20},     // width capped, height from width
      {40, 20, false, 10, 10, 1, 40, 20},  // not animated: sizes ignored
      {64, 16, true, 16, 8, 8, 16, 8},     // explicit sizes used as given
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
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
  s->frameWidth = 5;
  s->dirty = false;
  EXPECT_EQ(s->set_frame(nullptr), s->frames->frames[0]);
  EXPECT_TRUE(s->dirty);
  EXPECT_EQ(s->frameWidth, 5);

  auto bare = sprite();
  EXPECT_FALSE(bare->set_frame(nullptr));
  EXPECT_FALSE(bare->frame);
}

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
  s->set_facing(KtObject::UP);
  EXPECT_TRUE(s->flipX);
  EXPECT_EQ(s->facing, KtObject::UP);
  s->dirty = false;
  s->set_flipX(true);
  EXPECT_FALSE(s->dirty);
  s->set_flipX(false);
  EXPECT_TRUE(s->dirty);
}

TEST_F(KtSpriteTest, GraphicSizeHitboxAndOffsets) {
  auto s = sprite();
  s->makeGraphic(32, 16);
  s->setGraphicSize(64, 0);
  EXPECT_DOUBLE_EQ(s->scale->x, 2);
  EXPECT_DOUBLE_EQ(s->scale->y, 2);
  EXPECT_DOUBLE_EQ(s->get_width(), 32);
  s->scale->set(1, 1);
  s->setGraphicSize(0, 0);
  EXPECT_DOUBLE_EQ(s->scale->x, 1);

  auto h = sprite();
  h->makeGraphic(16, 16);
  h->scale->set(-2, 1);
  h->updateHitbox();
  EXPECT_DOUBLE_EQ(h->get_width(), 32);
  EXPECT_DOUBLE_EQ(h->get_height(), 16);
  EXPECT_DOUBLE_EQ(h->offset->x, -8);
  EXPECT_DOUBLE_EQ(h->offset->y, 0);
  EXPECT_DOUBLE_EQ(h->origin->x, 8);

  h->set_width(10);
  h->set_height(12);
  h->set_x(100);
  h->centerOffsets(true);
  EXPECT_DOUBLE_EQ(h->offset->x, 3);
  EXPECT_DOUBLE_EQ(h->offset->y, 2);
  EXPECT_DOUBLE_EQ(h->x, 103);
}

TEST_F(KtSpriteTest, GraphicSizeOfAFramelessSpriteDoesNotDivideByZero) {
  auto s = sprite();
  s->setGraphicSize(10, 10);
  EXPECT_DOUBLE_EQ(s->scale->x, 1);
  EXPECT_DOUBLE_EQ(s->scale->y, 1);
}

TEST_F(KtSpriteTest, MakeGraphicSharesOrNumbersTheKey) {
  auto a = sprite();
  auto b = sprite();
  a->makeGraphic(16, 16);
  b->makeGraphic(16, 16);
  EXPECT_EQ(a->graphic, b->graphic);
  EXPECT_EQ(a->graphic->key, "16x16:-1");
  EXPECT_EQ(a->graphic->get_useCount(), 2);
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
  c->set_pixels(a->get_pixels());
  EXPECT_EQ(c->graphic, a->graphic);
}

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
  s->loadRotatedGraphic(g, 16, 5);
  ASSERT_TRUE(s->graphic);
  EXPECT_EQ(s->graphic->key, "strip:1:16:false");
  EXPECT_DOUBLE_EQ(s->bakedRotationAngle, 22.5);
  EXPECT_EQ(s->frameWidth, 16);
  EXPECT_EQ(s->numFrames, 16);
  EXPECT_TRUE(s->animation->hasPrerotated());
  // The angle picks the nearest baked rotation.
  s->set_angle(50);
  EXPECT_EQ(s->animation->frameIndex, 2);

  auto t = sprite();
  t->loadRotatedGraphic(g, 16, -1, false, true);
  EXPECT_EQ(t->graphic->key, "strip:16:true");
  EXPECT_EQ(t->frameWidth, 96);  // 64 * 1.5
  EXPECT_DOUBLE_EQ(t->get_width(), 64);
}

TEST_F(KtSpriteTest, RotatedGraphicRefusesZeroCountsAndNarrowStrips) {
  auto s = sprite();
  EXPECT_THROW(s->loadRotatedGraphic(graphic(16, 16, "sq"), 0), vellum::core::Error);
  EXPECT_THROW(s->loadRotatedGraphic(graphic(8, 16, "narrow"), 16, 0), vellum::core::Error);
}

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
  s->set_color(0xFFFFFFFF);
  EXPECT_TRUE(s->useColorTransform);
  s->set_color(0xFF8000);
  s->set_alpha(0.5);
  EXPECT_DOUBLE_EQ(s->colorTransform.greenMultiplier, 128 / 255.0);
  EXPECT_DOUBLE_EQ(s->colorTransform.blueMultiplier, 0);
  EXPECT_DOUBLE_EQ(s->colorTransform.alphaMultiplier, 0.5);
}

TEST_F(KtSpriteTest, DestroyReleasesPointsAndFrames) {
  auto s = sprite();
  s->makeGraphic(4, 4);
  auto g = s->graphic;
  s->destroy();
  EXPECT_FALSE(s->origin);
  EXPECT_FALSE(s->animation);
  EXPECT_FALSE(s->frames);
  EXPECT_FALSE(s->_frame);
  EXPECT_EQ(g->get_useCount(), 0);
}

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
  EXPECT_TRUE(s->set_useFramePixels(false));
  EXPECT_TRUE(s->useFramePixels);
  s->loadGraphic(graphic(8, 4, "blit"));
  ASSERT_TRUE(s->framePixels);
  EXPECT_TRUE(s->dirty);  // the controller sets the frame again after the pixels were painted
  EXPECT_EQ(s->framePixels->getPixel32(3, 2), kite::test::coordinate(3, 2));
}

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

TEST_F(KtSpriteTest, CopyingAPrerotatedSpriteKeepsItsAngleStepAndSize) {
  auto src = sprite();
  src->loadRotatedGraphic(graphic(16, 16, "ball"), 8, -1, false, true);
  auto c = src->clone();
  EXPECT_DOUBLE_EQ(c->bakedRotationAngle, 45);
  EXPECT_DOUBLE_EQ(c->get_width(), 16);
  EXPECT_DOUBLE_EQ(c->offset->x, 4);  // (24 - 16) / 2
  EXPECT_TRUE(c->animation->hasPrerotated());
}

}  // namespace
}  // namespace kite
