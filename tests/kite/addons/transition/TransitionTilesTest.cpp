#include "kite/addons/transition/TransitionTiles.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../graphics/GraphicsTestUtil.h"
#include "kite/addons/transition/GraphicTransTileDiamond.h"
#include "kite/addons/transition/KtTransitionSprite.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"

namespace kite::addons::transition {
namespace {

using kite::math::KtPoint;
using kite::math::KtRect;
using kite::util::KtTimer;
using kite::util::KtTimerManager;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using S = TransitionStatus;

int32_t opaqueIn(const vellum::display::BitmapData& strip, int32_t frame) {
  int32_t n = 0;
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) n += (strip.getPixel32(frame * 32 + x, y) >> 24) == 0xFF;
  return n;
}

TEST(GraphicTransTileDiamond, SeventeenDiamondsGrowingFromTheCentre) {
  auto strip = make<GraphicTransTileDiamond>(0, 0);
  ASSERT_EQ(strip->width(), 544);
  ASSERT_EQ(strip->height(), 32);
  const int32_t counts[17] = {0,   4,   24,  60,  112, 180, 264, 364, 480,
                              604, 712, 804, 880, 940, 984, 1012, 1024};
  for (int32_t k = 0; k < 17; ++k) EXPECT_EQ(opaqueIn(*strip, k), counts[k]) << "frame " << k;
}

class TransitionTilesTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    KtTimer::manager = timers;
  }
  void TearDown() override {
    timers->destroy();
    KtTimer::manager = nullptr;
    CacheTest::TearDown();
  }
  Ref<TransitionTiles> tiles(double w, double h, double dx, double dy, double duration = 1,
                             const Dynamic& tile = Dynamic(), double x = 0, double y = 0) {
    auto data = make<TransitionData>("tiles", 0xFFFFFFFFu, duration, make<KtPoint>(dx, dy), tile,
                                     make<KtRect>(x, y, w, h));
    return make<TransitionTiles>(data);
  }
  // One frame: timers first, then the effect, as the frame loop orders them.
  void step(const Ref<TransitionTiles>& t, double elapsed) {
    timers->update(elapsed);
    t->update(elapsed);
  }
  std::vector<Ref<KtTransitionSprite>> members(const Ref<TransitionTiles>& t) {
    return *t->_grpSprites->get_members();
  }
  Ref<KtTimerManager> timers = make<KtTimerManager>();
};

TEST_F(TransitionTilesTest, TheWorkedExampleSweepsColumnByColumnFromTheLeft) {
  auto t = tiles(800, 600, 1, 0);
  auto all = members(t);
  ASSERT_EQ(all.size(), 25u * 19u);
  // Row 1, column 24: the last column starts at 0.96 s.
  EXPECT_DOUBLE_EQ(all[25 + 24]->_delay, 0.96);
  EXPECT_DOUBLE_EQ(all[3]->_delay, 0.12);
  EXPECT_DOUBLE_EQ(all[25 + 3]->_delay, 0.12) << "no row part for (1, 0)";
  EXPECT_EQ(all[25 + 3]->x, 96);
  EXPECT_EQ(all[25 + 3]->y, 32);
  EXPECT_EQ(t->_data->tileData.asMap()->get("width").asInt(), 32) << "the default record written";
}

TEST_F(TransitionTilesTest, GridsByRegionAndDirection) {
  struct Case {
    double w, h, dx, dy;
    size_t count;
    double firstX, firstY, lastX, lastY, lastDelay;
  };
  // Regions not a whole number of tiles reach past the far edge (the near one for a negative
  // direction); (0, 0) starts every tile at once; 2 stretches the delays.
  const Case cases[] = {
      {100, 40, 1, 1, 8, 0, 0, 96, 32, 0.25 * 1 + 0.25 * 3},
      {100, 40, -1, 0, 8, 68, 0, -28, 32, 0.75},
      {100, 40, 0, -1, 8, 0, 8, 96, -24, 0.25},
      {64, 64, 0, 0, 4, 0, 0, 32, 32, 0},
      {64, 64, 2, 0, 4, 0, 0, 32, 32, 1},
      {0, 64, 1, 1, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " (" << c.dx << ", " << c.dy << ")");
    auto all = members(tiles(c.w, c.h, c.dx, c.dy));
    ASSERT_EQ(all.size(), c.count);
    if (all.empty()) continue;
    EXPECT_EQ(all.front()->x, c.firstX);
    EXPECT_EQ(all.front()->y, c.firstY);
    EXPECT_EQ(all.back()->x, c.lastX);
    EXPECT_EQ(all.back()->y, c.lastY);
    EXPECT_DOUBLE_EQ(all.back()->_delay, c.lastDelay);
  }
}

