#include "kite/text/KtBitmapText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/frames/KtBitmapFont.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtPoint.h"
#include "vellum/text/TextLayout.h"

namespace kite::text {
namespace {

using kite::graphics::KtGraphic;
using kite::graphics::frames::KtBitmapFont;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using Lines = std::vector<std::string>;

// Letters, digits and "-" are 3 pixels wide and 5 high (white) and advance 4; the space
// advances 2; the line height is 6. "W" reaches 1 pixel left of the pen and advances 6.
constexpr int32_t GLYPH_W = 3;
constexpr int32_t GLYPH_H = 5;

class KtBitmapTextTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    setTileMode(false);
  }
  static void setTileMode(bool tile) {
    KtG::renderTile = tile;
    KtG::renderBlit = !tile;
  }

  static Ref<KtBitmapFont> testFont(bool withOverhang = false) {
    const std::string letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVXYZ0123456789-\xC3\xA9";
    auto sheet = KtGraphic::fromBitmapData(make<BitmapData>(512, 8, true, 0u), false,
                                           withOverhang ? "overhang" : "letters");
    std::string xml =
        "<font><info face='t' size='6' bold='0' italic='0'/><common lineHeight='6'/><chars>"
        "<char letter='space' x='500' y='0' width='1' height='1' xadvance='2'/>";
    const std::u32string codes = vellum::text::TextLayout::decodeUtf8(letters);
    for (size_t i = 0; i < codes.size(); ++i) {
      const int32_t x = static_cast<int32_t>(i) * 4;
      sheet->bitmap->fillRect(vellum::geom::Rectangle(x, 0, GLYPH_W, GLYPH_H), 0xFFFFFFFF);
      xml += "<char id='" + std::to_string(codes[i]) + "' x='" + std::to_string(x) +
             "' y='0' width='3' height='5' xadvance='4'/>";
    }
    if (withOverhang)
      xml += "<char letter='W' x='400' y='0' width='5' height='5' xoffset='-1' xadvance='6'/>";
    xml += "</chars></font>";
    return KtBitmapFont::fromAngelCode(sheet, xml);
  }

  static Ref<KtBitmapText> text(const std::string& value, bool withOverhang = false) {
    auto t = make<KtBitmapText>(testFont(withOverhang));
    t->set_text(value);
    return t;
  }
};

// Layout ---------------------------------------------------------------------------------------

TEST_F(KtBitmapTextTest, StringWidthEndsWithTheLastGlyphsPicture) {
  auto t = text("");
  struct Case {
    const char* str;
    int32_t letterSpacing;
    int32_t width;
  };
  for (const Case& c : std::vector<Case>{
           {"", 0, 0},
           {"a", 0, 3},
           {"ab", 0, 7},    // 4 + 3
           {"ab", 2, 9},    // 4 + 2 + 3
           {"a ", 0, 6},    // a space ends with the space width
           {"a\t", 0, 12},  // a tab is four spaces
           {"a~b", 0, 7},   // no glyph: no room
           {"a~b", 1, 9},   // ... but the letter spacing still counts
           {"ab", -5, 2},   // 4 - 5 + 3 - 5, then the last spacing taken back
       }) {
    t->set_letterSpacing(c.letterSpacing);
    EXPECT_EQ(t->getStringWidth(c.str), c.width) << c.str << " " << c.letterSpacing;
  }
  // Lines start at the font's left overhang.
  auto w = text("", true);
  EXPECT_EQ(w->font->minOffsetX, 1);
  EXPECT_EQ(w->getStringWidth("aW"), 1 + 4 + 5);
}

TEST_F(KtBitmapTextTest, SplitsLinesIntoWordsAndSpaceRuns) {
  auto t = text("");
  struct Case {
    const char* line;
    Lines words;
  };
  for (const Case& c : std::vector<Case>{
           {"a-b  c", {"a-", "b", "  ", "c"}},
           {"x -y", {"x", " ", "-", "y"}},
           {"", {}},
           {"  lead", {"  ", "lead"}},
           {"a\t b", {"a", "\t ", "b"}},
           {"--", {"-", "-"}},
           {"end ", {"end", " "}},
       }) {
    Lines words;
    t->splitLineIntoWords(c.line, words);
    EXPECT_EQ(words, c.words) << c.line;
  }
}

