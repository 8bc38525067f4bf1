/*
 * Checks text drawing by reading pixels back: a test lays text out in the fixture's single
 * TextLayout, hands it to TextRenderer::draw with a small bitmap, and compares the pixels with the
 * boxes, lines and run metrics that layout reports. Drawing uses whatever was laid out last, so
 * lay() has to come before draw(), and the metrics must be read before the next lay(). One layout
 * can be drawn several times, which is how the offset and clip tests compare their results.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "vellum/core/Object.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextLayout.h"
#include "vellum/text/TextRenderer.h"

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Rectangle;
using vellum::text::TextLayout;
using vellum::text::TextLayoutOptions;
using vellum::text::TextLayoutRun;
using vellum::text::TextLayoutStyle;
using vellum::text::TextRenderer;

namespace {

class TextRendererTest : public ::testing::Test {
 protected:
  static TextLayoutStyle style(uint32_t color, double size = 24) {
    TextLayoutStyle s;
    s.fontName = "Kite Sans";
    s.size = size;
    s.color = color;
    return s;
  }
  void lay(const std::string& text, const TextLayoutStyle& s) {
    TextLayoutOptions o;
    o.width = 200;
    // A run length of 0 is enough, because the last run covers the rest of the text.
    layout.layout(text, {TextLayoutRun{0, s}}, o);
  }
  static Ref<BitmapData> bitmap(bool transparent, uint32_t fill) {
    return make<BitmapData>(80, 50, transparent, fill);
  }
  // The smallest box holding every pixel that differs from `background`; empty when none.
  static Rectangle changed(const BitmapData& bmp, uint32_t background) {
    // The minimums start at the far edges and the maximums at 0, so the first differing pixel sets
    // all four. With no such pixel x1 stays below x0 and the result is the empty rectangle. A
    // single pixel at (3, 5) gives x0 = 3 and x1 = 4, so a box 1 by 1.
    int x0 = bmp.width(), y0 = bmp.height(), x1 = 0, y1 = 0;
    for (int y = 0; y < bmp.height(); ++y)
      for (int x = 0; x < bmp.width(); ++x)
        if (bmp.getPixel32(x, y) != background) {
          x0 = std::min(x0, x), y0 = std::min(y0, y);
          x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
        }
    return x1 > x0 ? Rectangle(x0, y0, x1 - x0, y1 - y0) : Rectangle();
  }
  // Compares channel by channel, so that each may be off by the rounding of the blend; one
  // tolerance on the packed value would cover the lowest channel alone.
  static void expectChannels(uint32_t pixel, uint32_t expected, int tolerance = 1) {
    for (int shift : {24, 16, 8, 0})
      EXPECT_NEAR(int((pixel >> shift) & 0xFF), int((expected >> shift) & 0xFF), tolerance)
          << std::hex << pixel << " vs " << expected << " at bits " << std::dec << shift;
  }
  TextLayout layout;
};

}  // namespace

TEST_F(TextRendererTest, ABlackIOnWhiteStaysInsideItsBox) {
  lay("I", style(0xFF000000));
  auto bmp = bitmap(false, 0xFFFFFFFF);
  TextRenderer::draw(layout, *bmp);
  auto box = *layout.getCharBoundaries(0);
  int dark = 0;
  for (int y = 0; y < bmp->height(); ++y)
    for (int x = 0; x < bmp->width(); ++x) {
      const uint32_t p = bmp->getPixel32(x, y);
      EXPECT_EQ(p >> 24, 0xFFu) << "an opaque bitmap stays opaque";
      // A pixel counts as inside when its centre is, since the box's edges may fall between whole
      // pixels.
      if (box.contains(x + 0.5, y + 0.5)) {
        if ((p & 0xFF) < 0x40) ++dark;
      } else {
        EXPECT_EQ(p, 0xFFFFFFFFu) << "ink outside the box at " << x << "," << y;
      }
    }
  EXPECT_GT(dark, 24 / 2) << "the stem is dark";
  // Gray, not coloured: coverage blends all three channels alike.
  const Rectangle ink = changed(*bmp, 0xFFFFFFFF);
  const uint32_t mid = bmp->getPixel32(int(ink.x + ink.width / 2), int(ink.y + ink.height / 2));
  EXPECT_EQ((mid >> 16) & 0xFF, mid & 0xFF);
}

TEST_F(TextRendererTest, DrawsAtTheOffsetAndWithinTheClip) {
  lay("Ag", style(0xFF000000));
  auto plain = bitmap(false, 0xFFFFFFFF);
  TextRenderer::draw(layout, *plain);
  const Rectangle at0 = changed(*plain, 0xFFFFFFFF);
  ASSERT_FALSE(at0.isEmpty());

  auto moved = bitmap(false, 0xFFFFFFFF);
  TextRenderer::draw(layout, *moved, 7.4, 3.6);  // rounds to (7, 4)
  Rectangle expected = at0;
  // The boxes can be equal only because the offset is rounded to whole pixels: a fractional shift
  // would spread the glyphs' edges over other pixels.
  expected.offset(7, 4);
  EXPECT_EQ(changed(*moved, 0xFFFFFFFF), expected);

  auto clipped = bitmap(false, 0xFFFFFFFF);
  // The clip is the top left quarter of the ink, so ink must remain inside it and some must be cut
  // away.
  const Rectangle clip(at0.x, at0.y, at0.width / 2, at0.height / 2);
  TextRenderer::draw(layout, *clipped, 0, 0, &clip);
  const Rectangle ink = changed(*clipped, 0xFFFFFFFF);
  EXPECT_TRUE(clip.containsRect(ink)) << ink.toString();
  EXPECT_FALSE(ink.isEmpty());

  // Partly or wholly off the bitmap: clipped, never out of bounds.
  auto edge = bitmap(true, 0);
  TextRenderer::draw(layout, *edge, 1e9, -1e9);
  EXPECT_TRUE(changed(*edge, 0).isEmpty());
  // Both draws land on the same bitmap: the first is cut at the left and top, the second at the
  // right and bottom, so their joint box must span the full 80 by 50.
  TextRenderer::draw(layout, *edge, -10, -10);
  TextRenderer::draw(layout, *edge, 70, 40);
  const Rectangle cut = changed(*edge, 0);
  EXPECT_EQ(cut.x, 0);
  EXPECT_EQ(cut.y, 0);
  EXPECT_EQ(cut.right(), 80);
  EXPECT_EQ(cut.bottom(), 50);
}

TEST_F(TextRendererTest, ColourAndAlphaBlendSourceOver) {
  // A solid underline bar shows the blend of full coverage.
  struct Case {
    bool transparent;
    uint32_t background;
    uint32_t color;
    uint32_t expected;
  };
  // Half red over opaque white keeps 127/255 of the white, hence 7F in green and blue. In the last
  // case both alphas are 128: the result's is 128 + 128 * 127 / 255, about 192 (C0), and the
  // colours are divided by it, red 255 * 128 / 192 = AA and blue the remaining 55.
  const Case cases[] = {
      {false, 0xFFFFFFFF, 0xFFFF0000, 0xFFFF0000}, {false, 0xFFFFFFFF, 0x80FF0000, 0xFFFF7F7F},
      {false, 0xFF000000, 0x400080FF, 0xFF002040}, {true, 0x00000000, 0x80FF0000, 0x80FF0000},
      {true, 0x800000FF, 0x80FF0000, 0xC0AA0055},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.color << " on " << c.background);
    auto s = style(c.color);
    s.underline = true;
    lay("ii", s);
    auto bmp = bitmap(c.transparent, c.background);
    TextRenderer::draw(layout, *bmp);
    const auto& line = layout.lines()[0];
    const auto& run = layout.runs()[0];
    // The underline's row is counted down from the baseline, which is the line's top plus its
    // ascent.
    const int y = int(line.y + line.ascent) + run.metrics.underlinePosition;
    const int x = int(line.x + line.width / 2);
    expectChannels(bmp->getPixel32(x, y), c.expected);
  }
}

TEST_F(TextRendererTest, UnderlinesSpanTheRunAndTransparentTextDrawsNothing) {
  auto s = style(0xFF000000);
  s.underline = true;
  lay("Hello", s);
  auto bmp = bitmap(false, 0xFFFFFFFF);
  TextRenderer::draw(layout, *bmp);
  const auto& line = layout.lines()[0];
  const int y = int(line.y + line.ascent) + layout.runs()[0].metrics.underlinePosition;
  // The outermost pixels are left out, as the line's ends may cover them only in part.
  for (int x = int(line.x) + 1; x < int(line.x + line.width) - 1; ++x)
    EXPECT_EQ(bmp->getPixel32(x, y), 0xFF000000u) << x;
  EXPECT_EQ(bmp->getPixel32(int(line.x + line.width) + 2, y), 0xFFFFFFFFu);

  lay("Hello", style(0x00000000));
  auto none = bitmap(false, 0xFFFFFFFF);
  TextRenderer::draw(layout, *none);
  EXPECT_TRUE(changed(*none, 0xFFFFFFFF).isEmpty());
}

TEST_F(TextRendererTest, MissingGlyphsAndDisposedBitmapsAreHarmless) {
  lay("\U0010FFFD", style(0xFF000000));
  auto bmp = bitmap(false, 0xFFFFFFFF);
  TextRenderer::draw(layout, *bmp);
  EXPECT_FALSE(changed(*bmp, 0xFFFFFFFF).isEmpty()) << "the replacement box is drawn";

  // After dispose() the bitmap has no width, so this draw has no pixel to write and must simply
  // return.
  bmp->dispose();
  TextRenderer::draw(layout, *bmp);
  EXPECT_EQ(bmp->width(), 0);
}
