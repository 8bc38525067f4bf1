#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "loom/text/Font.h"
#include "vellum/text/Font.h"
#include "vellum/text/TextLayout.h"

using vellum::text::TextLayout;
using vellum::text::TextLayoutAlign;
using vellum::text::TextLayoutOptions;
using vellum::text::TextLayoutRun;
using vellum::text::TextLayoutStyle;

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static TextLayoutStyle sans(double size = 20) {
    TextLayoutStyle s;
    s.fontName = "Kite Sans";
    s.size = size;
    return s;
  }
  static TextLayoutOptions opts(double width = 400, bool wrap = false) {
    TextLayoutOptions o;
    o.width = width;
    o.wordWrap = wrap;
    return o;
  }
  TextLayout& lay(const std::string& text, TextLayoutStyle style = sans(),
                  TextLayoutOptions o = opts()) {
    layout.layout(text, {TextLayoutRun{0, style}}, o);
    return layout;
  }
  double widthOf(const std::string& text, TextLayoutStyle style = sans()) {
    return lay(text, style).textWidth();
  }
  // The characters of a line, as UTF-8 is not needed: the tests use ASCII.
  std::string lineText(int32_t i) const {
    const auto& l = layout.lines()[static_cast<size_t>(i)];
    std::string s;
    for (int32_t k = l.begin; k < l.end; ++k) s += static_cast<char>(layout.text()[k]);
    return s;
  }
  TextLayout layout;
};

const char* SENTENCE =
    "The quick brown fox jumps over the lazy dog while the watchful hen "
    "counts every single grain of corn twice.";

}  // namespace

TEST_F(TextLayoutTest, WiderTextMeasuresWiderAndOneLineIsOneLineHigh) {
  EXPECT_GT(widthOf("WWW"), widthOf("iii"));
  EXPECT_GT(widthOf("Hello world"), widthOf("Hello"));
  EXPECT_GT(widthOf("Hello", sans(40)), widthOf("Hello", sans(20)) * 1.8);

  lay("Hello");
  ASSERT_EQ(layout.numLines(), 1);
  const auto& line = layout.lines()[0];
  EXPECT_EQ(line.x, TextLayout::GUTTER);
  EXPECT_EQ(line.y, TextLayout::GUTTER);
  EXPECT_EQ(layout.textHeight(), line.ascent + line.descent);
  EXPECT_NEAR(layout.textHeight(), 20 * 1.16, 3) << "DejaVu's ascent + descent is about 1.16 em";
  EXPECT_EQ(line.width, layout.textWidth());
}

// A size keeps its fraction (a layout's 8 points are 9.6 pixels at 720 rows): its line is the
// whole size's scaled within a tenth, where cut to the size below it would stay the 800x600
// width. At a whole size the glyphs advance by whole pixels, as hinted (14 pixels at 1,050 rows
// the furthest off).
TEST_F(TextLayoutTest, ASizeKeepsItsFractionAndAWholeSizeAdvancesByWholePixels) {
  TextLayoutStyle mono = sans(8);
  mono.fontName = "Kite Pixel";
  const double at8 = widthOf("Install a mod", mono);
  for (const double k : {1.2, 1.28, 1.75, 1.8}) {
    SCOPED_TRACE(k);
    mono.size = 8 * k;
    EXPECT_NEAR(widthOf("Install a mod", mono), at8 * k, at8 * k / 10);
  }
  mono.size = 9;
  EXPECT_EQ(widthOf("Install a mod", mono), at8) << "9 pixels of the font advance as 8 do";
  EXPECT_GT(widthOf("Hello", sans(20.9)), widthOf("Hello", sans(20)));
  EXPECT_EQ(widthOf("Hello", sans(20 + 1.0 / 256)), widthOf("Hello", sans(20)))
      << "kept to a 64th of a pixel";
  lay("Hello", sans(20));
  for (const auto& c : layout.chars()) EXPECT_EQ(c.x, std::round(c.x)) << "whole advances";
}

