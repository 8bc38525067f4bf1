/*
 * Exercises the static helpers of UU that colour marked-up text, blend, trim and draw bitmaps, and
 * stitch images from text files. The pure bitmap helpers run on tiny filled bitmaps whose pixels
 * can be worked out by hand. Two fixtures serve the rest: one makes texts and counts pixels by
 * colour, the other registers a temporary asset library of small pieces. Stitch tests write a
 * command file, call getBitmapStitch and read the result back from the KtG::bitmap cache, so a
 * loop that reuses a path has to empty that cache first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/text/KtText.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/UU.h"

using com::corvanta::vexil::UU;
using kite::text::KtText;
using kite::text::KtTextFormat;
using kite::text::KtTextFormatMarkerPair;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// Forces the alpha to FF, so rules can be written as plain RRGGBB; the spans are expected to carry
// the colour without that alpha.
Ref<KtTextFormatMarkerPair> rule(const std::string& marker, uint32_t rgb) {
  return make<KtTextFormatMarkerPair>(make<KtTextFormat>(kite::util::KtColor(0xFF000000u | rgb)),
                                      marker);
}

using Span = UU::MarkupSpan;

// ---- coloured text markup: the text half

struct MarkupCase {
  const char* input;
  std::vector<std::pair<const char*, uint32_t>> rules;
  const char* stripped;
  // Each span is start, end and colour, counted in the stripped text with the end exclusive: in
  // "Deals 10 damage" the digits are characters 6 and 7, hence {6, 8}.
  std::vector<Span> spans;
};

TEST(UUMarkupSpansTest, MarkersAreRemovedAndRunsCountedInTheStrippedText) {
  // In "a*b+c+d*e" the + rule runs first: "a*bcd*e" with c at {3, 4}. Removing the * at 1 pulls
  // that span back to {2, 3}, while the * at the end lies behind it and moves nothing. The * span
  // itself then covers b, c and d, {1, 4}.
  const std::vector<MarkupCase> cases = {
      {"Deals *10* damage", {{"*", 0xFF0000}}, "Deals 10 damage", {{6, 8, 0xFF0000}}},
      // Spans of the first rule come first; each marker moves what lies behind it.
      {"a*b+c+d*e", {{"+", 0x00FF00}, {"*", 0xFF0000}}, "abcde",
       {{2, 3, 0x00FF00}, {1, 4, 0xFF0000}}},
      // An open span keeps the end -1 and moves nothing.
      {"a+b+c*d", {{"+", 0x00FF00}, {"*", 0xFF0000}}, "abcd",
       {{1, 2, 0x00FF00}, {3, -1, 0xFF0000}}},
      // A two-character marker is removed but opens nothing.
      {"a##b##c", {{"##", 0x0000FF}}, "abc", {}},
      // Positions count characters, not bytes.
      {"\xC3\xA9t\xC3\xA9 @x@", {{"@", 0x00FF00}}, "\xC3\xA9t\xC3\xA9 x", {{4, 5, 0x00FF00}}},
      // A rule whose marker never occurs adds nothing.
      {"a*b*", {{"+", 0x00FF00}, {"*", 0xFF0000}}, "ab", {{1, 2, 0xFF0000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::vector<Ref<KtTextFormatMarkerPair>> rules;
    for (const auto& [m, rgb] : c.rules) rules.push_back(rule(m, rgb));
    // Starts with a text unlike any expected result, so the comparison below shows that the call
    // itself stored the stripped text.
    auto t = make<KtText>(0.0, 0.0, 0.0, std::string("old"), 12);
    EXPECT_EQ(UU::applyMarkupHackSub(t, c.input, rules), c.spans);
    EXPECT_EQ(t->text, c.stripped);
  }
}

// With no rules the call ends before it assigns anything: the input is dropped whole rather than
// stored with its markers, and the old text stays.
TEST(UUMarkupSpansTest, NoRulesLeaveTheTextAsItWas) {
  auto t = make<KtText>(0.0, 0.0, 0.0, std::string("old"), 12);
  EXPECT_TRUE(UU::applyMarkupHackSub(t, "a*b*", {}).empty());
  EXPECT_EQ(t->text, "old");
  UU::applyMarkupHack(t, "a*b*", {});
  EXPECT_EQ(t->text, "old");
}

// ---- coloured text markup: the painting

class UUMarkupPaintTest : public kite::test::CacheTest {
 protected:
  // The two flags are set after the base SetUp, so they hold whatever the base has done.
  void SetUp() override {
    CacheTest::SetUp();
    kite::KtG::renderBlit = true;
    kite::KtG::renderTile = false;
  }
  // Width 0 serves the tests that need one line; those that need wrapping pass a width, such as
  // 60.
  static Ref<KtText> text(const std::string& s, uint32_t color, double width = 0) {
    auto t = make<KtText>(0.0, 0.0, width, s, 16);
    t->set_color(color);
    t->get_width();
    return t;
  }
  // Counts the visible pixels inside the rectangle whose colour passes.
  template <typename F>
  static int32_t count(const BitmapData& b, const vellum::geom::Rectangle& r, F&& keep) {
    // Edges are cut to whole pixels and the far edge is exclusive. Pixels with an alpha of 0x80 or
    // less are left out, so the faint rims of smoothed glyphs do not count.
    int32_t n = 0;
    for (int32_t y = int32_t(r.y); y < int32_t(r.y + r.height); ++y)
      for (int32_t x = int32_t(r.x); x < int32_t(r.x + r.width); ++x) {
        const uint32_t p = b.getPixel32(x, y);
        if ((p >> 24) > 0x80 && keep(p)) ++n;
      }
    return n;
  }
  // The three colour tests exclude each other and leave a gap between 0x40 and 0x80: 0xFF0000 is
  // reddish, 0xFFFFFF whitish, and a mixture such as 0xFF6060 is neither.
  static bool reddish(uint32_t p) {
    return ((p >> 16) & 0xFF) > 0x80 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
  }
  static bool whitish(uint32_t p) {
    return ((p >> 16) & 0xFF) > 0x80 && ((p >> 8) & 0xFF) > 0x80 && (p & 0xFF) > 0x80;
  }
  static bool bluish(uint32_t p) {
    return ((p >> 16) & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) > 0x80;
  }
};

TEST_F(UUMarkupPaintTest, OnlyTheMarkedCharactersTakeTheRuleColour) {
  // The blue pass matters because a red run multiplied by a blue tint would turn black: the
  // reddish count passes only if the run escapes the text's tint.
  for (uint32_t color : {0xFFFFFFu, 0x0000FFu}) {
    SCOPED_TRACE(color);
    auto t = text("", color);
    UU::applyMarkupHack(t, "MM*MM*MM", {rule("*", 0xFF0000)});
    EXPECT_EQ(t->text, "MMMMMM");
    const auto& px = *t->get_pixels();
    // Characters 2 and 3 of "MMMMMM" are the marked pair. The rectangle runs from the left edge of
    // character 2 to the right edge of character 3 and keeps the height of the former.
    auto inside = *t->textField->getCharBoundaries(2);
    inside.width = t->textField->getCharBoundaries(3)->x + t->textField->getCharBoundaries(3)->width -
                   inside.x;
    auto before = *t->textField->getCharBoundaries(0);
    EXPECT_GT(count(px, inside, reddish), 10);
    EXPECT_EQ(count(px, before, reddish), 0);
    // The rest keeps the text's own colour, tint included.
    if (color == 0xFFFFFFu)
      EXPECT_GT(count(px, before, whitish), 10);
    else
      EXPECT_GT(count(px, before, bluish), 10);
  }
}

// Repainting a run in the colour it already has must also reproduce the smoothed glyph edges, so
// the bitmaps are compared pixel for pixel and not by counting colours.
TEST_F(UUMarkupPaintTest, ARunInTheTextsOwnColourChangesNoPixel) {
  auto plain = text("MMMMMM", 0xFF0000u);
  // Cloned so that the reference stays independent of the bitmap owned by the plain text.
  auto expected = plain->get_pixels()->clone();
  auto t = text("", 0xFF0000u);
  UU::applyMarkupHack(t, "MM*MM*MM", {rule("*", 0xFF0000)});
  // Has to hold before the loop, which uses the expected width to read both bitmaps.
  ASSERT_EQ(t->get_pixels()->width(), expected->width());
  int32_t diff = 0;
  for (int32_t y = 0; y < expected->height(); ++y)
    for (int32_t x = 0; x < expected->width(); ++x)
      diff += t->get_pixels()->getPixel32(x, y) != expected->getPixel32(x, y);
  EXPECT_EQ(diff, 0);
}

TEST_F(UUMarkupPaintTest, AWrappedRunIsColouredOnBothLines) {
  auto t = text("", 0xFFFFFFu, 60);
  UU::applyMarkupHack(t, "*MMMM MMMM*", {rule("*", 0xFF0000)});
  const auto first = *t->textField->getCharBoundaries(0);
  // The stripped text is "MMMM MMMM": index 4 is the space, so index 5 is the first letter of the
  // second word.
  const auto second = *t->textField->getCharBoundaries(5);
  // Without a wrap both rectangles would lie on one line and the counts below would prove nothing
  // about the second.
  ASSERT_GT(second.y, first.y) << "the run should wrap";
  const auto& px = *t->get_pixels();
  EXPECT_GT(count(px, first, reddish), 5);
  EXPECT_GT(count(px, second, reddish), 5);
  // The markers enclose the entire text, so no pixel of the text's own white may remain anywhere.
  EXPECT_EQ(count(px, px.rect(), whitish), 0);
}

// Two rules over a wrapped text, laid on a dark ground: the picture the developer looks at.
TEST_F(UUMarkupPaintTest, ThePicture) {
  auto t = text("", 0xFFE8E0D0u, 220);
  UU::applyMarkupHack(t, "Deals *40* fire damage to +three+ foes and burns *the nearest* one.",
                      {rule("*", 0xFF5030), rule("+", 0x40C0FF)});
  const auto& px = *t->get_pixels();
  // The ground has no alpha channel, so the picture compared with the golden file is fully opaque.
  auto shot = make<BitmapData>(px.width(), px.height(), false, 0xFF202428u);
  shot->copyPixels(px, px.rect(), {0, 0}, true);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/markup.png"));
}

// ---- blending and transparency

Ref<BitmapData> filled(int32_t w, int32_t h, uint32_t argb) {
  // Made with an alpha channel, which lets the tests fill with clear and half-clear colours.
  return make<BitmapData>(w, h, true, argb);
}

// An unknown name, an empty one and no name at all fall back to Normal instead of raising.
TEST(UUBlendTest, BlendModesAreNamedInAnyCase) {
  using vellum::display::BlendMode;
  const std::vector<std::pair<UU::Text, BlendMode>> cases = {
      {"ADD", BlendMode::Add},           {"Multiply", BlendMode::Multiply},
      {"subtract", BlendMode::Subtract}, {"", BlendMode::Normal},
      {std::nullopt, BlendMode::Normal}, {"glow", BlendMode::Normal},
  };
  for (const auto& [name, mode] : cases) EXPECT_EQ(UU::getBlendMode(name), mode) << name.value_or("none");
}

TEST(UUBlendTest, MultiplyFollowsTheWorkedPixels) {
  struct Case {
    uint32_t bottom, top;
    double alpha;
    uint32_t expected;
  };
  // The first case is 255 × 128 / 255 = 128, or 0x80, in the red channel, while green and blue
  // stay 0. In the last, white weighted by the alpha 0x80 gives 128 per channel, stored with alpha
  // 0x80 unchanged.
  const std::vector<Case> cases = {
      {0xFFFF0000u, 0xFF808080u, 1.0, 0xFF800000u},
      // 255 × (0.502 × 0.5 + 0.5) = 191.5, rounded up.
      {0xFFFF0000u, 0xFF808080u, 0.5, 0xFFC00000u},
      // A clear top is white: nothing changes.
      {0xFF336699u, 0x00000000u, 1.0, 0xFF336699u},
      // Both clear: left alone, colour bits included.
      {0x00123456u, 0x00FFFFFFu, 1.0, 0x00123456u},
      // A half-clear bottom comes out darker than a plain multiply: its colour is weighted
      // by its alpha and stored with that alpha again.
      {0x80FFFFFFu, 0xFFFFFFFFu, 1.0, 0x80808080u},
  };
  for (const auto& c : cases) {
    auto bottom = filled(1, 1, c.bottom);
    auto result = UU::blendImageMultiply(bottom, filled(1, 1, c.top), c.alpha);
    // Compares the pointers: the multiply works in place and hands back the bitmap it was given.
    EXPECT_EQ(result, bottom);
    EXPECT_EQ(bottom->getPixel32(0, 0), c.expected) << std::hex << c.bottom << " x " << c.top;
  }
}

// The 2 × 1 top lies at the origin of the 3 × 2 bottom, so it covers (0, 0) and (1, 0); column 2
// and row 1 must stay white.
TEST(UUBlendTest, ASmallerTopChangesOnlyWhereItLies) {
  auto bottom = filled(3, 2, 0xFFFFFFFFu);
  UU::blendImageMultiply(bottom, filled(2, 1, 0xFF000000u), 1);
  EXPECT_EQ(bottom->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(bottom->getPixel32(1, 0), 0xFF000000u);
  EXPECT_EQ(bottom->getPixel32(2, 0), 0xFFFFFFFFu);
  EXPECT_EQ(bottom->getPixel32(0, 1), 0xFFFFFFFFu);
}

TEST(UUBlendTest, BlendImageAppliesOnlyMultiplyAndCopiesUnlessTold) {
  using vellum::display::BlendMode;
  auto bottom = filled(1, 1, 0xFFFF0000u);
  auto top = filled(1, 1, 0xFF808080u);
  // A mode other than Multiply still yields a new bitmap, but one that equals the bottom. No mode
  // and a null top, below, leave the pixels alone as well.
  auto screened = UU::blendImage(bottom, top, BlendMode::Screen, 1);
  EXPECT_NE(screened, bottom);
  EXPECT_EQ(screened->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(UU::blendImage(bottom, top, std::nullopt, 1)->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(UU::blendImage(bottom, nullptr, BlendMode::Multiply, 1)->getPixel32(0, 0),
            0xFFFF0000u);

  auto copied = UU::blendImage(bottom, top, BlendMode::Multiply, 1);
  EXPECT_EQ(copied->getPixel32(0, 0), 0xFF800000u);
  // Has to be checked before the next call, which passes false for the copy and so changes the
  // bottom itself.
  EXPECT_EQ(bottom->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(UU::blendImage(bottom, top, BlendMode::Multiply, 1, false), bottom);
  EXPECT_EQ(bottom->getPixel32(0, 0), 0xFF800000u);
  EXPECT_EQ(top->getPixel32(0, 0), 0xFF808080u);

  // Unlike a null top, a null bottom raises. FAIL() returns from the test, so it does not end up
  // in the catch.
  try {
    UU::blendImage(nullptr, top, BlendMode::Multiply, 1);
    FAIL() << "a null bottom should raise";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "bottom may not be null!");
  }
}

TEST(UUBlendTest, TrimTransparencyCropsToTheVisiblePixels) {
  auto b = filled(10, 10, 0);
  // The two visible pixels span x 2 to 5 and y 3 to 7, which gives 4 × 5. They land at (0, 0) and
  // (3, 4), and an alpha of 1 is already enough to count as visible.
  b->setPixel32(2, 3, 0xFF112233u);
  b->setPixel32(5, 7, 0x01445566u);
  auto t = UU::trimTransparency(b);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 4);
  EXPECT_EQ(t->height(), 5);
  EXPECT_EQ(t->getPixel32(0, 0), 0xFF112233u);
  EXPECT_EQ(t->getPixel32(3, 4), 0x01445566u);
  EXPECT_EQ(t->getPixel32(1, 1), 0u);
  EXPECT_EQ(b->width(), 10);

  // A bitmap with nothing visible gives an empty 0 × 0 bitmap, whereas null gives null, so callers
  // can tell the two apart.
  auto empty = UU::trimTransparency(filled(6, 4, 0));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->width(), 0);
  EXPECT_EQ(empty->height(), 0);
  EXPECT_EQ(UU::trimTransparency(nullptr), nullptr);

  // The bitmap is laid over the background first: what matches its alpha counts as empty.
  auto spot = filled(4, 4, 0);
  spot->setPixel32(1, 2, 0xFF00FF00u);
  // Over this background the clear pixels take its alpha 0x80 and count as empty; the opaque one
  // reaches FF and remains. The result is cut from the original, so the background does not show
  // in it.
  auto h = UU::trimTransparency(spot, 0x80000000u);
  EXPECT_EQ(h->width(), 1);
  EXPECT_EQ(h->height(), 1);
  EXPECT_EQ(h->getPixel32(0, 0), 0xFF00FF00u);
}

TEST(UUBlendTest, GridsAreCheckersWithEvenRowsAndStripesWithOdd) {
  constexpr uint32_t A = 0x00102030u;  // alpha forced up
  constexpr uint32_t B = 0xFFA0B0C0u;
  struct Case {
    int32_t wide, tall;
    // Cells, as column and row, that take the second colour. With 2 rows the columns differ, (0,
    // 1) and (1, 0), a checker; with 3 rows they agree, (0, 1) and (1, 1), a stripe.
    std::vector<std::pair<int32_t, int32_t>> second;
  };
  const std::vector<Case> cases = {{2, 2, {{0, 1}, {1, 0}}}, {2, 3, {{0, 1}, {1, 1}}}};
  for (const auto& c : cases) {
    auto g = UU::drawGrid(c.wide, c.tall, 4, A, B);
    ASSERT_EQ(g->width(), c.wide * 4);
    ASSERT_EQ(g->height(), c.tall * 4);
    for (int32_t i = 0; i < c.wide; ++i)
      for (int32_t j = 0; j < c.tall; ++j) {
        const bool isSecond =
            std::find(c.second.begin(), c.second.end(), std::pair{i, j}) != c.second.end();
        const uint32_t want = isSecond ? B : (A | 0xFF000000u);
        // Checks the first and last pixel of the 4-pixel cell, so a cell of the wrong size or
        // place shows up.
        EXPECT_EQ(g->getPixel32(i * 4, j * 4), want) << c.tall << " rows, cell " << i << "," << j;
        EXPECT_EQ(g->getPixel32(i * 4 + 3, j * 4 + 3), want);
      }
  }
}

TEST(UUBlendTest, CirclesAreMidpointOutlinesClippedToTheBitmap) {
  auto b = filled(9, 9, 0x80000000u);
  UU::drawCircle(4, 4, 3, 0xFFFF0000u, b);
  // Counts changed pixels, so a stray point fails the test as surely as an absent one. The listed
  // offsets make 2 + 2 + 4 + 4 + 4 = 16.
  int32_t set = 0;
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x) set += b->getPixel32(x, y) != 0x80000000u;
  // Radius 3: (±3, 0), (0, ±3), (±3, ±1), (±1, ±3), (±2, ±2).
  EXPECT_EQ(set, 16);
  // Takes points from each group of offsets, for example (7, 5) for (3, 1) and (4, 1) for (0, -3).
  // The colour changes but the bitmap keeps its alpha: 0x80FF0000, not 0xFFFF0000.
  for (auto [x, y] : {std::pair{7, 4}, {4, 1}, {7, 5}, {5, 7}, {6, 6}, {2, 2}})
    EXPECT_EQ(b->getPixel32(x, y), 0x80FF0000u) << x << "," << y;
  EXPECT_EQ(b->getPixel32(4, 4), 0x80000000u);

  auto dot = filled(3, 3, 0);
  // Radius 0 draws the centre alone, here with the alpha still 0; a negative radius, below, draws
  // nothing.
  UU::drawCircle(1, 1, 0, 0x00FF00u, dot);
  EXPECT_EQ(dot->getPixel32(1, 1), 0x0000FF00u);
  UU::drawCircle(1, 1, -1, 0xFFFFFFu, dot);
  EXPECT_EQ(dot->getPixel32(0, 1), 0u);
  // Off the edge: no fault, and only the points inside are drawn.
  auto corner = filled(4, 4, 0);
  UU::drawCircle(0, 0, 2, 0xFFFFFFu, corner);
  EXPECT_EQ(corner->getPixel(2, 0), 0xFFFFFFu);
  EXPECT_EQ(corner->getPixel(0, 2), 0xFFFFFFu);
}

TEST(UUBlendTest, CombinedTilesLeaveUncoveredAreasOpaqueWhite) {
  // The null tile takes no room: the width is 10 + 6 and the height that of the tallest tile, 8.
  // The clear tile fills x 10 to 15 and y 0 to 3 and stays clear, so tiles are copied, not
  // blended; the white starts beneath it at y 4.
  auto joined = UU::combineTiles({filled(10, 8, 0xFF0000FFu), nullptr, filled(6, 4, 0x00000000u)});
  ASSERT_EQ(joined->width(), 16);
  ASSERT_EQ(joined->height(), 8);
  EXPECT_EQ(joined->getPixel32(9, 7), 0xFF0000FFu);
  EXPECT_EQ(joined->getPixel32(10, 3), 0x00000000u);
  EXPECT_EQ(joined->getPixel32(10, 4), 0xFFFFFFFFu);
  EXPECT_EQ(joined->getPixel32(15, 7), 0xFFFFFFFFu);
}

// ---- stitched images

// A library "st" over a fresh folder of pieces: a 10 × 8 blue base, a 4 × 2 red cloud and a
// 2 × 2 half-clear green dot, written by the test itself.
class UUStitchTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    root = temp.path();
    std::filesystem::create_directories(root / "gfx" / "inner");
    png("gfx/base.png", filled(10, 8, 0xFF0000FFu));
    png("gfx/cloud.png", filled(4, 2, 0xFFFF0000u));
    png("gfx/inner/dot.png", filled(2, 2, 0x8000FF00u));
    auto lib = make<loom::AssetLibrary>();
    // The folder stands for "assets/" in this library: "st:assets/gfx/base.png" is read from
    // gfx/base.png under the root.
    lib->roots.push_back(root.string());
    loom::Assets::registerLibrary("st", lib);
  }
  void TearDown() override {
    // The registry outlives the test, so the library is taken out before its folder is deleted.
    loom::Assets::unregisterLibrary("st");
    std::filesystem::remove_all(root);
    CacheTest::TearDown();
  }
  void png(const std::string& name, const Ref<BitmapData>& b) {
    const auto bytes = b->encode(b->rect());
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a test reads it.
    std::ofstream(root / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void file(const std::string& name, const std::string& text) {
    // Binary mode keeps the line ends as given, which the tests with "\r\n" rely on.
    std::ofstream(root / name, std::ios::binary) << text;
  }
  // Gives null when the key has no entry, so a test can also assert that nothing was cached.
  static Ref<BitmapData> cached(const std::string& key) {
    auto g = kite::KtG::bitmap->get(key);
    return g ? g->bitmap : nullptr;
  }
  testfiles::TempFolder temp{"uu-stitch"};
  std::filesystem::path root;
};

TEST_F(UUStitchTest, CommandsReadNamesAndPositions) {
  // A position needs a comma: "12" counts as 0,0. Of "3,4,5:9" only 3 and 4 are used, "a" becomes
  // NaN, and the line end after the last entry yields a sixth command with an empty name.
  file("gfx/c.stitch.txt", "base.png\r\ncloud.png:0,40\nx.png:12\ny.png:3,4,5:9\nz.png:a,1\n");
  const auto commands = UU::getStitchCommands("st:assets/gfx/c.stitch.txt");
  ASSERT_EQ(commands.size(), 6u);
  const std::vector<std::tuple<std::string, double, double>> want = {
      {"base.png", 0, 0}, {"cloud.png", 0, 40}, {"x.png", 0, 0}, {"y.png", 3, 4}, {"z.png", NAN, 1},
      {"", 0, 0}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(commands[i]->str.value_or("?"), std::get<0>(want[i]));
    const double x = std::get<1>(want[i]);
    // NaN is unequal even to itself, so it needs its own check.
    if (std::isnan(x))
      EXPECT_TRUE(std::isnan(commands[i]->pt->x));
    else
      EXPECT_EQ(commands[i]->pt->x, x);
    EXPECT_EQ(commands[i]->pt->y, std::get<2>(want[i]));
  }
  EXPECT_TRUE(UU::getStitchCommands("st:assets/gfx/none.stitch.txt").empty());
}

TEST_F(UUStitchTest, PiecesAreBlendedOntoTheBaseWithEitherLineEnd) {
  for (const std::string eol : {"\n", "\r\n"}) {
    // Both rounds use the same path; without this the second would find the image of the first and
    // never test its own line ends.
    emptyCache();
    file("gfx/sky.stitch.txt", "base.png" + eol + "cloud.png:0,4" + eol + "inner/dot.png:8,0" + eol);
    EXPECT_EQ(UU::getBitmapStitch("st:assets/gfx/sky.stitch.txt"), "st:assets/gfx/sky.stitch.txt");
    auto b = cached("st:assets/gfx/sky.stitch.txt");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width(), 10);
    EXPECT_EQ(b->height(), 8);
    // The base sets the size, 10 × 8. The 4 × 2 cloud at (0, 4) covers x 0 to 3 and y 4 to 5, so
    // (0, 3) and (4, 4) are its blue neighbours.
    EXPECT_EQ(b->getPixel32(0, 3), 0xFF0000FFu);
    EXPECT_EQ(b->getPixel32(0, 4), 0xFFFF0000u);
    EXPECT_EQ(b->getPixel32(3, 5), 0xFFFF0000u);
    EXPECT_EQ(b->getPixel32(4, 4), 0xFF0000FFu);
    // The half-clear dot is blended, not copied.
    const uint32_t p = b->getPixel32(9, 1);
    EXPECT_EQ(p >> 24, 0xFFu);
    // Half-clear green over blue leaves both channels near 0x80; the loose bounds allow for
    // rounding.
    EXPECT_GT((p >> 8) & 0xFF, 0x60u);
    EXPECT_GT(p & 0xFF, 0x60u);
  }
}

TEST_F(UUStitchTest, NestedFilesAreComposedOnceUnderTheirOwnPath) {
  // Names are resolved from the folder of the file that holds them, so "../cloud.png" leads from
  // inner back to gfx.
  file("gfx/inner/part.stitch.txt", "../cloud.png\ndot.png:1,0");
  file("gfx/a.stitch.txt", "base.png\ninner/part.stitch.txt:2,2");
  file("gfx/b.stitch.txt", "inner/part.stitch.txt");
  UU::getBitmapStitch("st:assets/gfx/a.stitch.txt");
  auto part = kite::KtG::bitmap->get("st:assets/gfx/inner/part.stitch.txt");
  ASSERT_TRUE(part);
  EXPECT_EQ(part->bitmap->width(), 4);
  // The part lies at (2, 2), so this is its own (0, 0): red cloud, since the dot starts one pixel
  // further right.
  EXPECT_EQ(cached("st:assets/gfx/a.stitch.txt")->getPixel32(2, 2), 0xFFFF0000u);
  UU::getBitmapStitch("st:assets/gfx/b.stitch.txt");
  // The same object as before: the second file reuses the composed part instead of building it
  // again.
  EXPECT_EQ(kite::KtG::bitmap->get("st:assets/gfx/inner/part.stitch.txt"), part);
  EXPECT_EQ(cached("st:assets/gfx/b.stitch.txt")->width(), 4);
}

TEST_F(UUStitchTest, BadPiecesAreSkipped) {
  struct Case {
    const char* text;
    int32_t width;  // 0: nothing cached
    uint32_t at00;
  };
  // The expected colour shows which pieces were skipped: had a bad position been read as 0, the
  // red cloud would cover the blue corner in the third case.
  const std::vector<Case> cases = {
      // No image first: the first piece that gives one is the base.
      {"missing.png\n\ncloud.png\nbase.png:1,0", 4, 0xFFFF0000u},
      // Outside the asset roots.
      {"../../etc/base.png\n/gfx/base.png\ncloud.png", 4, 0xFFFF0000u},
      // A position that is no number.
      {"base.png\ncloud.png:x,0\ncloud.png:0,y", 10, 0xFF0000FFu},
      {"missing.png\nnone.stitch.txt", 0, 0},
      // A file naming itself.
      {"self.stitch.txt\nbase.png\nself.stitch.txt:0,0", 10, 0xFF0000FFu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    emptyCache();
    file("gfx/self.stitch.txt", c.text);
    // The path comes back even if no piece could be loaded; the cache alone tells whether there is
    // an image.
    EXPECT_EQ(UU::getBitmapStitch("st:assets/gfx/self.stitch.txt"), "st:assets/gfx/self.stitch.txt");
    auto b = cached("st:assets/gfx/self.stitch.txt");
    if (c.width == 0) {
      EXPECT_FALSE(b);
      continue;
    }
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width(), c.width);
    EXPECT_EQ(b->getPixel32(0, 0), c.at00);
  }
}

TEST_F(UUStitchTest, ACycleIsBrokenAndNestingIsCapped) {
  file("gfx/p.stitch.txt", "base.png\nq.stitch.txt:0,0");
  file("gfx/q.stitch.txt", "cloud.png\np.stitch.txt:0,0");
  // Composing p needs q, which names p again while p is still in progress. That piece is skipped,
  // so q is just the 4-pixel cloud, and p is the base with the cloud at its corner.
  UU::getBitmapStitch("st:assets/gfx/p.stitch.txt");
  ASSERT_TRUE(cached("st:assets/gfx/p.stitch.txt"));
  EXPECT_EQ(cached("st:assets/gfx/q.stitch.txt")->width(), 4);
  EXPECT_EQ(cached("st:assets/gfx/p.stitch.txt")->getPixel32(0, 0), 0xFFFF0000u);

  // A chain deeper than the cap ends in the base image alone at the cap.
  for (int32_t i = 0; i < 20; ++i)
    file("gfx/d" + std::to_string(i) + ".stitch.txt",
         "base.png\ncloud.png:" + std::to_string(i % 7) + ",0\nd" + std::to_string(i + 1) +
             ".stitch.txt");
  // Files d0 to d15 are composed, 16 levels in all; d16 exists on disk but is not reached.
  UU::getBitmapStitch("st:assets/gfx/d0.stitch.txt");
  EXPECT_TRUE(cached("st:assets/gfx/d0.stitch.txt"));
  EXPECT_TRUE(cached("st:assets/gfx/d15.stitch.txt"));
  EXPECT_FALSE(cached("st:assets/gfx/d16.stitch.txt"));
}

TEST_F(UUStitchTest, WithoutTheCacheTheImageIsComposedAgainButTheFirstEntryStays) {
  file("gfx/s.stitch.txt", "base.png");
  UU::getBitmapStitch("st:assets/gfx/s.stitch.txt");
  auto first = kite::KtG::bitmap->get("st:assets/gfx/s.stitch.txt");
  // The new content is 4 pixels wide instead of 10, so the width read at the end tells which
  // version the cache holds.
  file("gfx/s.stitch.txt", "cloud.png");
  UU::getBitmapStitch("st:assets/gfx/s.stitch.txt");
  EXPECT_EQ(kite::KtG::bitmap->get("st:assets/gfx/s.stitch.txt"), first);
  // Passing false composes the image anew, yet the entry already stored under the path is not
  // replaced.
  UU::getBitmapStitch("st:assets/gfx/s.stitch.txt", false);
  EXPECT_EQ(kite::KtG::bitmap->get("st:assets/gfx/s.stitch.txt")->bitmap->width(), 10);
}

TEST_F(UUStitchTest, TheSampleStitchFileComposesItsNestedPiece) {
  // The paths in this test have no "st:" prefix, so they name the program's own assets and not the
  // temporary pieces.
  loom::Assets::initialize();
  const std::string path = "assets/gfx/_hd/ui/sample.stitch.txt";
  UU::getBitmapStitch(path);
  auto whole = cached(path);
  auto part = cached("assets/gfx/_hd/ui/sample_part.stitch.txt");
  auto cursor = loom::Assets::getImage("assets/gfx/_hd/ui/cursor.png");
  ASSERT_TRUE(cursor);
  ASSERT_TRUE(part);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->width(), cursor->width());
  EXPECT_EQ(whole->height(), cursor->height());
  EXPECT_EQ(part->width(), cursor->width());
}

TEST_F(UUStitchTest, TheSampleStitchPicture) {
  loom::Assets::initialize();
  const std::string path = "assets/gfx/_hd/ui/sample.stitch.txt";
  UU::getBitmapStitch(path);
  auto whole = cached(path);
  ASSERT_TRUE(whole);
  // An opaque dark ground, so clear parts of the stitched image appear as a fixed colour in the
  // golden picture.
  auto shot = make<BitmapData>(whole->width(), whole->height(), false, 0xFF202428u);
  shot->copyPixels(*whole, whole->rect(), {0, 0}, true);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/stitch.png"));
}

}  // namespace
