/*
 * Builds bitmap fonts from an AngelCode XML description, from a sheet scanned for glyph boxes and
 * from a grid of fixed cells, and checks the glyph frames, advances and font metrics that come
 * out. The built-in font, borders and the mapping of points are checked as well. A builder first
 * looks for a font already registered for the same region of the sheet and hands that one back,
 * whatever its other arguments say. This shared state decides how the tests are laid out: loops
 * over cases call emptyCache() before they reuse a sheet key, and failed reads are followed by a
 * lookup to see what stayed registered.
 */
#include "kite/graphics/frames/KtBitmapFont.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/xml/XmlElement.h"

using kite::KtG;
using kite::graphics::KtGraphic;
using kite::graphics::frames::KtBitmapFont;
using kite::graphics::frames::KtFrame;
using kite::graphics::frames::KtFrameCollectionType;
using kite::graphics::frames::KtImageFrame;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::test::expectRect;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

constexpr uint32_t BG = 0xFF202020;
constexpr uint32_t INK = 0xFFFFFFFF;

// The assets fixture supplies the XML file the first test names by id; graphic() and emptyCache()
// are inherited too. The helpers are static, so they share nothing between tests but the global
// cache.
class KtBitmapFontTest : public kite::test::FixtureAssetsTest {
 protected:
  // Fills the whole sheet with one colour, so that the boxes drawn on it later are the only glyphs
  // a scan can find. The key becomes the font's name in the scan test.
  static Ref<KtGraphic> sheet(int32_t w, int32_t h, uint32_t fill, const std::string& key) {
    return KtGraphic::fromBitmapData(make<BitmapData>(w, h, true, fill), false, key);
  }
  // Draws straight into the graphic's bitmap in sheet coordinates, even when the test later uses a
  // region that starts elsewhere. Boxes have to be drawn before the font is built, because the
  // scan reads the pixels at that moment.
  static void box(const Ref<KtGraphic>& g, int32_t x, int32_t y, int32_t w, int32_t h,
                  uint32_t color = INK) {
    g->bitmap->fillRect(vellum::geom::Rectangle(x, y, w, h), color);
  }
  // Returns the message of the error raised, or an empty string if the read succeeds. The cache is
  // emptied first because a failed read leaves its font registered: without that, the second case
  // would find the first case's font and raise nothing.
  static std::string errorOf(const std::optional<std::string>& description) {
    emptyCache();
    try {
      KtBitmapFont::fromAngelCode(graphic(64, 64, "bad"), description);
    } catch (const vellum::core::Error& e) {
      return e.message();
    }
    return "";
  }
  // Joins the glyph names in frame order, so a single string comparison checks which letters got a
  // glyph and in what order. A frame without a name shows up as "?".
  static std::string names(const Ref<KtBitmapFont>& font) {
    std::string out;
    for (const auto& f : font->frames) out += f->name.value_or("?");
    return out;
  }
};

// AngelCode ------------------------------------------------------------------------------------

TEST_F(KtBitmapFontTest, AngelCodeReadsMetricsAndGlyphs) {
  auto g = graphic(64, 64, "sheet");
  auto font = KtBitmapFont::fromAngelCode(g, std::string("test:assets/angelcode.xml"));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->type, KtFrameCollectionType::FONT);
  EXPECT_EQ(font->fontName, "Tiny Serif");
  EXPECT_EQ(font->size, 12);
  EXPECT_TRUE(font->bold);
  EXPECT_FALSE(font->italic);
  // The "j" glyph reaches lower (1 + 12) than the declared line height; the skipped second
  // "A" and the zero-width "B" still take part.
  EXPECT_EQ(font->lineHeight, 13);
  EXPECT_EQ(font->spaceWidth, 4);
  // Kept as a positive number, although the "j" glyph below sits at an x offset of -3.
  EXPECT_EQ(font->minOffsetX, 3);
  // The last two bytes are the UTF-8 form of code 0xE9. Names are UTF-8 text, while the lookups
  // below take the code itself. "B" is absent because a glyph of zero width gets no frame.
  EXPECT_EQ(names(font), " A\"j\xC3\xA9");

  auto a = font->getCharFrame('A');
  ASSERT_TRUE(a);
  expectRect(a->frame, 2, 3, 5, 8);
  EXPECT_EQ(a->sourceSize->x, 6);  // width + the positive x offset
  // The source height is the font's line height of 13, not the 8 rows of the glyph, so glyphs of
  // one font share the same vertical box.
  EXPECT_EQ(a->sourceSize->y, 13);
  EXPECT_EQ(a->offset->x, 1);
  EXPECT_EQ(a->offset->y, 2);
  EXPECT_EQ(font->getCharAdvance('A'), 7);  // the first glyph of a letter wins

  auto j = font->getCharFrame('j');
  EXPECT_EQ(j->sourceSize->x, 4);  // a negative offset does not widen it
  EXPECT_EQ(j->offset->x, -3);
  EXPECT_TRUE(font->charExists('"'));
  EXPECT_TRUE(font->charExists(0xE9));
  EXPECT_FALSE(font->charExists('B'));
  // Asking for a letter without a glyph is allowed: width and advance are 0 and the frame is null,
  // so callers need no charExists() test before measuring text.
  EXPECT_EQ(font->getCharWidth('B'), 0);
  EXPECT_EQ(font->getCharAdvance('B'), 0);
  EXPECT_EQ(font->getCharFrame('B'), nullptr);

  // Found again for the same region, whatever the description.
  EXPECT_EQ(KtBitmapFont::fromAngelCode(g, std::string("<font/>")), font);
  // The font's frames are cut from this sheet, so the sheet must be marked to stay even when
  // nothing else uses it.
  EXPECT_TRUE(g->persist);
  EXPECT_FALSE(g->get_destroyOnNoUse());
}

