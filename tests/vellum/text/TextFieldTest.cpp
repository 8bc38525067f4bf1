/*
 * Exercises the text field from its format ranges through line layout to drawn pixels. The format
 * tests set ranges by character index, the end being exclusive, and read them back merged. The
 * layout tests build their fields through one fixture and mostly compare measurements with each
 * other or with a direct TextLayout run, so they hardly depend on a font's exact metrics. The last
 * two compare whole pictures, to show that a field which kept its lines draws the same as one laid
 * out anew.
 */
#include <gtest/gtest.h>

#include "vellum/core/Enum.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"

using namespace vellum;
using text::TextField;
using text::TextFormat;
using text::TextFormatAlign;

namespace {

// Sets the colour alone, so applying it to a range leaves font, size and weight there as they
// were.
core::Ref<TextFormat> coloured(uint32_t rgb) {
  auto f = core::make<TextFormat>();
  f->color = rgb;
  return f;
}

}  // namespace

TEST(TextFormat, MergeTakesOnlySetPropertiesAndIntersectKeepsSharedOnes) {
  auto a = core::make<TextFormat>("Kite Pixel", 16.0, 0xFF0000u);
  auto b = core::make<TextFormat>();
  b->bold = true;
  b->size = 8.5;
  // Only bold and size are set in b, so the font and colour of a survive while its 16 gives way to
  // 8.5.
  a->mergeFrom(*b);
  EXPECT_EQ(a->font, "Kite Pixel");
  EXPECT_EQ(a->size, 8.5);
  EXPECT_EQ(a->bold, true);
  EXPECT_EQ(a->color, 0xFF0000u);

  // The clone must be independent: recolouring it makes the two differ in colour only, so the
  // intersection clears just that property in a. They stay unequal afterwards because c still has
  // its colour.
  auto c = a->clone();
  c->color = 0x00FF00u;
  a->intersectWith(*c);
  EXPECT_FALSE(a->color);
  EXPECT_EQ(a->font, "Kite Pixel");
  EXPECT_FALSE(*a == *c);
}

TEST(TextFormat, AlignmentNamesAndNumbers) {
  using E = core::Enum<TextFormatAlign>;
  // CENTER, not LEFT, has the number 0, so a zero read as an alignment does not mean left.
  EXPECT_EQ(E::toInt(TextFormatAlign::CENTER), 0);
  EXPECT_EQ(E::toInt(TextFormatAlign::LEFT), 3);
  EXPECT_EQ(E::fromString("right"), TextFormatAlign::RIGHT);
  EXPECT_EQ(E::fromInt(2), TextFormatAlign::JUSTIFY);
}

TEST(TextField, FormatRangesApplyInOrderAndLaterOnesWin) {
  auto tf = core::make<TextField>();
  tf->set_text("abcdef");
  // Covers characters 0 to 3. The next range starts at 2, so characters 2 and 3 lie in both and
  // show which one wins.
  tf->setTextFormat(coloured(0x111111), 0, 4);
  tf->setTextFormat(coloured(0x222222), 2);  // a begin alone runs to the end of the text
  auto bold = core::make<TextFormat>();
  bold->bold = true;
  tf->setTextFormat(bold);  // no indices: the whole text, colours untouched

  EXPECT_EQ(tf->getTextFormat(0, 2)->color, 0x111111u);
  EXPECT_EQ(tf->getTextFormat(2, 6)->color, 0x222222u);
  EXPECT_FALSE(tf->getTextFormat()->color);  // mixed colours: unset
  EXPECT_EQ(tf->getTextFormat()->bold, true);
  EXPECT_EQ(tf->getTextFormat()->size, 12);  // from the default format

  // Indices past the text are clamped; an empty range changes nothing.
  tf->setTextFormat(coloured(0x333333), 5, 50);
  tf->setTextFormat(coloured(0x444444), 3, 3);
  // The range 5 to 50 became 5 to 6, the last character, while character 3 still has the colour of
  // the second range.
  EXPECT_EQ(tf->getTextFormat(5, 6)->color, 0x333333u);
  EXPECT_EQ(tf->getTextFormat(3, 4)->color, 0x222222u);
}

