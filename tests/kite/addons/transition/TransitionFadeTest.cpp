// The fade effect, the transition sub-state over both effects, and the built-in pictures they
// draw from (the circle strip, the diagonal edge), driven in the frame loop's order: timers,
// then tweens, then the sub-state.
#include "kite/addons/transition/TransitionFade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../graphics/GraphicsTestUtil.h"
#include "kite/KtG.h"
#include "kite/addons/transition/GraphicDiagonalGradient.h"
#include "kite/addons/transition/GraphicTransTileCircle.h"
#include "kite/addons/transition/KtTransitionSprite.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/addons/transition/TransitionTiles.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"
#include "vellum/core/Error.h"

namespace kite::addons::transition {
namespace {

using kite::math::KtPoint;
using kite::tweens::KtTween;
using kite::tweens::KtTweenManager;
using kite::util::KtTimer;
using kite::util::KtTimerManager;
using vellum::core::make;
using vellum::core::Ref;
using S = TransitionStatus;

// Width and height differ so that a mix-up of the two axes shows in the expected numbers.
constexpr double W = 80, H = 60;

// Swaps the static game size and the static timer and tween managers for its own, so that time
// moves only when a test calls step(). The old values come back in TearDown, because statics
// outlive the test.
class TransitionFadeTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    savedW = KtG::width;
    savedH = KtG::height;
    savedTimers = KtTimer::manager;
    savedTweens = KtTween::manager;
    KtG::width = int32_t(W);
    KtG::height = int32_t(H);
    KtTimer::manager = timers;
    KtTween::manager = tweens;
  }
  void TearDown() override {
    // Both managers are emptied while they are still the installed ones. Only then do the saved
    // managers return, so no timer or tween of one test runs on into the next.
    timers->destroy();
    tweens->clear();
    KtTimer::manager = savedTimers;
    KtTween::manager = savedTweens;
    KtG::width = savedW;
    KtG::height = savedH;
    CacheTest::TearDown();
  }
  Ref<TransitionData> data(double dx, double dy, const std::string& type = "fade",
                           double duration = 0.25, uint32_t color = 0xFF000000) {
    return make<TransitionData>(type, color, duration, make<KtPoint>(dx, dy));
  }
  // One step of 1/60 s in the frame loop's order; the sub-state (when given) last.
  void step(const Ref<Transition>& t = nullptr) {
    // The order decides when a finish is seen. Timers have already run when a tween ends within a
    // step, so a timer begun at that moment can fire in the next step at the earliest.
    timers->update(1.0 / 60);
    tweens->update(1.0 / 60);
    if (t) t->update(1.0 / 60);
  }
  Ref<KtTimerManager> timers = make<KtTimerManager>();
  Ref<KtTweenManager> tweens = make<KtTweenManager>();
  int32_t savedW = 0, savedH = 0;
  Ref<KtTimerManager> savedTimers;
  Ref<KtTweenManager> savedTweens;
};

