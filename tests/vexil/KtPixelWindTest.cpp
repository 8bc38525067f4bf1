// The pixel wind: which pixels become particles (one in eight, none for 0, alpha-0 colours
// included, at most an eighth), their pull across the centre, jitter and end times, the
// fade of each particle and the effect's run-down, and one blob sprite per colour.
#include "vexil/effects/KtPixelWind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "vellum/display/BitmapData.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// Each float is its range's low end plus a share from the queue (0 once it is empty); each
// integer the next from its queue (the low end once empty).
class ScriptedRandom : public kite::math::KtRandom {
 public:
  std::deque<double> shares;
  std::deque<int32_t> ints;
  double float_(double min, double max, const std::vector<double>*) override {
    double u = 0;
    if (!shares.empty()) {
      u = shares.front();
      shares.pop_front();
    }
    return min + (max - min) * u;
  }
  int32_t int_(int32_t min, int32_t, const std::vector<int32_t>*) override {
    if (ints.empty()) return min;
    const int32_t v = ints.front();
    ints.pop_front();
    return v;
  }
};

class KtPixelWindTest : public test::BattleScreenFixture {
 protected:
  static Ref<BitmapData> bitmap(int32_t w, int32_t h, uint32_t fill = 0) {
    return make<BitmapData>(w, h, true, fill);
  }
  Ref<KtPixelWind> wind(const Ref<BitmapData>& b, const Ref<kite::math::KtRandom>& random,
                        double x = 10, double y = 20) {
    auto w = make<KtPixelWind>(x, y);
    w->random = random;
    w->setBitmap(b);
    return w;
  }
};

TEST_F(KtPixelWindTest, AnAllZeroBitmapMakesNoParticleWhileTheEffectRunsDown) {
  auto w = wind(bitmap(16, 16), make<ScriptedRandom>());
  EXPECT_TRUE(w->_hasContent);
  EXPECT_TRUE(w->_posList.empty());
  EXPECT_TRUE(w->_pixels.empty());
  w->update(2.5);
  EXPECT_DOUBLE_EQ(w->alpha, 0.75);
  w->update(8);
  EXPECT_EQ(w->alpha, 0);
  w->draw();  // nothing to draw, nothing breaks
}

TEST_F(KtPixelWindTest, UpdateBeforeABitmapDoesNothing) {
  auto w = make<KtPixelWind>(5.0, 6.0);
  w->update(1);
  w->draw();
  EXPECT_EQ(w->time_elapsed, 0);
  EXPECT_EQ(w->alpha, 1);
  EXPECT_FALSE(w->_hasContent);
  w->setBitmap(nullptr);
  EXPECT_FALSE(w->_hasContent);
}

TEST_F(KtPixelWindTest, EveryNonZeroPixelMayBecomeABlobOfItsColour) {
  auto b = bitmap(8, 8);
  b->setPixel32(1, 1, 0x00FF0000u);  // alpha 0, colour bits set
  b->setPixel32(2, 2, 0xFF00FF00u);
  b->setPixel32(3, 3, 0xFF00FF00u);
  auto random = make<ScriptedRandom>();
  random->ints = {2, 0, 1};  // sizes of the three particles, in visiting order
  auto w = wind(b, random);
  ASSERT_EQ(w->_colList, (std::vector<uint32_t>{0x00FF0000u, 0xFF00FF00u, 0xFF00FF00u}));
  ASSERT_EQ(w->_pixels.size(), 2u) << "one sprite a colour";
  EXPECT_EQ(w->_pixels[0x00FF0000u]->color, 0xFF0000u) << "tinted with its colour";
  EXPECT_EQ(w->_pixels[0xFF00FF00u]->color, 0x00FF00u);
  // The shared sprite keeps the blob of the colour's first particle (size 0, the small one);
  // the second particle of that colour still moves with its own jitter factor.
  EXPECT_NEAR(w->_pixels[0xFF00FF00u]->frameHeight, UU::pt600(2), 1);
  EXPECT_NEAR(w->_pixels[0x00FF0000u]->frameHeight, UU::pt600(8), 1);
}

