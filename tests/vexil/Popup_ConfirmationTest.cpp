// The generic dialog over a game screen: the mode its buttons name, the one answer after the
// close, the backdrop alone for its first tenth of a second, the offset and the centred body,
// and a mouse click on its button; its picture against the reference.
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/ui/Popup_Checkboxes.h"
#include "vexil/ui/Popup_Countdown.h"
#include "vexil/ui/Popup_Goodies.h"
#include "vexil/ui/Popup_InputText.h"
#include "vexil/ui/Popup_Progress.h"
#include "vexil/ui/Popup_Radios.h"

#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "kite/addons/ui/ILabeled.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/AnimationData.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/text/TextField.h"
#include "vexil/ScreenFixture.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using Button = Popup_Confirmation::Button;

// Turns each event the dialog sends up into one line of text: the event's name, its data, the
// number of parameters and the first parameter if that is a string. An answer "leave" with code
// "y" and payload "cargo" is kept as "leave y 1 cargo", so a test compares a whole answer with one
// string and sees a second answer as a second line.
class AnsweredScreen : public VEXILState {
 public:
  std::vector<std::string> answers;
  // Set as an answer comes in: true if the dialog was still the sub-state and the screen had
  // already been asked to drop it, which shows that the close comes before the answer.
  bool openWhenAnswered = false;
  // The data of the last recorded event as it came, for answers that are null or an array, which
  // the text line shows only as "?".
  Dynamic lastData;
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    VEXILState::getEvent(name, sender, data, params);
    // A find from the end limited to position 0 is a test for a prefix, so "click_button" and
    // "click_radio_group" are both passed to the base and then left out of the record.
    if (name.rfind("click", 0) == 0 || name == "finish_load") return;
    // Missing parameters count as 0. An empty string as data leaves two spaces in a row, as in
    // "leave  1 cargo", and so differs from the "?" of null.
    std::string line = name + " " + (data.isString() ? data.as<std::string>() : "?") + " " +
                       std::to_string(params ? params->size() : 0);
    if (params && !params->empty() && (*params)[0].isString())
      line += " " + (*params)[0].as<std::string>();
    // Read while the event is being delivered, since a frame later the sub-state is gone and the
    // order of close and answer can no longer be seen.
    openWhenAnswered = subState != nullptr && _requestSubStateReset;
    answers.push_back(line);
    lastData = data;
  }
  bool requested() const { return _requestSubStateReset; }
};

// Counts how often the dialog is filled, so a test can tell a filling that is late from one that
// is missing or done twice.
class CountingDialog : public Popup_Confirmation {
 public:
  int filled = 0;
  void postCreate() override {
    ++filled;
    Popup_Confirmation::postCreate();
  }
};

// Stands up a screen with the English texts and opens dialogs over it. The positions in the tests
// and the size of the reference pictures hold for the 800 by 600 stage set here.
class Popup_ConfirmationTest : public testing::SampleScreenFixture {
 protected:
  Popup_ConfirmationTest() {
    width = 800;
    height = 600;
  }
  void SetUp() override {
    SampleScreenFixture::SetUp();
    // The English texts of the game's keys.
    _savedHub = OmniData::OMNI;
    // The hub is a static shared by the whole process. A fresh one takes its place for the test,
    // and the old one is kept aside to be put back in TearDown.
    OmniData::OMNI = make<OmniData>();
    OmniData::OMNI->LOCALE_DATA = make<LexiconEx>();
    OmniData::OMNI->LOCALE_DATA->init("en-US", nullptr, true, true);
    // The widgets look their keys up through this static, so it has to be the same lexicon as the
    // hub's for "$MISC_OK" to read "OK".
    kite::addons::ui::KtUIState::static_tongue = OmniData::OMNI->LOCALE_DATA;
    KtG::mouse->set_visible(false);
    screen = make<AnsweredScreen>();
    KtG::switchState(screen);
    frame(17);
  }
  // Makes a dialog of the given type from its constructor's arguments, opens it and runs twelve
  // frames of 17 ms, 204 ms in all. What it returns is already filled, so its layout, buttons and
  // texts can be read. A test of the time before the filling has to open its dialog itself.
  template <typename Dialog = Popup_Confirmation, typename... Args>
  Ref<Dialog> openDialog(Args&&... args) {
    auto d = make<Dialog>(std::forward<Args>(args)...);
    screen->openSubState(d);
    // 0.2 s: created, then filled after its first tenth of a second.
    for (int i = 0; i < 12; ++i) frame(17);
    return d;
  }
  void TearDown() override {
    // The test's screen is let go before the base takes the stage down, and the old hub comes back
    // only after that, so whatever the base destroys still finds the hub it was made with.
    screen = nullptr;
    SampleScreenFixture::TearDown();
    OmniData::OMNI = _savedHub;
  }
  // The parameters of a "click_button" event: an array whose first element names the button
  // pressed.
  static IVEXILState::Params click(const char* code) { return Dynamic::array({code}); }
  Ref<AnsweredScreen> screen;
  Ref<OmniData> _savedHub;
};