// Runs every direction through covering and uncovering. A cover is twice the screen along a single
// axis and three times along both, since it carries a soft edge beside its solid part. For (1, 0)
// it is 160 wide and slides from -160, just off the left side, to 0, where its solid left half
// fills the 80-wide screen. For (-1, 0) it slides from 80 to -80, which brings the solid right
// half onto the screen. The (2, 0) row expects the numbers of (1, 0): the sign of a direction
// counts here, not its size.
TEST_F(TransitionFadeTest, CoversAndTweenValuesByDirection) {
  struct Case {
    double dx, dy;
    double bw, bh;
    const char *first, *second;
    double inFrom, inTo, outFrom, outTo;      // the first property
    double inFrom2, inTo2, outFrom2, outTo2;  // the second, diagonally
  };
  const Case cases[] = {
      {0, 0, W, H, "alpha", "", 0, 1, 1, 0, 0, 0, 0, 0},
      {1, 0, 2 * W, H, "x", "", -2 * W, 0, 0, -2 * W, 0, 0, 0, 0},
      {-1, 0, 2 * W, H, "x", "", W, -W, -W, W, 0, 0, 0, 0},
      {0, 1, W, 2 * H, "y", "", -2 * H, 0, 0, -2 * H, 0, 0, 0, 0},
      {0, -1, W, 2 * H, "y", "", H, -H, -H, H, 0, 0, 0, 0},
      {1, 1, 3 * W, 3 * H, "x", "y", -3 * W, 0, 0, -3 * W, -3 * H, 0, 0, -3 * H},
      {-1, -1, 3 * W, 3 * H, "x", "y", W, -2 * W, -2 * W, W, H, -2 * H, -2 * H, H},
      {2, 0, 2 * W, H, "x", "", -2 * W, 0, 0, -2 * W, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.dx << ", " << c.dy << ")");
    // FULL is started as well and must give the same values as OUT: only IN runs the covering way.
    for (S status : {S::IN, S::OUT, S::FULL}) {
      const bool in = status == S::IN;
      auto fade = make<TransitionFade>(data(c.dx, c.dy));
      EXPECT_EQ(fade->back->get_width(), c.bw);
      EXPECT_EQ(fade->back->get_height(), c.bh);
      fade->start(status);
      EXPECT_EQ(fade->tweenStr, c.first);
      EXPECT_EQ(fade->tweenStr2, c.second);
      EXPECT_DOUBLE_EQ(fade->tweenValStart, in ? c.inFrom : c.outFrom) << int(status);
      EXPECT_DOUBLE_EQ(fade->tweenValEnd, in ? c.inTo : c.outTo) << int(status);
      EXPECT_DOUBLE_EQ(fade->tweenValStart2, in ? c.inFrom2 : c.outFrom2);
      EXPECT_DOUBLE_EQ(fade->tweenValEnd2, in ? c.inTo2 : c.outTo2);
      // The cover stands at its start values at once, and the tween ends on the end values.
      const std::string first = c.first;
      auto read = [&](const std::string& p) {
        return p == "alpha" ? fade->back->alpha : p == "x" ? fade->back->x : fade->back->y;
      };
      EXPECT_DOUBLE_EQ(read(first), fade->tweenValStart);
      for (int i = 0; i < 16; ++i) step();
      EXPECT_NEAR(read(first), fade->tweenValEnd, 1e-9);
      // The second property is an empty string unless the direction is diagonal, and then it is
      // "y", so back->y is the field to compare.
      if (!fade->tweenStr2.empty()) {
        EXPECT_NEAR(fade->back->y, fade->tweenValEnd2, 1e-9);
      }
      // All cases share the fixture's tween manager, so each fade is taken down before the next is
      // built.
      fade->destroy();
    }
  }
}

