// The editable text field: keys, focus, filters, limits, the character boxes, the caret, the
// scroll and the decorations, driven through the stage's key events and the engine mouse.
#include "kite/addons/ui/KtInputText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "kite/addons/ui/InputTextFixture.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/RegExp.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"

namespace kite::addons::ui::testing {
namespace {

using kite::text::KtTextBorderStyle;
using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::make;
using vellum::core::Ref;
using vellum::core::Reflect;

using KtInputTextTest = InputTextFixture;
using Strings = std::vector<std::string>;

TEST_F(KtInputTextTest, StartsEmptyUnfocusedWithABackgroundAndAHiddenBlackCaret) {
  auto f = make<KtInputText>();
  EXPECT_EQ(f->text, "");
  EXPECT_EQ(f->caretIndex, 0);
  EXPECT_FALSE(f->hasFocus);
  EXPECT_FALSE(f->caret->visible);
  EXPECT_TRUE(f->background);
  ASSERT_TRUE(f->backgroundSprite && f->fieldBorderSprite);
  EXPECT_EQ(f->get_width(), 150);
  EXPECT_EQ(f->caretWidth, 1);
  EXPECT_EQ(f->caretColor, 0xFF000000u);
  EXPECT_EQ(f->caret->get_width(), 1);
  EXPECT_EQ(f->caret->get_height(), 10);
  EXPECT_EQ(f->lines, 1);
  EXPECT_FALSE(f->textField->get_multiline());

  // The last argument is a background colour of 0, which turns the background off. Its sprites are
  // made in the constructor or not at all, so a colour set later does not bring them into being.
  auto bare = make<KtInputText>(0, 0, 150, std::nullopt, 8, 0xFF000000u, 0u);
  EXPECT_FALSE(bare->background);
  EXPECT_FALSE(bare->backgroundSprite || bare->fieldBorderSprite);
  bare->set_backgroundColor(0xFFFF0000u);
  EXPECT_FALSE(bare->backgroundSprite || bare->fieldBorderSprite) << "made only at construction";
}

// Each case runs keys on a focused field holding `start` with the caret at `caret`.
struct KeyCase {
  const char* name;
  const char* start;
  // Set after the field has gained focus, since focus itself moves the caret to the end.
  int32_t caret;
  std::function<void(InputTextFixture&)> keys;
  const char* text;
  int32_t caretAfter;
  // What the callback logged, as "action:text" with the text after the edit. An empty list means
  // that the keys sent nothing.
  Strings actions;
};

TEST_F(KtInputTextTest, KeysEditAtTheCaret) {
  auto tf = this;
  const KeyCase cases[] = {
      {"abc typed", "", 0, [](auto& t) { static_cast<KtInputTextTest&>(t).type("abc"); }, "abc", 3,
       {"input:a", "input:ab", "input:abc"}},
      {"left left x", "abc", 3,
       [](auto& t) {
         auto& f = static_cast<KtInputTextTest&>(t);
         // From caret 3 two lefts give 1, so x goes in between a and b and the caret ends at 2.
         // Moving the caret logs no action.
         f.press(LEFT);
         f.press(LEFT);
         f.type("x");
       },
       "axbc", 2, {"input:axbc"}},
      {"backspace", "abcd", 2, [](auto& t) { static_cast<KtInputTextTest&>(t).press(BACKSPACE); },
       "acd", 1, {"backspace:acd"}},
      {"delete", "acd", 1, [](auto& t) { static_cast<KtInputTextTest&>(t).press(DELETE); }, "ad",
       1, {"delete:ad"}},
      {"enter", "ab", 1, [](auto& t) { static_cast<KtInputTextTest&>(t).press(ENTER); }, "ab", 1,
       {"enter:ab"}},
      {"backslash", "ab", 2,
       [](auto& t) {
         auto& f = static_cast<KtInputTextTest&>(t);
         // Sends the key and the text as the platform would, so the refusal covers both ways in.
         f.press(220, '\\');
         f.text("\\");
       },
       "ab", 2, {}},
      // A key's place on a US keyboard types nothing: the letter is the layout's text.
      {"a key without text", "ab", 2,
       [](auto& t) { static_cast<KtInputTextTest&>(t).press('2', '2'); }, "ab", 2, {}},
      {"shift, control, escape", "ab", 2,
       [](auto& t) {
         // These keys carry a character code and still type nothing, because letters come in
         // through text events and not through key events.
         auto& f = static_cast<KtInputTextTest&>(t);
         f.press(16, 'S');
         f.press(17, 'C');
         f.press(27, 27);
       },
       "ab", 2, {}},
      {"backspace and left at 0", "ab", 0,
       [](auto& t) {
         auto& f = static_cast<KtInputTextTest&>(t);
         f.press(BACKSPACE);
         f.press(LEFT);
       },
       "ab", 0, {}},
      {"right and delete at the end", "ab", 2,
       [](auto& t) {
         auto& f = static_cast<KtInputTextTest&>(t);
         f.press(RIGHT);
         f.press(DELETE);
       },
       "ab", 2, {}},
      {"delete on empty", "", 0, [](auto& t) { static_cast<KtInputTextTest&>(t).press(DELETE); },
       "", 0, {}},
      {"home then end", "abc", 1,
       [](auto& t) {
         auto& f = static_cast<KtInputTextTest&>(t);
         // Home puts h at index 0 and End puts e after the last character, giving "habce" with the
         // caret at 5.
         f.press(HOME);
         f.type("h");
         f.press(END);
         f.type("e");
       },
       "habce", 5, {"input:habc", "input:habce"}},
      {"space and up arrow", "a", 1,
       [](auto& t) {
         auto& f = static_cast<KtInputTextTest&>(t);
         f.press(38);
         f.type(" ");
       },
       "a ", 2, {"input:a "}},
      // Positions count code points: an e acute is one character of two bytes.
      {"e acute then left and x", "", 0,
       [](auto& t) {
         auto& f = static_cast<KtInputTextTest&>(t);
         // After two characters the caret is at 2 and left takes it to 1, between them. Counted in
         // bytes, index 1 would fall inside the first character and split it.
         f.text("\u00e9");
         f.text("\u00e9");
         f.press(LEFT);
         f.type("x");
       },
       "\u00e9x\u00e9", 2, {"input:\u00e9", "input:\u00e9\u00e9", "input:\u00e9x\u00e9"}},
      // A text of several characters (a dead key's, a composed one) goes in whole, the caret
      // after it.
      {"a composed text", "a", 1,
       [](auto& t) { static_cast<KtInputTextTest&>(t).text("\u0151\u00df"); }, "a\u0151\u00df", 3,
       {"input:a\u0151\u00df"}},
      // Nothing of a text holding a character the font draws no glyph for, nor a control one.
      {"undrawn and control characters", "a", 1,
       [](auto& t) {
         auto& f = static_cast<KtInputTextTest&>(t);
         f.text("\u4E2D");
         // The b could be drawn, but the text is taken whole or not at all, so it is refused
         // together with its neighbour.
         f.text("b\u4E2D");
         f.text("\t");
         f.text("\x7F");
       },
       "a", 1, {}},
      // No position (-1) edits as at the end.
      {"no position", "ab", -1,
       [](auto& t) {
         auto& f = static_cast<KtInputTextTest&>(t);
         // Delete finds nothing after the end, c is appended to give "abc", and two backspaces
         // leave "a" with a real caret position of 1.
         f.press(DELETE);
         f.type("c");
         f.press(BACKSPACE);
         f.press(BACKSPACE);
       },
       "a", 1, {"input:abc", "backspace:ab", "backspace:a"}},
      {"past the end", "ab", 3, [](auto& t) { static_cast<KtInputTextTest&>(t).press(BACKSPACE); },
       "a", 1, {"backspace:a"}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = field(c.start);
    // Must follow field(), which focuses and so moves the caret to the end; the actions are
    // cleared after it so that the log starts with the keys of the case.
    f->set_caretIndex(c.caret);
    actions.clear();
    c.keys(*tf);
    EXPECT_EQ(f->text, c.text);
    EXPECT_EQ(f->caretIndex, c.caretAfter);
    EXPECT_EQ(actions, c.actions);
    // The underlying text field has to show the same string as the one the field reports.
    EXPECT_EQ(f->textField->get_text(), c.text);
    // A focused field goes on taking keys, so without this the fields of earlier cases would log
    // into the same actions.
    f->destroy();
  }
}

// Enter reports the "enter" action and leaves the text alone even when the field has several
// lines. More than one line switches on multiline and word wrap, and going back to one switches
// both off.
TEST_F(KtInputTextTest, EnterNeverBreaksALineOfAMultiLineField) {
  auto f = field("ab");
  f->set_lines(3);
  EXPECT_TRUE(f->textField->get_multiline() && f->textField->get_wordWrap());
  press(ENTER, 13);
  EXPECT_EQ(f->text, "ab");
  EXPECT_EQ(actions, Strings{"enter:ab"});
  // The setter returns its argument even when it refuses it, so read lines to learn the value in
  // force.
  EXPECT_EQ(f->set_lines(0), 0);
  EXPECT_EQ(f->lines, 3) << "0 is refused";
  f->set_lines(1);
  EXPECT_FALSE(f->textField->get_multiline() || f->textField->get_wordWrap());
}

TEST_F(KtInputTextTest, UnfocusedFieldsIgnoreKeysWhileFocusedOnesAllTakeThem) {
  // field() focuses what it makes, and focusing one field does not take the focus from another.
  // All three are focused until the next line.
  auto a = field(), b = field(), off = field();
  off->set_hasFocus(false);
  b->set_visible(false);  // hidden, still focused
  type("q");
  EXPECT_EQ(a->text, "q");
  EXPECT_EQ(b->text, "q");
  EXPECT_EQ(off->text, "");
}

TEST_F(KtInputTextTest, FiltersAndCasesApplyToTypedAndToSetText) {
  auto f = field();
  f->set_filterMode(KtInputText::ONLY_NUMERIC);
  // Typed characters are filtered before they are reported: a and b send no action, so the log has
  // two entries for four keys.
  type("a1b2");
  EXPECT_EQ(f->text, "12");
  EXPECT_EQ(actions, (Strings{"input:1", "input:12"}));

  f->set_filterMode(KtInputText::NO_FILTER);
  // Setting text skips the filter, but setting a mode runs it over the text already there. That is
  // how "a1b2" becomes "ab".
  f->set_text("a1b2");
  EXPECT_EQ(f->text, "a1b2") << "set text is never filtered";
  f->set_filterMode(KtInputText::ONLY_ALPHA);
  EXPECT_EQ(f->text, "ab");
  f->set_filterMode(KtInputText::NO_FILTER);
  f->set_text("a-1 b!");
  f->set_filterMode(KtInputText::ONLY_ALPHANUMERIC);
  EXPECT_EQ(f->text, "a1b");
  // The pattern names what is removed, not what is kept. Assigning it also switches the mode to
  // CUSTOM_FILTER.
  f->set_customFilterPattern(std::make_shared<vellum::core::RegExp>("[aeiou]", "g"));
  EXPECT_EQ(f->filterMode, KtInputText::CUSTOM_FILTER);
  f->set_text("banana");
  // The mode is already CUSTOM_FILTER, yet setting it again filters the current text: "banana"
  // without its vowels is "bnn".
  f->set_filterMode(KtInputText::CUSTOM_FILTER);
  EXPECT_EQ(f->text, "bnn");

  auto g = field();
  g->set_forceCase(KtInputText::UPPER_CASE);
  // f is still focused and gets this key as well, but its pattern drops the vowel; the check is on
  // g alone.
  type("a");
  EXPECT_EQ(g->text, "A");
  g->set_text("abc");
  // As with the filter, set text keeps its case until forceCase is set again, even to the value it
  // already has.
  g->set_forceCase(KtInputText::UPPER_CASE);
  EXPECT_EQ(g->text, "ABC");
  g->set_forceCase(KtInputText::LOWER_CASE);
  EXPECT_EQ(g->text, "abc");

  try {
    // An unknown mode raises an Error that carries the number, with text in the field for the
    // filter to work on.
    g->set_filterMode(7);
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "KtInputText: Unknown filterMode (7)");
  }
}

// The field's shape recases the whole text after each edit of the keys (here each word's first
// letter upper, the rest lower), never set text; one that would change the count is not taken.
TEST_F(KtInputTextTest, TheShapeRecasesTheWholeTextAfterEachEdit) {
  auto f = field();
  // Receives the whole text and returns it with the same number of characters, which is what lets
  // the caret keep its place.
  f->shape = [](const std::string& t) {
    std::string out = t;
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<char>(i == 0 || out[i - 1] == ' ' ? std::toupper(out[i])
                                                              : std::tolower(out[i]));
    return out;
  };
  type("rED fOX");
  EXPECT_EQ(f->text, "Red Fox");
  EXPECT_EQ(f->caretIndex, 7);
  // The caret goes from 7 to 4, just after the space. Backspace removes the space to give
  // "RedFox", and the shape then sees one word and lowers the F.
  press(LEFT);
  press(LEFT);
  press(LEFT);
  press(BACKSPACE);
  EXPECT_EQ(f->text, "Redfox") << "two words made one";
  EXPECT_EQ(actions.back(), "backspace:Redfox");
  f->set_text("aBC");
  EXPECT_EQ(f->text, "aBC") << "set text keeps its case";
  // Returns one character more than it was given, so its result is dropped while the typed d
  // itself stays.
  f->shape = [](const std::string& t) { return t + "!"; };
  f->set_caretIndex(3);
  type("d");
  EXPECT_EQ(f->text, "aBCd");
}

TEST_F(KtInputTextTest, TheLengthLimitStopsTypingOneShortAndCutsSetText) {
  auto f = field();
  f->set_maxLength(3);
  // With a limit of 3, a and b go in, but c would bring the text to the limit itself and is
  // refused. Typing thus ends at 2 characters.
  type("abcd");
  EXPECT_EQ(f->text, "ab");
  EXPECT_EQ(actions.size(), 2u) << "refused characters send nothing";
  f->set_text("abcd");
  // The cut happens when the limit is set: "abcd" shortens to "ab" at this call.
  f->set_maxLength(2);
  EXPECT_EQ(f->text, "ab");
  // Set under a limit of 2, this text still comes out whole below, so set_text itself does not
  // cut. A limit of 0 means none.
  f->set_text("abcd");
  f->set_maxLength(0);
  EXPECT_EQ(f->text, "abcd");
  f->set_text("\u00e9\u00e9\u00e9");
  f->set_maxLength(2);
  EXPECT_EQ(f->text, "\u00e9\u00e9") << "characters, not bytes";
}

TEST_F(KtInputTextTest, ParamsGainASnapshotOfTheText) {
  auto f = field("hi");
  // The setter returns the null it was given, but params ends up holding a new array with one
  // record in it.
  EXPECT_EQ(f->set_params(nullptr), nullptr);
  ASSERT_TRUE(f->params);
  ASSERT_EQ(f->params->size(), 1u);
  auto record = (*f->params)[0].asMap();
  EXPECT_EQ(record->get("name").as<std::string>(), "value");
  EXPECT_EQ(record->get("value").as<std::string>(), "hi");
  // The record keeps the text from when params was set; later typing does not reach it, so set
  // params again to refresh it.
  type("!");
  EXPECT_EQ(record->get("value").as<std::string>(), "hi") << "a snapshot";

  // The caller's own array is extended in place, from two entries to three, and the same pointer
  // comes back.
  auto two = std::make_shared<DynamicArray>(std::initializer_list<Dynamic>{1, "x"});
  EXPECT_EQ(f->set_params(two), two);
  ASSERT_EQ(two->size(), 3u);
  EXPECT_EQ((*two)[2].asMap()->get("value").as<std::string>(), "hi!");
}

TEST_F(KtInputTextTest, FocusBlinksTheCaretUntilLostOrDestroyed) {
  auto f = make<KtInputText>(20, 30, 150, std::string("abc"));
  holder->add(f);
  // Puts the caret away from the end first, so that the move to 3 on focus can be seen.
  f->set_caretIndex(1);
  f->set_hasFocus(true);
  EXPECT_EQ(f->caretIndex, 3) << "focus puts the caret at the end";
  EXPECT_TRUE(f->caret->visible);
  // Held in a local so that it can still be asked whether it finished after the field has lost
  // focus.
  Ref<kite::util::KtTimer> timer = f->_caretTimer;
  EXPECT_EQ(timer->time, 0.5);
  EXPECT_EQ(timer->loops, 0);
  // The timer fires at 0.5 s and hides the caret. Thirty more steps bring the time to 1.037 s,
  // past the second firing and well before the third, so the caret shows again.
  for (int i = 0; i < 31; ++i) step();  // 0.527 s
  EXPECT_FALSE(f->caret->visible);
  for (int i = 0; i < 30; ++i) step();
  EXPECT_TRUE(f->caret->visible);
  f->set_hasFocus(false);
  EXPECT_FALSE(f->caret->visible);
  EXPECT_TRUE(timer->finished);

  f->set_hasFocus(true);
  // The earlier timer has finished, so the one started by this focus is read from the field before
  // destroy.
  timer = f->_caretTimer;
  f->destroy();
  EXPECT_TRUE(timer->finished) << "destroy cancels the blink";
  EXPECT_FALSE(f->caret);
  type("x");  // the listener is gone
  EXPECT_EQ(f->text, "abc");
}

TEST_F(KtInputTextTest, ClicksFocusThenPlaceTheCaret) {
  // Built without field(), because this field has to start unfocused and gain its focus from the
  // click.
  auto f = make<KtInputText>(20, 30, 150, std::string("abcde"));
  holder->add(f);
  // The first click only gives focus, with the caret at the end. The same click on a focused field
  // places the caret at the character under it, here 0.
  clickAt(21, 34);  // on the first character
  EXPECT_TRUE(f->hasFocus);
  EXPECT_EQ(f->caretIndex, 5) << "gaining focus puts the caret at the end";
  clickAt(21, 34);
  EXPECT_EQ(f->caretIndex, 0);
  clickAt(400, 300);
  EXPECT_FALSE(f->hasFocus);
  EXPECT_FALSE(f->caret->visible);
}

TEST_F(KtInputTextTest, HitTestsFindTheCharacterUnderAPoint) {
  auto f = field("abc");
  EXPECT_EQ(f->getCharIndexAtPoint(0, 0), 0) << "the gutter moves x onto box 0";
  const auto b = *f->getCharBoundaries(1);
  // Boxes include the 2 pixel gutter and the point does not, so 2 is taken off. The extra 0.5
  // lands the point inside box 1 instead of on its edge.
  EXPECT_EQ(f->getCharIndexAtPoint(b.left() - 2 + 0.5, 0), 1);
  // Right of the text but inside the field gives the length, 3, the caret position after the last
  // character. An empty field gives -1 at any of the points tried.
  EXPECT_EQ(f->getCharIndexAtPoint(140, 0), 3) << "right of the text";

  auto empty = field();
  for (double x : {-5.0, 0.0, 3.0, 200.0}) EXPECT_EQ(empty->getCharIndexAtPoint(x, 0), -1);

  auto right = field("abc");
  right->set_alignment(kite::text::KtTextAlign::RIGHT);
  EXPECT_EQ(right->getAlignStr(), "right");
  EXPECT_EQ(right->getCharIndexAtPoint(10, 0), -1) << "left of right-aligned text";
  const double textW = right->textField->get_textWidth();
  // Right-aligned text begins at 150 - textW, so the same half pixel into box 1 is shifted by that
  // amount. Points before the start of the text give -1.
  EXPECT_EQ(right->getCharIndexAtPoint(150 - textW + b.left() - 2 + 0.5, 0), 1);
  EXPECT_EQ(f->getAlignStr(), "left");
}

TEST_F(KtInputTextTest, TheCaretSitsAtItsCharacterAndStaysInsideASingleLineField) {
  auto f = field("abc");
  const auto last = *f->getCharBoundaries(2);
  // For "abc", indices up to 4 are stored as given. Past the last character the caret stands at
  // the right edge of the last box.
  EXPECT_EQ(f->set_caretIndex(4), 4) << "length + 1 is kept";
  EXPECT_EQ(f->caret->x, 20 + last.right());
  EXPECT_EQ(f->caret->y, 30 + 2);
  f->set_caretIndex(1);
  EXPECT_EQ(f->caret->x, 20 + f->getCharBoundaries(1)->left());
  const double before = f->caret->x;
  // 5 is more than length + 1, so the index becomes -1, and with no position to go to the caret
  // stays where it was.
  EXPECT_EQ(f->set_caretIndex(5), -1) << "length + 2";
  EXPECT_EQ(f->caret->x, before) << "an index of -1 leaves the caret";

  auto empty = field();
  // With no boxes to measure from, the caret falls back to the field's corner plus the gutter of
  // 2: 20 + 2 and 30 + 2.
  empty->set_caretIndex(0);
  EXPECT_EQ(empty->caret->x, 22);
  EXPECT_EQ(empty->caret->y, 32);

  // Text wider than a narrow field: the caret would pass its right edge.
  auto narrow = make<KtInputText>(20, 30, 20, std::string("mmmmmmmm"));
  holder->add(narrow);
  // Undoes any scroll, so that the end of the text really lies past the right edge when the caret
  // is placed.
  narrow->textField->set_scrollH(0);
  narrow->set_caretIndex(8);
  // The caret is held at the field's left plus its width less 2: 20 + 20 - 2 = 38.
  EXPECT_EQ(narrow->caret->x, 20 + 20 - 2);
  // Over several lines the limit is not applied. The caret takes the right edge of the last box
  // less the horizontal scroll.
  narrow->set_lines(2);
  narrow->set_text("mmmmmmmm");
  narrow->textField->set_scrollH(0);
  narrow->set_caretIndex(8);
  EXPECT_EQ(narrow->caret->x, 20 + narrow->getCharBoundaries(7)->right() -
                                  narrow->textField->get_scrollH())
      << "a multi-line field leaves it";
}

TEST_F(KtInputTextTest, BoxesAreContiguousAndTheScrollFollowsTheCaret) {
  auto f = field("", 40);
  type("mmmmmmmmmm");
  ASSERT_TRUE(f->_charBoundaries);
  ASSERT_EQ(f->_charBoundaries->size(), 10u);
  // The first box starts after the gutter. Each later one has to start exactly where the one
  // before it ends, or hit tests would find gaps between characters.
  double x = 2;
  for (int32_t i = 0; i < 10; ++i) {
    const auto b = *f->getCharBoundaries(i);
    EXPECT_EQ(b.x, x);
    EXPECT_EQ(b.y, 2);
    EXPECT_GT(b.width, 0);
    x = b.right();
  }
  EXPECT_EQ(f->getCharBoundaries(99)->x, f->getCharBoundaries(9)->x) << "past the end: last";
  // An index too large is answered with the last box, but a negative one gives no result, so check
  // before using it.
  EXPECT_FALSE(f->getCharBoundaries(-1));
  const int32_t scroll = f->textField->get_scrollH();
  EXPECT_GT(scroll, 0) << "the text runs past the field";
  EXPECT_LE(f->caret->x, 20 + 40 - 2);
  // Moving the caret to the start has to bring the scroll back with it, or the first characters
  // would stay out of view.
  press(HOME);
  EXPECT_EQ(f->textField->get_scrollH(), 0) << "back to the start";
  EXPECT_EQ(f->caret->x, 22);
}

TEST_F(KtInputTextTest, PasswordModeMeasuresTheMask) {
  auto f = field();
  // A font whose i is narrower than its W, which the first comparison confirms. Equal widths later
  // then prove that the mask was measured and not the letters.
  f->set_font(std::string("Kite Sans"));
  f->set_text("iW");
  EXPECT_LT(f->getCharBoundaries(0)->width, f->getCharBoundaries(1)->width);
  f->set_passwordMode(true);
  EXPECT_TRUE(f->get_passwordMode());
  // Set again so that the boxes compared are measured with the mode on. text still returns the
  // real characters.
  f->set_text("iW");
  EXPECT_EQ(f->text, "iW");
  EXPECT_EQ(f->getCharBoundaries(0)->width, f->getCharBoundaries(1)->width) << "one mask glyph";
}

TEST_F(KtInputTextTest, BorderAndBackgroundFollowTheField) {
  auto f = field("abc");
  const double w = f->get_width(), h = f->get_height();
  // The border sprite is larger by the thickness on both sides and is shifted back by it:
  // thickness 1 gives w + 2 at x = 19, thickness 3 gives w + 6 at x = 97. The background has the
  // field's own size and place.
  EXPECT_EQ(f->fieldBorderSprite->get_width(), w + 2);
  EXPECT_EQ(f->fieldBorderSprite->get_height(), h + 2);
  EXPECT_EQ(f->fieldBorderSprite->x, 19);
  EXPECT_EQ(f->backgroundSprite->get_width(), w);
  f->set_fieldBorderThickness(3);
  EXPECT_EQ(f->fieldBorderSprite->get_width(), w + 6);
  f->set_x(100);
  EXPECT_EQ(f->fieldBorderSprite->x, 97);
  EXPECT_EQ(f->backgroundSprite->x, 100);
  // A thickness of 0 hides the sprite and does not remove it.
  f->set_fieldBorderThickness(0);
  EXPECT_FALSE(f->fieldBorderSprite->visible);
}

struct CaretCase {
  KtTextBorderStyle style;
  double borderSize;
  int32_t width, height;
  // Expected on both axes. An outline grows to the left and top too, so its graphic is shifted
  // back by the border size, while a shadow needs no shift.
  double offset;
  const char* key;
  // Pixels of the graphic that must hold the caret colour (c), the border colour (b) or
  // nothing (0).
  std::vector<std::tuple<int32_t, int32_t, char>> pixels;
};

TEST_F(KtInputTextTest, CaretGraphicsFollowTheTextBorder) {
  // The base caret is 1 by 10. Outlines add the border size on both sides: 1.5 gives 1 + 3 = 4 by
  // 10 + 3 = 13. A shadow adds it once: 2 gives 3 by 12, with the second bar starting at (2, 2).
  // In the keys, colours are signed decimals: -65536 is 0xFFFF0000 and -16744448 is 0xFF008000.
  const CaretCase cases[] = {
      {KtTextBorderStyle::NONE, 1, 1, 10, 0, "caret1x10c:-65536b:NONE,1,-16744448",
       {{0, 0, 'c'}, {0, 9, 'c'}}},
      {KtTextBorderStyle::OUTLINE, 1, 3, 12, 1, "caret1x10c:-65536b:OUTLINE,1,-16744448",
       {{1, 1, 'c'}, {1, 10, 'c'}, {0, 0, 'b'}, {2, 11, 'b'}, {0, 5, 'b'}}},
      {KtTextBorderStyle::OUTLINE_FAST, 1.5, 4, 13, 1.5,
       "caret1x10c:-65536b:OUTLINE_FAST,1.5,-16744448", {{0, 0, 'b'}}},
      {KtTextBorderStyle::SHADOW, 2, 3, 12, 0, "caret1x10c:-65536b:SHADOW,2,-16744448",
       {{0, 0, 'c'}, {0, 9, 'c'}, {2, 2, 'b'}, {2, 11, 'b'}, {1, 0, '0'}, {0, 11, '0'}}},
  };
  for (const CaretCase& c : cases) {
    SCOPED_TRACE(c.key);
    auto f = field();
    f->set_caretColor(0xFFFF0000u);
    // The border colour has an alpha of 0x80, but the key and the pixels show 0xFF: the caret's
    // border is drawn opaque.
    f->setBorderStyle(c.style, kite::util::KtColor(0x80008000u), c.borderSize);
    f->calcFrame();
    EXPECT_EQ(f->caretKey(), c.key);
    EXPECT_EQ(f->caret->graphic->key, c.key);
    EXPECT_EQ(f->caret->get_width(), c.width);
    EXPECT_EQ(f->caret->get_height(), c.height);
    EXPECT_EQ(f->caret->offset->x, c.offset);
    EXPECT_EQ(f->caret->offset->y, c.offset);
    const auto& bits = *f->caret->graphic->bitmap;
    EXPECT_EQ(bits.width(), c.width);
    EXPECT_EQ(bits.height(), c.height);
    for (auto [px, py, what] : c.pixels) {
      const uint32_t want = what == 'c' ? 0xFFFF0000u : what == 'b' ? 0xFF008000u : 0u;
      EXPECT_EQ(bits.getPixel32(px, py), want) << px << "," << py;
    }
    f->destroy();
  }
}

TEST_F(KtInputTextTest, ReflectionListsTheFieldsInOrderAndReachesTheCallback) {
  auto f = field("abc");
  const auto all = Reflect::fields(*f);
  // The class's own 22 names follow the inherited ones, so the tail is compared. A field added to
  // the class changes this count and the list.
  const Strings own(all.end() - 22, all.end());
  EXPECT_EQ(own, (Strings{"customFilterPattern", "background", "caretColor", "caretWidth", "params",
                          "passwordMode", "hasFocus", "caretIndex", "forceCase", "maxLength",
                          "lines", "filterMode", "fieldBorderColor", "fieldBorderThickness",
                          "backgroundColor", "backgroundSprite", "_caretTimer", "caret",
                          "fieldBorderSprite", "_charBoundaries", "lastScroll", "callback"}));
  // Goes through the setter, not straight to the field, which is why the text is cut to "ab" at
  // once.
  Reflect::setProperty(*f, "maxLength", 2);
  EXPECT_EQ(f->text, "ab") << "by name through the setter";
  Reflect::setProperty(*f, "passwordMode", true);
  EXPECT_TRUE(f->textField->get_displayAsPassword());
  EXPECT_EQ(Reflect::getField(*f, "_charBoundaries").asArray()->size(), 2u);
  // Lifts the limit of 2 again; with it in force the z typed below would be refused.
  Reflect::setProperty(*f, "maxLength", 0);

  std::string got;
  // Boxed as the exact Callback type. It replaces the logging callback from field(), so the next
  // key is reported to got: "input" followed by "abz", the real text even in password mode.
  Reflect::setProperty(*f, "callback",
                       vellum::core::box(KtInputText::Callback(
                           [&got](const std::string& t, const std::string& a) { got = a + t; })));
  type("z");
  EXPECT_EQ(got, "inputabz");
  EXPECT_FALSE(Reflect::getField(*f, "callback").isNull());
}

}  // namespace
}  // namespace kite::addons::ui::testing
