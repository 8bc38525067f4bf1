#include <gtest/gtest.h>

#include "vellum/core/Enum.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"

using namespace vellum;
using text::TextField;
using text::TextFormat;
using text::TextFormatAlign;

namespace {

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
  a->mergeFrom(*b);
  EXPECT_EQ(a->font, "Kite Pixel");
  EXPECT_EQ(a->size, 8.5);
  EXPECT_EQ(a->bold, true);
  EXPECT_EQ(a->color, 0xFF0000u);

  auto c = a->clone();
  c->color = 0x00FF00u;
  a->intersectWith(*c);
  EXPECT_FALSE(a->color);
  EXPECT_EQ(a->font, "Kite Pixel");
  EXPECT_FALSE(*a == *c);
}

TEST(TextFormat, AlignmentNamesAndNumbers) {
  using E = core::Enum<TextFormatAlign>;
  EXPECT_EQ(E::toInt(TextFormatAlign::CENTER), 0);
  EXPECT_EQ(E::toInt(TextFormatAlign::LEFT), 3);
  EXPECT_EQ(E::fromString("right"), TextFormatAlign::RIGHT);
  EXPECT_EQ(E::fromInt(2), TextFormatAlign::JUSTIFY);
}

TEST(TextField, FormatRangesApplyInOrderAndLaterOnesWin) {
  auto tf = core::make<TextField>();
  tf->set_text("abcdef");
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
  EXPECT_EQ(tf->getTextFormat(5, 6)->color, 0x333333u);
  EXPECT_EQ(tf->getTextFormat(3, 4)->color, 0x222222u);
}

TEST(TextField, SettingTextResetsFormatsToTheDefault) {
  auto tf = core::make<TextField>();
  auto def = core::make<TextFormat>("Kite Sans", 20.0, 0xABCDEFu);
  tf->set_defaultTextFormat(def);
  def->size = 99;  // the field keeps its own copy
  tf->get_defaultTextFormat()->size = 98;
  EXPECT_EQ(tf->get_defaultTextFormat()->size, 20);

  tf->set_text("héllo");
  EXPECT_EQ(tf->get_length(), 5);  // characters, not bytes
  tf->setTextFormat(coloured(0x010101));
  tf->set_text("again");
  EXPECT_EQ(tf->getTextFormat()->color, 0xABCDEFu);
  EXPECT_EQ(tf->getTextFormat()->font, "Kite Sans");

  tf->set_textColor(0x00FF00);
  tf->setTextFormat(coloured(0x0000FF), 0, 1);
  tf->set_textColor(0xFF0000);  // recolours the whole text
  EXPECT_EQ(tf->getTextFormat()->color, 0xFF0000u);
  EXPECT_EQ(tf->get_textColor(), 0xFF0000u);
}

TEST(TextField, HtmlTextIsStoredAndGivesThePlainText) {
  auto tf = core::make<TextField>();
  tf->set_htmlText("<p><b>A</b> &amp; B</p><p>C<br/>D</p>");
  EXPECT_EQ(tf->get_text(), "A & B\nC\nD");
  EXPECT_EQ(tf->get_htmlText(), "<p><b>A</b> &amp; B</p><p>C<br/>D</p>");
  EXPECT_EQ(tf->get_numLines(), 3);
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
  EXPECT_EQ(tf->get_height(), 0);
  tf->set_scaleX(2);
  EXPECT_EQ(tf->get_width(), 480);
  tf->set_scrollH(-3);
  EXPECT_EQ(tf->get_scrollH(), 0);

  tf->set_text("abc");
  tf->setSelection(2, 10);
  EXPECT_EQ(tf->get_selectionEndIndex(), 3);
  EXPECT_EQ(tf->get_caretIndex(), 3);

  EXPECT_EQ(tf->get_numLines(), 1);
  EXPECT_EQ(tf->getLineMetrics(0).width, 0);
  EXPECT_THROW(tf->getLineMetrics(1), core::Error);
  EXPECT_FALSE(tf->getCharBoundaries(0));
}