TEST_F(TransitionFadeTest, TheCoversPixels) {
  // Horizontal, to the right: solid on the left half, from the colour at the middle to clear at
  // the right edge; to the left the mirror image. Vertical likewise.
  auto right = make<TransitionFade>(data(1, 0, "fade", 1, 0xFF204060))->back->get_pixels();
  ASSERT_EQ(right->width(), 2 * W);
  // The picture is one pixel thick across the direction of travel, although the sprite reports the
  // full screen height: the sprite stretches it.
  ASSERT_EQ(right->height(), 1);
  EXPECT_EQ(right->getPixel32(0, 0), 0xFF204060u);
  EXPECT_EQ(right->getPixel32(int(W) - 1, 0), 0xFF204060u);
  EXPECT_GE(right->getPixel32(int(W), 0) >> 24, 0xFDu) << "the soft edge starts at the colour";
  for (int shift : {0, 8, 16}) {
    EXPECT_NEAR(double((right->getPixel32(int(W), 0) >> shift) & 0xFF),
                double((0x204060u >> shift) & 0xFF), 1);
  }
  EXPECT_LE(right->getPixel32(int(2 * W) - 1, 0) >> 24, 0x04u);
  // Column 120 lies halfway through the soft half, which spans columns 80 to 159, so the alpha is
  // about half of 255. The tolerance leaves room for the rounding of the gradient.
  EXPECT_NEAR(double(right->getPixel32(int(1.5 * W), 0) >> 24), 128, 4);
  auto left = make<TransitionFade>(data(-1, 0, "fade", 1, 0xFF204060))->back->get_pixels();
  EXPECT_LE(left->getPixel32(0, 0) >> 24, 0x04u);
  EXPECT_GE(left->getPixel32(int(W) - 1, 0) >> 24, 0xFDu);
  EXPECT_EQ(left->getPixel32(int(2 * W) - 1, 0), 0xFF204060u);
  auto down = make<TransitionFade>(data(0, 1))->back->get_pixels();
  ASSERT_EQ(down->width(), 1);
  ASSERT_EQ(down->height(), 2 * H);
  EXPECT_EQ(down->getPixel32(0, int(H) - 1), 0xFF000000u);
  EXPECT_LE(down->getPixel32(0, int(2 * H) - 1) >> 24, 0x05u);
  auto up = make<TransitionFade>(data(0, -1))->back->get_pixels();
  EXPECT_LE(up->getPixel32(0, 0) >> 24, 0x05u);
  EXPECT_EQ(up->getPixel32(0, int(2 * H) - 1), 0xFF000000u);
  // Two covers of one colour going opposite ways keep their own pixels.
  EXPECT_NE(right, left);
  // Read again after the other covers were built, to show that none of them drew into this
  // picture.
  EXPECT_EQ(right->getPixel32(0, 0), 0xFF204060u);

  // Diagonal: the colour's own alpha in the top and left bands, falling across the middle
  // third of the lower-right block's diagonal.
  auto fade = make<TransitionFade>(data(1, 1, "fade", 1, 0x80FF0000));
  auto d = fade->back->get_pixels();
  ASSERT_EQ(d->width(), 3 * W);
  ASSERT_EQ(d->height(), 3 * H);
  EXPECT_EQ(d->getPixel32(5, 5), 0x80FF0000u);
  EXPECT_EQ(d->getPixel32(int(W) + 2, int(H) - 1), 0x80FF0000u) << "the top band";
  // The bands carry the colour's alpha of 0x80, but inside the lower-right block the alpha is that
  // of the gradient, which starts at 0xFF. A half-transparent colour is therefore opaque here.
  EXPECT_EQ(d->getPixel32(int(W) + 2, int(H) + 2), 0xFFFF0000u) << "opaque near the corner";
  EXPECT_EQ(d->getPixel32(int(3 * W) - 1, int(3 * H) - 1), 0x00FF0000u);
  // The block starts at (80, 60) and measures 160 x 120, so (160, 120) is its centre. On the
  // 128-square gradient that is x + y = 128, whose level is 124.
  EXPECT_NEAR(double(d->getPixel32(int(2 * W), int(2 * H)) >> 24), 124, 6) << "the middle";
  EXPECT_FALSE(fade->back->flipX);
  auto flipped = make<TransitionFade>(data(-1, -1));
  // The opposite diagonal mirrors the sprite on both axes, which puts the solid bands at the right
  // and bottom.
  EXPECT_TRUE(flipped->back->flipX);
  EXPECT_TRUE(flipped->back->flipY);
}

// Without a direction the cover is a cached white pixel, stretched to the screen and tinted with
// the colour. The colour sits on the sprite and not in the pixel, so fades of different colours
// can share one graphic and the cache does not grow with each of them.
TEST_F(TransitionFadeTest, OneWhitePixelServesEveryFadeWithoutDirection) {
  EXPECT_FALSE(KtG::bitmap->checkCache(TransitionFade::WHITE_PIXEL));
  auto first = make<TransitionFade>(data(0, 0, "fade", 1, 0xFF336699));
  auto pixel = KtG::bitmap->get(TransitionFade::WHITE_PIXEL);
  ASSERT_TRUE(pixel);
  EXPECT_EQ(pixel->bitmap->getPixel32(0, 0), 0xFFFFFFFFu);
  EXPECT_FALSE(pixel->bitmap->transparent());
  EXPECT_EQ(first->back->get_graphic(), pixel);
  EXPECT_EQ(first->back->color & 0xFFFFFF, 0x336699u) << "tinted";
  EXPECT_EQ(first->back->get_width(), W);
  EXPECT_EQ(first->back->get_height(), H);
  const size_t cached = KtG::bitmap->_cache->size();
  auto second = make<TransitionFade>(data(0, 0));
  EXPECT_EQ(second->back->get_graphic(), pixel);
  EXPECT_EQ(KtG::bitmap->_cache->size(), cached) << "nothing added";
}