TEST(TextField, FormatsAppliedAgainAndAgainKeepAShortListWithTheSameResult) {
  auto tf = core::make<TextField>();
  tf->set_text("abcdef");
  auto bold = core::make<TextFormat>();
  bold->bold = true;
  auto whole = coloured(0xFFFFFF);
  whole->size = 10;
  // This applies 300 ranges. A run no longer matters once later ones set all its properties again
  // over its whole range, so the three runs of the last round are enough to give the result.
  for (int i = 0; i < 100; ++i) {
    tf->setTextFormat(whole);
    tf->setTextFormat(bold, 1, 3);
    tf->setTextFormat(coloured(0xFF0000), 2, 4);
  }
  EXPECT_LE(tf->formatRuns().size(), 3u);
  // Nothing sets the weight of character 0, since whole carries only colour and size; false comes
  // from the default format.
  EXPECT_EQ(tf->getTextFormat(0, 1)->bold, false);
  EXPECT_EQ(tf->getTextFormat(1, 3)->bold, true);
  EXPECT_EQ(tf->getTextFormat(1, 2)->color, 0xFFFFFFu);
  EXPECT_EQ(tf->getTextFormat(2, 4)->color, 0xFF0000u);
  EXPECT_EQ(tf->getTextFormat(4, 6)->color, 0xFFFFFFu);
  EXPECT_EQ(tf->getTextFormat()->size, 10);

  // A run only partly covered keeps everything: it still decides outside the new one.
  tf->setTextFormat(coloured(0x00FF00), 0, 3);
  // Red covered 2 to 4 and green now covers 0 to 3, so character 3 alone is still red. Bold on 1
  // to 3 survives because green sets no weight.
  EXPECT_EQ(tf->getTextFormat(3, 4)->color, 0xFF0000u);
  EXPECT_EQ(tf->getTextFormat(1, 3)->bold, true);
}

TEST(TextField, SettingTextResetsFormatsToTheDefault) {
  auto tf = core::make<TextField>();
  auto def = core::make<TextFormat>("Kite Sans", 20.0, 0xABCDEFu);
  tf->set_defaultTextFormat(def);
  def->size = 99;  // the field keeps its own copy
  // The getter hands out a copy as well, so changing its result does not reach the field either.
  tf->get_defaultTextFormat()->size = 98;
  EXPECT_EQ(tf->get_defaultTextFormat()->size, 20);

  tf->set_text("héllo");
  EXPECT_EQ(tf->get_length(), 5);  // characters, not bytes
  tf->setTextFormat(coloured(0x010101));
  tf->set_text("again");
  EXPECT_EQ(tf->getTextFormat()->color, 0xABCDEFu);
  EXPECT_EQ(tf->getTextFormat()->font, "Kite Sans");

  tf->set_textColor(0x00FF00);
  // Gives the first character a range of its own, so the next call has to override a range and not
  // just the default colour.
  tf->setTextFormat(coloured(0x0000FF), 0, 1);
  tf->set_textColor(0xFF0000);  // recolours the whole text
  EXPECT_EQ(tf->getTextFormat()->color, 0xFF0000u);
  EXPECT_EQ(tf->get_textColor(), 0xFF0000u);
}

TEST(TextField, HtmlTextIsStoredAndGivesThePlainText) {
  auto tf = core::make<TextField>();
  tf->set_htmlText("<p><b>A</b> &amp; B</p><p>C<br/>D</p>");
  // The end of the first paragraph and the br each become a line break, the last paragraph adds
  // none, and the entity is decoded. That makes two breaks and three lines.
  EXPECT_EQ(tf->get_text(), "A & B\nC\nD");
  EXPECT_EQ(tf->get_htmlText(), "<p><b>A</b> &amp; B</p><p>C<br/>D</p>");
  EXPECT_EQ(tf->get_numLines(), 3);
  // Plain text replaces the stored markup, and reading it back as HTML escapes the less-than sign.
  tf->set_text("1 < 2");
  EXPECT_EQ(tf->get_htmlText(), "1 &lt; 2");
}