TEST_F(KtPixelWindTest, ParticlesArePulledAcrossTheCentreWithTheirJitter) {
  struct Case {
    int32_t i, j;
    int32_t size;
    double rx, ry;  // shares drawn for the jitter
    double negX, negY;  // shares of the 0..100 draws: below 0.5 negates
    double vx, vy;
  };
  const double S = 250;
  const Case cases[] = {
      {4, 4, 0, 0.5, 0.5, 0.9, 0.9, 0.5 * 1 * S * 0.75, 0.5 * S * 0.75},  // the centre
      {0, 4, 0, 0, 0, 0.9, 0.9, S, 0},                                      // pulled right
      {4, 0, 2, 1, 0, 0.1, 0.9, -0.35 * S * 0.75, S},                        // negated x jitter
      {0, 0, 1, 0, 1, 0.9, 0.2, S / std::sqrt(2), -0.75 * S * 0.75 + S / std::sqrt(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
    auto b = bitmap(8, 8);
    b->setPixel32(c.i, c.j, 0xFF808080u);
    auto random = make<ScriptedRandom>();
    // Every pixel before ours is skipped by its first draw; ours takes the case's draws.
    const int32_t before = c.i * 8 + c.j;
    for (int32_t k = 0; k < before; ++k) random->shares.push_back(1);
    random->shares.insert(random->shares.end(), {0, c.rx, c.ry, c.negX, c.negY, 0.5});
    for (int32_t k = 0; k < 64; ++k) random->shares.push_back(1);
    random->ints = {c.size};
    auto w = wind(b, random);
    ASSERT_EQ(w->_posList.size(), 1u);
    EXPECT_DOUBLE_EQ(w->_posList[0].x, c.i);
    EXPECT_DOUBLE_EQ(w->_posList[0].y, c.j);
    EXPECT_NEAR(w->_velocityList[0].x, c.vx, 1e-9);
    EXPECT_NEAR(w->_velocityList[0].y, c.vy, 1e-9);
    EXPECT_DOUBLE_EQ(w->_timeList[0], 7.5);
  }
}

TEST_F(KtPixelWindTest, ParticlesFlyPastTheCentreAlmostAtFullSpeed) {
  auto b = bitmap(8, 8);
  b->setPixel32(0, 4, 0xFF808080u);
  auto random = make<ScriptedRandom>();
  random->shares = {1, 1, 1, 1, 0, 0, 0, 0.9, 0.9, 1};  // (0, 0) to (0, 3) skipped
  auto w = wind(b, random);
  for (int32_t k = 0; k < 60; ++k) w->update(1.0 / 60);
  EXPECT_GT(w->_posList[0].x, 240) << "far beyond the 8-pixel bitmap";
  EXPECT_NEAR(w->_velocityList[0].x, 250 * 0.99, 0.05);
  EXPECT_DOUBLE_EQ(w->_posList[0].y, 4);
}

TEST_F(KtPixelWindTest, EndTimesLieInTheSecondHalfOfTheLifeAndAtMostAnEighthBecomeParticles) {
  kite::KtG::random->set_initialSeed(99);
  auto w = wind(bitmap(64, 64, 0xFF336699u), nullptr);
  const size_t n = w->_posList.size();
  EXPECT_GT(n, 300u);
  EXPECT_LE(n, KtPixelWind::maxParticles(64, 64));
  EXPECT_EQ(w->_timeList.size(), n);
  EXPECT_EQ(w->_velocityList.size(), n);
  EXPECT_EQ(w->_colList.size(), n);
  for (double t : w->_timeList) {
    EXPECT_GE(t, 5);
    EXPECT_LE(t, 10);
  }
  // Every draw below an eighth: the cap stops at an eighth of the pixels.
  auto all = wind(bitmap(16, 16, 0xFF000001u), make<ScriptedRandom>());
  EXPECT_EQ(all->_posList.size(), 256u / 8);
  EXPECT_EQ(KtPixelWind::maxParticles(3, 2), 0u);
  // A particle fades over the last half-life before its end; the effect stops at its life.
  w->update(9.999);
  EXPECT_GT(w->alpha, 0);
  w->draw();
  w->update(0.002);
  EXPECT_EQ(w->alpha, 0);
}

TEST_F(KtPixelWindTest, TheSameSeedGivesTheSameParticles) {
  auto once = [this] {
    kite::KtG::random->set_initialSeed(7);
    return wind(bitmap(32, 32, 0xFF102030u), nullptr);
  };
  auto a = once(), b = once();
  ASSERT_EQ(a->_timeList, b->_timeList);
  ASSERT_EQ(a->_posList.size(), b->_posList.size());
  for (size_t k = 0; k < a->_posList.size(); ++k) {
    EXPECT_EQ(a->_velocityList[k].x, b->_velocityList[k].x);
    EXPECT_EQ(a->_posList[k].y, b->_posList[k].y);
  }
  a->destroy();
  EXPECT_FALSE(a->bmp_src);
  EXPECT_TRUE(a->_posList.empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
