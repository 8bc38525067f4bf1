// The battle's lightning bolt and the bolt drawing of two battle points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kite/KtG.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/math/KtRandom.h"
#include "vellum/display/BitmapData.h"
#include "vexil/app/VEXILState.h"
#include "vexil/effects/DrawMeA.h"
#include "vexil/effects/VEXILLightning.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using Point = kite::math::KtPoint;

// Builds a bolt style. Colours are stored as signed 32-bit integers, so 0xFFFFFFFF goes in as -1
// and readers cast back to uint32_t. With withHalo false the halo_colors key is absent, which is
// not the same as an empty list.
Ref<vellum::core::DynamicMap> style(std::vector<uint32_t> halo, bool withHalo = true, double thickness = 2) {
  auto s = Dynamic::map();
  s->set("thickness", thickness);
  s->set("color", static_cast<int32_t>(0xFFFFFFFFu));
  if (withHalo) {
    auto list = Dynamic::array();
    for (uint32_t c : halo) list->emplace_back(static_cast<int32_t>(c));
    s->set("halo_colors", Dynamic(list));
  }
  return s;
}

// Holds still the globals a bolt depends on besides its style: height and seed are set before each
// test, height and battle speed are put back after it. A test that compares a second bolt with the
// first must seed again, since building one advances the shared generator.
class VEXILLightningTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    savedHeight = kite::KtG::height;
    kite::KtG::height = 600;
    kite::KtG::random->set_initialSeed(5);
  }
  void TearDown() override {
    kite::KtG::height = savedHeight;
    GameClock::timeMult = 1;
    CacheTest::TearDown();
  }
  // A lies at the origin and B by default 300 to its right, so a segment's y is its distance from
  // the straight line.
  Ref<VEXILLightning> bolt(const Ref<vellum::core::DynamicMap>& s, double bx = 300, double by = 0) {
    return make<VEXILLightning>(0.0, 0.0, make<Point>(0.0, 0.0), make<Point>(bx, by), s, true);
  }
  int32_t savedHeight = 0;
};

TEST_F(VEXILLightningTest, FasterBattlesGetACoarserBoltAndFewerHalos) {
  struct Case {
    double timeMult;
    size_t halos, kept;  // colours given, colours kept
    double detail;
  };
  // The details fit 2.222 times timeMult, reduced for dropped halos: times 0.67 for one, 0.5 for
  // two, 0.25 for three. At speed 4 with three colours, 8.889 × 0.67 = 5.956; with a single colour
  // nothing is dropped and 8.889 stays.
  for (const Case& c : {Case{1, 3, 3, 2.222}, Case{2, 3, 3, 4.444}, Case{4, 3, 2, 5.956},
                        Case{8, 3, 1, 8.889}, Case{16, 3, 0, 8.889}, Case{16, 0, 0, 35.556},
                        Case{4, 1, 1, 8.889}}) {
    // Detail and halos are worked out while the bolt is built, so the speed has to be set first.
    GameClock::timeMult = c.timeMult;
    std::vector<uint32_t> halo = {0xFF88AAEEu, 0xFF5555CCu, 0xFF334488u};
    halo.resize(c.halos);
    auto given = style(halo);
    auto b = bolt(given);
    EXPECT_NEAR(b->lightningStyle->get("detail").asFloat(), c.detail, 0.001) << c.timeMult;
    EXPECT_EQ(b->lightningStyle->get("halo_colors").asArray()->size(), c.kept) << c.timeMult;
    // The caller's style and list are left as they were.
    EXPECT_EQ(given->get("halo_colors").asArray()->size(), c.halos);
    EXPECT_FALSE(given->exists("detail"));
    if (c.kept == 2) {
      // The first and third colours stay, so the innermost and outermost strokes of the glow keep
      // theirs.
      EXPECT_EQ(uint32_t((*b->lightningStyle->get("halo_colors").asArray())[1].asInt()), 0xFF334488u)
            << "the second colour is the one dropped";
    }
  }
}

