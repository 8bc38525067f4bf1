// The battle screen's wave bar and its wave blocks over the sample battle's layout: the
// measures, the track, the counting, the counters, cash-out, the fades and the blocks' icons,
// sigils and tooltips.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/AnchorPoint.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtText.h"
#include "kite/tweens/KtTween.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/WindowSizes.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/hud/UI_EnemyWaveBlock.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Each test starts from the opened sample battle, whose bar is measured but still has no blocks. A
// test then puts in its own waves through `fresh` or `initBlocks`, or copies single blocks that
// never join the bar's list.
class UI_EnemyWaveBarTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    s = openBattle();
    bar = s->_enemyWaveBar;
    ASSERT_TRUE(bar);
    // The clock is static and outlives the test, so its values are kept for TearDown. They are
    // read after the battle opens, so what comes back is the state at the end of SetUp. If the bar
    // is missing, the assertion leaves first and TearDown writes the members' defaults, 1 and 0.
    savedMult = GameClock::timeMult;
    savedElapsed = GameClock::elapsed;
  }
  void TearDown() override {
    GameClock::timeMult = savedMult;
    GameClock::elapsed = savedElapsed;
    BattleScreenFixture::TearDown();
  }
  // The defaults give a wave of three with one sigil. A count of 0 makes a wave that is spent from
  // the start, and empty `locs` make a block without sigils.
  static Ref<EnemyWave> wave(double wait = 10, int32_t count = 3,
                             std::vector<std::string> locs = {"a"}, int32_t level = 1) {
    return make<EnemyWave>("mire_rat", count, level, 1.0, locs, wait, 1.0, 1.0, "", "", "easy");
  }
  // The bar over these waves alone, started, on a track from 0 at `scale` pixels a second.
  void fresh(const std::vector<Ref<EnemyWave>>& waves, double scale = 1) {
    // `initBlocks` works out its own scale from the waits, so the origin and the scale are
    // overwritten after it, not before. With origin 0 and scale 1, a `display_time` of 50 puts a
    // block at x = 50, which lets the tests write times as pixels. Clearing `inactive` last lets
    // `update` move the blocks.
    bar->initBlocks(std::make_shared<UI_EnemyWaveBar::Waves>(waves));
    bar->START_X = bar->START_Y = 0;
    bar->PIX_X_PER_TIME = bar->PIX_Y_PER_TIME = scale;
    bar->inactive = false;
  }
  // Looks in the list again on each call, so an index moves on when a block leaves: once a spent
  // first block is gone, `block(0)` is the next wave's.
  Ref<UI_EnemyWaveBlock> block(size_t i) { return (*bar->list_blocks)[i]; }
  std::string label(const Ref<kite::addons::ui::KtUIButton>& b) { return b->label->text; }

  Ref<test::CountingBattle> s;
  Ref<UI_EnemyWaveBar> bar;
  double savedMult = 1, savedElapsed = 0;
};

// The set-up is spread over frames. Opening the battle measures the panel and shows the total, the
// first step leaves the list empty, and the second builds the blocks together with their
// prototype. The values of the track are therefore checked after two steps.
TEST_F(UI_EnemyWaveBarTest, TheLayoutIsMeasuredOnceAlongTheTop) {
  EXPECT_FALSE(bar->isVertical) << "an 800 x 40 panel";
  ASSERT_TRUE(bar->bar && bar->btn_next && bar->btn_more && bar->block_next && bar->text_waves);
  EXPECT_EQ(bar->getAsset("wave_back"), bar->bar) << "the panel took the region's place";
  // From the 40 pixel panel: 36 / 20 × 40 = 72 wide, and 40 / 2 + 2 = 22 high.
  EXPECT_DOUBLE_EQ(bar->btn_next->get_width(), 72) << "36 / 20 of the panel's height";
  EXPECT_DOUBLE_EQ(bar->btn_next->get_height(), 22) << "half the panel and 2";
  EXPECT_DOUBLE_EQ(bar->btn_next->y, 0);
  EXPECT_DOUBLE_EQ(bar->block_next->y, 18) << "the counter's frame at the panel's bottom";
  EXPECT_TRUE(bar->templatePending()) << "the blocks' template waits for the blocks";
  EXPECT_FALSE(bar->protoWaveBlock);
  EXPECT_FALSE(bar->btn_more->active) << "the more counter never reacts";
  EXPECT_FALSE(bar->btn_cash_out->visible) << "no bonus battle";
  EXPECT_TRUE(bar->list_blocks->empty()) << "the opening's cover hides the track";
  EXPECT_EQ(bar->wavesTotal, static_cast<int32_t>(s->_model->_inactive_waves->size()))
      << "the count shows at once";
  step();
  EXPECT_TRUE(bar->list_blocks->empty()) << "the frame after the opening sets up the menu";
  step();
  EXPECT_EQ(bar->list_blocks->size(), s->_model->_inactive_waves->size() + 0u)
      << "one block per wave of the battle, from the second frame after the opening";
  EXPECT_FALSE(bar->templatePending());
  EXPECT_DOUBLE_EQ(bar->START_X, 72) << "the track starts right of the next button";
  EXPECT_DOUBLE_EQ(bar->START_Y, 0);
  // Blocks moving left are later counted as in view against this margin.
  EXPECT_DOUBLE_EQ(bar->MARGIN_X, 760) << "the more counter's place";
  ASSERT_TRUE(bar->protoWaveBlock);
  EXPECT_DOUBLE_EQ(bar->protoWaveBlock->get_width(), 72) << "as wide as the next button";
  EXPECT_DOUBLE_EQ(bar->protoWaveBlock->get_height(), 40);
  EXPECT_FALSE(bar->protoWaveBlock->icon) << "the template is never shown: it scales no art";
  ASSERT_TRUE(bar->block_gold_assets);
  EXPECT_NE((*bar->block_gold_assets)[0].find("enemy_block_gold"), std::string::npos);
}