struct LayoutCase {
  const char* text;
  bool autoSize;
  bool wordWrap;
  bool wrapByWord;
  int32_t fieldWidth;
  int32_t letterSpacing;
  int32_t padding;
  bool multiLine;
  Lines lines;
};

TEST_F(KtBitmapTextTest, LaysLinesOutByTheWrapMode) {
  const std::vector<LayoutCase> cases{
      // With autoSize nothing is cut or wrapped, whatever the field width.
      {"Hello world", true, true, true, 5, 0, 0, true, {"Hello world"}},
      {"Hello world", false, true, true, 30, 0, 0, true, {"Hello", "world"}},
      {"Hello world", false, true, false, 30, 0, 0, true, {"Hello wo", "rld"}},
      // A word wider than the field stays whole by words, breaks by characters.
      {"abcdefghij", false, true, true, 20, 0, 0, true, {"abcdefghij"}},
      {"abcdefghij", false, true, false, 20, 0, 0, true, {"abcde", "fghij"}},
      // A run of spaces that reaches the edge ends the line; the rest of the run goes.
      {"abcd    ef", false, true, false, 20, 0, 0, true, {"abcd", "ef"}},
      {"a-b", false, true, true, 10, 0, 0, true, {"a-", "b"}},
      {"a-b", false, true, true, 12, 0, 0, true, {"a-b"}},
      // Cutting keeps the character that crosses the edge and drops empty lines.
      {"abcdefgh", false, false, true, 14, 0, 0, true, {"abcd"}},
      {"ab\n\ncd", false, false, true, 100, 0, 0, true, {"ab", "cd"}},
      // Wrapping drops blank lines, autoSize keeps them.
      {"a\n\nb", false, true, true, 100, 0, 0, true, {"a", "b"}},
      {"a\n\nb", true, true, true, 100, 0, 0, true, {"a", "", "b"}},
      {"a\n", true, true, true, 100, 0, 0, true, {"a", ""}},
      {"ab  \t\r\n  cd ", true, true, true, 100, 0, 0, true, {"ab", "  cd"}},
      {"ab cd", false, true, true, 10, 0, 0, false, {"ab"}},
      {"ab\ncd", true, true, true, 10, 0, 0, false, {"ab"}},
      // Letter spacing counts between the characters of a word and after it.
      {"ab ab", false, true, true, 18, 2, 0, true, {"ab", "ab"}},
      {"ab ab", false, true, true, 30, 2, 0, true, {"ab ab"}},
      // Padding narrows the room on both sides.
      {"abcde", false, true, false, 28, 0, 4, true, {"abcde"}},
      {"abcde", false, true, false, 27, 0, 4, true, {"abcd", "e"}},
      {"", false, true, true, 30, 0, 0, true, {}},
      {"", true, true, true, 30, 0, 0, true, {""}},
  };
  for (const LayoutCase& c : cases) {
    auto t = text(c.text);
    t->set_autoSize(c.autoSize);
    t->set_wordWrap(c.wordWrap);
    t->set_wrapByWord(c.wrapByWord);
    t->set_fieldWidth(c.fieldWidth);
    t->set_letterSpacing(c.letterSpacing);
    t->set_padding(c.padding);
    t->set_multiLine(c.multiLine);
    t->updateText();
    EXPECT_EQ(t->_lines, c.lines) << '"' << c.text << "\" field " << c.fieldWidth;
    EXPECT_FALSE(t->pendingTextChange);
    EXPECT_TRUE(t->pendingTextBitmapChange);
  }
}

TEST_F(KtBitmapTextTest, UpperCaseTouchesOnlyAsciiLetters) {
  auto t = text("h\xC3\xA9llo w1");
  t->set_autoUpperCase(true);
  t->updateText();
  EXPECT_EQ(t->_lines, (Lines{"H\xC3\xA9LLO W1"}));
}