TEST_F(KtBitmapFontTest, AngelCodeTakesAParsedDocument) {
  // The root element may have any name and may follow a comment. The letter is written as an
  // escaped "<", which has to be decoded before it becomes the glyph's code.
  const auto doc = vellum::xml::XmlElement::parse(
      "<!-- a comment first --><anyname><info face='f' size='3' bold='0' italic='1'/>"
      "<common lineHeight='2'/><chars><char letter='&lt;' x='0' y='0' width='2' height='3'/>"
      "</chars></anyname>",
      "doc");
  auto g = graphic(8, 8, "doc");
  // A frame is accepted here where the other tests pass a graphic, and a parsed document where
  // they pass text.
  auto font = KtBitmapFont::fromAngelCode(g->get_imageFrame()->get_frame(), doc);
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->italic);
  // The declared line height of 2 is raised by the glyph: no offset plus 3 rows gives 3.
  EXPECT_EQ(font->lineHeight, 3);
  EXPECT_TRUE(font->charExists('<'));
}

TEST_F(KtBitmapFontTest, AngelCodeFlagsAndNumbers) {
  struct Case {
    const char* bold;
    bool expected;
  };
  // The flag is read as a number and is off just when that number is 0. A leading space and the
  // hexadecimal "0x0" still read as 0, while "yes" and the empty text are no numbers at all and
  // therefore count as on.
  for (const Case& c : std::vector<Case>{
           {"0", false}, {"1", true}, {"yes", true}, {"", true}, {" 0", false}, {"0x0", false}}) {
    emptyCache();
    // The other attributes carry further number forms: "0x10" is hexadecimal for 16, "+5" has an
    // explicit sign and "-0" still equals 0, so italic stays off.
    const std::string xml = std::string("<font><info face='f' size='0x10' bold='") + c.bold +
                            "' italic='-0'/><common lineHeight='+5'/><chars>"
                            "<char id='x' x='0' y='0' width='2' height='2'/></chars></font>";
    auto font = KtBitmapFont::fromAngelCode(graphic(8, 8, "g"), xml);
    EXPECT_EQ(font->bold, c.expected) << c.bold;
    EXPECT_FALSE(font->italic);
    EXPECT_EQ(font->size, 16);
    EXPECT_EQ(font->lineHeight, 5);
    // An id that is no number reads as code 0.
    EXPECT_TRUE(font->charExists(0));
  }
}