TEST(TextField, StoredSwitchesAndTheBox) {
  auto tf = core::make<TextField>();
  EXPECT_EQ(tf->get_width(), 100);
  EXPECT_TRUE(tf->get_selectable());
  EXPECT_EQ(tf->get_autoSize(), text::TextFieldAutoSize::NONE);
  tf->set_width(240);
  tf->set_height(-5);
  EXPECT_EQ(tf->get_width(), 240);
  // A negative height is taken as 0 rather than refused.
  EXPECT_EQ(tf->get_height(), 0);
  tf->set_scaleX(2);
  // The width is reported with the scale applied: 240 times 2.
  EXPECT_EQ(tf->get_width(), 480);
  tf->set_scrollH(-3);
  EXPECT_EQ(tf->get_scrollH(), 0);

  tf->set_text("abc");
  tf->setSelection(2, 10);
  // The end index 10 is clamped to the text length of 3, and the caret sits at that end.
  EXPECT_EQ(tf->get_selectionEndIndex(), 3);
  EXPECT_EQ(tf->get_caretIndex(), 3);

  EXPECT_EQ(tf->get_numLines(), 1);
  EXPECT_GT(tf->getLineMetrics(0).width, 0);
  // The two lookups fail differently: a line index past the end throws, while a character index
  // past the end gives an empty result that callers must test.
  EXPECT_THROW(tf->getLineMetrics(1), core::Error);
  EXPECT_TRUE(tf->getCharBoundaries(2));
  EXPECT_FALSE(tf->getCharBoundaries(3));
}

namespace {

const char* PARAGRAPH =
    "The quick brown fox jumps over the lazy dog while the watchful hen counts every grain.";

// Builds fields with a known default format. It also measures text with TextLayout alone, which
// gives the field's own numbers an independent reference.
class TextFieldLayoutTest : public ::testing::Test {
 protected:
  core::Ref<TextField> field(const std::string& text, const char* font = "Kite Sans",
                             double size = 20) {
    auto tf = core::make<TextField>();
    // Set before the text, because set_text gives the new text the default format.
    tf->set_defaultTextFormat(core::make<TextFormat>(font, size, 0x000000u));
    tf->set_text(text);
    return tf;
  }
  static double layoutWidth(const std::string& text, const char* font, double size) {
    text::TextLayoutStyle style;
    style.fontName = font;
    style.size = size;
    text::TextLayout layout;
    layout.layout(text, {text::TextLayoutRun{0, style}}, text::TextLayoutOptions{});
    return layout.textWidth();
  }
};

}  // namespace

TEST_F(TextFieldLayoutTest, MeasuresThroughTheLayout) {
  auto tf = field("Hello world");
  EXPECT_EQ(tf->get_textWidth(), layoutWidth("Hello world", "Kite Sans", 20));
  EXPECT_GT(tf->get_textWidth(), 50);
  EXPECT_EQ(tf->get_numLines(), 1);
  auto m = tf->getLineMetrics(0);
  EXPECT_EQ(m.width, tf->get_textWidth());
  // The line starts at the gutter inside the box, not at 0.
  EXPECT_EQ(m.x, text::TextLayout::GUTTER);
  EXPECT_GT(m.ascent, 0);
  // With a single line the text height is ascent plus descent; no leading is added below it.
  EXPECT_DOUBLE_EQ(tf->get_textHeight(), m.ascent + m.descent);

  // Measuring follows the text: appending a character widens it.
  double before = tf->get_textWidth();
  tf->appendText("!");
  EXPECT_GT(tf->get_textWidth(), before);
  tf->set_text("");
  EXPECT_EQ(tf->get_textWidth(), 0);
  EXPECT_EQ(tf->get_textHeight(), 0);
  // Empty text measures 0 by 0 but still counts as one line, so code that loops over lines meets
  // one here.
  EXPECT_EQ(tf->get_numLines(), 1);
}

