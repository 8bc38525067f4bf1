// The dialogue screen base: node texts read into popups by voice, the answers written into the
// runner and run on, set nodes on "event" as the screen's event, the progress popup, and the
// project read through the asset library.
#include "vexil/screens/ColloquyState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "kite/addons/ui/SceneLibrary.h"
#include "vellum/core/Error.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/ui/Popup_Checkboxes.h"
#include "vexil/ui/Popup_InputText.h"
#include "vexil/ui/Popup_Progress.h"
#include "vexil/ui/Popup_Radios.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// The "mods" texts come from the test; every other key is its own text.
class TableLexicon : public LexiconEx {
 public:
  // The third argument is ignored, and an absent key under "mods" is looked up as "". Because a
  // key like "$MISC_OKAY" comes back unchanged, the tests can write the expected button labels as
  // the keys themselves.
  std::optional<std::string> get(const std::optional<std::string>& flag,
                                 const std::optional<std::string>& context, bool) override {
    if (context && *context == "mods") {
      auto it = texts.find(flag.value_or(""));
      if (it != texts.end()) return it->second;
    }
    return flag;
  }
  std::map<std::string, std::string> texts;
};

// Lets the base handle each event first and then keeps the data of those named "colloquy", so the
// tests see the real behaviour together with what reached the screen. An error thrown by the base
// leaves nothing recorded.
class RecordingState : public ColloquyState {
 public:
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    ColloquyState::getEvent(name, sender, data, params);
    if (name == "colloquy") events.push_back(data.toString());
  }
  Ref<kite::KtSubState> popup() const { return shownPopup(); }
  std::vector<std::string> events;
};

// A voice's position is its tree number in both project() and start(), so the two agree whatever
// the order. "Radios" is here because voices are matched with their case: it must open the plain
// popup, as "" and "other" do.
const std::vector<std::string> VOICES = {"radios",   "buttons", "checkboxes", "input_text",
                                          "progress", "browse",  "narrator",   "",
                                          "Radios",   "other"};

// A tree "v_<voice>" a voice, with the node under test (id 1) and a second text node (id 2)
// that shows that the run went on; the tree "events" sets "event" (node 3) and the unsettable
// "locked" (node 4). Tree i has the texts "$T<i>N1" and "$T<i>N2".
std::string project() {
  std::string trees;
  // Each pass ends its tree with a comma, which is valid JSON only because the "events" tree
  // follows the last one. For i = 0 this gives id 0, name "v_radios" and the texts "$T0N1" and
  // "$T0N2".
  for (size_t i = 0; i < VOICES.size(); ++i)
    trees += R"({"id": )" + std::to_string(i) + R"(, "displayName": "v_)" + VOICES[i] +
             R"(", "nodes": [{"type": "text", "id": 1, "name": "first", "voice": ")" + VOICES[i] +
             R"(", "link": 2}, {"type": "text", "id": 2, "name": "second", "link": -1}]},)";
  // Names the tests store into, such as "hero" or "a", are not declared here, yet they can be set
  // and read back. Only a declared variable with "set" false refuses a value.
  return R"({"project": {"variables": [
      {"id": 0, "displayName": "event", "set": true, "get": true, "validation": "string"},
      {"id": 1, "displayName": "locked", "set": false, "get": true, "validation": "string"},
      {"id": 2, "displayName": "string_choice", "set": true, "get": true, "validation": "string"}]},
    "trees": [)" + trees + R"(
     {"id": 99, "displayName": "events", "nodes": [
      {"type": "set", "id": 3, "variable": 0, "operation": "=", "value": "select_zip", "link": 4},
      {"type": "set", "id": 4, "variable": 1, "operation": "=", "value": "x", "link": 5},
      {"type": "text", "id": 5, "name": "after", "link": -1}]}]})";
}

class ColloquyStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // OMNI is shared by the whole program, so the previous one is kept for TearDown. The lexicon
    // goes in before a state exists, since node texts are looked up through it.
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    lexicon = make<TableLexicon>();
    OmniData::OMNI->LOCALE_DATA = lexicon;
    state = make<RecordingState>();
  }
  void TearDown() override {
    // The test lets go of its state before the old OMNI returns, so a state freed here still finds
    // the data it was made with.
    state = nullptr;
    OmniData::OMNI = saved;
  }
  // The voice's tree started with that text for its first node; one runner for the test.
  void start(const std::string& voice, const std::string& text) {
    // "checkboxes" is at index 2, so its texts go under "$T2N1" and "$T2N2". The voice must be one
    // of VOICES; any other name gives an index past the last voice and a tree that does not exist.
    const auto tree = std::to_string(std::find(VOICES.begin(), VOICES.end(), voice) - VOICES.begin());
    // Both texts must be in place before runColloquy below, which shows the first node at once.
    lexicon->texts["$T" + tree + "N1"] = text;
    lexicon->texts["$T" + tree + "N2"] = "title:Second";
    // Made on the first start only, so variables stored by one start are still there after the
    // next. Tests that never call start() have no runner.
    if (!state->mc)
      state->mc = make<colloquy::Controller>(state.get(), nlohmann::ordered_json::parse(project()),
                                             Dynamic::map(), "test.mpf");
    state->runColloquy("v_" + voice);
  }
  // Null when no popup is shown or when it is of another type, so callers check it before use.
  template <typename T>
  Ref<T> popupAs() {
    return std::dynamic_pointer_cast<T>(state->popup());
  }
  // Whether the run went on to the second node.
  bool ranOn() {
    // Told by the title alone, so a test's first node must not be titled "Second" itself.
    auto p = popupAs<Popup_Confirmation>();
    return p && p->_title == "Second";
  }
  // A variable that was never stored reads as "null".
  std::string var(const std::string& name) { return state->mc->getVariable(name).toString(); }

  Ref<OmniData> saved;
  Ref<TableLexicon> lexicon;
  Ref<RecordingState> state;
};

TEST(ColloquyStateText, NodeTextsReadLineByLine) {
  using Choices = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* text;
    const char* title;
    const char* body;
    const char* selected;
    Choices choices;
  };
  // A line is split at its first colon, so "body:one:two" keeps "one:two", and a line without a
  // colon is dropped. Spaces stay. For title, body and selected the last line wins; every other
  // key, even "Title" or an empty one, becomes a choice, with order and duplicates kept.
  const Case cases[] = {
      {"title:Hi\nbody:Text\nyes:Sure\nno:Never", "Hi", "Text", "", {{"yes", "Sure"}, {"no", "Never"}}},
      {"title: Hi ", " Hi ", "", "", {}},
      {"body:one:two", "", "one:two", "", {}},
      {"no colon here\ntitle:A\ntitle:B\nselected:a,c\nselected:b", "B", "", "b", {}},
      {"a:1\na:2\nTitle:x\n:empty key", "", "", "", {{"a", "1"}, {"a", "2"}, {"Title", "x"}, {"", "empty key"}}},
      {"", "", "", "", {}},
      {"hero:", "", "", "", {{"hero", ""}}},
  };
  for (const auto& c : cases) {
    auto read = ColloquyState::readNodeText(c.text);
    EXPECT_EQ(read.title, c.title) << c.text;
    EXPECT_EQ(read.body, c.body) << c.text;
    EXPECT_EQ(read.selected, c.selected) << c.text;
    EXPECT_EQ(read.choices, c.choices) << c.text;
  }
}