// Each case leaves out or spoils one thing, and the message must name the element and the
// attribute concerned. Glyph entries differ: one with no usable letter or code gives the general
// message instead.
TEST_F(KtBitmapFontTest, MalformedAngelCodeRaisesTheReadersErrors) {
  const std::string info = "<info face='f' size='1' bold='0' italic='0'/>";
  const std::string common = "<common lineHeight='4'/>";
  struct Case {
    std::optional<std::string> xml;
    std::string error;
  };
  // The order of the reads shows in the messages. An empty description lacks everything, yet the
  // error names "common", so that element is asked for first; a missing description behaves like
  // an empty one. A code of -1 is refused, whereas an id that is no number was accepted as code 0
  // in the test above.
  const std::vector<Case> cases{
      {"<font>" + info + "<chars/></font>", "font is missing element common"},
      {"<font><common/>" + info + "<chars/></font>", "common is missing attribute lineHeight"},
      {"<font>" + common + "<chars/></font>", "font is missing element info"},
      {"<font>" + common + "<info size='1' bold='0' italic='0'/><chars/></font>",
       "info is missing attribute face"},
      {"<font>" + common + "<info face='f' size='1' italic='0'/><chars/></font>",
       "info is missing attribute bold"},
      {"<font>" + common + info + "</font>", "font is missing element chars"},
      {"<font>" + common + info + "<chars><char id='65' x='0' y='0' width='1'/></chars></font>",
       "char is missing attribute height"},
      {"<font>" + common + info + "<chars><char x='0' y='0' width='1' height='1'/></chars></font>",
       "Invalid font xml data!"},
      {"<font>" + common + info +
           "<chars><char id='-1' x='0' y='0' width='1' height='1'/></chars></font>",
       "Invalid font xml data!"},
      {"<font>" + common + info +
           "<chars><char letter='' x='0' y='0' width='1' height='1'/></chars></font>",
       "Invalid font xml data!"},
      {"", "Document is missing element common"},
      {std::nullopt, "Document is missing element common"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.xml), c.error) << c.xml.value_or("<none>");
  // Broken XML reaches the caller as the reader's error.
  for (const char* broken : {"<font><common lineHeight='4'>", "<font></fnt>", "<<>>"}) {
    const std::string error = errorOf(std::string(broken));
    // A search from the back that starts at position 0 can match only at the very beginning, so
    // this is a prefix test. Whatever the reader adds after the fixed words is left open and
    // printed on failure.
    EXPECT_EQ(error.rfind("Invalid font xml data!", 0), 0u) << broken << ": " << error;
  }
}

TEST_F(KtBitmapFontTest, AFailedReadLeavesTheFontWithTheGlyphsSoFar) {
  auto g = graphic(32, 32, "g");
  // The middle entry has neither a letter nor an id and stops the read: "a" is already made by
  // then, and "b" is never reached.
  const std::string xml =
      "<font><info face='f' size='1' bold='0' italic='0'/><common lineHeight='4'/><chars>"
      "<char letter='a' x='0' y='0' width='2' height='2'/>"
      "<char x='0' y='0' width='1' height='1'/>"
      "<char letter='b' x='4' y='0' width='2' height='2'/></chars></font>";
  EXPECT_THROW(KtBitmapFont::fromAngelCode(g, xml), vellum::core::Error);
  // The font is registered before its glyphs are read, so the lookup finds it even though the
  // builder raised an error and returned nothing.
  auto font = KtBitmapFont::findFont(g->get_imageFrame()->get_frame());
  ASSERT_TRUE(font);
  EXPECT_EQ(names(font), "a");
  // A second attempt does not read again. It returns the unfinished font without an error, so a
  // caller that wants a real retry has to get rid of this font first.
  EXPECT_EQ(KtBitmapFont::fromAngelCode(g, std::string("<font/>")), font);
}

TEST_F(KtBitmapFontTest, AngelCodeRefusesMoreGlyphsThanTheLimitBeforeMakingAny) {
  std::string xml = "<font><info face='f' size='1' bold='0' italic='0'/><common lineHeight='4'/>"
                    "<chars>";
  // The loop runs once more than the limit: 65536 is allowed and this makes 65537. The entries
  // share one code and could give one glyph at most, so the limit must count entries and not
  // distinct letters.
  for (size_t i = 0; i <= KtBitmapFont::MAX_CHARS; ++i)
    xml += "<char id='65' x='0' y='0' width='1' height='1'/>";
  xml += "</chars></font>";
  auto g = graphic(8, 8, "many");
  std::string error;
  try {
    KtBitmapFont::fromAngelCode(g, xml);
  } catch (const vellum::core::Error& e) {
    error = e.message();
  }
  EXPECT_EQ(error, "Invalid font xml data! More than 65536 chars (65537)");
  auto font = KtBitmapFont::findFont(g->get_imageFrame()->get_frame());
  ASSERT_TRUE(font);
  // No glyph at all was made, so the count is compared with the limit before the first entry is
  // handled. The font itself is registered by then, as after other failed reads.
  EXPECT_TRUE(font->frames.empty());
}

