#include "kite/util/KtCollision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/tile/KtTileblock.h"
#include "kite/util/KtBitmapDataPool.h"
#include "vellum/display/BitmapData.h"

namespace kite::util {
namespace {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// A bitmap whose pixel at (x, y) has the alpha `alpha(x, y)` (white otherwise).
Ref<BitmapData> pattern(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& a) {
  auto bmd = make<BitmapData>(w, h, true, 0u);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) bmd->setPixel32(x, y, a(x, y) << 24 | 0xFFFFFFu);
  return bmd;
}

Ref<BitmapData> opaque(int32_t w, int32_t h) {
  return pattern(w, h, [](int32_t, int32_t) { return 255u; });
}

class KtCollisionTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    KtBitmapDataPool::clear();
    camera = make<KtCamera>(0.0, 0.0, 200, 200);
  }
  void TearDown() override {
    KtBitmapDataPool::clear();
    CacheTest::TearDown();
  }

  Ref<KtSprite> sprite(const Ref<BitmapData>& pixels, double x = 0, double y = 0) {
    auto s = make<KtSprite>(x, y);
    s->loadGraphic(kite::system::KtGraphicAsset(pixels), false, 0, 0, true,
                   "collision" + std::to_string(++made));
    return s;
  }
  bool check(const Ref<KtSprite>& a, const Ref<KtSprite>& b, int32_t tolerance = 1) {
    return KtCollision::pixelPerfectCheck(a, b, tolerance, camera);
  }

  Ref<KtCamera> camera;
  int made = 0;
};

TEST_F(KtCollisionTest, OpaqueSquaresMeetWhenTheirBoxesShareAPixel) {
  struct Case {
    double bx, by;
    bool hit;
  };
  const Case cases[] = {{9, 9, true}, {10, 10, false}, {10, 0, false}, {-9, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bx) + "," + std::to_string(c.by));
    EXPECT_EQ(check(sprite(opaque(10, 10)), sprite(opaque(10, 10), c.bx, c.by)), c.hit);
  }
}

TEST_F(KtCollisionTest, HolesThatMeetDoNotCollide) {
  // Left half of one and right half of the other are transparent.
  auto left = pattern(4, 4, [](int32_t x, int32_t) { return x < 2 ? 255u : 0u; });
  auto right = pattern(4, 4, [](int32_t x, int32_t) { return x >= 2 ? 255u : 0u; });
  auto a = sprite(left, 0, 0);
  auto b = sprite(right, 0, 0);
  EXPECT_FALSE(check(a, b));
  b->set_x(-2);  // now b's opaque columns lie on a's
  EXPECT_TRUE(check(a, b));
  // Opaque in only one of the two is no hit.
  auto blank = sprite(pattern(4, 4, [](int32_t, int32_t) { return 0u; }));
  EXPECT_FALSE(check(a, blank));
}

TEST_F(KtCollisionTest, ToleranceCountsPixelsFromItsValueUp) {
  struct Case {
    uint32_t alpha;
    int32_t tolerance;
    bool hit;
  };
  const Case cases[] = {{127, 128, false}, {128, 128, true},  {1, 1, true},
                        {0, 1, false},     {254, 255, false}, {255, 255, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.alpha) + " at " + std::to_string(c.tolerance));
    auto faint = sprite(pattern(3, 3, [&](int32_t, int32_t) { return c.alpha; }));
    EXPECT_EQ(check(faint, sprite(opaque(3, 3), 1, 1), c.tolerance), c.hit);
  }
}

TEST_F(KtCollisionTest, HubOverlapCountsOnlyOpaquePixelsByDefault) {
  auto a = sprite(pattern(3, 3, [](int32_t, int32_t) { return 254u; }));
  auto b = sprite(opaque(3, 3));
  auto main = KtG::camera;
  KtG::camera = camera;
  EXPECT_FALSE(KtG::pixelPerfectOverlap(a, b));
  EXPECT_TRUE(KtG::pixelPerfectOverlap(a, b, 254));
  EXPECT_TRUE(KtG::pixelPerfectOverlap(a, b, 254, camera));
  KtG::camera = main;
}