// A design's whole size scaled to the window breaks its lines where the design's do, in a box
// of the design's width scaled, however narrow: the gutters, the same pixels at every size,
// once gave the scaled line a few pixels more room (a dialog's sentence at 1,080 rows took the
// next word onto its first line). Centred, a line stands as far inside the box's gutters.
TEST_F(TextLayoutTest, ADesignSizeScaledBreaksWhereTheDesignDoes) {
  static double scale = 1;
  TextLayout::designScale = [] { return scale; };
  struct Uninstall {
    ~Uninstall() { TextLayout::designScale = nullptr; }
  } uninstall;
  TextLayoutStyle mono = sans(12);
  mono.fontName = "Kite Pixel";
  mono.align = TextLayoutAlign::CENTER;
  for (const double k : {1.2, 1.28, 1.8}) {
    for (double width = 120; width <= 360; width += 1) {
      scale = 1;
      mono.size = 12;
      lay(SENTENCE, mono, opts(width, true));
      std::vector<int32_t> ends;
      for (const auto& l : layout.lines()) ends.push_back(l.end);
      const double designOffset = layout.lines()[0].x - TextLayout::GUTTER;
      scale = k;
      mono.size = 12 * k;
      lay(SENTENCE, mono, opts(width * k, true));
      std::vector<int32_t> scaled;
      for (const auto& l : layout.lines()) scaled.push_back(l.end);
      ASSERT_EQ(scaled, ends) << "scale " << k << ", " << width << " wide";
      EXPECT_NEAR(layout.lines()[0].x - TextLayout::GUTTER, designOffset * k,
                  2 * TextLayout::GUTTER * k)
          << "scale " << k << ", " << width << " wide";
    }
  }
}

TEST_F(TextLayoutTest, EmptyTextHasNoSizeButOneLine) {
  lay("");
  EXPECT_EQ(layout.numLines(), 1);
  EXPECT_EQ(layout.textWidth(), 0);
  EXPECT_EQ(layout.textHeight(), 0);
  EXPECT_GT(layout.lines()[0].height, 0) << "its line still has the style's height, for a caret";
  EXPECT_FALSE(layout.getCharBoundaries(0));
}

TEST_F(TextLayoutTest, WrappingKeepsEveryLineWithinTheWidth) {
  const double width = 150;
  lay(SENTENCE, sans(), opts(width, true));
  const int32_t lines = layout.numLines();
  EXPECT_GT(lines, 3);
  const double avail = width - 2 * TextLayout::GUTTER;
  int32_t expectBegin = 0;
  for (int32_t i = 0; i < lines; ++i) {
    SCOPED_TRACE(lineText(i));
    const auto& l = layout.lines()[i];
    EXPECT_EQ(l.begin, expectBegin) << "no character lost or repeated";
    expectBegin = l.end;
    EXPECT_LE(l.width, avail);
    EXPECT_NE(layout.text()[l.begin], U' ') << "a wrapped line starts at a word";
    if (i > 0) {
      EXPECT_GT(l.y, layout.lines()[i - 1].y);
    }
  }
  EXPECT_EQ(expectBegin, layout.length());
  EXPECT_EQ(lineText(0).substr(0, 4), "The ");
  EXPECT_NEAR(layout.textHeight(), lines * layout.lines()[0].height, 1e-9);

  lay(SENTENCE, sans(), opts(width, false));
  EXPECT_EQ(layout.numLines(), 1) << "without word wrap the text stays on one line";
  EXPECT_GT(layout.textWidth(), avail);
}

TEST_F(TextLayoutTest, LongWordsBreakBetweenCharacters) {
  lay("Incomprehensibilities", sans(), opts(60, true));
  EXPECT_GT(layout.numLines(), 2);
  for (const auto& l : layout.lines()) {
    EXPECT_GE(l.end - l.begin, 1);
    EXPECT_LE(l.width, 56);
  }
  // Narrower than any character: one character a line, never an endless loop.
  lay("WWW", sans(), opts(3, true));
  EXPECT_EQ(layout.numLines(), 3);
  EXPECT_GT(layout.lines()[0].width, 0);
}