// Each row gives the three optional buttons, the layout mode they should lead to and which of the
// three widgets then show, in the order affirm, cancel, alt.
TEST_F(Popup_ConfirmationTest, TheButtonsGivenNameTheLayoutsModeAndNoneGivesOneOkButton) {
  struct Case {
    std::optional<Button> affirm, cancel, alt;
    const char* mode;
    std::vector<bool> shown;
  };
  // The blank button has a code but no label. It counts as not given: with "no" beside it the mode
  // is "cancel", not "affirm_cancel".
  const Button yes{"yes", "y"}, no{"no", "n"}, other{"other", "o"}, blank{"", "b"};
  // The mode joins the names of the labelled buttons with underscores, in a fixed order. No button
  // at all falls back to "affirm", so that the dialog can still be answered.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, "affirm", {true, false, false}},
      {yes, no, std::nullopt, "affirm_cancel", {true, true, false}},
      {std::nullopt, no, other, "cancel_alt", {false, true, true}},
      {yes, no, other, "affirm_cancel_alt", {true, true, true}},
      {blank, no, std::nullopt, "cancel", {false, true, false}},
  };
  for (const Case& c : cases) {
    auto d = openDialog("Title", "Body", std::nullopt, c.affirm, c.cancel, c.alt);
    EXPECT_EQ(d->_ui->currMode, c.mode);
    const Ref<kite::KtSprite> buttons[] = {d->_btn_affirm, d->_btn_cancel, d->_btn_alt};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->visible, c.shown[i]) << c.mode << " " << i;
    auto* labeled = dynamic_cast<kite::addons::ui::ILabeled*>(d->_btn_affirm.get());
    ASSERT_NE(labeled, nullptr);
    // The fallback applies only when all three are missing. The dialog keeps the key itself in its
    // field, and the lookup shows only in the label.
    if (!c.affirm && !c.cancel && !c.alt) {
      EXPECT_EQ(d->_affirm, "$MISC_OK");
      EXPECT_EQ(d->_affirm_code, "ok");
      EXPECT_EQ(labeled->getLabel()->text, "OK") << "the key's English text";
    } else if (c.affirm && !c.affirm->label.empty()) {
      EXPECT_EQ(labeled->getLabel()->text, "Yes") << "a ready text, its first letter raised";
    }
    // The frame after the close lets the screen drop this dialog before the next row opens
    // another.
    d->close();
    frame(17);
  }
}

// The dialog is given the answer name "leave" and the payload "cargo". Each expected line
// therefore reads name, code of the clicked button, one parameter, payload; the name of the button
// itself is not passed on.
TEST_F(Popup_ConfirmationTest, AClickAnswersTheParentOnceAfterTheCloseWithThePayloadAlone) {
  struct Case {
    const char* clicked;
    std::string answer;
  };
  const Case cases[] = {{"affirm", "leave y 1 cargo"},
                        {"cancel", "leave n 1 cargo"},
                        {"alt", "leave  1 cargo"},  // no alt record: the empty code
                        {"other", ""}};
  for (const Case& c : cases) {
    screen->answers.clear();
    auto d = openDialog("T", "B", std::string("leave"), Button{"yes", "y"}, Button{"no", "n"},
                        std::nullopt, std::nullopt, nullptr, Dynamic("cargo"));
    // The event goes straight to the dialog with no frame run before the checks, so the answer has
    // to arrive within this very call.
    d->getEvent("click_button", nullptr, Dynamic(), click(c.clicked));
    // A name that belongs to no button leaves the dialog open and unanswered, so the test has to
    // close it before the next row.
    if (c.answer.empty()) {
      EXPECT_TRUE(screen->answers.empty());
      d->close();
    } else {
      ASSERT_EQ(screen->answers, (std::vector<std::string>{c.answer})) << c.clicked;
      EXPECT_TRUE(screen->openWhenAnswered) << "the dialog asked to be closed first";
    }
    frame(17);
    EXPECT_EQ(screen->subState, nullptr);
  }
  screen->answers.clear();
  auto d = openDialog();
  d->getEvent("click_button", nullptr, Dynamic(), nullptr);
  EXPECT_TRUE(screen->answers.empty()) << "a click without parameters";
  // Sent directly, an event reaches the parent at once and without a close. The count is 1 even
  // with no payload given, and as that parameter is no string, nothing follows the number.
  d->sendEventToParent("now", d, Dynamic("x"));
  EXPECT_EQ(screen->answers, (std::vector<std::string>{"now x 1"}));
  d->close();
  EXPECT_EQ(screen->answers.size(), 1u) << "nothing stored: close delivers nothing";
}