TEST_F(ColloquyStateTest, EachVoiceOpensItsPopupWithItsAnswerEvent) {
  struct Case {
    const char* voice;
    const char* text;
    const char* event;
    // affirm, cancel and alt as label=code; "" for none.
    std::array<const char*, 3> buttons;
  };
  // The place of a button depends on how many choices there are. With two, the second is the
  // cancel button; with three or more, the second moves to alt and the third becomes cancel, so
  // yes, no, later gives affirm=yes, alt=no, cancel=later. A fourth choice gets no button.
  const Case cases[] = {
      {"radios", "title:T\nbody:B\na:A\nb:Bee", "confirm_colloquy_string_choice",
       {"$MISC_OKAY=affirm", "$MISC_CANCEL=cancel", ""}},
      {"buttons", "title:T\nbody:B\nyes:Sure", "confirm_colloquy_string_choice", {"Sure=yes", "", ""}},
      {"buttons", "title:T\nbody:B\nyes:Sure\nno:Never", "confirm_colloquy_string_choice",
       {"Sure=yes", "Never=no", ""}},
      {"buttons", "title:T\nbody:B\nyes:Sure\nno:Never\nlater:Maybe\nfour:Four", "confirm_colloquy_string_choice",
       {"Sure=yes", "Maybe=later", "Never=no"}},
      {"checkboxes", "title:T\nbody:B\na:A", "confirm_colloquy_bool_choices",
       {"$MISC_SELECT=affirm", "$MISC_CANCEL=cancel", ""}},
      {"progress", "title:T\nbody:B", "confirm_colloquy_progress", {"", "$MISC_CANCEL=cancel", ""}},
      {"browse", "title:T\nbody:B", "confirm_colloquy_browse", {"", "$MISC_BACK=cancel", ""}},
      {"narrator", "title:T\nbody:B", "confirm_colloquy", {"$MISC_OKAY=okay", "", ""}},
      {"", "title:T\nbody:B", "confirm_colloquy", {"$MISC_OKAY=okay", "", ""}},
      {"Radios", "title:T\nbody:B", "confirm_colloquy", {"$MISC_OKAY=okay", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SCOPED_TRACE(c.voice);
    start(c.voice, c.text);
    auto p = popupAs<Popup_Confirmation>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->_title, "T");
    EXPECT_EQ(p->_event_code, c.event);
    // Gives "" only when label and code are both empty, so a button with a label but no code shows
    // up as "label=" and fails the comparison.
    auto button = [](const std::string& label, const std::string& code) {
      return code.empty() && label.empty() ? std::string() : label + "=" + code;
    };
    EXPECT_EQ(button(p->_affirm, p->_affirm_code), c.buttons[0]);
    EXPECT_EQ(button(p->_cancel, p->_cancel_code), c.buttons[1]);
    EXPECT_EQ(button(p->_alt, p->_alt_code), c.buttons[2]);
  }
}

TEST_F(ColloquyStateTest, ChoicePopupsTakeTheChoicesInLineOrderAndThePreselection) {
  // The choices are given as b, a to show that line order is kept and nothing is sorted. The
  // preselection may stand before the choice it names.
  start("radios", "title:T\nselected:b\nb:Bee\na:A");
  auto radios = popupAs<Popup_Radios>();
  ASSERT_TRUE(radios);
  EXPECT_EQ(radios->choices, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(radios->labels, (std::vector<std::string>{"Bee", "A"}));
  EXPECT_EQ(radios->selected, "b");
  EXPECT_EQ(radios->_body, "");

  // Checkboxes split the selected line at its commas, so "a,c" preselects two boxes.
  start("checkboxes", "title:T\nselected:a,c\na:A\nb:B\nc:C");
  auto boxes = popupAs<Popup_Checkboxes>();
  ASSERT_TRUE(boxes);
  EXPECT_EQ(boxes->choices, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(boxes->selected, (std::vector<std::string>{"a", "c"}));

  // For typed text the choice line names a variable instead of offering an answer: its key "hero"
  // is held in tempVarName until the answer comes. The node's body is not passed on to this popup.
  start("input_text", "title:Name\nbody:not shown\nhero:");
  auto input = popupAs<Popup_InputText>();
  ASSERT_TRUE(input);
  EXPECT_EQ(input->_title, "Name");
  EXPECT_EQ(input->_body, "");
  EXPECT_EQ(input->startName, "");
  EXPECT_EQ(input->maxChars, 20);
  EXPECT_EQ(input->_event_code, "confirm_colloquy_input_text");
  EXPECT_EQ(state->tempVarName, "hero");
}

TEST_F(ColloquyStateTest, StringChoicesAreStoredAndRunOnButCancelEndsTheTalk) {
  struct Case {
    const char* data;
    bool runsOn;
  };
  // Only the code "cancel" ends the talk, even where the node's own text defined it as a choice.
  // Other codes are stored without a check against the choices: "ok" is not offered by this node,
  // and an empty string is stored too.
  const Case cases[] = {{"yes", true}, {"no", true}, {"ok", true}, {"cancel", false}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    start("buttons", "title:T\nyes:Sure\ncancel:Never");
    // The runner is shared by all the cases, so the variable still holds the answer of an earlier
    // one. At the cancel case this reads "ok", which must be left untouched.
    const std::string before = var("string_choice");
    state->getEvent("confirm_colloquy_string_choice", nullptr, Dynamic(c.data), nullptr);
    EXPECT_EQ(ranOn(), c.runsOn);
    EXPECT_EQ(var("string_choice"), c.runsOn ? std::string(c.data) : before);
  }
}

TEST_F(ColloquyStateTest, BoxesAreStoredInBoxOrderThenTheRunGoesOn) {
  start("checkboxes", "title:T\nselected:a,c\na:A\nb:B\nc:C");
  // Builds one entry of the answer in the shape the event handler reads: a map with a box's name
  // and its state.
  auto record = [](const Dynamic& name, bool value) {
    auto r = Dynamic::map();
    r->set("name", name);
    r->set("value", value);
    return Dynamic(r);
  };
  // The fourth box has no choice: no variable.
  Dynamic answer(Dynamic::array({record("a", true), record("b", false), record("c", true),
                                 record(Dynamic(), true)}));
  state->getEvent("confirm_colloquy_bool_choices", nullptr, answer, nullptr);
  EXPECT_EQ(var("a"), "true");
  EXPECT_EQ(var("b"), "false");
  EXPECT_EQ(var("c"), "true");
  EXPECT_TRUE(ranOn());

  start("checkboxes", "title:T\nd:D");
  // A cancel arrives as a plain string in place of the array. A fresh name, d, is used because a,
  // b and c already have values in this runner.
  state->getEvent("confirm_colloquy_bool_choices", nullptr, Dynamic("cancel"), nullptr);
  EXPECT_FALSE(ranOn());
  EXPECT_EQ(var("d"), "null") << "a cancel stores nothing";
}

TEST_F(ColloquyStateTest, TypedTextGoesToTheNamedVariableOnceAndCancelKeepsTheName) {
  start("input_text", "title:Name\nhero:");
  state->getEvent("confirm_colloquy_input_text", nullptr, Dynamic("ARN"), nullptr);
  EXPECT_EQ(var("hero"), "ARN");
  EXPECT_EQ(state->tempVarName, "");
  EXPECT_TRUE(ranOn());

  // With no choice line and no name left over, the text goes to the variable "input_text". "hero"
  // keeps its value, which shows that the first answer used up the name.
  start("input_text", "title:Name");
  state->getEvent("confirm_colloquy_input_text", nullptr, Dynamic("BEL"), nullptr);
  EXPECT_EQ(var("input_text"), "BEL");
  EXPECT_EQ(var("hero"), "ARN");

  // Cancelled (no data, or "cancel"): the name stays for the next node without a choice line.
  start("input_text", "title:Name\nhero:");
  state->getEvent("confirm_colloquy_input_text", nullptr, Dynamic(), nullptr);
  state->getEvent("confirm_colloquy_input_text", nullptr, Dynamic("cancel"), nullptr);
  EXPECT_FALSE(ranOn());
  EXPECT_EQ(state->tempVarName, "hero");
  // This node names no variable, so the kept "hero" is used instead of "input_text" and its value
  // changes from "ARN" to "CAL".
  start("input_text", "title:Name");
  state->getEvent("confirm_colloquy_input_text", nullptr, Dynamic("CAL"), nullptr);
  EXPECT_EQ(var("hero"), "CAL");
  EXPECT_EQ(state->tempVarName, "");
}

TEST_F(ColloquyStateTest, PlainPopupsRunOnAndProgressCancelOnlySetsTheFlag) {
  start("other", "title:T");
  state->getEvent("confirm_colloquy", nullptr, Dynamic("okay"), nullptr);
  EXPECT_TRUE(ranOn());

  start("browse", "title:T");
  state->getEvent("confirm_colloquy_browse", nullptr, Dynamic("cancel"), nullptr);
  EXPECT_FALSE(ranOn()) << "the mod list's answer ends the talk";

  start("progress", "title:T");
  EXPECT_FALSE(state->progressCanceled);
  // The popup only raises the flag; the talk stays on this node until finishProgress is called.
  state->getEvent("confirm_colloquy_progress", nullptr, Dynamic("cancel"), nullptr);
  EXPECT_TRUE(state->progressCanceled);
  EXPECT_FALSE(ranOn());
  start("other", "title:T");
  EXPECT_FALSE(state->progressCanceled) << "cleared whenever a node shows";
}

TEST_F(ColloquyStateTest, ProgressShowsOnlyInAProgressPopupAndFinishRunsOnEitherWay) {
  start("other", "title:T");
  auto plain = popupAs<Popup_Confirmation>();
  // The update looks at the type of the popup on screen, so a call that comes while a plain popup
  // is shown has no effect.
  state->updateProgress("Music", 3, 12, 0.257);
  EXPECT_EQ(plain->_title, "T") << "no progress popup: nothing changes";
  state->finishProgress();
  EXPECT_TRUE(ranOn()) << "finish runs on without a progress popup too";

  start("progress", "title:T\nbody:B");
  auto progress = popupAs<Popup_Progress>();
  ASSERT_TRUE(progress);
  struct Case {
    int32_t done, total;
    double fraction;
    const char* percent;
  };
  // The percentage is cut down, not rounded: 2/3 gives "66%". It comes from the fraction and not
  // from the counts, as 3 of 12 with 0.257 shows: the bar gets 0.257, not 0.25. Passing the
  // fraction separately also lets 0 of 0 work without a division.
  const Case cases[] = {{3, 12, 0.257, "25%"}, {1, 3, 1.0 / 3, "33%"}, {2, 3, 2.0 / 3, "66%"},
                        {0, 0, 0, "0%"},       {4, 4, 1, "100%"}};
  for (const auto& c : cases) {
    // The popup was fetched once before the loop, so these checks also show that it is updated in
    // place and not opened anew for each step.
    state->updateProgress("Music", c.done, c.total, c.fraction);
    EXPECT_EQ(progress->title, c.percent);
    EXPECT_EQ(progress->body, "Music\n" + std::to_string(c.done) + " / " + std::to_string(c.total));
    EXPECT_EQ(progress->progress, c.fraction);
  }
  state->finishProgress();
  EXPECT_TRUE(ranOn());
}

TEST_F(ColloquyStateTest, ASetEventBecomesTheScreensColloquyEventAndAnUnsettableOneDoesNot) {
  start("other", "title:T");
  // start() was needed only to make the runner. Run directly, the tree sets "event" at node 3,
  // which reaches getEvent as "colloquy" with "select_zip", then tries "locked" at node 4, which
  // must add no second entry.
  state->mc->loadTree("events");
  state->mc->run();
  EXPECT_EQ(state->events, (std::vector<std::string>{"select_zip"}));
}

TEST_F(ColloquyStateTest, EverythingThatNeedsTheRunnerFailsWithoutOne) {
  auto vars = Dynamic::map();
  // Each of these has to go on to the runner, so without one it must raise an Error instead of
  // using a null pointer. The fixture leaves mc null, and start() must not be called here.
  const std::vector<std::function<void()>> calls = {
      [&] { state->refreshColloquy(vars); },
      [&] { state->runColloquy("t"); },
      [&] { state->proceed(); },
      [&] { state->finishProgress(); },
      [&] { state->getEvent("confirm_colloquy", nullptr, Dynamic("okay"), nullptr); },
      [&] { state->getEvent("confirm_colloquy_string_choice", nullptr, Dynamic("a"), nullptr); },
      [&] { state->getEvent("confirm_colloquy_input_text", nullptr, Dynamic("a"), nullptr); },
  };
  for (const auto& call : calls) EXPECT_THROW(call(), vellum::core::Error);
  // Answers that store nothing need no runner.
  state->getEvent("confirm_colloquy_string_choice", nullptr, Dynamic("cancel"), nullptr);
  state->getEvent("confirm_colloquy_progress", nullptr, Dynamic("cancel"), nullptr);
  state->updateProgress("x", 1, 2, 0.5);
  // None of the calls made a runner by itself; that is left to initColloquy.
  EXPECT_FALSE(state->mc);
}

TEST_F(ColloquyStateTest, TheProjectIsReadThroughTheAssetLibraryOnce) {
  kite::testing::SceneLibrary scene;
  auto library = scene.open();
  auto add = [&](const std::string& id, const std::string& text) {
    library->entries[id] = {"TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
  };
  add("assets/colloquy/p.mpf", project());
  add("assets/colloquy/bad.mpf", "{not json");
  // The library has to be in use before initColloquy, which finds the project through it by id.
  kite::testing::SceneLibrary::use(library);
  // A missing asset and one that is not JSON fail alike, with an Error that names the id. mc stays
  // null after each, so the good project below can still be loaded by the same state.
  for (const char* id : {"assets/colloquy/none.mpf", "assets/colloquy/bad.mpf"}) {
    try {
      state->initColloquy(id, Dynamic::map());
      ADD_FAILURE() << id << " read";
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(std::string(e.what()).find(id), std::string::npos) << e.what();
    }
    EXPECT_FALSE(state->mc);
  }
  auto vars = Dynamic::map();
  vars->set("string_choice", std::string("first"));
  state->initColloquy("assets/colloquy/p.mpf", vars);
  ASSERT_TRUE(state->mc);
  auto runner = state->mc;
  EXPECT_EQ(var("string_choice"), "first");
  // A second call keeps the runner and its project and only sets the variables.
  library->entries.erase("assets/colloquy/p.mpf");
  vars->set("string_choice", std::string("again"));
  state->initColloquy("assets/colloquy/p.mpf", vars);
  EXPECT_EQ(state->mc, runner);
  EXPECT_EQ(var("string_choice"), "again");
  scene.close();
}

}  // namespace
}  // namespace com::corvanta::vexil