TEST_F(UI_EnemyWaveBarTest, TheTrackPositionIsTheNearestPixel) {
  bar->START_X = bar->START_Y = 0;
  // At 40 pixels a second 2.4 gives 96. The time 2.5 / 40 = 0.0625 is exact in binary, so it lands
  // on a true half: 2.5 goes to 3 and −2.5 goes to −2. Halves therefore round upwards, not away
  // from zero.
  bar->PIX_X_PER_TIME = bar->PIX_Y_PER_TIME = 40;
  struct Case {
    double time, offset;
  } cases[] = {{0, 0}, {2.4, 96}, {2.5 / 40, 3}, {-2.5 / 40, -2}};
  for (const auto& c : cases) {
    auto w = wave();
    w->display_time = c.time;
    auto h = bar->getWavePosition(false, *w, nullptr);
    EXPECT_DOUBLE_EQ(h->x, c.offset) << c.time;
    EXPECT_DOUBLE_EQ(h->y, 0);
    // `h` is handed in to be reused, so from here `h` and `v` are one object. The horizontal
    // values had to be checked before this call, which overwrites them.
    auto v = bar->getWavePosition(true, *w, h);
    EXPECT_EQ(v, h) << "the point given is filled";
    EXPECT_DOUBLE_EQ(v->y, c.offset) << c.time;
    EXPECT_DOUBLE_EQ(v->x, 0);
  }
}

TEST_F(UI_EnemyWaveBarTest, BlocksStandOneBlockApartAtTheShortestWait) {
  auto a = wave(10), b = wave(0), c = wave(5);
  bar->initBlocks(std::make_shared<UI_EnemyWaveBar::Waves>(std::vector{a, b, c}));
  ASSERT_EQ(bar->list_blocks->size(), 3u);
  // Of the waits 10, 0 and 5 the 0 is passed over, as dividing by it would give no usable scale.
  // The shortest is then 5, and 72 / 5 = 14.4 pixels a second make one block's width last exactly
  // that wait.
  EXPECT_DOUBLE_EQ(bar->shortestWait, 5) << "a wait of 0 sets no scale";
  EXPECT_DOUBLE_EQ(bar->PIX_X_PER_TIME, 72.0 / 5);
  EXPECT_EQ(bar->wavesTotal, 3);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_DOUBLE_EQ(block(i)->x, 72 + 72.0 * i) << "edge to edge until the waves start";
  bar->inactive = false;
  a->display_time = 3;
  // With the scale of 14.4, times 3 and 8 give 43.2 and 115.2 pixels, which round to 43 and 115.
  // The difference is still 72, so rounding opens no gap and makes no overlap here.
  c->display_time = 3 + bar->shortestWait;
  bar->update(0);
  EXPECT_DOUBLE_EQ(block(2)->x - block(0)->x, 72) << "one block width apart";

  const double scale = bar->PIX_X_PER_TIME;
  // An empty list has no shortest wait, so the earlier scale has to survive for waves added later.
  bar->initBlocks(std::make_shared<UI_EnemyWaveBar::Waves>());
  EXPECT_TRUE(bar->list_blocks->empty());
  EXPECT_DOUBLE_EQ(bar->PIX_X_PER_TIME, scale) << "no wave keeps the scale";
}

TEST_F(UI_EnemyWaveBarTest, ABlockIsInViewOnceMoreThanAQuarterCrossedTheMargin) {
  auto w = wave();
  fresh({w});
  // The counter is set by hand so the numbers expected below are absolute.
  bar->set_wavesCount(0);
  // 742 + a quarter of 72 is exactly the margin at 760.
  w->display_time = 742;
  bar->update(0);
  EXPECT_FALSE(block(0)->hasPassed);
  EXPECT_EQ(bar->wavesCount, 0);
  // 741 + 18 = 759 is the first whole pixel past the margin of 760; at 742 the sum equals it and
  // the block does not count yet. The comparison is strict.
  w->display_time = 741;
  bar->update(0);
  EXPECT_TRUE(block(0)->hasPassed);
  EXPECT_EQ(bar->wavesCount, 1);
  // Moving on well past the margin must not count again: `hasPassed` is already set on this block.
  w->display_time = 100;
  bar->update(0);
  EXPECT_EQ(bar->wavesCount, 1) << "counted once per block";
}