TEST_F(TextFieldLayoutTest, EngineFontsResolveToTheirStandIns) {
  // "Kite Pixel" stands for a fixed-width face, "Kite Sans" for a proportional one.
  EXPECT_EQ(field("iiii", "Kite Pixel")->get_textWidth(),
            field("MMMM", "Kite Pixel")->get_textWidth());
  EXPECT_LT(field("iiii")->get_textWidth(), field("MMMM")->get_textWidth());
}

TEST_F(TextFieldLayoutTest, WrapsAtTheWidthAndBreaksAtLineBreaks) {
  auto tf = field(PARAGRAPH);
  EXPECT_EQ(tf->get_numLines(), 1);
  tf->set_width(200);
  tf->set_wordWrap(true);
  const int32_t lines = tf->get_numLines();
  EXPECT_GT(lines, 2);
  // The gutter takes 2 pixels on each side, so a box of 200 leaves 196 for a line.
  for (int32_t i = 0; i < lines; ++i) EXPECT_LE(tf->getLineMetrics(i).width, 200 - 4);
  tf->set_width(120);
  EXPECT_GT(tf->get_numLines(), lines);
  EXPECT_LE(tf->get_textWidth(), 120 - 4);

  auto breaks = field("one\ntwo\r\nthree\rfour");
  // The pair \r\n is one break, and a lone \r is one too: three breaks, four lines.
  EXPECT_EQ(breaks->get_numLines(), 4);
  // Characters 0 to 2 are "one" and 3 is the break, so 4 is the first letter of the second line.
  EXPECT_EQ(breaks->getLineIndexOfChar(4), 1);
  // An input field that is not multiline keeps to one line.
  breaks->set_type(text::TextFieldType::INPUT);
  // Changing the type alters the line count without the text being set again, and allowing several
  // lines brings all four back.
  EXPECT_EQ(breaks->get_numLines(), 1);
  breaks->set_multiline(true);
  EXPECT_EQ(breaks->get_numLines(), 4);
}

TEST_F(TextFieldLayoutTest, AutoSizeLeftFitsTheBoxToTheText) {
  auto tf = field("Hello");
  tf->set_x(50);
  tf->set_autoSize(text::TextFieldAutoSize::LEFT);
  // The box is the text plus the gutter on both sides, hence the 4.
  EXPECT_DOUBLE_EQ(tf->get_width(), tf->get_textWidth() + 4);
  EXPECT_DOUBLE_EQ(tf->get_height(), tf->get_textHeight() + 4);
  double shortWidth = tf->get_width();
  tf->set_text("Hello there, world");
  EXPECT_GT(tf->get_width(), shortWidth);
  EXPECT_DOUBLE_EQ(tf->get_width(), tf->get_textWidth() + 4);
  EXPECT_EQ(tf->get_x(), 50);  // the left edge stays

  // With word wrap only the height follows the text.
  tf->set_wordWrap(true);
  tf->set_width(80);
  tf->set_text(PARAGRAPH);
  EXPECT_EQ(tf->get_width(), 80);
  EXPECT_GT(tf->get_numLines(), 3);
  EXPECT_DOUBLE_EQ(tf->get_height(), tf->get_textHeight() + 4);
}

TEST_F(TextFieldLayoutTest, AutoSizeCenterAndRightKeepTheirEdge) {
  for (auto mode : {text::TextFieldAutoSize::CENTER, text::TextFieldAutoSize::RIGHT}) {
    auto tf = field("Hi");
    tf->set_x(100);  // the box is 100 wide
    tf->set_autoSize(mode);
    double w = tf->get_width();
    // The box starts out from 100 to 200. Centring keeps its middle at 150, so x is 150 minus half
    // the new width; right alignment keeps the edge at 200.
    double expected = mode == text::TextFieldAutoSize::CENTER ? 150 - w / 2 : 200 - w;
    EXPECT_DOUBLE_EQ(tf->get_x(), expected);
  }
}