TEST_F(KtBitmapTextTest, SizesFollowTheLines) {
  auto t = text("ab\nabc");
  t->set_lineSpacing(2);
  t->set_padding(3);
  EXPECT_EQ(t->get_width(), 11 + 6);  // "abc" is 4 + 4 + 3 wide
  EXPECT_EQ(t->get_height(), 6 + 2 + 6 + 6);
  EXPECT_EQ(t->get_numLines(), 2);
  EXPECT_EQ(t->get_textWidth(), 11);
  EXPECT_EQ(t->_linesWidth, (std::vector<int32_t>{7, 11}));
  EXPECT_EQ(t->get_textHeight(), 14);
  EXPECT_EQ(t->get_lineHeight(), 6);
  EXPECT_EQ(t->frameWidth, 17);
  EXPECT_EQ(t->frameHeight, 20);
  // With autoSize the field width reads as the text width; the layout stored the frame's.
  t->set_fieldWidth(100);
  EXPECT_EQ(t->get_fieldWidth(), 11);
  t->get_width();
  EXPECT_EQ(t->_fieldWidth, 17);
  // Switched off without a new field width, wrapping uses that last frame width.
  t->set_autoSize(false);
  EXPECT_EQ(t->get_fieldWidth(), 17);
  EXPECT_EQ(t->getLineWidth(-1), 0);
  EXPECT_EQ(t->getLineWidth(2), 0);
}

TEST_F(KtBitmapTextTest, NoLinesLeaveAOnePixelFrame) {
  auto t = text("\n\n");
  t->set_autoSize(false);
  t->set_lineSpacing(9);
  t->get_width();
  EXPECT_EQ(t->get_numLines(), 0);
  EXPECT_EQ(t->get_textWidth(), 0);
  EXPECT_EQ(t->get_textHeight(), -9);
  // The height would come out at -9: it is kept at one pixel.
  EXPECT_EQ(t->frameHeight, 1);
  EXPECT_EQ(t->textBitmap->height(), 1);
}

TEST_F(KtBitmapTextTest, SettersStoreAndFlagOnlyOnChange) {
  auto t = text("x");
  t->set_autoSize(false);
  t->get_width();
  auto clean = [&] {
    return !t->pendingTextChange && !t->pendingTextBitmapChange && !t->pendingPixelsChange;
  };
  ASSERT_TRUE(clean());
  EXPECT_EQ(t->set_fieldWidth(0), 1);
  EXPECT_EQ(t->_fieldWidth, 1);
  EXPECT_TRUE(t->pendingTextChange);
  t->get_width();
  EXPECT_EQ(t->set_fieldWidth(-4), 1);
  EXPECT_FALSE(t->pendingTextChange);

  EXPECT_EQ(t->set_numSpacesInTab(0), 0);
  EXPECT_EQ(t->numSpacesInTab, 4);
  EXPECT_EQ(t->set_lineSpacing(-3), 3);
  EXPECT_EQ(t->lineSpacing, 3);
  EXPECT_TRUE(t->pendingTextBitmapChange);
  EXPECT_FALSE(t->pendingTextChange);
  t->get_width();
  EXPECT_EQ(t->set_lineSpacing(3), 3);
  EXPECT_TRUE(clean());

  t->set_text("x");
  t->set_font(t->font);
  t->set_wordWrap(true);
  t->set_padding(0);
  t->set_alignment("left");
  EXPECT_TRUE(clean());

  t->set_alignment(KtTextAlign::JUSTIFY);
  EXPECT_TRUE(t->pendingTextBitmapChange);
  t->get_width();
  EXPECT_EQ(t->set_alignment("right"), KtTextAlign("right"));
  EXPECT_EQ(t->alignment, KtTextAlign::JUSTIFY);
  EXPECT_TRUE(clean());

  // Border size and quality mark nothing without a style; quality is clamped.
  t->set_borderSize(5);
  EXPECT_EQ(t->borderSize, 5);
  EXPECT_EQ(t->set_borderQuality(2), 1);
  EXPECT_EQ(t->borderQuality, 1);
  EXPECT_EQ(t->set_borderQuality(-1), 0);
  EXPECT_TRUE(clean());
  // Colour-only changes reach only the final picture in blit mode.
  t->set_textColor(0xFF00FF00);
  EXPECT_TRUE(t->pendingPixelsChange);
  EXPECT_FALSE(t->pendingTextBitmapChange);
  t->set_color(0x00FF00);
  EXPECT_TRUE(t->pendingTextBitmapChange);
}