TEST_F(TransitionFadeTest, TheFinishComesOneTickAfterTheTweenAndOnlyOnce) {
  auto record = data(1, 0);
  auto fade = make<TransitionFade>(record);
  int reports = 0;
  fade->finishCallback = [&reports] { ++reports; };
  fade->start(S::IN);
  EXPECT_TRUE(fade->_started);
  EXPECT_EQ(fade->_endStatus, S::FULL);
  int steps = 0;
  // Covering to the right moves x from -160 up to 0, so x stays negative until the tween has
  // ended. The limit of 100 keeps a tween that never moves from hanging the test.
  while (fade->back->x < 0 && steps < 100) {
    step();
    ++steps;
  }
  // Fifteen sixtieths of a second add up to just under 0.25 in binary: the tween, like every
  // tween of the engine, ends on the step whose sum reaches its duration, the sixteenth.
  EXPECT_EQ(steps, 16) << "0.25 s at 60 steps a second";
  EXPECT_FALSE(fade->finished) << "never inside the call that saw the end";
  EXPECT_EQ(reports, 0);
  // This is the seventeenth step. The tween reached its end value in the sixteenth, and only now
  // do the flag and the callback follow, together.
  step();
  EXPECT_TRUE(fade->finished);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(fade->_started) << "the fade leaves it set";
  step();
  EXPECT_EQ(reports, 1);
  // A callback set after the finish is never called.
  fade->finishCallback = [&reports] { reports += 10; };
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(reports, 1);
}

// Both fades are built on one record, and starting a fade writes its completion into that record's
// options. The second start replaces the first one's entry while the first tween is still running,
// yet each fade must report exactly once.
TEST_F(TransitionFadeTest, TheSharedOptionsHoldTheLastStartersCompletion) {
  auto record = data(0, 0);
  auto a = make<TransitionFade>(record), b = make<TransitionFade>(record);
  int aReports = 0, bReports = 0;
  a->finishCallback = [&aReports] { ++aReports; };
  b->finishCallback = [&bReports] { ++bReports; };
  a->start(S::IN);
  auto afterA = record->tweenOptions->onComplete;
  step();
  b->start(S::OUT);
  EXPECT_NE(record->tweenOptions->onComplete, afterA) << "the last starter's";
  // Each fade needs 17 steps from its start to its report. The first has one behind it already, so
  // 20 more are enough for both.
  for (int i = 0; i < 20; ++i) step();
  EXPECT_EQ(aReports, 1) << "the earlier tween kept its own";
  EXPECT_EQ(bReports, 1);
  EXPECT_DOUBLE_EQ(a->back->alpha, 1);
  EXPECT_DOUBLE_EQ(b->back->alpha, 0);
}

TEST_F(TransitionFadeTest, ADestroyedFadeIsNeverCalledBack) {
  // The three moments are before any step, about halfway, and one step before the sixteenth, in
  // which the tween would end.
  for (int stepsBefore : {0, 8, 15}) {
    SCOPED_TRACE(stepsBefore);
    auto fade = make<TransitionFade>(data(-1, 0));
    int reports = 0;
    fade->finishCallback = [&reports] { ++reports; };
    fade->start(S::OUT);
    for (int i = 0; i < stepsBefore; ++i) step();
    fade->destroy();
    EXPECT_EQ(fade->back, nullptr);
    // Runs well past the point where the finish would have come, so a completion left behind by
    // destroy() would show up as a report.
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(fade->finished);
    EXPECT_TRUE(tweens->tweens().empty()) << "the tween is gone from the manager";
  }
}