// The bolt halves as often in any window as at 600 rows (so it takes as many of the battle's
// random draws, and a battle replays alike at every size), and a bolt at twice the scale is the
// same bolt twice as large: its segments, thickness and detail doubled.
TEST_F(VEXILLightningTest, AScaledBoltIsTheDesignsBoltLargerFromTheSameDraws) {
  auto given = style({0xFF88AAEEu, 0xFF5555CCu});
  given->set("displacement", 18);
  const auto design = bolt(given);
  // From one seed, an equal generator state afterwards means an equal number of draws.
  const double drawn = kite::KtG::random->internalSeed;
  for (const int32_t height : {720, 768, 1080}) {
    kite::KtG::height = height;
    // Without a new seed this bolt would go on from where the last one stopped.
    kite::KtG::random->set_initialSeed(5);
    EXPECT_EQ(bolt(given)->list_segs.size(), design->list_segs.size()) << height;
    EXPECT_EQ(kite::KtG::random->internalSeed, drawn) << height;
  }
  kite::KtG::random->set_initialSeed(5);
  auto twice = Dynamic::map();
  // Copied entry by entry, so that scale does not end up in the style the first bolts were built
  // from.
  for (const auto& [key, value] : given->entries()) twice->set(key, value);
  twice->set("scale", 2);
  // The end point is given already scaled, 600 for 300, while scale enlarges the lengths in the
  // style. With distance and detail both doubled, the halving stops at the same depth and takes
  // the same draws.
  const auto large = bolt(twice, 600);
  EXPECT_EQ(kite::KtG::random->internalSeed, drawn);
  ASSERT_EQ(large->list_segs.size(), design->list_segs.size());
  for (size_t i = 0; i < design->list_segs.size(); ++i) {
    EXPECT_DOUBLE_EQ(large->list_segs[i].ax, 2 * design->list_segs[i].ax) << i;
    EXPECT_DOUBLE_EQ(large->list_segs[i].by, 2 * design->list_segs[i].by) << i;
  }
  EXPECT_DOUBLE_EQ(large->lightningStyle->get("thickness").asFloat(), 4);
  EXPECT_DOUBLE_EQ(large->lightningStyle->get("detail").asFloat(),
                   2 * design->lightningStyle->get("detail").asFloat());
  EXPECT_EQ(twice->get("displacement").asFloat(), 18) << "the caller's style is left alone";
}

TEST_F(VEXILLightningTest, TheGlowIsAStackOfHaloStrokesUnderAWhiteCore) {
  using Pass = VEXILLightning::Pass;
  auto same = [](const std::vector<Pass>& a, const std::vector<Pass>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].color != b[i].color || a[i].thickness != b[i].thickness) return false;
    return true;
  };
  // Strokes come widest first, so each narrower one is painted over it: the last colour at 8, then
  // 6 and 4, and the core at 2. The given alpha is replaced by 255 shared among all strokes, here
  // 255 / 4, rounded to 0x40.
  EXPECT_TRUE(same(VEXILLightning::passes({0xFF0000AAu, 0xFF00AA00u, 0xFFAA0000u}, 2),
                   {{0x40AA0000u, 8}, {0x4000AA00u, 6}, {0x400000AAu, 4}, {0xFFFFFFFFu, 2}}));
  EXPECT_TRUE(same(VEXILLightning::passes({}, 2), {{0xFFFFFFFFu, 2}}));
  // A lone halo is also four times the core's width, 12 for 3, and its alpha is 255 / 2, rounded
  // to 0x80.
  EXPECT_TRUE(same(VEXILLightning::passes({0xFF123456u}, 3), {{0x80123456u, 12}, {0xFFFFFFFFu, 3}}));
  // A white halo colour is drawn like the core.
  EXPECT_TRUE(same(VEXILLightning::passes({0xFFFFFFFFu}, 2), {{0xFFFFFFFFu, 2}, {0xFFFFFFFFu, 2}}));
  const auto five = VEXILLightning::passes({1, 2, 3, 4}, 1);
  // Four halos and the core make five strokes: 255 / 5 = 51.
  EXPECT_EQ(five[0].color >> 24, 51u);
}

TEST_F(VEXILLightningTest, TheBoltIsChainedAndDrawnWithItsReachAndBuffer) {
  auto b = bolt(style({0xFF88AAEEu, 0xFF5555CCu, 0xFF334488u}));
  ASSERT_GT(b->list_segs.size(), 1u);
  // In the order the halving made it: the first half from A, the second from B towards the
  // middle, so no segment ends at either end point.
  const size_t half = b->list_segs.size() / 2;
  EXPECT_NEAR(b->list_segs.front().ax, 0, 1e-9);
  // The second half of the list begins at B, not where the first half stopped.
  EXPECT_NEAR(b->list_segs[half].ax, 300, 1e-9);
  for (const auto& s : b->list_segs) {
    EXPECT_FALSE(s.bx == 0 && s.by == 0);
    EXPECT_FALSE(s.bx == 300 && s.by == 0);
  }
  // 16 leaves a margin of 8 on each side, which the sizes and offsets below include.
  EXPECT_EQ(b->get_strokeBuffer(), 16);
  b->redrawShape();
  // Starting from 0 counts the two end points, which both lie at y 0.
  double minY = 0, maxY = 0;
  for (const auto& s : b->list_segs) {
    minY = std::min({minY, s.ay, s.by});
    maxY = std::max({maxY, s.ay, s.by});
  }
  auto pixels = b->get_pixels();
  EXPECT_EQ(pixels->height(), int32_t(maxY - minY + 16));
  EXPECT_EQ(b->expandUp, -minY);
  EXPECT_EQ(b->offset->y, -minY + 8);
  // The core is white on the first segment's start.
  const int32_t ox = 8, oy = int32_t(8 - minY);
  EXPECT_EQ(pixels->getPixel32(ox + 1, oy + int32_t(std::lround(b->list_segs[0].ay))) & 0xFFFFFFu,
            0xFFFFFFu);
  // The same seed draws the same bolt.
  kite::KtG::random->set_initialSeed(5);
  auto again = bolt(style({0xFF88AAEEu, 0xFF5555CCu, 0xFF334488u}));
  ASSERT_EQ(again->list_segs.size(), b->list_segs.size());
  EXPECT_EQ(again->list_segs.back().ay, b->list_segs.back().ay);
}