TEST_F(KtBitmapTextTest, SetBorderStyleSetsAllFourAndTheShadowOffset) {
  auto t = text("x");
  t->setBorderStyle(KtTextBorderStyle::SHADOW, 0xFF112233, 3, 0.5);
  EXPECT_EQ(t->borderStyle, KtTextBorderStyle::SHADOW);
  EXPECT_EQ(t->borderColor, 0xFF112233u);
  EXPECT_EQ(t->borderSize, 3);
  EXPECT_EQ(t->borderQuality, 0.5);
  EXPECT_EQ(t->shadowOffset->x, 3);
  EXPECT_EQ(t->shadowOffset->y, 3);
  t->setBorderStyle(KtTextBorderStyle::OUTLINE);
  EXPECT_EQ(t->borderColor, 0u);  // transparent by default
  EXPECT_EQ(t->borderQuality, 1);
  EXPECT_EQ(t->shadowOffset->x, 3);  // only a shadow moves it
}

TEST_F(KtBitmapTextTest, DefaultFontAndDestroy) {
  auto t = make<KtBitmapText>();
  EXPECT_EQ(t->font, KtBitmapFont::getDefaultFont());
  t->set_text("Hi!");
  EXPECT_EQ(t->get_height(), 7);
  // "H" and "i" advance 5 and 2; "!" ends with its 2-pixel picture.
  EXPECT_EQ(t->get_width(), 5 + 2 + 2);
  t->destroy();
  t->destroy();
  EXPECT_EQ(t->font, nullptr);
  EXPECT_EQ(t->text, "");
  EXPECT_EQ(t->shadowOffset, nullptr);
  EXPECT_EQ(t->textBitmap, nullptr);
  EXPECT_TRUE(t->_lines.empty());
}

// Rendering ------------------------------------------------------------------------------------

// One row of a bitmap: "#" where a pixel is opaque, "." where it is clear, "?" otherwise.
std::string row(const BitmapData& bmd, int32_t y) {
  std::string out;
  for (int32_t x = 0; x < bmd.width(); ++x) {
    const uint32_t a = bmd.getPixel32(x, y) >> 24;
    out += a == 0xFF ? '#' : a == 0 ? '.' : '?';
  }
  return out;
}

TEST_F(KtBitmapTextTest, LinesArePlacedByTheAlignment) {
  struct Case {
    KtTextAlign align;
    int32_t padding;
    std::string first;  // row 0 of the glyph picture: "ab" above "abcde"
  };
  for (const Case& c : std::vector<Case>{
           {KtTextAlign::LEFT, 0, "###.###............"},
           {KtTextAlign::CENTER, 0, "......###.###......"},  // (19 - 7) / 2
           {KtTextAlign::RIGHT, 0, "............###.###"},
           {KtTextAlign::LEFT, 2, "..###.###.............."},
           // The centre ignores the padding; the right edge keeps it.
           {KtTextAlign::CENTER, 2, "........###.###........"},
           {KtTextAlign::RIGHT, 2, "..............###.###.."},
           {"middle", 0, "###.###............"},  // unknown names are left
       }) {
    auto t = text("ab\nabcde");
    t->set_alignment(c.align);
    t->set_padding(c.padding);
    t->get_width();
    SCOPED_TRACE(c.align.toString() + " " + std::to_string(c.padding));
    ASSERT_TRUE(t->textBitmap);
    EXPECT_EQ(row(*t->textBitmap, c.padding), c.first);
    EXPECT_EQ(row(*t->textBitmap, c.padding + 6).substr(c.padding, 19), "###.###.###.###.###");
  }
  // A centred odd spare width is halved toward zero; a line wider than the frame starts left
  // of it.
  auto odd = text("ab\nabcd");  // 7 in 15: starts at 4
  odd->set_alignment(KtTextAlign::CENTER);
  odd->get_width();
  EXPECT_EQ(row(*odd->textBitmap, 0), "....###.###....");
  auto narrow = text("abcd");
  narrow->set_autoSize(false);
  narrow->set_wordWrap(false);
  narrow->set_fieldWidth(100);
  narrow->get_width();
  narrow->set_fieldWidth(9);  // cut: "abc" crosses at "c" and keeps it (11 wide)
  narrow->set_alignment(KtTextAlign::RIGHT);
  narrow->get_width();
  EXPECT_EQ(narrow->_lines, (Lines{"abc"}));
  EXPECT_EQ(row(*narrow->textBitmap, 0), "#.###.###");  // starts at 9 - 11 = -2
}