TEST_F(KtCollisionTest, PositionsAreOnTheCamera) {
  // A sprite fixed to the screen meets a world sprite that the scrolled camera brings to it.
  auto hud = sprite(opaque(4, 4), 0, 0);
  hud->scrollFactor->set(0, 0);
  auto world = sprite(opaque(4, 4), 100, 0);
  EXPECT_FALSE(check(hud, world));
  camera->scroll->set(98, 0);
  EXPECT_TRUE(check(hud, world));
  // The offset moves the drawn frame back.
  camera->scroll->set(0, 0);
  world->offset->set(97, 0);
  EXPECT_TRUE(check(hud, world));
  // Scale is not considered: the unscaled frame is tested.
  world->offset->set(0, 0);
  world->scale->set(100, 100);
  EXPECT_FALSE(check(hud, world));
}

TEST_F(KtCollisionTest, TurnedSpritesAreTestedAsDrawn) {
  // A 10 x 2 bar turned a quarter about its centre (5, 1) stands upright from y = -4 to 6,
  // x = 4 to 6.
  auto bar = sprite(opaque(10, 2), 0, 0);
  auto above = sprite(opaque(2, 2), 4, -3);
  auto aside = sprite(opaque(2, 2), 0, 0);
  EXPECT_FALSE(check(bar, above));
  EXPECT_TRUE(check(bar, aside));
  bar->set_angle(90);
  EXPECT_TRUE(check(bar, above));
  EXPECT_FALSE(check(bar, aside));
  // Either sprite turned puts both into the turned test; the canvases go back to the pool.
  EXPECT_EQ(KtBitmapDataPool::length, 2);
  bar->set_angle(0);
  aside->set_angle(0.5);
  EXPECT_TRUE(check(bar, aside));
}

TEST_F(KtCollisionTest, ASpriteTurnedAboutItsCornerStillCollides) {
  // Turned a quarter clockwise about its top-left corner, the bar lies at x = -2 to 0,
  // y = 0 to 10.
  auto bar = sprite(opaque(10, 2), 0, 0);
  bar->origin->set(0, 0);
  bar->set_angle(90);
  EXPECT_TRUE(check(bar, sprite(opaque(2, 2), -2, 5)));
  EXPECT_FALSE(check(bar, sprite(opaque(2, 2), 3, 0)));
  // And about a point off the frame, (-10, 0): the bar then lies at x = -12 to -10,
  // y = 10 to 20.
  bar->origin->set(-10, 0);
  EXPECT_TRUE(check(bar, sprite(opaque(2, 2), -12, 12)));
  EXPECT_FALSE(check(bar, sprite(opaque(2, 2), -2, 5)));
}

TEST_F(KtCollisionTest, TileModeTestsFreshFramePixels) {
  KtG::renderTile = true;
  auto a = sprite(opaque(4, 4));
  auto b = sprite(opaque(4, 4), 3, 3);
  EXPECT_TRUE(check(a, b));
  // A change to the graphic shows in the next test.
  a->get_pixels()->fillRect(a->get_pixels()->rect(), 0u);
  a->dirty = true;
  EXPECT_FALSE(check(a, b));
}

TEST_F(KtCollisionTest, PointHitsOpaquePixelsInsideTheBox) {
  auto ring = pattern(5, 5, [](int32_t x, int32_t y) { return x == 2 && y == 2 ? 0u : 255u; });
  auto s = sprite(ring, 10, 20);
  struct Case {
    int32_t x, y;
    bool hit;
  };
  const Case cases[] = {
      {10, 20, true},   // on the top-left corner
      {9, 20, false},   // one pixel left of it
      {10, 19, false},  // one pixel above it
      {12, 22, false},  // the hole
      {11, 21, true},   //
      {15, 22, false},  // on the far edge: no pixel there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(KtCollision::pixelPerfectPointCheck(c.x, c.y, s), c.hit);
  }
  // At a fractional position the box starts at the floored corner while the pixels are read
  // from the point's offset to the sprite, so (10, 20) falls just before the first pixel.
  s->set_x(10.5);
  s->set_y(20.5);
  EXPECT_FALSE(KtCollision::pixelPerfectPointCheck(10, 20, s));
  EXPECT_TRUE(KtCollision::pixelPerfectPointCheck(11, 21, s));
  EXPECT_TRUE(KtCollision::pixelPerfectPointCheck(12, 22, s));
  EXPECT_FALSE(KtCollision::pixelPerfectPointCheck(13, 23, s));  // the hole
  auto faint = sprite(pattern(2, 2, [](int32_t, int32_t) { return 100u; }));
  EXPECT_TRUE(KtCollision::pixelPerfectPointCheck(0, 0, faint, 100));
  EXPECT_FALSE(KtCollision::pixelPerfectPointCheck(0, 0, faint, 101));
}