TEST_F(TransitionTilesTest, ATileStripsAnimationsAndItsDefaultRate) {
  auto tile = make<KtTransitionSprite>(0, 0, 0);
  ASSERT_EQ(tile->numFrames, 17) << "the diamond strip";
  EXPECT_EQ(tile->status, S::FULL);
  auto in = tile->animation->getByName("in"), out = tile->animation->getByName("out");
  ASSERT_TRUE(in && out);
  EXPECT_EQ(in->_frames->front(), 1);
  EXPECT_EQ(in->_frames->back(), 15);
  EXPECT_EQ(out->_frames->front(), 15);
  EXPECT_EQ(out->_frames->back(), 1);
  EXPECT_EQ(in->frameRate, 40);
  EXPECT_TRUE(tile->graphic->persist) << "shared across screens";
  // A record without an asset but of another size spaces the tiles by that size, each the
  // 32 x 32 strip; a null or absent rate is 40.
  for (int32_t size : {48, 16}) {
    SCOPED_TRACE(size);
    auto record = Dynamic::map();
    record->set("asset", Dynamic());
    record->set("width", size);
    record->set("height", size);
    if (size == 48) record->set("frameRate", Dynamic());
    auto all = members(tiles(2 * size, size, 1, 0, 1, Dynamic(record)));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->x, size);
    EXPECT_EQ(all[1]->frameWidth, 32);
    EXPECT_EQ(all[1]->numFrames, 17);
    EXPECT_EQ(all[1]->animation->getByName("in")->frameRate, 40);
  }
}

TEST_F(TransitionTilesTest, UncoveringClearsEveryTileAndReportsOnceATickLater) {
  auto t = tiles(64, 32, 1, 0, 0.5);
  int reports = 0;
  t->finishCallback = [&reports] { ++reports; };
  t->start(S::OUT);
  auto all = members(t);
  for (const auto& tile : all) EXPECT_EQ(tile->status, S::FULL) << "shown until the delay";
  int frames = 0;
  while (!t->finished && frames < 200) {
    step(t, 0.05);
    ++frames;
  }
  EXPECT_TRUE(t->finished);
  EXPECT_EQ(reports, 1);
  for (const auto& tile : all) EXPECT_EQ(tile->status, S::EMPTY);
  // Second column at 0.25 s, then 15 frames at 40 per second: about 0.625 s, plus one tick.
  EXPECT_GE(frames, 13);
  EXPECT_LE(frames, 16);
  step(t, 0.05);
  EXPECT_EQ(reports, 1);
}

TEST_F(TransitionTilesTest, CoveringRightAfterBuildingReplaysTheFillAndEndsFull) {
  // The tiles show FULL when built, but a started tile switches to "in" once its delay has
  // passed, so the run is complete only after the fill, never in the first update.
  auto t = tiles(64, 32, 0, 0);
  t->start(S::IN);
  t->update(0.01);
  EXPECT_TRUE(t->_started);
  EXPECT_EQ(members(t)[0]->status, S::IN);
  for (int i = 0; i < 40 && !t->finished; ++i) step(t, 0.05);
  EXPECT_TRUE(t->finished);
  EXPECT_EQ(members(t)[1]->status, S::FULL);
  // After an EMPTY set the covering run fills the tiles.
  auto u = tiles(32, 32, 0, 0);
  u->setStatus(S::EMPTY);
  u->start(S::IN);
  for (int i = 0; i < 40 && !u->finished; ++i) step(u, 0.05);
  EXPECT_TRUE(u->finished);
  EXPECT_EQ(members(u)[0]->status, S::FULL);
  EXPECT_EQ(members(u)[0]->animation->frameIndex, 16);
}

}  // namespace
}  // namespace kite::addons::transition