TEST_F(KtBitmapTextTest, JustifyStretchesLinesWithSpacesToTheWidest) {
  auto t = text("a b\nabcde\nab");
  t->set_alignment(KtTextAlign::JUSTIFY);
  t->get_width();
  // "a b" is 9 wide in 19: its space becomes 19 - 9 + 2 = 12.
  EXPECT_EQ(row(*t->textBitmap, 0), "###.............###");
  EXPECT_EQ(row(*t->textBitmap, 12), "###.###............");  // no space: as if left
}

TEST_F(KtBitmapTextTest, MissingGlyphsTakeOnlyTheLetterSpacing) {
  auto t = text("a~b");
  t->set_letterSpacing(1);
  t->get_width();
  // a at 0, pen 0 + 4 + 1; "~" draws nothing and adds 1; b at 6.
  EXPECT_EQ(row(*t->textBitmap, 0).substr(0, 9), "###...###");
  EXPECT_EQ(t->frameWidth, 9);
}

TEST_F(KtBitmapTextTest, BlitModeComposesBackgroundBorderAndFront) {
  auto t = text("a");
  t->set_background(true);
  t->set_backgroundColor(0xFF0000FF);
  t->set_padding(2);
  t->setBorderStyle(KtTextBorderStyle::OUTLINE, 0xFFFF0000, 1, 1);
  t->checkPendingChanges();
  EXPECT_TRUE(t->dirty);  // the sprite paints its frame again before it is drawn
  Ref<BitmapData> pixels = t->get_pixels();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width(), 3 + 4);
  EXPECT_EQ(pixels->height(), 6 + 4);
  EXPECT_EQ(t->graphic->bitmap, pixels);
  EXPECT_EQ(pixels->getPixel32(0, 0), 0xFF0000FFu);  // background
  EXPECT_EQ(pixels->getPixel32(1, 1), 0xFFFF0000u);  // the outline's (-1, -1) copy
  EXPECT_EQ(pixels->getPixel32(2, 2), 0xFFFFFFFFu);  // front: the font's own colours
  EXPECT_EQ(pixels->getPixel32(5, 7), 0xFFFF0000u);  // (1, 1) copy below the last row
  EXPECT_EQ(pixels->getPixel32(6, 8), 0xFF0000FFu);
  EXPECT_FALSE(t->pendingPixelsChange);

  // Same size: the bitmap is reused; the text colour tints the front copy.
  t->set_useTextColor(true);
  t->set_textColor(0xFF00FF00);
  EXPECT_TRUE(t->pendingPixelsChange);
  t->draw();
  EXPECT_EQ(t->get_pixels(), pixels);
  EXPECT_EQ(pixels->getPixel32(2, 2), 0xFF00FF00u);

  // A translucent border colour reaches the copy's alpha.
  t->set_useTextColor(false);
  t->set_borderColor(0x80FF0000);
  t->set_background(false);
  t->draw();
  const uint32_t p = pixels->getPixel32(1, 1);
  EXPECT_NEAR(double(p >> 24), 128, 1);
  EXPECT_EQ(p & 0xFFFFFF, 0xFF0000u);
}

// The (dx, dy) of every border copy of a one-glyph text, in drawing order.
std::vector<std::pair<int32_t, int32_t>> copies(KtBitmapText& t) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (size_t i = 0; i + 2 < t.borderDrawData.size(); i += 3)
    out.emplace_back(int32_t(t.borderDrawData[i + 1] - t.textData[1]),
                     int32_t(t.borderDrawData[i + 2] - t.textData[2]));
  return out;
}

