// The text input widget's UI events, and the "input_text" element that makes it.
#include "kite/addons/ui/KtUIInputText.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/InputTextFixture.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/graphics/KtGraphic.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/xml/XmlElement.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using Strings = std::vector<std::string>;

// Writes each event as "<name> <text>" and its params' size ("-" for none) into a log that
// the callback writes to as well, so the order of the two shows.
class EventState : public KtUIState {
 public:
  // Not owned: it points at the fixture's action list, and while it is null getEvent records
  // nothing.
  Strings* log = nullptr;
  // Kept for identity checks only; a raw pointer does not keep the widget alive.
  IKtUIWidget* lastSender = nullptr;
  Params lastParams;
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    // The layout's own finish_load report carries null data, so it is dropped before the code
    // below reads the data as a string, and the log holds widget events only.
    if (name == "finish_load" || !log) return;
    lastSender = sender.get();
    lastParams = params;
    log->push_back(name + " " + data.as<std::string>() + " " +
                   (params ? std::to_string(params->size()) : "-"));
  }
};

class KtUIInputTextTest : public InputTextFixture {
 protected:
  // Points the state's log at the same list the field's callback writes to, which is what makes
  // their order comparable. The returned reference carries the ownership; `events` is only a way
  // to look into the state later.
  Ref<KtState> makeHolder() override {
    auto state = make<EventState>();
    state->log = &actions;
    events = state.get();
    return state;
  }
  EventState* events = nullptr;
};

// One edit and the exact log it must leave. An empty log means that neither the callback nor the
// state may hear anything.
struct EventCase {
  const char* name;
  std::function<void(KtUIInputTextTest&)> keys;
  Strings log;
};