TEST_F(TextLayoutTest, BreaksAfterHyphensAndAroundIdeographs) {
  const double w = widthOf("well-kno") + 2 * TextLayout::GUTTER;
  lay("well-known", sans(), opts(w, true));
  ASSERT_EQ(layout.numLines(), 2);
  EXPECT_EQ(lineText(0), "well-");
  EXPECT_EQ(lineText(1), "known");

  lay("\u6587\u5b57\u6587\u5b57\u6587\u5b57", sans(), opts(60, true));
  EXPECT_GT(layout.numLines(), 1);
}

TEST_F(TextLayoutTest, HardBreaks) {
  struct Case {
    const char* text;
    int32_t lines;
  };
  const Case cases[] = {
      {"a\nb", 2}, {"a\rb", 2}, {"a\r\nb", 2}, {"a\n\rb", 3}, {"a\n\nb", 3},
      {"a\n", 2},  {"\n", 2},   {"ab", 1},     {"\r\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    lay(c.text);
    EXPECT_EQ(layout.numLines(), c.lines);
    const double lineHeight = layout.lines()[0].height;
    EXPECT_NEAR(layout.textHeight(), c.lines * lineHeight, 1e-9);
  }
  lay("one\r\ntwo");
  EXPECT_EQ(layout.lines()[0].end, 5) << "\\r\\n belongs to the line it ends";
  EXPECT_EQ(layout.lines()[1].begin, 5);
  EXPECT_EQ(layout.getLineIndexOfChar(5), 1);

  auto single = opts();
  single.multiline = false;
  layout.layout("one\ntwo", {TextLayoutRun{0, sans()}}, single);
  EXPECT_EQ(layout.numLines(), 1);
  const double joined = layout.textWidth();
  EXPECT_EQ(joined, widthOf("onetwo"));
}

TEST_F(TextLayoutTest, AlignmentsPlaceLinesWithinTheGutters) {
  const double width = 300, avail = width - 2 * TextLayout::GUTTER;
  struct Case {
    TextLayoutAlign align;
    double expectedX;  // for a line of width w
  };
  auto style = sans();
  lay("Hello", style, opts(width));
  const double w = layout.textWidth();
  const Case cases[] = {
      {TextLayoutAlign::LEFT, TextLayout::GUTTER},
      {TextLayoutAlign::CENTER, TextLayout::GUTTER + (avail - w) / 2},
      {TextLayoutAlign::RIGHT, TextLayout::GUTTER + avail - w},
      {TextLayoutAlign::JUSTIFY, TextLayout::GUTTER},  // one line: the paragraph's last
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.align));
    style.align = c.align;
    lay("Hello", style, opts(width));
    EXPECT_DOUBLE_EQ(layout.lines()[0].x, c.expectedX);
    EXPECT_DOUBLE_EQ(layout.getCharBoundaries(0)->x, c.expectedX);
  }
  // Too wide to align: starts at the left gutter.
  style.align = TextLayoutAlign::RIGHT;
  lay(SENTENCE, style, opts(100));
  EXPECT_EQ(layout.lines()[0].x, TextLayout::GUTTER);
}

TEST_F(TextLayoutTest, JustifyStretchesWrappedLinesButNotTheLast) {
  auto style = sans();
  style.align = TextLayoutAlign::JUSTIFY;
  const double width = 200;
  lay(SENTENCE, style, opts(width, true));
  ASSERT_GT(layout.numLines(), 2);
  for (int32_t i = 0; i + 1 < layout.numLines(); ++i) {
    const auto& l = layout.lines()[i];
    EXPECT_DOUBLE_EQ(l.width, width - 2 * TextLayout::GUTTER);
    // The last visible character ends at the right edge.
    int32_t last = l.end - 1;
    while (layout.text()[last] == U' ') --last;
    auto box = layout.getCharBoundaries(last);
    EXPECT_NEAR(box->right(), width - TextLayout::GUTTER, 1e-6);
  }
  EXPECT_LT(layout.lines().back().width, width - 2 * TextLayout::GUTTER);
}