TEST_F(KtBitmapTextTest, BorderCopiesFollowStyleSizeAndQuality) {
  setTileMode(true);
  using P = std::vector<std::pair<int32_t, int32_t>>;
  const P ring1{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  const P ring2{{-2, -2}, {0, -2}, {2, -2}, {-2, 0}, {2, 0}, {-2, 2}, {0, 2}, {2, 2}};
  P twoRings = ring1;
  twoRings.insert(twoRings.end(), ring2.begin(), ring2.end());
  struct Case {
    const char* name;
    KtTextBorderStyle style;
    double size, quality;
    P expected;
  };
  const std::vector<Case> cases{
      {"outline q1", KtTextBorderStyle::OUTLINE, 2, 1, twoRings},
      {"outline q0", KtTextBorderStyle::OUTLINE, 2, 0, ring2},
      {"fast",
       KtTextBorderStyle::OUTLINE_FAST,
       2,
       1,
       {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {-2, -2}, {2, -2}, {-2, 2}, {2, 2}}},
      {"shadow q1",
       KtTextBorderStyle::SHADOW,
       3,
       1,
       {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
      {"shadow q0", KtTextBorderStyle::SHADOW, 3, 0, {{3, 3}}},
      {"none", KtTextBorderStyle::NONE, 3, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = text("a");
    t->setBorderStyle(c.style, 0xFF000000, c.size, c.quality);
    t->set_borderQuality(c.quality);
    t->checkPendingChanges(true);
    ASSERT_EQ(t->textData.size(), 3u);
    EXPECT_EQ(copies(*t), c.expected);
    ASSERT_EQ(t->textDrawData.size(), 3u);
    EXPECT_EQ(t->textDrawData, t->textData);  // the front copy is not moved
  }
}

TEST_F(KtBitmapTextTest, TileModeListsGlyphsAndSizesTheObject) {
  setTileMode(true);
  auto t = text("a b~\nW");
  t->set_letterSpacing(1);
  t->origin->set(50, 50);
  EXPECT_TRUE(t->textBitmap == nullptr);
  t->checkPendingChanges(true);
  // (code, x, y): "a" at 0; the space moves 2 + 1, "b" at 4 + 1 + 3; "~" has no glyph; the
  // second line starts 6 lower. No "W" in this font.
  EXPECT_EQ(t->textData, (std::vector<double>{'a', 0, 0, 'b', 8, 0}));
  EXPECT_EQ(t->get_width(), t->frameWidth);
  EXPECT_EQ(t->origin->x, t->frameWidth * 0.5);  // set again by the pixel step
  EXPECT_EQ(t->origin->y, t->frameHeight * 0.5);
  EXPECT_FALSE(t->textBitmap);  // the draw-list form paints nothing
  // Asking for the frame builds the picture form into framePixels.
  t->drawFrame();
  ASSERT_TRUE(t->framePixels);
  EXPECT_EQ(row(*t->framePixels, 0).substr(0, 11), "###.....###");
  EXPECT_FALSE(t->pendingTextBitmapChange);
  // Colour setters raise nothing in tile mode: draw reads them every frame.
  t->set_textColor(0xFF123456);
  t->set_background(true);
  t->set_color(0x00FF00);
  EXPECT_FALSE(t->pendingPixelsChange);
  EXPECT_FALSE(t->pendingTextBitmapChange);
}

TEST_F(KtBitmapTextTest, BorderSizesThatAreNoNumberDrawNothingStrange) {
  for (bool tile : {false, true}) {
    setTileMode(tile);
    emptyCache();
    auto t = text("a");
    t->setBorderStyle(KtTextBorderStyle::OUTLINE, 0xFFFF0000, std::nan(""), 1);
    t->draw();
    t->drawFrame();
    t->setBorderStyle(KtTextBorderStyle::SHADOW, 0xFFFF0000, std::nan(""), 1);
    t->drawFrame();
    // Whatever the copies do, the front copy is where it belongs.
    Ref<BitmapData> shown = tile ? t->framePixels : t->get_pixels();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getPixel32(0, 0), 0xFFFFFFFFu);
  }
}

// A subclass that measures itself while its glyphs are placed.
class MeasuringText : public KtBitmapText {
 public:
  void updateTextBitmap(bool useTiles) override {
    measured = get_width();
    KtBitmapText::updateTextBitmap(useTiles);
  }
  double measured = -1;
};

TEST_F(KtBitmapTextTest, MeasuringDuringAnUpdateDoesNotStartAnother) {
  auto t = make<MeasuringText>(testFont());
  t->set_text("ab");
  EXPECT_EQ(t->get_width(), 7);
  EXPECT_GE(t->measured, 0);
}

TEST_F(KtBitmapTextTest, TileDrawListsCatchUpWithAChangeThePictureFormTookFirst) {
  setTileMode(true);
  auto t = text("ab");
  t->draw();
  EXPECT_EQ(t->textDrawData, (std::vector<double>{'a', 0, 0, 'b', 4, 0}));
  t->set_text("c");
  t->drawFrame();  // builds the picture of "c" and clears the shared flags
  EXPECT_FALSE(t->pendingTextChange);
  t->draw();
  EXPECT_EQ(t->textDrawData, (std::vector<double>{'c', 0, 0}));
}

}  // namespace
}  // namespace kite::text