// XNA ------------------------------------------------------------------------------------------

TEST_F(KtBitmapFontTest, XnaScanFindsGlyphRectanglesRowByRow) {
  auto g = sheet(20, 14, BG, "xna");
  box(g, 1, 1, 3, 4);               // "a"
  box(g, 5, 1, 1, 2);               // space: narrow, short
  box(g, 7, 1, 4, 5);               // "b": the tallest of the row
  box(g, 13, 2, 2, 6);              // "c": its top is below the row's, so it is cut
  box(g, 1, 10, 2, 3, 0x00000000);  // "d": clear, which is not the background's colour
  // Six letters are offered for five boxes. Letters are handed out in the order the boxes are
  // found, left to right and then downwards, and the spare "e" is dropped.
  auto font = KtBitmapFont::fromXNA(g, std::string("a bcde"));
  ASSERT_TRUE(font);
  EXPECT_EQ(names(font), "a bcd");
  expectRect(font->getCharFrame('a')->frame, 1, 1, 3, 4);
  expectRect(font->getCharFrame(' ')->frame, 5, 1, 1, 2);
  expectRect(font->getCharFrame('b')->frame, 7, 1, 4, 5);
  // The rows inside a glyph row are not scanned: the next pass starts at 1 + 5 + 1 = 7 and
  // finds the rest of "c" there; its one-row pass ends at 9.
  expectRect(font->getCharFrame('c')->frame, 13, 7, 2, 1);
  // The pass that started at 7 was one row high, so the next one starts at 7 + 1 + 1 = 9. Row 9
  // holds no box, and row 10 has the top of "d".
  expectRect(font->getCharFrame('d')->frame, 1, 10, 2, 3);
  // The space was given a box of its own, one pixel wide, and that width becomes the font's space
  // width.
  EXPECT_EQ(font->spaceWidth, 1);
  EXPECT_EQ(font->getCharAdvance('b'), 4);
  // Size and line height both come from the tallest glyph, the 5 rows of "b". The cut "c" has one
  // row and still gets a source height of 5.
  EXPECT_EQ(font->size, 5);
  EXPECT_EQ(font->lineHeight, 5);
  for (const auto& f : font->frames) EXPECT_EQ(f->sourceSize->y, 5);
  EXPECT_EQ(font->fontName, "xna");
  EXPECT_FALSE(font->charExists('e'));  // more letters than glyphs
  // The letters differ, but the region is the same, so no second scan takes place.
  EXPECT_EQ(KtBitmapFont::fromXNA(g, std::string("zzz")), font);
}

TEST_F(KtBitmapFontTest, XnaScanStopsAtTheRegionsEdges) {
  // The region is the middle of a sheet whose outside is all ink: a glyph that touches the
  // region's right and bottom edges ends there instead of running on.
  auto g = sheet(30, 20, INK, "edge");
  // Clears columns 5 to 14 and rows 5 to 12, exactly the region. The ink around it touches "y", so
  // a scan that looked one pixel too far would report a wider or taller glyph.
  box(g, 5, 5, 10, 8, BG);
  box(g, 6, 6, 2, 2);
  box(g, 12, 9, 3, 4);  // reaches x = 14 and y = 12, the region's last column and row
  auto region = KtImageFrame::fromGraphic(g, KtRect::get(5, 5, 10, 8))->get_frame();
  auto font = KtBitmapFont::fromXNA(region, std::string("xy"));
  EXPECT_EQ(names(font), "xy");
  // Glyph frames are given in sheet coordinates: "x" is at 6,6 and not at 1,1, its place within
  // the region.
  expectRect(font->getCharFrame('x')->frame, 6, 6, 2, 2);
  expectRect(font->getCharFrame('y')->frame, 12, 9, 3, 4);
  EXPECT_EQ(font->getCharAdvance('y'), 3);
  EXPECT_EQ(KtBitmapFont::findFont(region), font);
  // Fonts are registered per region, not per sheet. The frame of the whole graphic has no font
  // even though a part of it does.
  EXPECT_EQ(KtBitmapFont::findFont(g->get_imageFrame()->get_frame()), nullptr);
}