// The dialog is opened by hand here, because openDialog would already run past the wait that this
// test looks at.
TEST_F(Popup_ConfirmationTest, OnlyTheBackdropForATenthOfASecondThenFilledOnce) {
  auto d = make<CountingDialog>("Title", "Body");
  screen->openSubState(d);
  frame(17);
  // Two frames make 34 ms: the dialog has been created, but its tenth of a second is not over.
  frame(17);
  EXPECT_TRUE(d->notReadyYet);
  EXPECT_EQ(d->filled, 0);
  ASSERT_TRUE(d->black);
  // Ten more frames bring the total to 204 ms, well past the 100 ms.
  for (int i = 0; i < 10; ++i) frame(17);
  EXPECT_FALSE(d->notReadyYet);
  EXPECT_EQ(d->filled, 1);
  EXPECT_EQ(d->black->get_width(), 800);
  EXPECT_DOUBLE_EQ(d->black->alpha, 0.5);
  // Another 170 ms, long enough for a repeating timer to fire again and raise the count to 2.
  for (int i = 0; i < 10; ++i) frame(17);
  EXPECT_EQ(d->filled, 1);

  auto early = make<CountingDialog>("Title", "Body");
  d->close();
  frame(17);
  screen->openSubState(early);
  frame(17);
  // Closed after a single frame, while its timer still has most of its time to run. The ten frames
  // below carry the clock past the moment it would have fired; a timer that outlived the dialog
  // would fill one already destroyed.
  early->close();
  frame(17);
  for (int i = 0; i < 10; ++i) frame(17);
  EXPECT_EQ(early->filled, 0) << "destroyed before its timer fired";
}

TEST_F(Popup_ConfirmationTest, TheOffsetMovesAllButTheBackdropAndTheBodyIsCentredInItsRegion) {
  auto plain = openDialog("T", "One line");
  // Taken from the first dialog and still used after that one is closed. Both dialogs use the same
  // layout, so the region's place and size serve for the second as well.
  auto region = plain->_ui->getAsset("reg_body");
  double oneLine = plain->_text_body->y;
  double backX = plain->back->x;
  plain->close();
  frame(17);
  auto tall = openDialog("T", "One\nTwo\nThree\nFour");
  EXPECT_LT(tall->_text_body->y, oneLine);
  double h = tall->_text_body->textField->get_textHeight();
  // Half of the height left over goes above the text. In a region 100 high, a text of 40 starts 30
  // down and one of 80 starts 10 down, which is why four lines begin higher than one.
  EXPECT_DOUBLE_EQ(tall->_text_body->y, region->y + (region->get_height() - h) / 2);
  tall->close();
  frame(17);
  auto moved = openDialog("T", "B", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, make<kite::math::KtPoint>(30, -20));
  EXPECT_EQ(moved->back->x, backX + 30);
  // The backdrop has to stay at the origin: moved along with the panel by (30, -20), it would
  // leave a strip of the screen uncovered.
  EXPECT_EQ(moved->black->x, 0);
  EXPECT_EQ(moved->black->y, 0);
}

// Goes through the stage's real mouse events instead of calling getEvent, and so covers the way
// from the pointer to the button and from the button to the dialog.
TEST_F(Popup_ConfirmationTest, AMouseClickOnItsButtonAnswers) {
  auto d = openDialog("T", "B", std::string("ask"), Button{"yes", "y"}, Button{"no", "n"});
  auto button = d->_btn_cancel;
  // Ten pixels in from the corner lies inside the button. The frame that follows lets the button
  // notice the pointer before it is pressed, and press and release each get a frame of their own.
  stage->setPointerPosition(button->x + 10, button->y + 10);
  frame(17);
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  frame(17);
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  frame(17);
  EXPECT_EQ(screen->answers, (std::vector<std::string>{"ask n 1"}));
}