TEST_F(TextFieldLayoutTest, FormatRangesBecomeStyledRunsByCharacter) {
  auto tf = field("\xC3\xA9\xC3\xA9\xE6\x97\xA5x", "Kite Sans", 10);  // "éé日x": 4 characters
  auto big = core::make<TextFormat>();
  big->size = 30;
  tf->setTextFormat(big, 1, 3);
  auto runs = tf->layoutRuns();
  // The range 1 to 3 counts characters, not bytes: é takes two bytes and 日 three, yet the runs are
  // 1, 2 and 1 long.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].length, 1);
  EXPECT_EQ(runs[0].style.size, 10);
  EXPECT_EQ(runs[1].length, 2);
  EXPECT_EQ(runs[1].style.size, 30);
  EXPECT_EQ(runs[2].length, 1);
  EXPECT_EQ(runs[2].style.fontName, "Kite Sans");

  // The larger run makes the one line taller.
  auto plain = field("\xC3\xA9\xC3\xA9\xE6\x97\xA5x", "Kite Sans", 10);
  EXPECT_GT(tf->get_textHeight(), plain->get_textHeight() * 2);

  // Properties map onto the layout's style.
  auto f = core::make<TextFormat>("Kite Pixel", 14.5, 0x123456u, true, true, true);
  f->align = TextFormatAlign::END;
  f->blockIndent = 3;
  f->leftMargin = 2;
  auto style = TextField::styleOf(*f);
  // The format's colour has no alpha; the style gets a fully opaque one.
  EXPECT_EQ(style.color, 0xFF123456u);
  EXPECT_TRUE(style.bold && style.italic && style.underline);
  EXPECT_EQ(style.align, text::TextLayoutAlign::RIGHT);
  // The block indent of 3 is added to the left margin of 2.
  EXPECT_EQ(style.leftMargin, 5);
}

TEST_F(TextFieldLayoutTest, PasswordsMeasureAsTheirMask) {
  auto tf = field("abc");
  tf->set_displayAsPassword(true);
  // Each character is measured as one asterisk, while the stored text stays readable through
  // get_text.
  EXPECT_EQ(tf->get_textWidth(), field("***")->get_textWidth());
  EXPECT_EQ(tf->get_text(), "abc");
}

TEST_F(TextFieldLayoutTest, HorizontalScrollStaysWithinTheText) {
  auto tf = field(PARAGRAPH);
  tf->set_width(100);
  const int32_t max = tf->get_maxScrollH();
  // A box of 100 shows 96 pixels between its gutters. What is left over is rounded up, so that the
  // very end of the text can be scrolled into view.
  EXPECT_EQ(max, core::Num::ceilInt(tf->get_textWidth() - 96));
  // The setter returns the value it stored after clamping, not the one it was given.
  EXPECT_EQ(tf->set_scrollH(100000), max);
  auto unscrolled = field(PARAGRAPH)->getCharBoundaries(10);
  // Character boundaries are given as scrolled, so they move left by the scroll amount from where
  // a fresh field has them.
  EXPECT_DOUBLE_EQ(tf->getCharBoundaries(10)->x, unscrolled->x - max);
  tf->set_text("short");
  // The shorter text fits the box, so the limit drops to 0 and the old scroll position is pulled
  // back with it, with no call to the setter.
  EXPECT_EQ(tf->get_maxScrollH(), 0);
  EXPECT_EQ(tf->get_scrollH(), 0);
}