TEST_F(KtBitmapFontTest, XnaCellColourClearsExactlyThatColourInsideTheRegion) {
  constexpr uint32_t CELL = 0xFF00FF00;
  auto g = sheet(20, 10, BG, "cells");
  box(g, 1, 1, 4, 4, CELL);
  box(g, 2, 2, 1, 1);
  // The comparison covers the full 32-bit value. Matching the colour alone would wipe this box
  // too.
  box(g, 7, 1, 2, 2, 0xFE00FF00);  // same RGB, other alpha: kept
  box(g, 15, 5, 2, 2, CELL);       // outside the region
  auto region = KtImageFrame::fromGraphic(g, KtRect::get(0, 0, 12, 10))->get_frame();
  auto font = KtBitmapFont::fromXNA(region, std::string("ab"), CELL);
  // The glyph is the whole 4 x 4 cell and not the single ink pixel in it, because the cell colour
  // also differs from the background.
  expectRect(font->getCharFrame('a')->frame, 1, 1, 4, 4);
  const BitmapData& bmd = *g->bitmap;
  // Cell pixels inside the region become fully transparent in the shared bitmap itself, so other
  // users of this sheet see the change. The ink, the near match, the box outside the region and
  // the background must keep their values.
  EXPECT_EQ(bmd.getPixel32(1, 1), 0u);
  EXPECT_EQ(bmd.getPixel32(2, 2), INK);
  EXPECT_EQ(bmd.getPixel32(7, 1), 0xFE00FF00u);
  EXPECT_EQ(bmd.getPixel32(15, 5), CELL);
  EXPECT_EQ(bmd.getPixel32(0, 0), BG);
}

// Monospace ------------------------------------------------------------------------------------

TEST_F(KtBitmapFontTest, MonospaceCutsCellsRowByRow) {
  struct Case {
    const char* letters;
    double cellW, cellH;
    std::optional<std::array<double, 4>> region;
    double spaceX, spaceY;
    std::string glyphs;  // the letters that got glyphs
    // Runs parallel to the glyph letters: entry i is the expected frame of the i-th glyph, in
    // sheet coordinates.
    std::vector<std::array<double, 4>> rects;
  };
  // Columns are (width + spacing) / (cell + spacing) rounded down, and rows likewise. On the 12 x
  // 10 sheet, 4 x 5 cells give 3 columns and 2 rows, so "g" finds no cell. In the third case the
  // region's left edge 2.9 becomes 2 and 7.5 / 3 leaves two columns, so "c" starts the next row at
  // y = 1 + 3 = 4. In the last case the repeated "a" gets no glyph but still uses up its cell,
  // which puts "b" at x = 8 instead of 4.
  const std::vector<Case> cases{
      {"abcdefg",
       4,
       5,
       std::nullopt,
       0,
       0,
       "abcdef",
       {{0, 0, 4, 5}, {4, 0, 4, 5}, {8, 0, 4, 5}, {0, 5, 4, 5}, {4, 5, 4, 5}, {8, 5, 4, 5}}},
      // (12 + 1) / (4 + 1) = 2.6: two columns; (10 + 2) / (5 + 2): one row.
      {"abc", 4, 5, std::nullopt, 1, 2, "ab", {{0, 0, 4, 5}, {5, 0, 4, 5}}},
      {"abc",
       3,
       3,
       std::array<double, 4>{2.9, 1, 7.5, 10},
       0,
       0,
       "abc",
       {{2, 1, 3, 3}, {5, 1, 3, 3}, {2, 4, 3, 3}}},
      // A zero cell width is one column of cells that add nothing.
      {"abc", 0, 5, std::nullopt, 0, 0, "", {}},
      // Spacing that eats the cell would divide by zero: one column.
      {"abc", 4, 5, std::nullopt, -4, 0, "ab", {{0, 0, 4, 5}, {0, 5, 4, 5}}},
      {"aab", 4, 5, std::nullopt, 0, 0, "ab", {{0, 0, 4, 5}, {8, 0, 4, 5}}},
  };
  for (const Case& c : cases) {
    // The sheet has the same key and size in each case, so a font left over from the previous case
    // must not be found again.
    emptyCache();
    auto g = graphic(12, 10, "mono");
    Ref<KtRect> region;
    if (c.region) {
      // A weak rectangle is given back to its pool by the method that receives it. The reference
      // held here allows the check at the end of the loop that this really happened.
      region = KtRect::weak((*c.region)[0], (*c.region)[1], (*c.region)[2], (*c.region)[3]);
    }
    auto font =
        KtBitmapFont::fromMonospace(g, std::string(c.letters), KtPoint::get(c.cellW, c.cellH),
                                    region, KtPoint::get(c.spaceX, c.spaceY));
    SCOPED_TRACE(c.letters + std::string(" cell ") + std::to_string(c.cellW));
    EXPECT_EQ(names(font), c.glyphs);
    // Must stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(font->frames.size(), c.rects.size());
    for (size_t i = 0; i < c.rects.size(); ++i)
      expectRect(font->frames[i]->frame, c.rects[i][0], c.rects[i][1], c.rects[i][2],
                 c.rects[i][3]);
    EXPECT_EQ(font->size, static_cast<int32_t>(c.cellH));
    EXPECT_EQ(font->lineHeight, static_cast<int32_t>(c.cellH));
    // The space width is the cell width, whether or not the letters include a space. With the
    // zero-width cell it is 0.
    EXPECT_EQ(font->spaceWidth, static_cast<int32_t>(c.cellW));
    for (const auto& f : font->frames) {
      // A plain char may be signed, so it is converted before it is widened to a code. Taking the
      // first byte works because the letters here are ASCII and one byte long.
      EXPECT_EQ(font->getCharAdvance(static_cast<unsigned char>(f->name->at(0))), c.cellW);
      EXPECT_EQ(f->sourceSize->y, c.cellH);
    }
    if (region) {
      EXPECT_TRUE(region->_inPool);
    }
  }
}