TEST_F(UI_EnemyWaveBarTest, ASpawningWaveTurnsGoldAndCountsOnce) {
  auto w = wave();
  fresh({w});
  bar->set_wavesStarted(0);
  w->display_time = 50;
  // The wave is at 50 while it starts to spawn. The first update that sees this holds the block at
  // `START_X`, here 0, and the second update lets it go to 50, so the two positions below depend
  // on the number of updates.
  w->activated = w->spawning = true;
  bar->update(0);
  auto b = block(0);
  EXPECT_TRUE(b->isSpawning);
  EXPECT_DOUBLE_EQ(b->x, 0) << "held at the track's origin in the step it starts";
  EXPECT_EQ(bar->wavesStarted, 1);
  // The mask drops the alpha byte, so only the colour is compared. A format without a colour reads
  // as 0 and fails the check.
  EXPECT_EQ(b->text_count->textField->get_defaultTextFormat()->color.value_or(0) & 0xFFFFFF,
            0xFFFFFFu)
      << "white outlined texts";
  bar->update(0);
  EXPECT_EQ(bar->wavesStarted, 1) << "counted once";
  EXPECT_DOUBLE_EQ(b->x, 50) << "then it follows its wave again";
}

TEST_F(UI_EnemyWaveBarTest, TheCountersShowTheWavesAndTheEndlessTexts) {
  fresh({wave(), wave(), wave()});
  bar->set_wavesStarted(1);
  bar->set_wavesCount(1);
  // Called directly, so the texts are written without an update. The first label is started over
  // total, 1/3, and the second is the total less the waves already in view, 3 − 1 = 2.
  bar->updateWaveText();
  EXPECT_EQ(bar->text_waves->text, "1/3 waves");
  EXPECT_EQ(label(bar->btn_more), "2\nmore") << "a line break when horizontal";
  bar->set_isInfinite(true);
  bar->set_wavesStarted(2);
  bar->updateWaveText();
  EXPECT_EQ(bar->text_waves->text, "Wave 2");
  EXPECT_EQ(label(bar->btn_more), "   \nmore");
  // The flag is cleared by hand to show that the setter raises it. The update that follows runs on
  // an inactive bar, which must leave the flag up, so the new total is still written once the bar
  // is active.
  bar->waveDirty = false;
  bar->set_wavesTotal(5);
  EXPECT_TRUE(bar->waveDirty);
  bar->inactive = true;
  bar->update(0);
  EXPECT_TRUE(bar->waveDirty) << "an inactive bar keeps its texts";
}

TEST_F(UI_EnemyWaveBarTest, CashOutNeedsBothFlagsInEitherOrder) {
  for (bool bonusFirst : {true, false}) {
    // Clearing both flags gives each order the same start. In the second round it also shows that
    // the button hides again, since it was left visible by the first.
    bar->set_isBonus(false);
    bar->set_isInfinite(false);
    if (bonusFirst) {
      bar->set_isBonus(true);
      EXPECT_FALSE(bar->btn_cash_out->visible);
      bar->set_isInfinite(true);
    } else {
      bar->set_isInfinite(true);
      EXPECT_FALSE(bar->btn_cash_out->visible);
      bar->set_isBonus(true);
    }
    EXPECT_TRUE(bar->allowCashOut) << bonusFirst;
    EXPECT_TRUE(bar->btn_cash_out->visible) << bonusFirst;
  }
  // Outside cash-out mode the next button keeps its caption.
  bar->set_isBonus(false);
  // The caption is read while the bonus flag is off, before cash-out mode replaces it with a
  // number.
  const std::string caption = label(bar->btn_next);
  bar->onOutNext();
  EXPECT_EQ(label(bar->btn_next), caption);
  // The endless flag is still set from the loop's last round, so this one setter brings cash-out
  // mode back.
  bar->set_isBonus(true);
  bar->set_wavesStarted(4);
  bar->onOutNext();
  EXPECT_EQ(label(bar->btn_next), "4");
  EXPECT_EQ(bar->sendNextText, caption);
  // The button now reads "4". Saving its label a second time would replace the stored caption with
  // that number, and `onOverNext` could no longer bring the caption back.
  bar->onOutNext();
  EXPECT_EQ(bar->sendNextText, caption) << "the first caption is kept";
  bar->onOverNext();
  EXPECT_EQ(label(bar->btn_next), caption);
}