// Each row gives the seconds asked for and the number of one-second steps expected of them.
TEST_F(Popup_ConfirmationTest, ACountdownOfTenShowsTheSecondsLeftAndAnswersTimeoutAtTheTenth) {
  struct Case {
    std::optional<int32_t> seconds;
    int32_t ticks;
  };
  // No number means ten seconds. Zero and negative numbers count as one, so the dialog still shows
  // "Back in 1 s" before it answers.
  for (const Case& c : {Case{std::nullopt, 10}, Case{3, 3}, Case{0, 1}, Case{-5, 1}}) {
    screen->answers.clear();
    auto d = make<Popup_Countdown>("Keep?", "Back in <SECONDS> s", std::string("confirm_res"),
                                   c.seconds, Button{"yes", "yes"}, Button{"no", "no"});
    screen->openSubState(d);
    for (int i = 0; i < 12; ++i) frame(17);
    // Only about 0.2 s have passed since the opening, so the full count still stands, with the
    // number in place of <SECONDS>.
    EXPECT_EQ(d->_text_body->text, "Back in " + std::to_string(c.ticks) + " s");
    std::vector<std::string> shown;
    // 62 frames of 17 ms are 1054 ms, a little over a second for each step. The limit keeps a
    // countdown that never answers from looping forever; otherwise the loop ends with the answer.
    for (int i = 0; i < 62 * c.ticks && screen->answers.empty(); ++i) {
      frame(17);
      // The text widget may be gone in the frame that closes the dialog, hence the check before it
      // is read. Only changes are kept, so a count of 3 leaves three entries: 3, 2 and 1.
      if (d->_text_body && (shown.empty() || shown.back() != d->_text_body->text))
        shown.push_back(d->_text_body->text);
    }
    EXPECT_EQ(screen->answers, (std::vector<std::string>{"confirm_res timeout 1"}));
    // One text a second from the count down to 1; the 0 is written in the step that closes it.
    EXPECT_EQ(shown.size(), static_cast<size_t>(c.ticks));
    // back() on an empty vector is undefined, and the size check above records a failure without
    // stopping the test.
    if (!shown.empty()) {
      EXPECT_EQ(shown.back(), "Back in 1 s");
    }
    frame(17);
    EXPECT_EQ(screen->subState, nullptr);
  }
}

TEST_F(Popup_ConfirmationTest, AProgressDialogShowsTextsWrittenAfterItsFillingAndAnswersCancel) {
  auto d = make<Popup_Progress>("Exporting", "Starting", std::string("progress"),
                                Button{"cancel", "stop"});
  screen->openSubState(d);
  frame(17);
  // One frame after the opening the text widget is not filled yet. The new text goes into the
  // field alone, and the filling later still shows the text given to the constructor.
  d->set_body("too early");
  for (int i = 0; i < 11; ++i) frame(17);
  EXPECT_EQ(d->_text_body->text, "Starting") << "written before the filling: only stored";
  EXPECT_EQ(d->body, "too early");
  EXPECT_EQ(d->_ui->currMode, "cancel");
  // Text written after the filling is shown as it stands: a key is not looked up, unlike the
  // labels given to the constructor.
  d->set_title("$NOT_LOOKED_UP");
  d->set_body("10 %");
  d->set_body("20 %");
  // Copied before the progress call, so that the two checks below can tell what set_body wrote
  // from what set_progress might have changed.
  std::string before = d->_text_body->text;
  d->set_progress(0.2);
  EXPECT_EQ(d->_text_title->text, "$NOT_LOOKED_UP");
  EXPECT_EQ(before, "20 %");
  EXPECT_EQ(d->_text_body->text, "20 %") << "the progress number shows nowhere";
  // This dialog has only a cancel button, so an "affirm" click has to be ignored and must not
  // close it.
  d->getEvent("click_button", nullptr, Dynamic(), click("affirm"));
  EXPECT_TRUE(screen->answers.empty());
  d->getEvent("click_button", nullptr, Dynamic(), click("cancel"));
  EXPECT_EQ(screen->answers, (std::vector<std::string>{"progress stop 1"}));
}

// "name=value" of each record of a check-box answer.
std::vector<std::string> checks(const Dynamic& answer) {
  std::vector<std::string> out;
  for (const Dynamic& r : *answer.asArray()) {
    auto m = r.asMap();
    // A box with no choice behind it has a null name and is written "none". That keeps it apart
    // from a choice whose id is the empty string, which gives "=1" or "=0".
    Dynamic name = m->get("name");
    out.push_back((name.isNull() ? std::string("none") : name.as<std::string>()) + "=" +
                  (m->get("value").as<bool>() ? "1" : "0"));
  }
  return out;
}