TEST_F(KtBitmapFontTest, MonospaceDefaultLettersAndTheCache) {
  // A grid of 16 x 6 cells has 96 places, one more than the 95 default letters.
  auto g = graphic(16 * 6, 6 * 8, "grid");
  auto font = KtBitmapFont::fromMonospace(g, std::nullopt, KtPoint::get(6, 8));
  EXPECT_EQ(font->frames.size(), 95u);
  // The default letters follow ASCII from the space on: "~" is 126 - 32 = 94, and 94 = 5 * 16 +
  // 14, which gives row 5 and column 14.
  expectRect(font->getCharFrame('~')->frame, 14 * 6, 5 * 8, 6, 8);
  EXPECT_EQ(KtBitmapFont::fromMonospace(g, std::string("x"), KtPoint::get(1, 1)), font);
}

// The built-in font ----------------------------------------------------------------------------

TEST_F(KtBitmapFontTest, DefaultFontHasTheStatedShape) {
  EXPECT_EQ(KtBitmapFont::DEFAULT_FONT_DATA.size(), 2867u);
  // The entries: 96 of them; a "}" in the backslash's place and a second apostrophe in the
  // backquote's, each with the pixels of the regular one.
  std::vector<std::string> entries;
  const std::string& data = KtBitmapFont::DEFAULT_FONT_DATA;
  // Walks the packed text. An entry is the letter, one digit for the width, one for the height and
  // then width * height pixel digits. For "!26" that makes 3 + 2 * 6 = 15 characters. The loop
  // condition makes sure that a full header is left before its digits are read.
  for (size_t at = 0; at + 3 <= data.size();) {
    const size_t n = 3 + size_t(data[at + 1] - '0') * size_t(data[at + 2] - '0');
    entries.push_back(data.substr(at, n));
    at += n;
  }
  ASSERT_EQ(entries.size(), 96u);
  EXPECT_EQ(entries[0].substr(0, 3), " 36");
  EXPECT_EQ(entries[1], "!26101010001000");
  EXPECT_EQ(entries[33], "A56011001001010010111101001000000");
  // Whole entries are compared, including the letter in front, so the place of the backslash
  // really holds a second "}". The glyph of the backslash itself comes from the extra entry at the
  // end, index 95.
  EXPECT_EQ(entries['\\' - 32], entries['}' - 32]);
  EXPECT_EQ(entries['`' - 32], entries['\'' - 32]);
  EXPECT_EQ(entries[95].substr(0, 3), "\\46");
  auto font = KtBitmapFont::getDefaultFont();
  ASSERT_TRUE(font);
  EXPECT_EQ(KtBitmapFont::getDefaultFont(), font);
  // 96 entries less the two repeated letters. A repeat adds no glyph, and the backquote, whose
  // place is taken by an apostrophe, has none at all.
  EXPECT_EQ(font->frames.size(), 94u);
  EXPECT_FALSE(font->charExists('`'));
  EXPECT_EQ(font->size, 7);
  EXPECT_EQ(font->lineHeight, 7);
  EXPECT_EQ(font->spaceWidth, 3);
  EXPECT_EQ(font->fontName, "DEFAULT_FONT_KEY");
  EXPECT_EQ(font->minOffsetX, 0);
  for (int32_t code = 32; code < 127; ++code) {
    if (code == '`') continue;
    auto glyph = font->getCharFrame(code);
    ASSERT_TRUE(glyph) << code;
    // The letters that reach below the baseline have 7 rows and the others 6. The tall ones
    // thereby set the font's size and line height of 7.
    const bool tall = std::string("gjpqy").find(char(code)) != std::string::npos;
    EXPECT_EQ(glyph->frame->height, tall ? 7 : 6) << char(code);
    EXPECT_GE(glyph->frame->width, 2) << char(code);
    EXPECT_LE(glyph->frame->width, 6) << char(code);
    EXPECT_EQ(font->getCharAdvance(code), glyph->frame->width) << char(code);
    EXPECT_EQ(glyph->sourceSize->y, 7);
  }
  EXPECT_EQ(font->getCharFrame('!')->frame->width, 2);
  EXPECT_EQ(font->getCharFrame('A')->frame->width, 5);
  EXPECT_EQ(font->getCharFrame('\\')->frame->width, 4);
  Ref<KtGraphic> g = KtG::bitmap->get(KtBitmapFont::DEFAULT_FONT_KEY);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->width, 700);
  EXPECT_EQ(g->height, 9);
  EXPECT_TRUE(g->persist);
  // The grey of the sheet differs from both values a glyph pixel may have, opaque white and fully
  // clear, so the background cannot be taken for part of a glyph.
  EXPECT_EQ(g->bitmap->getPixel32(0, 0), 0xFF888888u);
}

