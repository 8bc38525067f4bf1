/*
 * Checks how a NumberEffect picks its glyph set, places and scales itself, waits, bounces and
 * ends. The fixture loads two glyph sheets; record() builds the params and number() an effect from
 * them, whose end callback appends its pointer to the shared list `ended`. Time passes only
 * through update(), so each test decides the steps itself. The two tests that compare HD with
 * original sizes list both params in the hub and switch the style before building each effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextLayout.h"
#include "vexil/effects/NumberEffect.h"

namespace com::corvanta::vexil::test {
namespace {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

class NumberEffectTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    // 80 by 12 holds ten tiles of 8 by 12, and 168 by 84 holds 21 × 7 = 147, the count ALL_CHARS
    // decodes to below.
    addSheet("assets/gfx/digits.png", 80, 12);
    addSheet("assets/gfx/letters.png", 21 * 8, 7 * 12);
  }
  // Only the exact text "num" takes the digits sheet; any other spelling, "NUM" included, would be
  // given the letters sheet.
  Ref<NumberEffectParams> record(bool hd, const std::string& chars, double size = 1,
                                 int32_t chopWide = 0) {
    return make<NumberEffectParams>(0, size, chars == "num" ? "digits" : "letters",
                                    make<KtPoint>(8.0, 12.0), 1, 0xff000000u, hd, chars, 0,
                                    chopWide);
  }
  // Each call makes a new start point, because a centred number writes its shift into the point it
  // is given.
  Ref<NumberEffect> number(const Ref<NumberEffectParams>& p, const std::string& text,
                           double square = 32, bool center = false, bool delayed = false,
                           double delay = NumberEffect::DELAY_TIME) {
    return make<NumberEffect>(p, text, square, make<KtPoint>(100.0, 200.0), center, delayed, delay,
                              [this](const Ref<NumberEffect>& n) { ended.push_back(n.get()); });
  }
  // Raw pointers, kept for their count and identity only: they do not keep an ended effect alive.
  std::vector<NumberEffect*> ended;
};

TEST_F(NumberEffectTest, GlyphSetsAndTheirCharacters) {
  // Addresses are compared, so glyphSet must hand out the shared constant itself. Any name not
  // known as "num", the empty one included, falls back to ALL_CHARS.
  for (const char* chars : {"Num", "NUM", "num"})
    EXPECT_EQ(&NumberEffect::glyphSet(chars), &NumberEffect::NUM_CHARS) << chars;
  for (const char* chars : {"all", "ALL", "", "digits"})
    EXPECT_EQ(&NumberEffect::glyphSet(chars), &NumberEffect::ALL_CHARS) << chars;
  // Decoded so that an index counts characters, not UTF-8 bytes. The fixed places catch a
  // character slipped in or dropped: U+0410 at 118 puts U+0429, 25 code points on, at 143, but
  // U+042F, six further, only three places later, so the run cannot be reckoned by code point to
  // its end.
  const std::u32string all = vellum::text::TextLayout::decodeUtf8(NumberEffect::ALL_CHARS);
  ASSERT_EQ(all.size(), 147u);
  EXPECT_EQ(all[0], U' ');
  EXPECT_EQ(all[58], U'Z');
  EXPECT_EQ(all[59], U'Ä');
  EXPECT_EQ(all[87], U'救');
  EXPECT_EQ(all[101], U'\uFF01');
  EXPECT_EQ(all[102], U'\u30E2');
  EXPECT_EQ(all[103], U'Ǎ');
  EXPECT_EQ(all[118], U'\u0410');
  EXPECT_EQ(all[143], U'\u0429');
  EXPECT_EQ(all[146], U'\u042F');
  EXPECT_EQ(vellum::text::TextLayout::decodeUtf8(NumberEffect::WIDE_CHARS).size(), 18u);
}

TEST_F(NumberEffectTest, TextsShowInUpperCaseOfAToZOnly) {
  auto n = number(record(false, "all"), "miss");
  EXPECT_EQ(n->text, "MISS");
  // set_text raises a to z just as the constructor does; ä and ж keep their lower case.
  n->set_text("crit ä ж");
  EXPECT_EQ(n->text, "CRIT ä ж");
}

TEST_F(NumberEffectTest, SpacingFollowsTheGlyphSetAndTheWideCharacters) {
  struct Case {
    bool hd;
    const char* chars;
    const char* text;
    double letter, line;
  };
  // s = 1 (the square scale of 32) × 4 / 2 × 1.5 = 3; chop_wide 2.
  const Case cases[] = {
      {true, "num", "123", -6, 0},   {true, "all", "", -6, 0},    {true, "all", "42", -6, 0},
      {true, "all", "MISS", -6, 0},  {true, "all", "ミス", 0, 6},  {true, "all", "ЩИТ", 0, 6},
      {false, "all", "ミス", 0, 0},  {false, "num", "7", 0, 0},
  };
  // The chop of 2 times the scale of 3 gives 6. Plain HD text, the empty one included, closes up
  // by it between letters; text with wide characters keeps its letters apart and adds it between
  // lines. Without HD the same chop changes nothing, and the size of 1.5 still gives a scale of 1.
  for (const Case& c : cases) {
    auto n = number(record(c.hd, c.chars, 1.5, 2), c.text);
    SCOPED_TRACE(std::string(c.chars) + " " + c.text);
    EXPECT_DOUBLE_EQ(n->theScale, c.hd ? 3 : 1);
    EXPECT_EQ(n->letterSpacing, c.letter);
    EXPECT_EQ(n->lineSpacing, c.line);
  }
}

TEST_F(NumberEffectTest, PlacedHalfItsWidthLeftOrCentredInItsSquare) {
  // Two digits of 8 make a width of 16, so x starts half of that, 8, left of 100.
  auto plain = number(record(false, "num"), "12");
  EXPECT_DOUBLE_EQ(plain->get_width(), 16);
  EXPECT_DOUBLE_EQ(plain->x, 100 - 8);
  EXPECT_DOUBLE_EQ(plain->y, 200);
  // Kept in a variable to show that the effect holds this very object: centring moves it to 100 +
  // 8 = 108, so a caller that uses one point for several centred numbers would carry the shift
  // along.
  auto start = make<KtPoint>(100.0, 200.0);
  auto centred = make<NumberEffect>(record(false, "num"), "12", 32, start, true);
  EXPECT_DOUBLE_EQ(start->x, 100 + (32 - 16) * 0.5) << "the caller's point moves";
  EXPECT_DOUBLE_EQ(start->y, 200 + (32 - centred->get_height()) * 0.5);
  EXPECT_EQ(centred->start, start);
  EXPECT_DOUBLE_EQ(centred->point->x, start->x);
}

// A number of the HD style stands at the size of its kind's original number, at every square:
// its sheet of glyphs twice as fine drawn at half the original's whole step, where it took the
// HD square's own scale (two thirds of the original's at 1,080 rows).
TEST_F(NumberEffectTest, AnHDNumberStandsAtItsOriginalTwinsSize) {
  addSheet("assets/gfx/digits_hd.png", 160, 24);
  auto original = record(false, "num");
  auto fine = make<NumberEffectParams>(0, 1, "digits_hd", make<KtPoint>(16.0, 24.0), 2,
                                       0xff000000u, true, "num", 0, 0);
  hub->list_number_effects->push_back(original);
  hub->list_number_effects->push_back(fine);
  for (double square : {28.0, 32.0, 40.0, 56.0, 84.0}) {
    SCOPED_TRACE(square);
    // The original is built before the style turns HD but measured after, so the comparison relies
    // on its size being settled when it was made.
    setHD(false);
    auto o = number(original, "21", square);
    setHD(true);
    auto f = number(fine, "21", square);
    // A height of 0 would make the tolerance 0 too, and two empty numbers would pass as equal.
    ASSERT_GT(o->get_height(), 0);
    EXPECT_NEAR(f->get_height(), o->get_height(), o->get_height() / 10);
    EXPECT_NEAR(f->get_width(), o->get_width(), o->get_width() / 10);
  }
}

// A glyph sheet of the set's tiles, each clear but for the rows from `top` on, `rows` of them.
Ref<vellum::display::BitmapData> inkedSheet(int32_t columns, int32_t lines, int32_t tileW,
                                            int32_t tileH, int32_t top, int32_t rows) {
  auto sheet = make<vellum::display::BitmapData>(columns * tileW, lines * tileH, true, 0u);
  // The remainder repeats the band in each line of tiles: with tiles 28 high, top 7 and 14 rows,
  // rows 7 to 20 of every tile are white.
  for (int32_t y = 0; y < sheet->height(); ++y)
    if (y % tileH >= top && y % tileH < top + rows)
      for (int32_t x = 0; x < sheet->width(); ++x) sheet->setPixel32(x, y, 0xFFFFFFFFu);
  return sheet;
}

// The HD glyphs may stand in a roomier tile than their twins (the game's "all" sheets: figures
// 14 of 28 rows against 7 of 12): a number's figures, not its tiles, stand at the original's
// height in both glyph sets at every square, where the tiles' ratio drew them 0.86 as tall.
TEST_F(NumberEffectTest, AnHDNumbersFiguresStandAtTheOriginalsHeightWhateverItsTile) {
  hub->factory_effect = factory;
  const struct {
    const char* chars;
    int32_t columns, lines;
  } sets[] = {{"num", 10, 1}, {"all", 21, 7}};
  for (const auto& set : sets) {
    SCOPED_TRACE(set.chars);
    const std::string o = std::string("orig_") + set.chars, f = std::string("hd_") + set.chars;
    addImage("assets/gfx/" + o + ".png", inkedSheet(set.columns, set.lines, 8, 12, 2, 7));
    addImage("assets/gfx/" + f + ".png", inkedSheet(set.columns, set.lines, 20, 28, 7, 14));
    auto original = make<NumberEffectParams>(3, 1, o, make<KtPoint>(8.0, 12.0), 1, 0xff000000u,
                                             false, set.chars, 0, 0);
    auto fine = make<NumberEffectParams>(3, 1, f, make<KtPoint>(20.0, 28.0), 2, 0xff000000u,
                                         true, set.chars, 0, 0);
    // Both glyph sets use kind 3, so the first set's pair must go before the second is listed.
    hub->list_number_effects->clear();
    hub->list_number_effects->push_back(original);
    hub->list_number_effects->push_back(fine);
    for (double square : {32.0, 40.0, 56.0, 72.0, 84.0}) {
      SCOPED_TRACE(square);
      setHD(false);
      auto a = number(original, "2", square);
      setHD(true);
      auto b = number(fine, "2", square);
      // Drawn height is scale times inked rows, so the HD scale must be half the original's.
      // Matching tiles instead, 12 to 28, would draw the 14 rows as 6 against 7.
      EXPECT_DOUBLE_EQ(b->theScale * 14, a->theScale * 7);
    }
  }
}

TEST_F(NumberEffectTest, BouncesLowerEachTimeAndEndsOnce) {
  struct Case {
    double square;
    std::vector<double> launches;
  };
  // Each launch is 0.35 of the one before. From 40 the next would be 0.60 and from 80 it would be
  // 0.42; neither happens, while 1.2005 still does, so the cut-off lies between 0.60 and 1.2005.
  const Case cases[] = {{40, {40, 14, 4.9, 1.715}}, {80, {80, 28, 9.8, 3.43, 1.2005}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.square);
    // The loop below runs while the list is empty, so the first case's entry must not remain.
    ended.clear();
    auto n = number(record(false, "num"), "5", c.square);
    std::vector<double> launches{n->vel};
    // At most ten seconds of steps, so a number that never ends fails the test rather than hanging
    // it.
    for (int32_t i = 0; i < 60 * 10 && ended.empty(); ++i) {
      const double before = n->vel;
      n->update(1.0 / 60);
      // vel keeps the launch speed through a flight, so a change marks a new bounce.
      if (n->vel != before) launches.push_back(n->vel);
      EXPECT_LE(n->y, n->start->y + c.square) << "it never falls far below its line";
    }
    ASSERT_EQ(launches.size(), c.launches.size());
    for (size_t i = 0; i < launches.size(); ++i) EXPECT_NEAR(launches[i], c.launches[i], 1e-9);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], n.get());
    EXPECT_FALSE(n->alive);
    EXPECT_DOUBLE_EQ(n->alpha, 1) << "nothing fades it";
    const double x = n->x, y = n->y;
    n->update(0.5);
    EXPECT_DOUBLE_EQ(n->y, y) << "an ended number stays where it is";
    EXPECT_DOUBLE_EQ(n->x, x);
    EXPECT_EQ(ended.size(), 1u);
  }
}

TEST_F(NumberEffectTest, ADelayWaitsHiddenFromZeroToTheRequestedTime) {
  auto n = number(record(false, "num"), "9", 40, false, true, 0.5);
  EXPECT_TRUE(n->delayed);
  EXPECT_DOUBLE_EQ(n->delayTime, 0);
  EXPECT_DOUBLE_EQ(n->maxDelayTime, 0.5);
  // delayTime counts up: two steps reach 0.4, short of 0.5, and the third passes it at 0.6.
  n->update(0.2);
  n->update(0.2);
  EXPECT_FALSE(n->visible);
  EXPECT_TRUE(n->delayed);
  n->update(0.2);
  EXPECT_FALSE(n->delayed);
  EXPECT_TRUE(n->visible);
  EXPECT_LT(n->y, 200) << "the bounce moved in that same step";
}

TEST_F(NumberEffectTest, RecycleSetsUpAgainAndDestroyDropsThePoints) {
  auto n = number(record(false, "num"), "1");
  // This reference keeps the point alive, so finding the same address after recycle means reuse
  // and not a new object in freed memory.
  const auto point = n->point;
  n->kill();
  auto start = make<KtPoint>(10.0, 20.0);
  n->recycle(record(false, "all"), "ok", 32, start, false);
  EXPECT_TRUE(n->recycled);
  EXPECT_TRUE(n->alive);
  EXPECT_EQ(n->text, "OK");
  EXPECT_EQ(n->point, point) << "made once, reused";
  EXPECT_DOUBLE_EQ(n->point->x, 10);
  n->destroy();
  EXPECT_TRUE(n->destroyed);
  EXPECT_FALSE(n->start);
  EXPECT_FALSE(n->point);
  EXPECT_FALSE(n->onKill);
  // The points and the callback are gone by now, so update must return without using them.
  n->update(1);
}

}  // namespace
}  // namespace com::corvanta::vexil::test