TEST_F(TransitionFadeTest, TheSubStateBuildsItsEffectByType) {
  auto fade = make<Transition>(data(1, 0));
  EXPECT_NE(std::dynamic_pointer_cast<TransitionFade>(fade->_effect), nullptr);
  EXPECT_EQ(fade->get_bgColor(), 0u) << "fully transparent";
  // A scroll factor of 0 keeps the effect in place when the camera moves. It is checked on the
  // effect and on the sprite inside it, and further down on a tile.
  EXPECT_EQ(fade->_effect->scrollFactor->x, 0);
  EXPECT_EQ(std::dynamic_pointer_cast<TransitionFade>(fade->_effect)->back->scrollFactor->y, 0);
  EXPECT_TRUE(fade->members->size() == 1 && (*fade->members)[0] == fade->_effect);
  auto tiles = make<Transition>(data(1, 0, "tiles"));
  auto effect = std::dynamic_pointer_cast<TransitionTiles>(tiles->_effect);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ((*effect->_grpSprites->get_members())[0]->scrollFactor->x, 0);
  // Any other type is refused, naming it: the sub-state could never finish without an effect.
  for (const char* type : {"none", "Fade", "wipe"}) {
    try {
      make<Transition>(data(1, 0, type));
      ADD_FAILURE() << type << " was accepted";
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(e.message().find(std::string("\"") + type + "\""), std::string::npos)
          << e.message();
    }
  }
}

TEST_F(TransitionFadeTest, TheSubStateAdvancesItsEffectTwicePerUpdate) {
  // One tile waiting 0.1 s: it has counted two updates' time after one.
  auto record = make<TransitionData>("tiles", 0xFFFFFFFF, 1, make<KtPoint>(1, 0), vellum::core::Dynamic(),
                                     make<kite::math::KtRect>(0, 0, 64, 32));
  auto t = make<Transition>(record);
  auto effect = std::dynamic_pointer_cast<TransitionTiles>(t->_effect);
  auto last = (*effect->_grpSprites->get_members())[1];
  // A region 64 wide holds two 32-pixel columns, and a duration of 1 s spreads their starts
  // evenly: the second waits 1/2 s. After one update of 0.1 s its count of 0.2 is still below
  // that, so the tile is waiting and the count can be read.
  EXPECT_DOUBLE_EQ(last->_delay, 0.5);
  t->setStatus(S::EMPTY);
  t->start(S::IN);
  t->update(0.1);
  EXPECT_DOUBLE_EQ(last->_count, 0.2);
  // The status table: a look without animation for the tiles; the fade ignores it.
  for (S look : {S::FULL, S::EMPTY}) {
    t->setStatus(look);
    for (const auto& tile : *effect->_grpSprites->get_members()) EXPECT_EQ(tile->status, look);
  }
  auto fade = make<Transition>(data(0, 0));
  auto cover = std::dynamic_pointer_cast<TransitionFade>(fade->_effect)->back;
  fade->setStatus(S::EMPTY);
  EXPECT_DOUBLE_EQ(cover->alpha, 1) << "no look set";
}

TEST_F(TransitionFadeTest, TheFinishCallbackLivesOnTheEffectAndDiesWithTheSubState) {
  auto t = make<Transition>(data(0, 0));
  int reports = 0;
  t->set_finishCallback([&reports] { ++reports; });
  EXPECT_TRUE(t->_effect->finishCallback);
  EXPECT_TRUE(t->get_finishCallback());
  t->start(S::IN);
  // The sub-state advances its effect twice per update, but the fade's progress comes from the
  // tween manager, which step() runs once. The fade therefore still takes 16 steps and is not
  // twice as fast.
  for (int i = 0; i < 16; ++i) step(t);
  EXPECT_EQ(reports, 0) << "the tween has just ended";
  step(t);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(t->get_finishCallback()) << "cleared once called";

  auto gone = make<Transition>(data(0, 0));
  // Keeps the effect alive past the sub-state's destroy(), which drops its own reference, so that
  // the effect's callback can be checked afterwards.
  auto effect = gone->_effect;
  gone->set_finishCallback([&reports] { reports += 10; });
  gone->start(S::IN);
  step(gone);
  gone->destroy();
  EXPECT_EQ(gone->_effect, nullptr);
  EXPECT_FALSE(gone->get_finishCallback());
  // The setter returns what was stored. With no effect left to hold the callback, that is an empty
  // function.
  EXPECT_FALSE(gone->set_finishCallback([&reports] { reports += 100; }))
      << "nothing stored without an effect";
  EXPECT_FALSE(effect->finishCallback);
  // Long enough for the fade to have finished. A surviving callback would have raised the count of
  // 1 by 10 or 100.
  for (int i = 0; i < 20; ++i) step();
  EXPECT_EQ(reports, 1);
}