TEST_F(KtBitmapFontTest, DefaultGlyphsShowTheirPixels) {
  auto font = KtBitmapFont::getDefaultFont();
  // Paints one glyph and turns each pixel row into text, "#" for ink and "." for clear. Any third
  // value, such as the sheet's grey, fails at once, which would reveal a glyph frame that reaches
  // past its box.
  auto rows = [&](int32_t code) {
    auto glyph = font->getCharFrame(code);
    auto bmd = glyph->paint();
    std::vector<std::string> out;
    for (int32_t y = 0; y < bmd->height(); ++y) {
      std::string row;
      for (int32_t x = 0; x < bmd->width(); ++x) {
        const uint32_t p = bmd->getPixel32(x, y);
        EXPECT_TRUE(p == 0xFFFFFFFFu || p == 0u) << code << " at " << x << "," << y;
        row += p ? '#' : '.';
      }
      out.push_back(row);
    }
    return out;
  };
  // The source height is the line height: glyphs of 6 rows get a clear seventh.
  EXPECT_EQ(rows('!'), (std::vector<std::string>{"#.", "#.", "#.", "..", "#.", "..", ".."}));
  EXPECT_EQ(rows('A'), (std::vector<std::string>{".##..", "#..#.", "#..#.", "####.", "#..#.",
                                                 ".....", "....."}));
  EXPECT_EQ(rows('\\'),
            (std::vector<std::string>{"###.", "#.#.", "#.#.", "#.#.", "###.", "....", "...."}));
  // Every visible glyph shows some ink, the space none.
  for (int32_t code = 33; code < 127; ++code) {
    if (code == '`') continue;
    bool ink = false;
    for (const auto& r : rows(code)) ink = ink || r.find('#') != std::string::npos;
    EXPECT_TRUE(ink) << char(code);
  }
  // The space is 3 pixels wide and still a real glyph with a frame, just without ink.
  for (const auto& r : rows(' ')) EXPECT_EQ(r, "...");
}

TEST_F(KtBitmapFontTest, DefaultFontIsRebuiltOnItsSheetAfterDestroy) {
  auto first = KtBitmapFont::getDefaultFont();
  first->destroy();
  // A second destroy() has to be harmless.
  first->destroy();
  EXPECT_TRUE(first->charMap.empty());
  auto second = KtBitmapFont::getDefaultFont();
  // The first font is still held here, so its memory cannot be reused and unequal pointers prove
  // that a new font was made.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->frames.size(), 94u);
  EXPECT_EQ(KtBitmapFont::getDefaultFont(), second);
}