TEST_F(TextLayoutTest, MarginsIndentLetterSpacingAndLeading) {
  auto style = sans();
  style.leftMargin = 10;
  style.rightMargin = 20;
  style.indent = 15;
  lay(SENTENCE, style, opts(250, true));
  ASSERT_GT(layout.numLines(), 1);
  EXPECT_EQ(layout.lines()[0].x, TextLayout::GUTTER + 10 + 15);
  EXPECT_EQ(layout.lines()[1].x, TextLayout::GUTTER + 10);
  EXPECT_LE(layout.lines()[0].width, 250 - 4 - 10 - 20 - 15);
  EXPECT_LE(layout.lines()[1].width, 250 - 4 - 10 - 20);

  auto spaced = sans();
  spaced.letterSpacing = 3;
  EXPECT_DOUBLE_EQ(widthOf("abcd", spaced), widthOf("abcd") + 4 * 3);

  auto leaded = sans();
  leaded.leading = 7;
  lay("a\nb", sans());
  const double plain = layout.textHeight();
  lay("a\nb", leaded);
  EXPECT_DOUBLE_EQ(layout.textHeight(), plain + 7) << "leading between lines, not after the last";
  EXPECT_DOUBLE_EQ(layout.lines()[1].y, layout.lines()[0].y + layout.lines()[0].height);
}

TEST_F(TextLayoutTest, KerningPullsPairsTogetherWhenOn) {
  auto style = sans(48);
  const double off = widthOf("To", style);
  style.kerning = true;
  EXPECT_LT(widthOf("To", style), off);
  // Kerning stays inside a run.
  TextLayoutStyle a = style, b = style;
  layout.layout("To", {TextLayoutRun{1, a}, TextLayoutRun{1, b}}, opts());
  EXPECT_EQ(layout.textWidth(), off);
}

TEST_F(TextLayoutTest, CharBoundariesAndIndexAtPoint) {
  lay("ab\ncd");
  auto a = layout.getCharBoundaries(0);
  auto b = layout.getCharBoundaries(1);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->x, 2);
  EXPECT_EQ(a->y, 2);
  EXPECT_GT(a->width, 0);
  EXPECT_EQ(b->x, a->right()) << "boxes are contiguous";
  EXPECT_EQ(a->height, layout.lines()[0].ascent + layout.lines()[0].descent);
  auto c = layout.getCharBoundaries(3);
  EXPECT_EQ(c->x, 2);
  EXPECT_EQ(c->y, 2 + layout.lines()[0].height);
  EXPECT_FALSE(layout.getCharBoundaries(-1));
  EXPECT_FALSE(layout.getCharBoundaries(5));

  for (int32_t i : {0, 1, 3, 4}) {
    auto r = layout.getCharBoundaries(i);
    EXPECT_EQ(layout.getCharIndexAtPoint(r->x + r->width / 2, r->y + r->height / 2), i);
  }
  EXPECT_EQ(layout.getCharIndexAtPoint(0, 5), -1) << "in the gutter";
  EXPECT_EQ(layout.getCharIndexAtPoint(300, 5), -1) << "past the line's end";
  EXPECT_EQ(layout.getCharIndexAtPoint(5, 500), -1) << "below the text";
}

TEST_F(TextLayoutTest, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u32string chars;
  };
  const Case cases[] = {
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
      {"\xE2\x82", U"\uFFFD\uFFFD"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(TextLayout::decodeUtf8(c.bytes), c.chars);
    lay(c.bytes);
    EXPECT_EQ(layout.length(), static_cast<int32_t>(c.chars.size()));
    EXPECT_GT(layout.textWidth(), 0);
  }
}

TEST_F(TextLayoutTest, MissingGlyphsMeasureAsTheReplacementGlyph) {
  lay("a\U0010FFFDb");
  ASSERT_EQ(layout.length(), 3);
  EXPECT_EQ(layout.chars()[1].glyph, 0u);
  EXPECT_TRUE(layout.chars()[1].drawn);
  EXPECT_GT(layout.chars()[1].advance, 0);
}