// Affirm answers the id of the chosen radio and not the button's own code: with "b" selected the
// line is "pick b 1". Cancel answers its code, whatever is selected.
TEST_F(Popup_ConfirmationTest, ARadioDialogPreselectsAnIdAndAnswersTheChosenOne) {
  const Button ok{"okay", "affirm"}, no{"cancel", "cancel"};
  struct Case {
    std::string selected;
    const char* clicked;
    std::string answer;
  };
  const Case cases[] = {{"b", "affirm", "pick b 1"},
                        {"c", "cancel", "pick cancel 1"},
                        {"", "affirm", ""}};  // the rebuild's own selection
  for (const Case& c : cases) {
    screen->answers.clear();
    auto d = openDialog<Popup_Radios>("Pick", "One of them", std::string("pick"), ok, no,
                                      Popup_Radios::Texts{"a", "b", "c"},
                                      Popup_Radios::Texts{"Alpha", "Beta", "Gamma"}, c.selected);
    ASSERT_TRUE(d->radios);
    if (!c.selected.empty()) {
      EXPECT_EQ(d->radios->get_selectedId(), c.selected);
    }
    // Read before the click, as the click closes the dialog. With no id asked for, this is
    // whatever the group selected by itself, possibly nothing.
    auto rebuilt = d->radios->get_selectedId();
    d->getEvent("click_button", nullptr, Dynamic(), click("alt"));
    // Carries "affirm" as its parameter under another event name, so a dialog that looked at the
    // parameter alone would answer here by mistake.
    d->getEvent("click_radio_group", nullptr, Dynamic("a"), click("affirm"));
    EXPECT_TRUE(screen->answers.empty()) << "alt and other events answer nothing";
    d->getEvent("click_button", nullptr, Dynamic(), click(c.clicked));
    if (c.answer.empty()) {
      ASSERT_EQ(screen->answers.size(), 1u);
      // Null becomes an empty optional, so that "nothing selected" can be compared with the
      // group's own selection just like an id.
      EXPECT_EQ(screen->lastData.isNull() ? std::optional<std::string>()
                                          : screen->lastData.as<std::optional<std::string>>(),
                rebuilt);
    } else {
      EXPECT_EQ(screen->answers, (std::vector<std::string>{c.answer}));
    }
    frame(17);
  }
}

// The layout has four boxes, and the box at a position stands for the choice at the same position.
// The selected ids come as one comma-separated text, and the answer holds one record per box
// whether checked or not.
TEST_F(Popup_ConfirmationTest, ACheckBoxDialogMatchesBoxesToChoicesByPositionAndAnswersEveryBox) {
  const Button select{"select", "affirm"}, no{"cancel", "cancel"};
  struct Case {
    Popup_Checkboxes::Texts choices;
    std::string selected;
    std::vector<std::string> answer;
  };
  // In the third row the empty selection acts as a list with one empty id, and so checks the
  // choice whose id is empty. In the last, the empty id and the unknown "x" match nothing and only
  // "b" is checked.
  const Case cases[] = {
      {{"a", "b", "c"}, "a,c", {"a=1", "b=0", "c=1", "none=0"}},       // four boxes, three choices
      {{"a", "b", "c", "d", "e"}, "b", {"a=0", "b=1", "c=0", "d=0"}},  // the fifth is not shown
      {{"", "b", "c", "d"}, "", {"=1", "b=0", "c=0", "d=0"}},
      {{"a", "b", "c", "d"}, "b,,x", {"a=0", "b=1", "c=0", "d=0"}},
  };
  for (const Case& c : cases) {
    auto d = openDialog<Popup_Checkboxes>(
        "Which?", "Any of them", std::string("which"), select, no, c.choices,
        Popup_Checkboxes::Texts{"One", "Two", "Three", "Four"}, c.selected);
    auto box0 =
        std::dynamic_pointer_cast<kite::addons::ui::KtUICheckBox>(d->_ui->getAsset("choice_0"));
    ASSERT_TRUE(box0);
    EXPECT_EQ(box0->x, d->back->x + 120) << "120 units inside the panel at 600 pixels";
    EXPECT_EQ(box0->getLabel()->text, "One");
    EXPECT_EQ(checks(d->getChecks()), c.answer) << c.selected;
    d->getEvent("click_button", nullptr, Dynamic(), click("affirm"));
    ASSERT_EQ(screen->answers.size(), 1u);
    // The answer is an array, which the recorded line can only show as "?", so the records are
    // read from the raw data.
    EXPECT_EQ(checks(screen->lastData), c.answer);
    screen->answers.clear();
    frame(17);
  }
  // Without an answer name the event is called "confirm_popup". Cancel sends its plain code here,
  // not the list of boxes.
  auto d =
      openDialog<Popup_Checkboxes>("Which?", "", std::nullopt, select, no,
                                   Popup_Checkboxes::Texts{"a"}, Popup_Checkboxes::Texts{}, "a");
  d->getEvent("click_button", nullptr, Dynamic(), click("cancel"));
  EXPECT_EQ(screen->answers, (std::vector<std::string>{"confirm_popup cancel 1"}));
}