// Borders, lookup, mapping ---------------------------------------------------------------------

TEST_F(KtBitmapFontTest, AddBorderCutsEveryGlyphAndIsFoundAgain) {
  auto g = graphic(40, 10, "b");
  auto font = KtBitmapFont::fromMonospace(g, std::string("ab"), KtPoint::get(10, 10));
  // addBorder() is declared with a more general result type, hence the cast; a null result would
  // mean that it returned another kind of collection.
  auto bordered = std::dynamic_pointer_cast<KtBitmapFont>(font->addBorder(KtPoint::get(1, 2)));
  ASSERT_TRUE(bordered);
  EXPECT_NE(bordered, font);
  EXPECT_EQ(bordered->border->x, 1);
  EXPECT_EQ(bordered->border->y, 2);
  EXPECT_EQ(font->addBorder(KtPoint::get(1, 2)), bordered);
  EXPECT_EQ(names(bordered), "ab");
  // The cell of "b" is 10,0 with size 10 x 10. The border comes off on both sides: x = 10 + 1, y =
  // 0 + 2, width = 10 - 2 * 1 and height = 10 - 2 * 2.
  expectRect(bordered->getCharFrame('b')->frame, 11, 2, 8, 6);
  // Only the visible part shrinks. Advance, line height and source height keep their old values,
  // so text set in the bordered font takes the same room.
  EXPECT_EQ(bordered->getCharAdvance('b'), 10);
  EXPECT_EQ(bordered->lineHeight, 10);
  EXPECT_EQ(bordered->getCharFrame('b')->sourceSize->y, 10);
  EXPECT_EQ(bordered->spaceWidth, font->spaceWidth);
  // Borders add up.
  auto twice = std::dynamic_pointer_cast<KtBitmapFont>(bordered->addBorder(KtPoint::get(1, 0)));
  EXPECT_EQ(twice->border->x, 2);
  EXPECT_EQ(twice->border->y, 2);
  // Bordered fonts are registered under the region of the plain font together with their total
  // border. Borders are compared with a small tolerance: a difference of 5e-8 still matches, and
  // one of 0.001 does not.
  EXPECT_EQ(KtBitmapFont::findFont(font->frame, KtPoint::weak(2, 2 + 5e-8)), twice);
  EXPECT_EQ(KtBitmapFont::findFont(font->frame, KtPoint::weak(2, 2.001)), nullptr);
}

TEST_F(KtBitmapFontTest, TransformPointFollowsTheFramesTurn) {
  auto g = graphic(50, 50, "t");
  struct Case {
    int32_t angle;
    double x, y;
  };
  // The frame is 6 x 4 at 10,20. For the turned cases the point 1,3 belongs to the upright picture
  // of 4 x 6: at -90 its y runs leftwards from the right edge and its x downwards, and at 90 its y
  // runs rightwards and its x upwards from the bottom edge. The point is changed in place.
  for (const Case& c :
       std::vector<Case>{{0, 13, 24}, {-90, 10 + 6 - 3, 20 + 1}, {90, 10 + 3, 20 + 4 - 1}}) {
    auto frame = make<KtFrame>(g, c.angle);
    frame->set_frame(KtRect::get(10, 20, 6, 4));
    vellum::geom::Point p(1, 3);
    if (c.angle == 0) p.setTo(3, 4);
    KtBitmapFont::transformPoint(p, frame);
    EXPECT_EQ(p.x, c.x) << c.angle;
    EXPECT_EQ(p.y, c.y) << c.angle;
  }
}

TEST_F(KtBitmapFontTest, DestroyDropsGlyphsAndTheLookup) {
  auto g = graphic(20, 10, "d");
  auto font = KtBitmapFont::fromMonospace(g, std::string("ab"), KtPoint::get(10, 10));
  // Taken before destroy(), because the lookup further down needs the region after the font has
  // let go of its parts.
  auto region = font->frame;
  font->destroy();
  font->destroy();
  EXPECT_TRUE(font->frames.empty());
  EXPECT_TRUE(font->charAdvance.empty());
  EXPECT_FALSE(font->fontName);
  EXPECT_EQ(KtBitmapFont::findFont(region), nullptr);
  // The same arguments now give a new font, since the destroyed one is no longer registered for
  // the region.
  EXPECT_NE(KtBitmapFont::fromMonospace(g, std::string("ab"), KtPoint::get(10, 10)), font);
}

}  // namespace