TEST_F(UI_EnemyWaveBarTest, ASpentWaveFadesForFadeRateTimesTheSpeed) {
  struct Case {
    double mult;
    double duration;  // -1: at once
  } cases[] = {{1, 1}, {4, 4}, {0, -1}};
  // The fade's duration is `fadeRate` times the time multiplier: 1 × 4 = 4. A multiplier of 0
  // would give no duration at all, so the block is removed within the same update.
  for (const auto& c : cases) {
    auto spent = wave(10, 0), next = wave(10, 2);
    fresh({spent, next});
    bar->fadeRate = 1;
    GameClock::timeMult = c.mult;
    // The reference is taken before the update, because at multiplier 0 the block leaves the list
    // during it and can't be found there afterwards.
    auto b = block(0);
    bar->update(0);
    EXPECT_TRUE(b->fadingOut) << c.mult;
    if (c.duration < 0) {
      EXPECT_EQ(bar->list_blocks->size(), 1u) << "gone at once, no hole left";
      EXPECT_EQ(block(0)->info, next);
    } else {
      ASSERT_TRUE(b->fadeTween) << c.mult;
      EXPECT_DOUBLE_EQ(b->fadeTween->duration, c.duration);
      EXPECT_TRUE(b->finished);
      bar->update(0);
      EXPECT_FALSE(b->fadeTween->duration == 0) << "one fade per block";
      // Calling the tween's handler by hand ends the fade without stepping through its frames; the
      // handler finds the block to remove from the tween it is given.
      bar->onFadeBlock(b->fadeTween);
      ASSERT_EQ(bar->list_blocks->size(), 1u);
      EXPECT_EQ(block(0)->info, next);
    }
  }
  // The last block going disables the next button.
  GameClock::timeMult = 0;
  auto last = wave(10, 0);
  fresh({last});
  // The button is asked for first, so its being inactive below comes from the update that empties
  // the list.
  bar->showSendNext(true);
  bar->update(0);
  EXPECT_TRUE(bar->list_blocks->empty());
  EXPECT_FALSE(bar->btn_next->active);
}

TEST_F(UI_EnemyWaveBarTest, ABarFadeHoldsTheBlocksAndEndsForAllAtTheFirstEmpty) {
  auto a = wave(), b = wave();
  fresh({a, b});
  a->display_time = 10;
  b->display_time = 20;
  // Puts the blocks at 10 and 20 before the fade starts, so that a later move could be seen.
  bar->update(0);
  block(1)->set_alpha(0.6);
  bar->set_wavesStarted(0);
  bar->startFade();
  EXPECT_DOUBLE_EQ(bar->fadeRate, 1) << "one second without a time";
  // At rate 1, half a second takes a full block from 1 to 0.5, and the block set to 0.6 would be
  // at 0.1. Neither is at 0, so the fade goes on; the second half second ends it.
  GameClock::elapsed = 0.5;
  // The wave moves on to 5 while its block fades. The block staying at 10 shows that a fading bar
  // does not follow its waves.
  a->display_time = 5;
  bar->update(0.5);
  EXPECT_DOUBLE_EQ(block(0)->x, 10) << "fading blocks do not move";
  EXPECT_DOUBLE_EQ(block(0)->alpha, 0.5);
  EXPECT_EQ(bar->wavesStarted, 2) << "each uncounted block counts as started";
  EXPECT_TRUE(bar->isFading);
  bar->update(0.5);
  EXPECT_FALSE(bar->isFading) << "the first block at 0 ends the fade";
  EXPECT_DOUBLE_EQ(bar->fadeRate, 0);
  EXPECT_EQ(bar->wavesStarted, 2);
}

TEST_F(UI_EnemyWaveBarTest, FocusRectanglesFindBlocksByIndexTypeOrLocation) {
  // Both waves are of the same type and differ in their locations, so a search by type finds a
  // block whichever it meets first, while "c" belongs to the second wave alone.
  auto a = wave(10, 3, {"a"}), b = wave(10, 3, {"b", "c"});
  fresh({a, b});
  EXPECT_FALSE(bar->getWaveBlockRectFocusIcon()) << "no index and no type";
  auto r = bar->getWaveBlockRect(1);
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->x, block(1)->x);
  EXPECT_FALSE(bar->getWaveBlockRect(5));
  // An index of −1 turns the search over to the name given after it.
  ASSERT_TRUE(bar->getWaveBlockRect(-1, "mire_rat"));
  EXPECT_FALSE(bar->getWaveBlockRect(-1, "c")) << "a type, not a location";
  auto sigil = bar->getWaveBlockRectFocusSigil(-1, "c");
  ASSERT_TRUE(sigil);
  // A sigil's focus is the right third of the block: 72 / 3 = 24 wide, starting 48 from its left
  // edge. The icon's focus is a third as well.
  EXPECT_DOUBLE_EQ(sigil->width, 24);
  EXPECT_DOUBLE_EQ(sigil->x, block(1)->x + 48);
  EXPECT_DOUBLE_EQ(bar->getWaveBlockRectFocusIcon(0)->width, 24);
}

TEST_F(UI_EnemyWaveBarTest, AnAddedWaveStandsAtItsTrackPlace) {
  fresh({wave()});
  auto later = wave();
  // The time is set before the wave is added, because the place is worked out in `addWave` and no
  // update follows here.
  later->display_time = 30;
  bar->addWave(later);
  ASSERT_EQ(bar->list_blocks->size(), 2u);
  EXPECT_DOUBLE_EQ(block(1)->x, 30);
  // The total is not taken from the length of the list: there are two blocks now and the total is
  // still 1.
  EXPECT_EQ(bar->wavesTotal, 1) << "the total stays";
}