TEST_F(VEXILLightningTest, TwoPointsBecomeTheBoxCornerAndLocalPoints) {
  struct Case {
    double ax, ay, bx, by;
    double x, y, la_x, la_y, lb_x, lb_y;
  };
  // The corner takes the smaller x and the smaller y, even from different points: (100, 90) and
  // (160, 50) give (100, 50), leaving (0, 40) and (60, 0). Equal points give an empty box in
  // place.
  for (const Case& c : {Case{100, 50, 160, 90, 100, 50, 0, 0, 60, 40},
                        Case{160, 90, 100, 50, 100, 50, 60, 40, 0, 0},
                        Case{100, 90, 160, 50, 100, 50, 0, 40, 60, 0},
                        Case{70, 70, 70, 70, 70, 70, 0, 0, 0, 0}}) {
    // Lightning rewrites the points it is given to local ones, so each case needs fresh ones.
    auto a = make<Point>(c.ax, c.ay), b = make<Point>(c.bx, c.by);
    auto s = style({});
    auto shape = DrawMeA::Lightning(a, b, s);
    EXPECT_EQ(shape->x, c.x);
    EXPECT_EQ(shape->y, c.y);
    EXPECT_EQ(a->x, c.la_x);
    EXPECT_EQ(a->y, c.la_y);
    EXPECT_EQ(b->x, c.lb_x);
    EXPECT_EQ(b->y, c.lb_y);
    EXPECT_EQ(shape->point->x, c.la_x);
    EXPECT_EQ(shape->point2->y, c.lb_y);
  }
  auto a = make<Point>(100.0, 50.0), b = make<Point>(160.0, 90.0);
  auto s = style({}, true, 4);
  // With both flags set the bolt is built at half size and shown at scale 2: B's local (60, 40)
  // becomes (30, 20), and the thickness is halved in the caller's own style.
  auto half = DrawMeA::Lightning(a, b, s, true, true);
  EXPECT_EQ(b->x, 30);
  EXPECT_EQ(b->y, 20);
  EXPECT_EQ(s->get("thickness").asFloat(), 2);
  EXPECT_EQ(half->scale->x, 2);
  EXPECT_TRUE(half->antialiasing);
  // The position moves in by half the reduced box: 100 + 30 / 2 and 50 + 20 / 2. The small box
  // then has its middle at (130, 70), the middle of the two points.
  EXPECT_EQ(half->x, 115);
  EXPECT_EQ(half->y, 60);
}

TEST_F(VEXILLightningTest, ASeededBoltIsPinned) {
  // Seed 5, 300 pixels, thickness 2, three halo colours at normal speed.
  auto b = bolt(style({0xFF88AAEEu, 0xFF5555CCu, 0xFF334488u}));
  b->redrawShape();
  auto pixels = b->get_pixels();
  uint64_t hash = 1469598103934665603ull;
  for (int32_t j = 0; j < pixels->height(); ++j)
    for (int32_t i = 0; i < pixels->width(); ++i) {
      // Whole pixels are mixed in row by row, alpha included, so a change in their values or their
      // order shows in the hash. The unsigned product wraps at 64 bits by design of the type.
      hash ^= pixels->getPixel32(i, j);
      hash *= 1099511628211ull;
    }
  // Sixteen segments are four halvings of one line, and the width is the 300 between the points
  // plus the buffer of 16.
  EXPECT_EQ(b->list_segs.size(), 16u);
  EXPECT_EQ(pixels->width(), 316);
  EXPECT_EQ(pixels->height(), 23);
  EXPECT_EQ(hash, 8555836478873167800ull);
}

}  // namespace
}  // namespace com::corvanta::vexil