TEST_F(KtCollisionTest, PointCheckCountsTheSpritesAlphaOnceInTileMode) {
  KtG::renderTile = true;
  auto s = sprite(pattern(2, 2, [](int32_t, int32_t) { return 200u; }));
  s->set_alpha(0.5);
  EXPECT_TRUE(KtCollision::pixelPerfectPointCheck(1, 1, s, 99));
  EXPECT_FALSE(KtCollision::pixelPerfectPointCheck(1, 1, s, 101));
  s->set_alpha(1);
  EXPECT_TRUE(KtCollision::pixelPerfectPointCheck(1, 1, s, 200));
}

TEST_F(KtCollisionTest, SpritesWithoutPixelsDoNotCollide) {
  auto bare = make<KtSprite>(0.0, 0.0);
  bare->set_width(10);
  bare->set_height(10);
  bare->frameWidth = bare->frameHeight = 10;
  EXPECT_FALSE(check(bare, sprite(opaque(4, 4))));
  EXPECT_FALSE(KtCollision::pixelPerfectPointCheck(1, 1, bare));
}

struct WallCase {
  bool outside;
  double x, y;
  double walls[4][4];  // left, right, top, bottom: x, y, width, height
  double world[4];
};

TEST_F(KtCollisionTest, CameraWallsStandAroundOrInsideTheView) {
  const WallCase cases[] = {
      {true,
       0,
       0,
       {{-10, 10, 10, 460}, {640, 10, 10, 460}, {-10, -10, 660, 10}, {-10, 480, 660, 10}},
       {-10, -10, 660, 500}},
      {false,
       0,
       0,
       {{0, 10, 10, 460}, {630, 10, 10, 460}, {0, 0, 640, 10}, {0, 470, 640, 10}},
       {0, 0, 640, 480}},
      // A camera away from the origin: the bottom wall follows its y like the others.
      {true,
       20,
       30,
       {{10, 40, 10, 460}, {660, 40, 10, 460}, {10, 20, 660, 10}, {10, 510, 660, 10}},
       {10, 20, 660, 500}},
      {false,
       20,
       30,
       {{20, 40, 10, 460}, {650, 40, 10, 460}, {20, 30, 640, 10}, {20, 500, 640, 10}},
       {20, 30, 640, 480}},
  };
  auto saved = KtG::worldBounds;
  for (const WallCase& c : cases) {
    SCOPED_TRACE(std::string(c.outside ? "outside " : "inside ") + std::to_string(c.x));
    auto cam = make<KtCamera>(c.x, c.y, 640, 480);
    KtG::worldBounds = kite::math::KtRect::get(1, 2, 3, 4);
    auto walls = KtCollision::createCameraWall(cam, c.outside, 10, true);
    ASSERT_EQ(walls->length, 4);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      auto wall = std::dynamic_pointer_cast<kite::tile::KtTileblock>(
          (*walls->members)[static_cast<size_t>(i)]);
      ASSERT_TRUE(wall);
      EXPECT_DOUBLE_EQ(wall->x, c.walls[i][0]);
      EXPECT_DOUBLE_EQ(wall->y, c.walls[i][1]);
      EXPECT_DOUBLE_EQ(wall->get_width(), c.walls[i][2]);
      EXPECT_DOUBLE_EQ(wall->get_height(), c.walls[i][3]);
      EXPECT_FALSE(wall->active);
      EXPECT_TRUE(wall->immovable);
      EXPECT_FALSE(wall->moves);
      EXPECT_TRUE(wall->get_solid());
      EXPECT_EQ(wall->get_pixels()->getPixel32(0, 0), 0u);
    }
    kite::test::expectRect(KtG::worldBounds, c.world[0], c.world[1], c.world[2], c.world[3]);
  }
  // Without the flag the world bounds stay; every wall has a graphic of its own.
  KtG::worldBounds = kite::math::KtRect::get(1, 2, 3, 4);
  auto walls = KtCollision::createCameraWall(make<KtCamera>(0.0, 0.0, 100, 100), true, 5);
  kite::test::expectRect(KtG::worldBounds, 1, 2, 3, 4);
  auto first = std::dynamic_pointer_cast<KtSprite>((*walls->members)[0]);
  auto second = std::dynamic_pointer_cast<KtSprite>((*walls->members)[1]);
  EXPECT_NE(first->graphic, second->graphic);
  KtG::worldBounds = saved;
}

}  // namespace
}  // namespace kite::util