TEST_F(Popup_ConfirmationTest, LooksAsItShould) {
  auto d = openDialog("Leave the battle?", "The wave in progress is lost.", std::nullopt,
                      Button{"leave", "yes"}, Button{"stay", "no"});
  // The two positions are checked as numbers too, so that a moved button is reported as such and
  // not merely as a picture that differs.
  EXPECT_EQ(d->_btn_affirm->x, 260);
  EXPECT_EQ(d->_btn_cancel->x, 420);
  KtG::mouse->set_visible(false);
  frame(17);
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/ui_popup_confirmation.png"));
}

TEST_F(Popup_ConfirmationTest, TheRenameFieldIsUpperCaseKeepsTheFocusAndAnswersItsText) {
  struct Case {
    std::optional<int32_t> limit;
    int32_t maxLength;
  };
  // The name is 14 characters long. With a limit of 10 it still shows whole, since the limit does
  // not cut a text set by the program.
  for (const Case& c : {Case{std::nullopt, 20}, Case{10, 10}}) {
    auto d = openDialog<Popup_InputText>(Dynamic("ada Lovelace-1"), "Rename",
                                         std::string("confirm_rename"), c.limit);
    ASSERT_TRUE(d->input);
    EXPECT_EQ(d->input->maxLength, c.maxLength);
    EXPECT_EQ(d->input->text, "ADA LOVELACE-1") << "the limit holds for typing only";
    EXPECT_EQ(d->_ui->currMode, "affirm_cancel");
    d->close();
    frame(17);
  }
  auto d = openDialog<Popup_InputText>(Dynamic("ada"), "Rename", std::string("confirm_rename"));
  EXPECT_EQ(d->input->caretIndex, 3) << "the caret after the name";
  EXPECT_TRUE(d->input->hasFocus);
  d->input->set_hasFocus(false);  // as a click elsewhere does
  // The dialog takes the focus back by the next frame, and the caret has to stand behind the name
  // again, or typing would go into the middle of it.
  frame(17);
  EXPECT_TRUE(d->input->hasFocus);
  EXPECT_EQ(d->input->caretIndex, 3);
  key("keyDown", 'B', 'b');
  text("b");
  frame(17);
  key("keyUp", 'B', 'b');
  frame(17);
  EXPECT_EQ(d->input->text, "ADAB") << "typed lower case, shown upper case";
  d->getEvent("click_button", nullptr, Dynamic(), click("affirm"));
  EXPECT_EQ(screen->answers, (std::vector<std::string>{"confirm_rename ADAB 1"}));
  frame(17);

  struct Answer {
    const char* clicked;
    bool isNull;
    std::string data;
  };
  // Both cases answer with an empty field. Cancel has to send null and affirm an empty string, or
  // the parent could not tell "leave the name" from "an empty name was entered".
  for (const Answer& a : {Answer{"cancel", true, ""}, Answer{"affirm", false, ""}}) {
    screen->answers.clear();
    auto e = openDialog<Popup_InputText>(Dynamic("x"), "Rename");
    e->input->set_text("");
    e->getEvent("click_button", nullptr, Dynamic(), click(a.clicked));
    ASSERT_EQ(screen->answers.size(), 1u);
    EXPECT_EQ(screen->lastData.isNull(), a.isNull) << a.clicked;
    if (!a.isNull) {
      EXPECT_EQ(screen->lastData.as<std::string>(), a.data);
    }
    frame(17);
  }
}