TEST_F(TextFieldLayoutTest, VerticalScrollCountsWholeLines) {
  auto tf = field("1\n2\n3\n4\n5\n6");
  double lineHeight = tf->getLineMetrics(0).height;
  // Leaves room for exactly two lines plus the gutter above and below.
  tf->set_height(lineHeight * 2 + 4);
  EXPECT_EQ(tf->get_bottomScrollV(), 2);
  // Scroll positions count from 1. With six lines and two in view, the last useful top line is 6 -
  // 2 + 1 = 5.
  EXPECT_EQ(tf->get_maxScrollV(), 5);
  EXPECT_EQ(tf->set_scrollV(9), 5);
  EXPECT_EQ(tf->get_bottomScrollV(), 6);
  // Each digit is followed by a break, so character 8 is the fifth digit. Its line is now the
  // first in view and sits at the gutter, 2 pixels down.
  EXPECT_NEAR(tf->getCharBoundaries(8)->y, 2 + 0 * lineHeight, 1e-9);  // "5" at the top
}

TEST_F(TextFieldLayoutTest, DrawsInsideItsBoxAtTheTranslation) {
  auto tf = field("Hello");
  tf->set_width(60);
  tf->set_height(30);
  auto target = core::make<display::BitmapData>(200, 100, true, 0);
  tf->drawTo(*target, 10, 20);
  int inked = 0;
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      // Looks at alpha alone, so the faintest edge pixel of a glyph counts as ink and must lie in
      // the box as well.
      if (target->getPixel32(x, y) >> 24 == 0) continue;
      ++inked;
      // The 60 by 30 box drawn at 10, 20 covers columns 10 to 69 and rows 20 to 49.
      EXPECT_TRUE(x >= 10 && x < 70 && y >= 20 && y < 50) << x << "," << y;
    }
  EXPECT_GT(inked, 20);

  // Background and border fill the box; a clip keeps drawing out of the rest.
  tf->set_background(true);
  tf->set_backgroundColor(0x00FF00);
  tf->set_border(true);
  tf->set_borderColor(0xFF0000);
  auto boxed = core::make<display::BitmapData>(200, 100, true, 0);
  // The clip is in the target's coordinates, not the field's: it ends at column 40 though the box
  // runs on to 69.
  geom::Rectangle clip(0, 0, 40, 100);
  tf->drawTo(*boxed, 10, 20, &clip);
  EXPECT_EQ(boxed->getPixel32(10, 20), 0xFFFF0000u);
  // Column 39 is the last one inside the clip and row 49 is the bottom border. The next probe, at
  // 35, 45, lies within the border and shows the background.
  EXPECT_EQ(boxed->getPixel32(39, 49), 0xFFFF0000u);
  EXPECT_EQ(boxed->getPixel32(35, 45), 0xFF00FF00u);
  EXPECT_EQ(boxed->getPixel32(40, 30), 0u);
  EXPECT_EQ(boxed->getPixel32(9, 30), 0u);
}