TEST(GraphicTransTileCircle, SeventeenDiscsGrowingFromTheCentre) {
  auto strip = make<GraphicTransTileCircle>(0, 0);
  ASSERT_EQ(strip->width(), 544);
  ASSERT_EQ(strip->height(), 32);
  // The growth slows after frame 9. A disc as wide as the tile has radius 16 and about 804 pixels,
  // close to the 812 listed there, so later frames can only fill the corners until frame 16 is the
  // whole tile.
  const int32_t counts[17] = {0,   4,   24,  68,  148, 256, 376,  534, 724,
                              812, 880, 932, 964, 1000, 1012, 1020, 1024};
  for (int32_t k = 0; k < 17; ++k) {
    int32_t opaque = 0, other = 0;
    bool edge = false;
    for (int32_t y = 0; y < 32; ++y)
      for (int32_t x = 0; x < 32; ++x) {
        const uint32_t p = strip->getPixel32(k * 32 + x, y);
        opaque += p == 0xFFFFFFFFu;
        // Counts pixels that are neither opaque white nor fully clear. It must stay 0, so the
        // discs have hard edges without smoothing.
        other += p != 0xFFFFFFFFu && p != 0;
        edge = edge || (p && (x == 0 || y == 0 || x == 31 || y == 31));
      }
    EXPECT_EQ(opaque, counts[k]) << "frame " << k;
    EXPECT_EQ(other, 0) << "frame " << k;
    EXPECT_EQ(edge, k >= 9) << "frame " << k << " touches the edges from frame 9";
  }
  // The four pixels around the tile's centre are the whole of frame 1, which matches its count of
  // 4.
  for (int32_t y = 15; y <= 16; ++y)
    for (int32_t x = 15; x <= 16; ++x) EXPECT_EQ(strip->getPixel32(32 + x, y), 0xFFFFFFFFu);
}

TEST(GraphicDiagonalGradient, GreyFallingAlongTheAntiDiagonal) {
  auto g = make<GraphicDiagonalGradient>(0, 0);
  ASSERT_EQ(g->width(), 128);
  ASSERT_EQ(g->height(), 128);
  const std::pair<int32_t, int32_t> levels[] = {{88, 250}, {96, 232}, {104, 208}, {112, 182},
                                                {120, 154}, {128, 124}, {136, 95}, {144, 67},
                                                {152, 41},  {160, 19},  {168, 3}};
  for (const auto& [sum, level] : levels) EXPECT_NEAR(GraphicDiagonalGradient::levelAt(sum), level, 1) << sum;
  int32_t previous = 255;
  // 254 is the largest sum on a 128 x 128 picture, 127 + 127. The level holds at 255 up to 84 and
  // is 0 from 170 on, so the fall takes up about the middle third.
  for (int32_t s = 0; s <= 254; ++s) {
    const int32_t v = GraphicDiagonalGradient::levelAt(s);
    if (s <= 84) {
      EXPECT_EQ(v, 255) << s;
    }
    if (s >= 170) {
      EXPECT_EQ(v, 0) << s;
    }
    EXPECT_LE(v, previous) << "never rises at " << s;
    previous = v;
  }
  // Only x + y counts, and the pixel is opaque grey.
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{0, 128 - 1}, {64, 63}, {127, 0}}) {
    EXPECT_EQ(g->getPixel32(x, y), g->getPixel32(y, x));
    const uint32_t p = g->getPixel32(x, y);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);
    EXPECT_EQ(int32_t(p & 0xFF), GraphicDiagonalGradient::levelAt(x + y));
  }
}

}  // namespace
}  // namespace kite::addons::transition