// ---- the blocks

TEST_F(UI_EnemyWaveBarTest, ABlockShowsItsCountLevelIconAndSigils) {
  // The copy is not in the bar's list, so the test holds the only handle it uses and destroys the
  // block itself at the end.
  auto b = bar->copyBlock(wave(10, 12, {"a", "b", "c"}, 7), nullptr);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->text_count->text, "x12");
  EXPECT_EQ(b->text_level->text, "lvl 7");
  ASSERT_TRUE(b->icon);
  EXPECT_TRUE(kite::KtG::bitmap->checkCache("wave_trim_mire_rat"));
  // The icon sits in the left third, or from 2 pixels in when wider, and ends where the
  // count's letters start, standing nearer the edge when it must.
  const double bw = b->get_width(), bh = b->get_height();
  const double iw = b->icon->get_width(), ih = b->icon->get_height();
  const double letters = std::trunc(b->text_count->textField->getLineMetrics(0).x);
  const double ix = std::min(iw < bw / 3 ? (bw / 3 - iw) * 0.5 : 2, letters - iw);
  // Art lower than three quarters of the block is centred; taller art stands one pixel above the
  // bottom. In a 40 pixel block the limit is 30: art of 32 would start at 40 − 32 − 1 = 7.
  const double iy = ih < bh * 0.75 ? (bh - ih) * 0.5 : bh - ih - 1;
  EXPECT_DOUBLE_EQ(b->icon->x - b->back->x, std::trunc(std::max(0.0, ix)));
  EXPECT_LE(b->icon->x - b->back->x + iw, letters) << "the icon stands on the count";
  EXPECT_DOUBLE_EQ(b->icon->y - b->back->y, std::trunc(iy));
  // Three sigils of 14 pixels: a triangle in the right third of a 72 x 40 back.
  ASSERT_EQ(b->sigils.size(), 3u);
  // The right third of the back is centred on x = 60, and the lower pair stands 8 pixels to each
  // side of it. `v` is about 7.06, so after taking off half a sigil the top one starts at 20 −
  // 7.06 − 7 = 5.94, cut to 5, and the lower ones at 20.06, cut to 20.
  const double v = std::sqrt(3.0) / 4 * 14 + 1;
  const double want[3][2] = {{60 - 7, 20 - v - 7}, {52 - 7, 20 + v - 7}, {68 - 7, 20 + v - 7}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(b->sigils[i]->x - b->back->x, std::trunc(want[i][0])) << i;
    EXPECT_DOUBLE_EQ(b->sigils[i]->y - b->back->y, std::trunc(want[i][1])) << i;
    EXPECT_EQ(b->sigils[i]->animation->frameIndex, static_cast<int32_t>(i)) << "a, b, c";
  }
  b->destroy();
}

// The sprite's pixels in each frame of its graphic.
std::vector<std::vector<uint32_t>> framesOf(const Ref<kite::KtSprite>& sprite) {
  std::vector<std::vector<uint32_t>> frames;
  // A sprite without an animation still has one picture to compare.
  const int32_t n = sprite->animation ? sprite->numFrames : 1;
  for (int32_t i = 0; i < n; ++i) {
    if (sprite->animation) sprite->animation->set_frameIndex(i);
    // `framePixels` holds the current frame alone, so it has to be drawn again after each change
    // of index before its pixels are read.
    sprite->calcFrame(true);
    frames.push_back(sprite->framePixels->getVector(sprite->framePixels->rect()));
  }
  // Back to the first frame, so that reading the sprite leaves it in its up state and not in the
  // last one visited.
  if (sprite->animation) sprite->animation->set_frameIndex(0);
  return frames;
}

// A block's back is the prototype's, state for state and pixel for pixel, and stays so when
// both turn gold: nothing of a button's stock graphic is left in a copy.
TEST_F(UI_EnemyWaveBarTest, ACopiedBlocksBackIsThePrototypesInEveryState) {
  auto b = bar->copyBlock(wave(), nullptr);
  ASSERT_TRUE(b) << "the first copy makes the template";
  ASSERT_TRUE(bar->protoWaveBlock && bar->block_gold_assets);
  // Held from before the gold round, so the comparison relies on `setGold` repainting this button
  // in place. The plain round comes first because nothing here turns a block back.
  const auto proto = bar->protoWaveBlock->back;
  for (bool gold : {false, true}) {
    SCOPED_TRACE(gold ? "gold" : "plain");
    if (gold) {
      const auto& art = *bar->block_gold_assets;
      const UI_EnemyWaveBlock::Graphics graphics = std::vector<std::string>(art.begin(), art.end());
      bar->protoWaveBlock->setGold(true, graphics);
      b->setGold(true, graphics);
    }
    EXPECT_DOUBLE_EQ(b->back->get_width(), proto->get_width());
    EXPECT_DOUBLE_EQ(b->back->get_height(), proto->get_height());
    const auto mine = framesOf(b->back), theirs = framesOf(proto);
    // Checked before the comparison, since two backs that had both lost their states would also be
    // equal.
    ASSERT_EQ(mine.size(), 3u) << "up, over, down";
    EXPECT_EQ(mine, theirs);
  }
  b->destroy();
}