TEST_F(Popup_ConfirmationTest, TheChoiceDialogsLookAsTheyShould) {
  const Button ok{"okay", "affirm"}, no{"cancel", "cancel"};
  // Draws the whole game over opaque black at the stage's size. The pointer is hidden and a frame
  // run first, so that it is not in the picture.
  auto shoot = [&](const char* golden) {
    KtG::mouse->set_visible(false);
    frame(17);
    auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    shot->draw(*game);
    EXPECT_TRUE(matchesGolden(*shot, golden));
  };
  auto radios = openDialog<Popup_Radios>("Difficulty", "Pick one.", std::nullopt, ok, no,
                                         Popup_Radios::Texts{"easy", "normal", "hard"},
                                         Popup_Radios::Texts{"Easy", "Normal", "Hard"}, "normal");
  shoot("tests/data/ui_popup_radios.png");
  radios->close();
  frame(17);
  openDialog<Popup_Checkboxes>("Show", "Pick any.", std::nullopt, Button{"select", "affirm"}, no,
                               Popup_Checkboxes::Texts{"hp", "xp", "gold"},
                               Popup_Checkboxes::Texts{"Health", "Experience", "Gold"}, "hp,gold");
  shoot("tests/data/ui_popup_checkboxes.png");
  // The box dialog was not kept in a variable, so it is closed through the screen that holds it.
  screen->subState->close();
  frame(17);
  openDialog<Popup_InputText>(Dynamic("Ada"), "Rename the hero", std::nullopt, 10);
  shoot("tests/data/ui_popup_rename.png");
}

// The goodies dialog over the game's own data: its items, their icons and the "twinkle"
// effect, with the engine's random generator seeded.
class Popup_GoodiesTest : public Popup_ConfirmationTest {
 protected:
  void SetUp() override {
    Popup_ConfirmationTest::SetUp();
    auto library = make<loom::AssetLibrary>();
    library->roots = loom::AssetLibrary::defaultRoots();
    kite::testing::SceneLibrary::addStockImages(*library);
    // Starting up from the stock images builds a hub of its own, which replaces the one the base
    // SetUp made. The base still holds the hub from before the test and restores that one.
    init = DataCheck::startUp(library);
    OmniData::OMNI = init->_omni;
    OmniData::OMNI->factory_effect = make<Factory_Effect>(OmniData::OMNI.get());
    // The sparkles get random places, so a fixed seed is needed for the picture to come out the
    // same in each run.
    KtG::random->set_initialSeed(90);
  }
  void TearDown() override {
    // The effect factory was given a plain pointer to the hub, so it is destroyed while the hub
    // still stands; only then is the start-up state let go.
    OmniData::OMNI->factory_effect->destroy();
    init = nullptr;
    Popup_ConfirmationTest::TearDown();
  }
  // The item is a text of four parts divided by commas, the last of them its level, as in
  // "_,weapon,sword,1". The flag asks for the sparkles.
  Ref<Popup_Goodies> goodies(const std::string& item, bool shiny,
                             std::optional<Button> affirm = Button{"$MISC_YES", "yes"},
                             std::optional<Button> cancel = Button{"$MISC_NO", "no"}) {
    return openDialog<Popup_Goodies>("A gift", "For the road.", std::string("confirm_colloquy"),
                                     affirm, cancel, item, shiny);
  }
  Ref<State_Init> init;
};

TEST_F(Popup_GoodiesTest, ShowsTheItemWithSixSparklesInsideItsIconAndPlacesTheButtons) {
  auto d = goodies("_,weapon,sword,1", true);
  ASSERT_TRUE(d->_itemIcon);
  EXPECT_EQ(d->_ui->getAsset("icon"), d->_itemIcon) << "the icon took the placeholder's place";
  EXPECT_TRUE(d->_itemIcon->visible);
  auto name = std::dynamic_pointer_cast<kite::addons::ui::KtUIText>(d->_ui->getAsset("icon_text"));
  EXPECT_EQ(name->text, "Rusted Sword");
  // Centred on the 96-pixel placeholder at (352, 254).
  EXPECT_NEAR(d->_itemIcon->x + d->_itemIcon->get_width() / 2, 400, 1);
  // Half of the 96 pixels is 48, giving the centre (352 + 48, 254 + 48) = (400, 302). One pixel of
  // slack allows for icons whose size does not halve evenly.
  EXPECT_NEAR(d->_itemIcon->y + d->_itemIcon->get_height() / 2, 302, 1);
  ASSERT_EQ(d->_sparkles.size(), 6u);
  // The places are random, so only the range is checked, and for the centre alone: a sparkle may
  // hang over the icon's edge by half its size.
  for (const auto& sparkle : d->_sparkles) {
    const double cx = sparkle->x + sparkle->get_width() / 2;
    const double cy = sparkle->y + sparkle->get_height() / 2;
    EXPECT_GE(cx, d->_itemIcon->x - 1);
    EXPECT_LE(cx, d->_itemIcon->x + d->_itemIcon->get_width() + 1);
    EXPECT_GE(cy, d->_itemIcon->y - 1);
    EXPECT_LE(cy, d->_itemIcon->y + d->_itemIcon->get_height() + 1);
    EXPECT_TRUE(sparkle->visible);
    EXPECT_EQ(sparkle->animation->get_name().value_or(""), "twinkle");
  }
  EXPECT_EQ(d->_btn_affirm->x, d->back->x + 40);
  // The 60 pixels are measured from the button's right edge to the panel's, so the button's own
  // width has to be taken off as well.
  EXPECT_EQ(d->_btn_cancel->x, d->back->x + d->back->get_width() - 60 - d->_btn_cancel->get_width());
  auto* yes = dynamic_cast<kite::addons::ui::ILabeled*>(d->_btn_affirm.get());
  EXPECT_EQ(yes->getLabel()->text, "Yes");
  d->getEvent("click_button", nullptr, Dynamic(), click("cancel"));
  EXPECT_EQ(screen->answers, (std::vector<std::string>{"confirm_colloquy no 1"}));
  frame(17);
  screen->answers.clear();
  auto again = goodies("_,weapon,sword,1", false);
  EXPECT_TRUE(again->_sparkles.empty()) << "no sparkles unless asked";
  again->getEvent("click_button", nullptr, Dynamic(), click("affirm"));
  EXPECT_EQ(screen->answers, (std::vector<std::string>{"confirm_colloquy yes 1"}));
}