// A new height leaves the lines as they were: the field lays them out again only when
// something they depend on changed. Each case is checked against a field made to redo it all.
TEST_F(TextFieldLayoutTest, HeightChangeKeepsTheLinesAFullRelayoutWouldGive) {
  struct Case {
    const char* name;
    text::TextFieldAutoSize autoSize;
    bool wordWrap;
    TextFormatAlign align;
    const char* text;
  };
  const Case cases[] = {
      {"fixed box", text::TextFieldAutoSize::NONE, false, TextFormatAlign::LEFT, "1\n2\n3\n4\n5"},
      {"fixed, wrapped, centred", text::TextFieldAutoSize::NONE, true, TextFormatAlign::CENTER,
       PARAGRAPH},
      {"auto left", text::TextFieldAutoSize::LEFT, false, TextFormatAlign::LEFT, "Level 12"},
      {"auto centre, aligned", text::TextFieldAutoSize::CENTER, false, TextFormatAlign::RIGHT,
       "a\nlonger line"},
      {"auto right, wrapped", text::TextFieldAutoSize::RIGHT, true, TextFormatAlign::JUSTIFY,
       PARAGRAPH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reading the line count at the end forces the layout, so the height change that follows meets
    // finished lines and can really keep them.
    auto make = [&] {
      auto tf = field(c.text);
      tf->set_x(40);
      tf->set_width(150);
      tf->set_wordWrap(c.wordWrap);
      tf->set_autoSize(c.autoSize);
      auto f = core::make<TextFormat>();
      f->align = c.align;
      tf->setTextFormat(f);
      // Asks for a line below the top, so that texts long enough to scroll are compared in a
      // scrolled state.
      tf->set_scrollV(4);
      (void)tf->get_numLines();
      return tf;
    };
    auto skipped = make(), full = make();
    // A low box first, then a tall one on the same pair, so the second round starts from whatever
    // the first left behind.
    for (double height : {17.0, 300.0}) {
      skipped->set_height(height);
      full->set_height(height);
      // A setter that changes nothing but marks the lines for a new layout.
      full->set_wordWrap(c.wordWrap);
      EXPECT_EQ(skipped->get_height(), full->get_height());
      EXPECT_EQ(skipped->get_width(), full->get_width());
      EXPECT_EQ(skipped->get_x(), full->get_x());
      EXPECT_EQ(skipped->get_numLines(), full->get_numLines());
      EXPECT_EQ(skipped->get_scrollV(), full->get_scrollV());
      EXPECT_EQ(skipped->get_maxScrollV(), full->get_maxScrollV());
      for (int32_t i = 0; i < full->get_numLines(); ++i) {
        EXPECT_EQ(skipped->getLineMetrics(i).x, full->getLineMetrics(i).x);
        EXPECT_EQ(skipped->getLineMetrics(i).width, full->getLineMetrics(i).width);
      }
      auto a = core::make<display::BitmapData>(400, 400, true, 0);
      auto b = core::make<display::BitmapData>(400, 400, true, 0);
      skipped->drawTo(*a, 0, 0);
      full->drawTo(*b, 0, 0);
      const geom::Rectangle all(0, 0, 400, 400);
      EXPECT_EQ(a->getVector(all), b->getVector(all)) << "height " << height;
    }
    // A real change after the height is still laid out.
    const double width = skipped->get_textWidth();
    const int32_t lines = skipped->get_numLines();
    skipped->set_height(60);
    skipped->appendText(" and more words");
    // Added words widen a line that does not wrap, or may add a line to one that does; either
    // shows that the layout was redone.
    EXPECT_TRUE(skipped->get_textWidth() > width || skipped->get_numLines() > lines);
  }
}

// A colour set again over a laid-out field keeps its lines; what it draws is what a field
// given that colour first draws, border colour and own colour in turn as a text's outline does.
TEST_F(TextFieldLayoutTest, AColourChangeAloneDrawsWhatAFreshFieldDraws) {
  auto picture = [](TextField& tf) {
    auto target = core::make<display::BitmapData>(260, 90, true, 0u);
    tf.drawTo(*target);
    return target->getVector(target->rect());
  };
  auto recoloured = field(PARAGRAPH);
  recoloured->set_width(240);
  recoloured->set_wordWrap(true);
  auto bold = core::make<TextFormat>();
  bold->bold = true;
  // Characters 4 to 8 are the word "quick". Bold there splits the text into runs of different
  // weight, which the recolouring has to preserve.
  recoloured->setTextFormat(bold, 4, 9);
  (void)recoloured->get_textHeight();
  // The second colour goes onto a field already recoloured and drawn once, while the fresh field
  // is built again in each round.
  for (uint32_t rgb : {0x102030u, 0xC04000u}) {
    recoloured->setTextFormat(coloured(rgb));
    // The exclusive or flips all 24 colour bits, turning 0x102030 into 0xEFDFCF, so the word
    // differs from its surroundings. It comes after the whole-text colour because the later range
    // wins.
    recoloured->setTextFormat(coloured(rgb ^ 0xFFFFFFu), 4, 9);
    auto fresh = field(PARAGRAPH);
    fresh->set_width(240);
    fresh->set_wordWrap(true);
    fresh->setTextFormat(bold, 4, 9);
    fresh->setTextFormat(coloured(rgb));
    fresh->setTextFormat(coloured(rgb ^ 0xFFFFFFu), 4, 9);
    EXPECT_EQ(picture(*recoloured), picture(*fresh)) << std::hex << rgb;
  }
}