TEST_F(UI_EnemyWaveBarTest, SigilsComeFromTheOriginalSheetUpTo126Pixels) {
  // Both values are a ninth of the argument: 126 / 9 = 14 and 135 / 9 = 15.
  EXPECT_DOUBLE_EQ(UI_EnemyWaveBlock::sigilSize(126), 14);
  EXPECT_DOUBLE_EQ(UI_EnemyWaveBlock::sigilSize(135), 15);
  const auto five = UI_EnemyWaveBlock::sigilCentres(5, 0, 0, 72, 40);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_DOUBLE_EQ(five[4].first, 60) << "the fifth between the rows";
  EXPECT_DOUBLE_EQ(five[4].second, 20 - 1);
  // The result can be shorter than the count asked for, so a caller must go by the size of the
  // result and not by its number of locations.
  EXPECT_EQ(UI_EnemyWaveBlock::sigilCentres(7, 0, 0, 72, 40).size(), 5u) << "the first five";
  EXPECT_TRUE(UI_EnemyWaveBlock::sigilCentres(0, 0, 0, 72, 40).empty());
  auto b = bar->copyBlock(wave(10, 3, {"e", "z"}), nullptr);
  ASSERT_EQ(b->sigils.size(), 2u);
  EXPECT_EQ(b->sigils[0]->animation->frameIndex, 4);
  EXPECT_EQ(b->sigils[1]->animation->frameIndex, 0) << "an unknown location shows the first";
  b->destroy();
  auto none = bar->copyBlock(wave(10, 3, {}), nullptr);
  EXPECT_TRUE(none->sigils.empty());
  none->destroy();
}

TEST_F(UI_EnemyWaveBarTest, TheTooltipHangsByTheEdgeTheBlockStandsOn) {
  auto tips = s->tooltips;
  ASSERT_TRUE(tips);
  // The entry is returned by reference into the manager's list. The test uses it only while its
  // block exists and destroys the block last.
  auto entryOf = [&](const Ref<UI_EnemyWaveBlock>& b) -> kite::addons::ui::KtUITooltipEntry& {
    const int32_t i = tips->findThing(b);
    EXPECT_GE(i, 0);
    return tips->list[static_cast<size_t>(i)];
  };
  struct Case {
    double x, y;
    // Exactly one coordinate at 0 tells which edge the block stands on: y = 0 with x = 100 is a
    // bar along the top, x = 0 with y = 100 one down the side. At (0, 0) and (100, 100) the edge
    // can't be told, so no anchor is set.
    const char* side;  // none: the manager's default
  } cases[] = {{100, 0, "bottom"}, {0, 100, "center"}, {0, 0, nullptr}, {100, 100, nullptr}};
  for (const auto& c : cases) {
    auto back = make<kite::addons::ui::KtUIButton>(0.0, 0.0, std::string());
    back->resize(72, 40);
    // Built without the bar, so its position alone can decide the anchor.
    auto b = make<UI_EnemyWaveBlock>(c.x, c.y, back,
                                     make<kite::text::KtText>(0.0, 0.0, 72.0, std::string("x")),
                                     make<kite::text::KtText>(0.0, 0.0, 72.0, std::string("l")),
                                     wave());
    auto& entry = entryOf(b);
    if (c.side) {
      ASSERT_TRUE(entry.data->anchor) << c.x << "," << c.y;
      EXPECT_EQ(entry.data->anchor->y->side, c.side);
    } else {
      EXPECT_FALSE(entry.data->anchor) << c.x << "," << c.y;
    }
    EXPECT_FALSE(entry.enabled) << "disabled until in view";
    // The entry has to follow the flag both ways, so a block that is not in view shows no tooltip.
    b->set_hasPassed(true);
    EXPECT_TRUE(entry.enabled);
    b->set_hasPassed(false);
    EXPECT_FALSE(entry.enabled);
    EXPECT_EQ(entry.data->title.value_or(""),
              UU::sysTxt(hub->factory_enemy->getEnemyParams("mire_rat")->flavor_name.value_or(""),
                         "u", true));
    EXPECT_DOUBLE_EQ(*entry.data->style->titleWidth, 72 - 10);
    b->destroy();
  }
  // Two immunities widen the tooltip by 1.4.
  auto params = hub->factory_enemy->getEnemyParams("mire_rat");
  ASSERT_TRUE(params && params->stats);
  // These stats belong to the hub and are shared by every wave of the type. The list is swapped
  // for a new one just for the copy, then put back at once, so blocks made later do not see the
  // immunities.
  auto saved = params->stats->immune;
  params->stats->immune = std::make_shared<CreatureStats::Names>(CreatureStats::Names{"fire", "ice"});
  auto wide = bar->copyBlock(wave(), nullptr);
  params->stats->immune = saved;
  // 72 × 1.4 = 100.8, cut to 100, less 10 gives a body width of 90.
  EXPECT_DOUBLE_EQ(*entryOf(wide).data->style->bodyWidth, std::trunc(72 * 1.4) - 10);
  wide->destroy();
}