TEST_F(Popup_GoodiesTest, NoItemAnUnknownOneOrOneButtonHidesOrLeavesAlone) {
  struct Case {
    const char* item;
    bool cancel;  // both buttons
    bool shown;
  };
  // An empty text, one not divided by commas, an unknown kind, a level that does not exist and a
  // missing level all come to "no item". The last row has a good item but only the affirm button.
  const Case cases[] = {{"", true, false},
                        {"weapon sword 1", true, false},
                        {"_,weapon,no_such_kind,1", true, false},
                        {"_,weapon,sword,9", true, false},
                        {"_,weapon,sword", true, false},  // the level reads 0
                        {"_,accessory,ring,1", false, true}};
  for (const Case& c : cases) {
    // Sparkles are asked for in each row, so a count of 0 shows that they depend on an item having
    // been found.
    auto d = goodies(c.item, true, Button{"$MISC_OK", "yes"},
                     c.cancel ? std::optional<Button>(Button{"$MISC_NO", "no"}) : std::nullopt);
    SCOPED_TRACE(c.item);
    auto name =
        std::dynamic_pointer_cast<kite::addons::ui::KtUIText>(d->_ui->getAsset("icon_text"));
    auto icon = d->_ui->getAsset("icon");
    EXPECT_EQ(icon->visible, c.shown);
    EXPECT_EQ(name->text.empty(), !c.shown);
    EXPECT_EQ(d->_sparkles.size(), c.shown ? 6u : 0u);
    // The placing by the panel's edges, 40 from the left for affirm, applies only when both
    // buttons show.
    if (!c.cancel) {
      EXPECT_EQ(d->_btn_affirm->x, 340) << "one button: where the layout's mode put it";
    }
    d->close();
    frame(17);
  }
}

TEST_F(Popup_GoodiesTest, ATwinkleWithoutItsAnimationAddsNoSparkleAndIsSaidAtMostOnce) {
  auto graphics = OmniData::OMNI->factory_effect->getEffectGraphics("twinkle");
  // Without these two checks a sample that lacked the effect would let the test pass without
  // trying anything.
  ASSERT_TRUE(graphics) << "the sample effects hold a twinkle";
  ASSERT_TRUE(graphics->animations->has("twinkle"));
  graphics->animations->remove("twinkle");
  std::vector<std::string> lines;
  // The handler writes to a local vector by reference, so it has to be taken off again before the
  // function ends.
  vellum::core::Trace::set([&](const Dynamic& v, const vellum::core::Trace::PosInfos*) {
    lines.push_back(v.as<std::string>());
  });
  // Two dialogs meet the same missing animation, since one alone could not show whether the
  // message repeats.
  for (int i = 0; i < 2; ++i) {
    auto d = goodies("_,weapon,sword,1", true);
    EXPECT_TRUE(d->_sparkles.empty());
    EXPECT_TRUE(d->_itemIcon->visible);
    d->close();
    frame(17);
  }
  vellum::core::Trace::set(nullptr);
  size_t said = 0;
  // Adds 1 for each line that mentions the effect, however often the word stands in it. Zero lines
  // are accepted too.
  for (const auto& line : lines) said += line.find("twinkle") != std::string::npos;
  EXPECT_LE(said, 1u);
}

TEST_F(Popup_GoodiesTest, LooksAsItShould) {
  goodies("_,weapon,sword,2", true);
  KtG::mouse->set_visible(false);
  frame(17);
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/ui_popup_goodies.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