// Each edit is expected to leave the callback's entry first, then the specific event, then
// change_input_text. Typing "x" into "ab" gives input:abx, input_input_text and change_input_text,
// all with the new text. Enter changes no text, so it has no change event.
TEST_F(KtUIInputTextTest, EditsBecomeUIEventsAfterTheCallback) {
  const EventCase cases[] = {
      {"typed", [](auto& t) { t.type("x"); },
       {"input:abx", "input_input_text abx -", "change_input_text abx -"}},
      {"backspace", [](auto& t) { t.press(BACKSPACE); },
       {"backspace:a", "delete_input_text a -", "change_input_text a -"}},
      {"delete", [](auto& t) {
         // The caret starts behind the text, where there is nothing to delete forwards. HOME moves
         // it before "a", so DELETE leaves "b".
         t.press(HOME);
         t.press(DELETE);
       },
       {"delete:b", "delete_input_text b -", "change_input_text b -"}},
      {"enter", [](auto& t) { t.press(ENTER, 13); }, {"enter:ab", "enter_input_text ab -"}},
      {"caret keys and refused characters", [](auto& t) {
         // A caret move changes no text, and neither the backslash nor character code 300 is
         // accepted, so all three must stay silent.
         t.press(LEFT);
         t.press(220, '\\');
         t.press(0, 300);
       },
       {}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = field<KtUIInputText>("ab");
    // Drops whatever building the field logged, so that only the keys below count.
    actions.clear();
    c.keys(*this);
    EXPECT_EQ(actions, c.log);
    // Without an event lastSender would still be the previous case's field, so it is compared only
    // when something was sent.
    if (!c.log.empty()) {
      EXPECT_EQ(events->lastSender, static_cast<IKtUIWidget*>(f.get()));
    }
    f->destroy();
  }
}

TEST_F(KtUIInputTextTest, ParamsTravelWithTheEventsAndBroadcastCanBeSwitchedOff) {
  auto f = field<KtUIInputText>("ab");
  // One value goes in, but the events below report two params, because the widget appends a record
  // holding its value.
  f->set_params(std::make_shared<DynamicArray>(std::initializer_list<Dynamic>{7}));
  actions.clear();
  type("c");
  EXPECT_EQ(actions, (Strings{"input:abc", "input_input_text abc 2", "change_input_text abc 2"}));
  // The record holds the text from the time of set_params, "ab", although the event itself already
  // carries "abc".
  EXPECT_EQ((*events->lastParams)[1].asMap()->get("value").as<std::string>(), "ab");

  f->broadcastToKtUI = false;
  actions.clear();
  type("d");
  EXPECT_EQ(actions, Strings{"input:abcd"}) << "the callback alone";
  // Setting the text or the filter from code is no user edit: the log keeps its single entry, so
  // even the callback stays silent.
  f->text = "programmatic";
  f->set_filterMode(KtInputText::ONLY_ALPHA);
  EXPECT_EQ(actions.size(), 1u);
}

TEST_F(KtUIInputTextTest, ResizeRebuildsTheDecorationsAtOnce) {
  auto f = field<KtUIInputText>("ab");
  // No step runs between the resize and the checks, so the sprites must be rebuilt inside the call
  // itself.
  f->resize(200, 30);
  EXPECT_EQ(f->get_width(), 200);
  EXPECT_EQ(f->get_height(), 30);
  EXPECT_EQ(f->backgroundSprite->get_width(), 200);
  EXPECT_EQ(f->backgroundSprite->get_height(), 30);
  // The border sprite reaches one unit beyond the field on each side: 200 + 2 = 202 and 30 + 2 =
  // 32.
  EXPECT_EQ(f->fieldBorderSprite->get_width(), 202);
  EXPECT_EQ(f->fieldBorderSprite->get_height(), 32);
  // A call through the interface must reach the same rebuild as a call on the widget.
  IResizable& asResizable = *f;
  asResizable.resize(120, 20);
  EXPECT_EQ(f->backgroundSprite->get_width(), 120);
}

// --- The "input_text" element ---

class KtUIInputTextElementTest : public UIFixture {
 protected:
  // Calls the element's loader directly instead of going through the layout's load(). A wrong type
  // is reported here, but the null reference is still returned to the caller.
  Ref<KtUIInputText> load(const std::string& xml) {
    auto widget = std::dynamic_pointer_cast<KtUIInputText>(
        layout->_loadInputText(XmlElement::parse(xml, "test").firstElement()));
    EXPECT_TRUE(widget);
    return widget;
  }
  // Returns the error's text, or "no error" when nothing is thrown, so a missing error shows up as
  // a plain string mismatch.
  std::string loadError(const std::string& xml) {
    try {
      layout->_loadInputText(XmlElement::parse(xml, "test").firstElement());
    } catch (const vellum::core::Error& e) {
      return e.what();
    }
    return "no error";
  }
  Ref<KtUI> layout = make<KtUI>();
};

TEST_F(KtUIInputTextElementTest, DefaultsGiveAWhiteTextWithoutBackgroundFilterOrCase) {
  auto w = load("<input_text/>");
  EXPECT_EQ(w->get_width(), 100);
  EXPECT_EQ(w->text, "");
  EXPECT_EQ(w->get_size(), 8);
  // Masks the top byte away, so only the red, green and blue parts of the text colour are
  // compared.
  EXPECT_EQ(w->color & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(w->caretColor, 0xFFFFFFFFu);
  EXPECT_FALSE(w->background);
  EXPECT_FALSE(w->backgroundSprite || w->fieldBorderSprite);
  EXPECT_EQ(w->forceCase, KtInputText::ALL_CASES);
  EXPECT_EQ(w->filterMode, KtInputText::NO_FILTER);
  EXPECT_FALSE(w->get_passwordMode());
  EXPECT_EQ(w->maxLength, 0);
  // The element has no param children, yet the list exists and holds the name/value record.
  ASSERT_TRUE(w->params);
  ASSERT_EQ(w->params->size(), 1u);
  EXPECT_EQ((*w->params)[0].asMap()->get("name").as<std::string>(), "value");
  EXPECT_EQ((*w->params)[0].asMap()->get("value").as<std::string>(), "");
}

TEST_F(KtUIInputTextElementTest, ReadsTextLookupBackgroundPasswordAndAlignment) {
  // Stands in for the text lookup and exposes its arguments. "Menu" and "hello" become
  // "Menu:hello", which code="u" then turns into "MENU:HELLO". A false `safe` would add a "!" and
  // fail the comparison.
  layout->getTextFallback = [](const KtUI::Text& flag, const std::string& context,
                               bool safe) -> KtUI::Text {
    return context + ":" + flag.value_or("") + (safe ? "" : "!");
  };
  auto w = load(
      R"(<input_text text="hello" context="Menu" code="u" background="0xFFFFFFFF"
                     password_mode="true" align="right" color="0xFF102030" width="80"/>)");
  EXPECT_EQ(w->text, "MENU:HELLO");
  EXPECT_TRUE(w->background);
  ASSERT_TRUE(w->backgroundSprite && w->fieldBorderSprite);
  EXPECT_EQ(w->backgroundColor, 0xFFFFFFFFu);
  // The element names no border, so the background alone brings a black one of thickness 1. That
  // makes the border sprite 80 + 2 = 82 wide.
  EXPECT_EQ(w->fieldBorderColor, 0xFF000000u);
  EXPECT_EQ(w->fieldBorderThickness, 1);
  EXPECT_EQ(w->fieldBorderSprite->get_width(), 82);
  EXPECT_EQ(w->fieldBorderSprite->graphic->bitmap->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(w->backgroundSprite->graphic->bitmap->getPixel32(0, 0), 0xFFFFFFFFu);
  EXPECT_TRUE(w->get_passwordMode());
  EXPECT_EQ(w->getAlignStr(), "right");
  EXPECT_EQ(w->caretColor, 0xFF102030u);
  // An unreadable background colour means no background, not an error.
  EXPECT_FALSE(load(R"(<input_text background="nonsense"/>)")->background);
}

// An attribute list with the modes and the text it must give. A 0 stands in the column of the mode
// that the case does not set.
struct ModeCase {
  const char* attributes;
  int32_t forceCase;
  int32_t filterMode;
  const char* text;
};

// Names are matched without regard to case, and the "only_" prefix may be left out. Unknown names
// fall back to no filter or no forced case. The filter also applies to the loaded text: "a1b2"
// keeps "12" under the numeric filter, and "letters" keeps nothing.
TEST_F(KtUIInputTextElementTest, MapsCaseAndFilterNamesAndFiltersTheText) {
  const ModeCase cases[] = {
      {R"(filter="Only_Numeric")", 0, KtInputText::ONLY_NUMERIC, "12"},
      {R"(filter="numeric" text="letters")", 0, KtInputText::ONLY_NUMERIC, ""},
      {R"(filter="alpha")", 0, KtInputText::ONLY_ALPHA, "ab"},
      {R"(filter="only_alpha_numeric" text="a-1")", 0, KtInputText::ONLY_ALPHANUMERIC, "a1"},
      {R"(filter="whatever")", 0, KtInputText::NO_FILTER, "a1b2"},
      {R"(force_case="UPPER")", KtInputText::UPPER_CASE, 0, "A1B2"},
      {R"(force_case="lower_case" text="AbC")", KtInputText::LOWER_CASE, 0, "abc"},
      {R"(force_case="title")", KtInputText::ALL_CASES, 0, "a1b2"},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.attributes);
    std::string xml = std::string("<input_text ") + c.attributes;
    // Cases without a text of their own get one that mixes letters and digits, so each filter
    // leaves a different remainder.
    if (std::string(c.attributes).find("text=") == std::string::npos) xml += R"( text="a1b2")";
    auto w = load(xml + "/>");
    EXPECT_EQ(w->forceCase, c.forceCase);
    EXPECT_EQ(w->filterMode, c.filterMode);
    EXPECT_EQ(w->text, c.text);
  }
  EXPECT_EQ(loadError(R"(<input_text force_case="U"/>)"),
            "KtUI._loadInputText(): 1 letter values have been deprecated (force_case attribute).");
  EXPECT_EQ(loadError(R"(<input_text filter="AN"/>)"),
            "KtUI._loadInputText(): 1 letter values have been deprecated (filter attribute).");
  // Underscores do not hide a short value: "_n_" is refused with the same message as "AN".
  EXPECT_EQ(loadError(R"(<input_text filter="_n_"/>)"),
            "KtUI._loadInputText(): 1 letter values have been deprecated (filter attribute).");
}

TEST_F(KtUIInputTextElementTest, CapsWhatTheDocumentControls) {
  for (const char* xml :
       {R"(<input_text width="20000"/>)", R"(<input_text height="20000"/>)",
        R"(<input_text size="-1"/>)", R"(<input_text size="2147483647"/>)"}) {
    EXPECT_NE(loadError(xml).find("out of bounds"), std::string::npos) << xml;
  }
  // One character over the cap. Cutting one off below gives exactly 256, the longest text that
  // still loads.
  const std::string longText(KtInputText::MAX_LOADED_CHARS + 1, 'x');
  EXPECT_EQ(loadError("<input_text text=\"" + longText + "\"/>"),
            "KtUI._loadInputText(): a text of more than 256 characters");
  EXPECT_EQ(load("<input_text text=\"" + longText.substr(1) + "\"/>")->textLength(), 256);
}

TEST_F(KtUIInputTextElementTest, TheDispatchBuildsNamesAndPlacesIt) {
  // Runs the whole load, which files the widget under the lower-cased name: "Hero" is found as
  // "hero".
  layout->load(XmlElement::parse(R"(<ui><input_text name="Hero" x="5" y="7" text="Ann"/></ui>)",
                                 "test")
                   .firstElement());
  auto w = std::dynamic_pointer_cast<KtUIInputText>(layout->getAsset("hero"));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->get_name(), "hero");
  EXPECT_EQ(w->x, 5);
  EXPECT_EQ(w->y, 7);
  EXPECT_EQ(w->text, "Ann");
}

// The params follow their sort numbers, not the order in the document, so 1 comes before "second".
// The value record is added behind them and shifts none of their indices.
TEST_F(KtUIInputTextElementTest, HeightResizesAndParamsEndWithTheValueRecord) {
  auto plain = load("<input_text/>");
  auto tall = load(R"(<input_text height="30" text="x">
                        <param type="string" value="second" sort="2"/>
                        <param type="int" value="1" sort="1"/>
                      </input_text>)");
  // Makes sure 30 is not the default height, since otherwise the next check would prove nothing
  // about the attribute.
  EXPECT_NE(plain->get_height(), 30);
  EXPECT_EQ(tall->get_height(), 30);
  EXPECT_EQ(tall->get_width(), 100);
  ASSERT_EQ(tall->params->size(), 3u);
  EXPECT_EQ((*tall->params)[0].as<int32_t>(), 1);
  EXPECT_EQ((*tall->params)[1].as<std::string>(), "second");
  EXPECT_EQ((*tall->params)[2].asMap()->get("value").as<std::string>(), "x");
  EXPECT_EQ(load(R"(<input_text size="12.9"/>)")->get_size(), 12.9);
}

}  // namespace
}  // namespace kite::addons::ui::testing
