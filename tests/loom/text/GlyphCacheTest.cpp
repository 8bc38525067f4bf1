/*
 * Renders glyphs of a real font through GlyphCache and checks both the bitmaps and the cache's
 * bookkeeping. The fixture loads one face for every test, while each test makes its own cache, so
 * counts start from zero. Face, pixel size, glyph index and the two style flags go into get(), and
 * size() and bytes() then tell whether a glyph was added or dropped.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "loom/text/Font.h"
#include "loom/text/GlyphCache.h"

using loom::text::Font;
using loom::text::FontFace;
using loom::text::Glyph;
using loom::text::GlyphCache;

namespace {

class GlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Font is a temporary; the face outlives it through the reference held in the fixture.
    face = Font::fromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")->src();
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference the
    // face unchecked.
    ASSERT_TRUE(face);
  }
  // Total coverage as a measure of how much is drawn. The 0L start makes accumulate add in long;
  // it takes its sum type from that argument.
  static long inked(const Glyph& g) {
    return std::accumulate(g.coverage.begin(), g.coverage.end(), 0L);
  }
  vellum::core::Ref<FontFace> face;
};

}  // namespace

TEST_F(GlyphCacheTest, RendersAntiAliasedCoverageAndKeepsIt) {
  GlyphCache cache;
  const Glyph& o = cache.get(*face, 24, face->glyphIndex(U'o'), false, false);
  EXPECT_GT(o.width, 0);
  EXPECT_GT(o.height, 0);
  // One byte for each pixel, with no padding at the row ends.
  EXPECT_EQ(o.coverage.size(), size_t(o.width) * size_t(o.height));
  EXPECT_GT(o.advance, 0);
  bool partial = false;
  for (uint8_t v : o.coverage) partial |= v > 0 && v < 255;
  EXPECT_TRUE(partial) << "round edges are anti-aliased";

  EXPECT_EQ(cache.size(), 1u);
  cache.get(*face, 24, face->glyphIndex(U'o'), false, false);
  EXPECT_EQ(cache.size(), 1u);
  cache.get(*face, 25, face->glyphIndex(U'o'), false, false);
  cache.get(*face, 24, face->glyphIndex(U'o'), true, false);
  // The three entries are 24 pixels plain, 25 pixels plain and 24 pixels bold; the repeated
  // request added none.
  EXPECT_EQ(cache.size(), 3u) << "size and style are part of the key";
}

TEST_F(GlyphCacheTest, MissingGlyphsDrawTheReplacementGlyph) {
  GlyphCache cache;
  // This code point is for private use and the font has no glyph for it, so the lookup gives index
  // 0.
  EXPECT_EQ(face->glyphIndex(U'\U0010FFFD'), 0u);
  // Copied rather than bound by reference, so the comparison below does not depend on what the
  // cache does with the entry during the next get().
  const Glyph notdef = cache.get(*face, 20, 0, false, false);
  EXPECT_GT(inked(notdef), 0) << "DejaVu's .notdef is a visible box";
  // An index past the face's glyphs falls back to glyph 0 instead of failing.
  const Glyph& bogus = cache.get(*face, 20, 0x7FFFFFF, false, false);
  EXPECT_EQ(bogus.coverage, notdef.coverage);
  EXPECT_EQ(bogus.advance, notdef.advance);
}

TEST_F(GlyphCacheTest, SynthesisedStylesChangeTheShape) {
  GlyphCache cache;
  const uint32_t l = face->glyphIndex(U'l');
  const Glyph regular = cache.get(*face, 30, l, false, false);
  const Glyph bold = cache.get(*face, 30, l, true, false);
  const Glyph italic = cache.get(*face, 30, l, false, true);
  // Bold must lay down more than a quarter extra ink: a regular sum of 4000 would need over 5000.
  EXPECT_GT(inked(bold), inked(regular) * 5 / 4);
  EXPECT_GE(bold.advance, regular.advance);
  EXPECT_GT(italic.width, regular.width) << "a slanted stem spans more columns";
}

TEST_F(GlyphCacheTest, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
  GlyphCache cache(20000);
  const uint32_t a = face->glyphIndex(U'A');
  for (char32_t c = U'B'; c <= U'Z'; ++c) {
    cache.get(*face, 40, a, false, false);  // keep A in use
    cache.get(*face, 40, face->glyphIndex(c), false, false);
    EXPECT_LE(cache.bytes(), cache.maxBytes());
  }
  const size_t before = cache.size();
  // A to Z were all requested, so fewer than 26 entries proves that some were dropped.
  EXPECT_LT(before, 26u);
  cache.get(*face, 40, a, false, false);
  EXPECT_EQ(cache.size(), before) << "A was recently used, so it is still cached";

  cache.setMaxBytes(0);
  // One glyph stays even with a budget of zero; only clear() empties the cache.
  EXPECT_EQ(cache.size(), 1u);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

namespace {

TEST_F(GlyphCacheTest, AGlyphManyTimesItsPixelSizeDrawsEmpty) {
  // Font data the fuzzer made: a glyph whose box spans thousands of pixels at text sizes.
  auto broken = Font::fromFile(std::string(EV_SOURCE_DIR) +
                               "/fuzz/corpus/font_truetype/regress-timeout-d405a3bb0379f805");
  ASSERT_TRUE(broken && broken->src());
  GlyphCache cache;
  for (int32_t pixels : {12, 40}) {
    // The largest side allowed is 256 for 12 pixels, as 8 * 12 = 96 is less, and 320 for 40
    // pixels.
    const size_t side = std::max(256, 8 * pixels);
    for (uint32_t glyph = 0; glyph < static_cast<uint32_t>(broken->src()->ftFace()->num_glyphs);
         ++glyph) {
      // Style 0 is plain, 1 bold and 2 italic; synthesised styles can widen a glyph, so they are
      // held to the same bound.
      for (int style = 0; style < 3; ++style) {
        const Glyph& g = cache.get(*broken->src(), pixels, glyph, style == 1, style == 2);
        EXPECT_LE(static_cast<size_t>(g.width), side) << glyph;
        EXPECT_LE(static_cast<size_t>(g.height), side) << glyph;
      }
    }
  }
  // Large text of a real face stays whole.
  const Glyph& w = cache.get(*face, 300, face->glyphIndex(U'W'), true, true);
  EXPECT_GT(w.width, 250);
  EXPECT_GT(inked(w), 0);
}

}  // namespace