TEST_F(TextLayoutTest, PasswordsAreMeasuredAsMaskCharacters) {
  auto o = opts();
  o.displayAsPassword = true;
  layout.layout("Wil\nd", {TextLayoutRun{0, sans()}}, o);
  EXPECT_EQ(layout.text(), U"Wil\nd") << "the real text is kept";
  EXPECT_EQ(layout.chars()[0].codePoint, TextLayout::PASSWORD_CHAR);
  EXPECT_EQ(layout.chars()[3].codePoint, U'\n');
  const double masked = layout.lines()[0].width;
  EXPECT_EQ(masked, widthOf("***"));
}

TEST_F(TextLayoutTest, RunsCarryTheirOwnStyles) {
  auto big = sans(40);
  layout.layout("abcdef", {TextLayoutRun{3, sans(20)}, TextLayoutRun{1, big}}, opts());
  ASSERT_EQ(layout.runs().size(), 2u);
  EXPECT_EQ(layout.chars()[2].run, 0);
  EXPECT_EQ(layout.chars()[3].run, 1);
  EXPECT_EQ(layout.chars()[5].run, 1) << "the last run covers the rest";
  const double mixed = layout.textHeight();
  lay("abc");
  EXPECT_GT(mixed, layout.textHeight() * 1.8) << "the big run sets the line's height";

  // Bold uses the family's bold face, which is wider.
  auto bold = sans();
  bold.bold = true;
  EXPECT_GT(widthOf("Hello", bold), widthOf("Hello"));
  // An unknown font falls back to the default face instead of drawing nothing.
  auto unknown = sans();
  unknown.fontName = "No Such Font Anywhere";
  EXPECT_EQ(widthOf("Hello", unknown), widthOf("Hello"));
  auto empty = sans();
  empty.font = vellum::core::make<vellum::text::Font>(std::optional<std::string>("Empty"));
  EXPECT_EQ(widthOf("Hello", empty), widthOf("Hello")) << "a font without glyphs falls back too";
  // No runs: one run of default style.
  layout.layout("Hi", {}, opts());
  EXPECT_EQ(layout.runs().size(), 1u);
  EXPECT_GT(layout.textWidth(), 0);
}

TEST_F(TextLayoutTest, TabsAdvanceToStops) {
  const double a = widthOf("a\tb");
  EXPECT_EQ(widthOf("i\tb"), a) << "both tabs end at the first stop";
  EXPECT_GT(a, widthOf("a b"));
}

// A new colour keeps the lines only where a layout anew would place every glyph the same.
TEST_F(TextLayoutTest, RecolouringKeepsTheLinesOnlyWhenNothingButColoursChanged) {
  auto red = sans(), blue = sans();
  red.color = 0xFFFF0000u;
  blue.color = 0xFF0000FFu;
  const std::vector<TextLayoutRun> runs{{5, red}, {0, red}};
  layout.layout(SENTENCE, runs, opts(200, true));
  const auto chars = layout.chars();
  const auto lines = layout.lines().size();
  ASSERT_TRUE(layout.recolour(SENTENCE, {{5, blue}, {0, red}}, opts(200, true)));
  EXPECT_EQ(layout.runs()[0].style.color, 0xFF0000FFu);
  EXPECT_EQ(layout.runs()[1].style.color, 0xFFFF0000u);
  ASSERT_EQ(layout.chars().size(), chars.size());
  EXPECT_EQ(layout.lines().size(), lines);
  for (size_t i = 0; i < chars.size(); ++i) {
    EXPECT_EQ(layout.chars()[i].x, chars[i].x) << i;
    EXPECT_EQ(layout.chars()[i].line, chars[i].line) << i;
  }

  auto bigger = red, bold = red;
  bigger.size = 24;
  bold.bold = true;
  struct Case {
    const char* change;
    std::string text;
    std::vector<TextLayoutRun> runs;
    TextLayoutOptions options;
  };
  const Case refused[] = {
      {"text", "Another text", runs, opts(200, true)},
      {"width", SENTENCE, runs, opts(300, true)},
      {"wrap", SENTENCE, runs, opts(200, false)},
      {"size", SENTENCE, {{5, bigger}, {0, red}}, opts(200, true)},
      {"bold", SENTENCE, {{5, bold}, {0, red}}, opts(200, true)},
      {"run length", SENTENCE, {{6, red}, {0, red}}, opts(200, true)},
      {"run count", SENTENCE, {{5, red}}, opts(200, true)},
  };
  for (const Case& c : refused) {
    layout.layout(SENTENCE, runs, opts(200, true));
    EXPECT_FALSE(layout.recolour(c.text, c.runs, c.options)) << c.change;
    EXPECT_EQ(layout.runs()[0].style.color, 0xFFFF0000u) << c.change << ": nothing changed";
  }

  // Unwrapped, the width places only lines aligned but left.
  auto centred = red;
  centred.align = TextLayoutAlign::CENTER;
  layout.layout("Short", {{0, red}}, opts(200));
  EXPECT_TRUE(layout.recolour("Short", {{0, blue}}, opts(300)));
  EXPECT_EQ(layout.options().width, 300);
  layout.layout("Short", {{0, centred}}, opts(200));
  EXPECT_FALSE(layout.recolour("Short", {{0, centred}}, opts(300)));
}