// At every window size a block's icon keeps clear of its count, which stands centred across the
// block: pixel art drawn by whole steps came out wider than its design at 768 rows and ran under
// "x3".
using WaveBlockIconSizeTest = testing::AtWindowSize<test::BattleScreenFixture>;

TEST_P(WaveBlockIconSizeTest, TheIconKeepsClearOfTheCount) {
  auto battle = openBattle();
  ASSERT_TRUE(battle->_enemyWaveBar);
  for (const std::string type : {"mire_rat", "bog_hulk"}) {
    SCOPED_TRACE(type);
    // The trimmed picture is cached under the type's name, with no size in the key. Removing it
    // makes the copy below trim the art for this window instead of taking a picture left from
    // another size.
    kite::KtG::bitmap->removeByKey("wave_trim_" + type);
    auto b = battle->_enemyWaveBar->copyBlock(
        make<EnemyWave>(type, 3, 1, 1.0, std::vector<std::string>{"a"}, 10.0, 1.0, 1.0, "", "",
                        "easy"),
        nullptr);
    ASSERT_TRUE(b && b->icon && b->text_count && b->text_count->textField);
    // The design lets the art reach 2 of its pixels into the count's box.
    const double countLeft =
        (b->get_width() - b->text_count->textField->get_textWidth()) / 2 + b->back->x;
    // The allowance grows with the window, plus one pixel for rounding: at 768 rows it is 2 × 768
    // / 600 + 1 = 3.56 pixels.
    EXPECT_LE(b->icon->x + b->icon->get_width(), countLeft + 2 * GetParam().height / 600.0 + 1)
        << "the icon " << b->icon->get_width() << " wide in a block " << b->get_width();
    b->destroy();
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, WaveBlockIconSizeTest,
                         ::testing::ValuesIn(testing::WINDOW_SIZES), testing::windowSizeName);

}  // namespace
}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// A box of the window's pixels, ends included; empty when x1 < x0.
struct PixelBox {
  // The limits start inside out, so the first point added becomes both corners and a box without
  // points reads as empty. Ask `empty()` before `w()` or `h()`: on the starting limits their
  // subtraction overflows.
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  bool empty() const { return x1 < x0; }
  // The 1 is there because both ends belong to the box: from 3 to 5 is 3 pixels wide.
  int32_t w() const { return x1 - x0 + 1; }
  int32_t h() const { return y1 - y0 + 1; }
  bool contains(int32_t x, int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  void add(int32_t x, int32_t y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
};

// What of a block a player sees, each part where it is drawn, against the block's back.
struct DrawnBlock {
  PixelBox back, icon, count, level, sigil;
  // The icon's pixels (the window's x, y), to find any inside the count's letters.
  std::vector<std::pair<int32_t, int32_t>> iconPixels;
};

// The wave bar as drawn at the sizes a player meets, 1,050 rows and full screen among them
// (where the field's pictures take their whole step of 2): each block is the 800 x 600 block
// scaled by the window's height, its icon, count, level and sigil where they stand there and
// as large, and no icon pixel among a count's letters. The icons took the whole step in
// blocks that grow by 1.75 and 1.8 and stood on "x4" and "x1", the counts stood centred in a
// field of the design's width, and the sigils kept their 14 pixels.
class WaveBarDrawnTest : public testing::AtWindowSize<test::BattleScreenFixture> {
 protected:
  Ref<vellum::display::BitmapData> shot() {
    // The pointer is drawn into the window too and would otherwise add its own pixels to the
    // picture.
    kite::KtG::mouse->set_visible(false);
    // Drawn again as it stands, nothing stepped.
    game->draw();
    auto picture = make<vellum::display::BitmapData>(stageWidth, stageHeight, false, 0xFF000000u);
    picture->draw(*game);
    return picture;
  }
  // The pixels the sprite paints: those the picture changes at when it is hidden.
  std::vector<std::pair<int32_t, int32_t>> paintedBy(kite::KtSprite& part,
                                                    const vellum::display::BitmapData& all) {
    // `all` must show the same state with the part visible, or other changes would be taken for
    // the part. Pixels covered by something above, or equal to what lies behind, are not found; a
    // box needs just the outermost ones. The part is shown again before returning, so the parts
    // can be measured one after another.
    part.set_visible(false);
    auto without = shot();
    part.set_visible(true);
    std::vector<std::pair<int32_t, int32_t>> pixels;
    for (int32_t y = 0; y < all.height(); ++y)
      for (int32_t x = 0; x < all.width(); ++x)
        if (all.getPixel32(x, y) != without->getPixel32(x, y)) pixels.emplace_back(x, y);
    return pixels;
  }
  PixelBox boxOf(const std::vector<std::pair<int32_t, int32_t>>& pixels) {
    PixelBox box;
    for (const auto& [x, y] : pixels) box.add(x, y);
    return box;
  }
  // Every block of the opening battle's bar (x4 and x6 rats, a hulk), as drawn.
  std::vector<DrawnBlock> drawnBlocks() {
    auto battle = openBattle();
    step(30);
    auto bar = battle->_enemyWaveBar;
    EXPECT_TRUE(bar && bar->list_blocks);
    std::vector<DrawnBlock> out;
    // EXPECT does not stop the function, and ASSERT can't be used in one that returns a value, so
    // the early return guards the reads below.
    if (!bar || !bar->list_blocks) return out;
    bar->buildBlocks();
    const auto all = shot();
    for (const auto& b : *bar->list_blocks) {
      // The icon and the first sigil are read without a check below. A block left out here is
      // still noticed, as the test asks for exactly three.
      if (!b || !b->icon || b->sigils.empty()) continue;
      DrawnBlock d;
      d.back = boxOf(paintedBy(*b->back, *all));
      d.iconPixels = paintedBy(*b->icon, *all);
      d.icon = boxOf(d.iconPixels);
      d.count = boxOf(paintedBy(*b->text_count, *all));
      d.level = boxOf(paintedBy(*b->text_level, *all));
      d.sigil = boxOf(paintedBy(*b->sigils[0], *all));
      out.push_back(d);
    }
    return out;
  }
};

// A part of a block as drawn at 800 x 600: its place against the back's corner and its size.
struct Part {
  const char* what;
  int32_t x, y, w, h;
  PixelBox DrawnBlock::*box;
};

TEST_P(WaveBarDrawnTest, EachBlockIsThe800x600BlockScaledWithNothingOverItsCount) {
  // The scale follows the window's height alone: 1080 / 600 = 1.8 and 1050 / 600 = 1.75. At 1.8
  // the back is expected at 129.6 × 72 pixels, within one.
  const double k = GetParam().height / 600.0;
  // The rats' blocks and the hulk's, as this test measures them at 800 x 600.
  const Part RAT[] = {{"the icon", 1, 14, 25, 12, &DrawnBlock::icon},
                      {"the count", 26, 6, 20, 13, &DrawnBlock::count},
                      {"the level", 24, 26, 25, 7, &DrawnBlock::level},
                      {"the sigil", 53, 13, 14, 14, &DrawnBlock::sigil}};
  const Part HULK[] = {{"the icon", 0, 8, 23, 24, &DrawnBlock::icon},
                       {"the count", 26, 6, 20, 13, &DrawnBlock::count},
                       {"the level", 24, 26, 25, 7, &DrawnBlock::level},
                       {"the sigil", 53, 13, 14, 14, &DrawnBlock::sigil}};
  const auto blocks = drawnBlocks();
  ASSERT_EQ(blocks.size(), 3u) << "x4 and x6 rats, a hulk";
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE("block " + std::to_string(i));
    const DrawnBlock& d = blocks[i];
    ASSERT_FALSE(d.back.empty());
    EXPECT_NEAR(d.back.w(), 72 * k, 1) << "the back";
    EXPECT_NEAR(d.back.h(), 40 * k, 1) << "the back";
    // The first two blocks are the rats' and the third is the hulk's, so the tables depend on the
    // order of the waves.
    for (const Part& p : i < 2 ? RAT : HULK) {
      // `box` is a pointer to member, so each row of the table picks the part of the drawn block
      // it is compared with.
      const PixelBox& b = d.*p.box;
      ASSERT_FALSE(b.empty()) << p.what << " is not drawn";
      // Two of the design's pixels for its place, a tenth and a pixel for its size.
      EXPECT_NEAR(b.x0 - d.back.x0, p.x * k, 2 * k) << p.what << " across";
      EXPECT_NEAR(b.y0 - d.back.y0, p.y * k, 2 * k) << p.what << " down";
      // For the rats' icon at 1.8 this is 25 × 1.8 = 45 pixels, give or take 4.5 + 1 = 5.5.
      EXPECT_NEAR(b.w(), p.w * k, p.w * k / 10 + 1) << p.what << "'s width";
      EXPECT_NEAR(b.h(), p.h * k, p.h * k / 10 + 1) << p.what << "'s height";
    }
    int32_t over = 0;
    // The count is tested as a box, so an icon pixel in the gap between two letters is counted as
    // well.
    for (const auto& [x, y] : d.iconPixels) over += d.count.contains(x, y);
    EXPECT_EQ(over, 0) << "icon pixels among the count's letters";
  }
}

// The scales are 1, 1.2, 1.75 and 1.8. The first checks the tables themselves at the size they
// were measured at.
INSTANTIATE_TEST_SUITE_P(Windows, WaveBarDrawnTest,
                         ::testing::Values(testing::WindowSize{800, 600},
                                           testing::WindowSize{1280, 720},
                                           testing::WindowSize{1680, 1050},
                                           testing::WindowSize{1920, 1080}),
                         testing::windowSizeName);

}  // namespace
}  // namespace com::corvanta::vexil
