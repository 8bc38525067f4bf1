/*
 * Checks the record that describes a transition and the strip of square tile pictures. The record
 * is built with and without arguments, compared field by field, then destroyed to see which fields
 * are released and which values stay. The strip is read back pixel by pixel, one 32-pixel frame at
 * a time. The record's test changes the static game size, so it puts the old size back at its end
 * for whatever runs later in the process.
 */
#include "kite/addons/transition/TransitionData.h"

#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/addons/transition/GraphicTransTileSquare.h"

namespace kite::addons::transition {
namespace {

using vellum::core::make;

TEST(TransitionData, DefaultsAndWhatTheCallerGaveIsKept) {
  const int32_t w = KtG::width, h = KtG::height;
  KtG::width = 320;
  KtG::height = 200;
  auto d = make<TransitionData>();
  // The record was built at width 320, so the 320 expected below shows that the region is fixed at
  // construction and does not follow a later change of the game size.
  KtG::width = 640;
  EXPECT_EQ(d->type, "fade");
  EXPECT_EQ(d->color, 0xFFFFFFFFu);
  EXPECT_EQ(d->duration, 1);
  EXPECT_EQ(d->direction->x, 0);
  EXPECT_EQ(d->direction->y, 0);
  EXPECT_TRUE(d->tileData.isNull());
  EXPECT_EQ(d->region->width, 320) << "the game size of the moment";
  EXPECT_EQ(d->region->height, 200);
  ASSERT_TRUE(d->tweenOptions);
  EXPECT_FALSE(d->tweenOptions->onComplete) << "only a null completion";
  EXPECT_FALSE(d->tweenOptions->type);
  EXPECT_FALSE(d->tweenOptions->ease);
  EXPECT_FALSE(d->tweenOptions->startDelay);
  EXPECT_NE(make<TransitionData>()->tweenOptions, d->tweenOptions) << "a record each";
  EXPECT_EQ(make<TransitionData>("")->type, "fade");
  EXPECT_EQ(make<TransitionData>(TransitionData::NONE)->type, "none");

  auto direction = make<kite::math::KtPoint>(1, 0);
  auto shared = make<TransitionData>("tiles", 0xFF000000, 0.25, direction);
  direction->x = -1;
  EXPECT_EQ(shared->direction->x, -1) << "the same point";
  shared->destroy();
  EXPECT_EQ(shared->direction, nullptr);
  EXPECT_EQ(shared->region, nullptr);
  EXPECT_FALSE(shared->tweenOptions);
  EXPECT_EQ(shared->type, "tiles");
  EXPECT_EQ(shared->duration, 0.25);
  KtG::width = w;
  KtG::height = h;
}

TEST(GraphicTransTileSquare, SeventeenSquaresGrowingFromTheCentre) {
  auto strip = make<GraphicTransTileSquare>(0, 0);
  ASSERT_EQ(strip->width(), 544);
  ASSERT_EQ(strip->height(), 32);
  // Frame k is a centred square of side 2k and so holds (2k)² pixels: frame 3 has 36, and frame 16
  // fills the 32 x 32 tile with 1024.
  const int counts[17] = {0,   4,   16,  36,  64,  100, 144, 196, 256,
                          324, 400, 484, 576, 676, 784, 900, 1024};
  for (int k = 0; k < 17; ++k) {
    int opaque = 0, other = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const uint32_t p = strip->getPixel32(k * 32 + x, y);
        opaque += p == 0xFFFFFFFFu;
        other += p != 0xFFFFFFFFu && p != 0;
      }
    EXPECT_EQ(opaque, counts[k]) << "frame " << k;
    EXPECT_EQ(other, 0) << "frame " << k;
  }
  EXPECT_EQ(strip->getPixel32(32 + 15, 15), 0xFFFFFFFFu) << "frame 1 covers 15 and 16";
  EXPECT_EQ(strip->getPixel32(32 + 16, 16), 0xFFFFFFFFu);
  EXPECT_EQ(strip->getPixel32(32 + 14, 15), 0u);
}

}  // namespace
}  // namespace kite::addons::transition