// A run laid out in the stand-in before its font was registered finds the font when laid out
// again; recolouring must not keep the stand-in.
TEST_F(TextLayoutTest, RecolouringAfterTheRunsFontArrivesLaysOutAgain) {
  auto style = sans();
  style.fontName = "Recolour Late Face";
  layout.layout("Hello", {{0, style}}, opts());
  const auto standIn = layout.runs()[0].font;
  // Counted after the first layout: the engine's stand-in it may register, once a process,
  // stays for the tests after this one.
  const size_t registered = vellum::text::Font::enumerateFonts().size();
  auto late = loom::text::Font::fromFile("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
  late->name = "Recolour Late Face";
  vellum::text::Font::registerFont(vellum::text::Font::fromLoomFont(*late));
  style.color = 0xFF00FF00u;
  EXPECT_FALSE(layout.recolour("Hello", {{0, style}}, opts()));
  layout.layout("Hello", {{0, style}}, opts());
  EXPECT_NE(layout.runs()[0].font, standIn) << "the font registered since is found";
  vellum::text::Font::truncateRegisteredFonts(registered);
}

// A text drawn at a size of its own (a pixel art's whole step, 8 pixels at every unit below
// 1,080 rows) lays out as that size does at any unit, and its line as high, where at 1.33 and
// 1.6 its 8 pixels were taken for the design's 6 and 5 scaled and advanced as those: "DEFEND"
// on the map 2 columns wider than at 800x600. In the unit, those sizes keep the design's
// advances scaled.
TEST_F(TextLayoutTest, ASizeOfItsOwnLaysOutAsItselfAtEveryUnit) {
  static double scale = 1;
  TextLayout::designScale = [] { return scale; };
  struct Uninstall {
    ~Uninstall() { TextLayout::designScale = nullptr; }
  } uninstall;
  TextLayoutStyle style = sans(8);
  scale = 1;
  const double own = widthOf("DEFEND the ford", style);
  const double ownHeight = layout.textHeight();
  for (const double unit : {0.76, 0.84375, 1.2, 4.0 / 3, 1.44, 1.6, 1.75, 1.8, 2.4}) {
    SCOPED_TRACE(unit);
    TextLayoutOptions o = opts();
    o.inDesignUnit = false;
    scale = unit;
    lay("DEFEND the ford", style, o);
    EXPECT_EQ(layout.textWidth(), own);
    EXPECT_EQ(layout.textHeight(), ownHeight);
    const double design = 8 / unit;
    if (design != std::round(design)) continue;
    scale = 1;
    const double designWidth = widthOf("DEFEND the ford", sans(design));
    scale = unit;
    EXPECT_NEAR(widthOf("DEFEND the ford", style), designWidth * unit, 1e-6)
        << "in the unit, the design's advances scaled";
  }
}
