// The town's hand after a hire, by the keys and by the pad alone, at the design's size, the
// default window's and full screen's: Hire, its question's Yes and the reward screen's Continue
// each take one press, and leaving the reopened recruit panel puts the hand back on Recruit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <ostream>
#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "loom/ui/GameControllers.h"
#include "vexil/WindowStartUpFixture.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_Town.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/ui/UI_Recruit.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using Widget = kite::addons::ui::KtUICursor::Widget;

// One run of the test: the window's size, and whether the pad or the keys do everything. The name
// becomes part of the test's name.
struct HandRow {
  const char* name;
  int32_t width;
  int32_t height;
  bool pad;
};

// gtest finds this by the argument's type and uses it to print a row in its reports, in place of
// the row's raw bytes.
void PrintTo(const HandRow& row, std::ostream* out) {
  *out << (row.pad ? "the pad" : "the keys") << " at " << row.width << "x" << row.height;
}

// Runs the program in a real window and drives it through SDL, by a virtual pad or by queued keys.
// arrow(), accept() and back() choose between the two by the row, so the test's body is the same
// for both. The remaining helpers wait for a screen to settle and say where its hand is.
class State_TownHand : public testing::WindowStartUpFixture,
                       public ::testing::WithParamInterface<HandRow> {
 protected:
  // The order matters: the options must be on disk before the program starts and reads them, the
  // window gets its size once the program is up, and the pad is attached last, to a settled title.
  void SetUp() override {
    WindowStartUpFixture::SetUp();
    if (GetParam().pad)
      write(saves() + "options.xml",
            "<options><controls><device value=\"gamepad\"/><device_chosen value=\"true\"/>"
            "</controls></options>");
    ASSERT_NO_FATAL_FAILURE(startAtTitleWith({"-window", "800x600"}));
    // A fixed screen larger than each row's window, so the sizes do not depend on the display of
    // the machine that runs the test.
    Main::setScreenSource([] { return vellum::geom::Point{2560, 1600}; });
    Main::setWindowSize(GetParam().width, GetParam().height, false, false);
    ASSERT_GE(stepUntilSettled<State_Title>(), 0);
    if (GetParam().pad) {
      const int index = loom::ui::GameControllers::attachVirtual("town hand pad");
      ASSERT_GE(index, 0) << SDL_GetError();
      // The index can change as devices come and go, while the instance id stays with the device,
      // so the id is what is kept.
      padId = SDL_JoystickGetDeviceInstanceID(index);
      loopSteps(3);
      // SDL gives a joystick here only once it has been opened. The program does that itself in
      // the steps above, and without them this would be null.
      pad = SDL_JoystickFromInstanceID(padId);
      ASSERT_TRUE(pad);
    }
  }
  // Detaching needs the index of this moment, so the pad is looked for by its instance id. The
  // frame after it lets the program take note of the removal before it is shut down; app is null
  // if the start failed.
  void TearDown() override {
    if (pad)
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == padId) SDL_JoystickDetachVirtual(i);
    if (app) app->runFrames(1);
    WindowStartUpFixture::TearDown();
  }
  // Held for one step and released for two, so the program sees both the press and the release,
  // and one tap counts as one press.
  void tapPad(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(pad, button, 1);
    loopStep();
    SDL_JoystickSetVirtualButton(pad, button, 0);
    loopSteps(2);
  }
  // 'D' is down and 'L' is left; another letter, such as the 'R' the test uses, is right.
  void arrow(char a) {
    if (GetParam().pad)
      tapPad(a == 'D'   ? SDL_CONTROLLER_BUTTON_DPAD_DOWN
             : a == 'L' ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                        : SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    else if (a == 'D')
      tapQueuedKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
    else if (a == 'L')
      tapQueuedKey(SDLK_LEFT, SDL_SCANCODE_LEFT);
    else
      tapQueuedKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
  }
  void accept() {
    if (GetParam().pad)
      tapPad(SDL_CONTROLLER_BUTTON_A);
    else
      tapQueuedKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
  }
  void back() {
    if (GetParam().pad)
      tapPad(SDL_CONTROLLER_BUTTON_B);
    else
      tapQueuedKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  }
  // Until the fades end and a few frames more.
  void settle() {
    // The assertion leaves only this helper, so the callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // end the test as well.
    ASSERT_GE(stepUntilUncovered(), 0);
    loopSteps(10);
  }
  // Looked up from the current state at each call, as each screen has a cursor of its own; null
  // when the state is not an IVEXILState.
  static Ref<kite::addons::ui::KtUICursor> hand() {
    auto* screen = dynamic_cast<IVEXILState*>(KtG::get_state().get());
    return screen ? screen->get_cursor() : nullptr;
  }
  // The arrow taken until the hand shows on the widget; whether it got there.
  bool walkTo(const Widget& widget, char a) {
    // Looks before each press, so a hand already there takes none. A hand that is hidden does not
    // count, even on the right widget.
    for (int i = 0; i < 12; ++i) {
      const auto h = hand();
      if (h && h->visible && h->getCurrentWidget() == widget) return true;
      arrow(a);
    }
    return false;
  }
  // For messages and comparisons: "none" also when the hand is hidden, so a hand merely remembered
  // on a widget does not pass.
  static std::string handOn() {
    const auto h = hand();
    if (!h || !h->visible || !h->getCurrentWidget()) return "none";
    return h->getCurrentWidget()->get_name().value_or("?");
  }

  // Set only in the pad's rows, and only once the pad is open; TearDown uses it to tell whether
  // there is a pad to detach.
  SDL_Joystick* pad = nullptr;
  SDL_JoystickID padId = -1;
};

// Gold left after the hire keeps the town's shops shown, so Recruit is not the row's first.
TEST_P(State_TownHand, LeavingTheRecruitPanelAfterAHireTakesTheHandBackToRecruit) {
  KtG::switchState(make<State_SaveMenu>());
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  press(KtG::get_state(), "play", 1);
  ASSERT_GE(chooseDefaultNewGame(), 0);
  ASSERT_GE(acceptNaming(), 0);
  ASSERT_GE(stepUntilSettled<State_Overworld>(), 0);
  // Given before the town is made, and enough that the hire leaves some over, which the check on
  // the shops at the end depends on.
  OmniData::OMNI->party_data->gold = 5000;
  const auto town = make<State_Town>(std::string("ford_market"));
  KtG::switchState(town);
  ASSERT_GE(stepUntilSettledOn(town), 0);
  loopSteps(10);
  // Closes the tutorial popups one after another, as an open one would take the presses meant for
  // the town. The bound ends the loop if they do not stop.
  for (int i = 0; i < 8 && cast<Popup_Tutorial>(town->subState); ++i) {
    press(town->subState, "next");
    ASSERT_NO_FATAL_FAILURE(settle());
  }
  ASSERT_TRUE(town->btn_item_0 && town->btn_item_0->visible);

  // The hand must really walk to Recruit, so the check at the end compares with a place it had
  // reached by itself.
  ASSERT_TRUE(walkTo(town->btn_recruit, 'R')) << handOn();
  accept();
  ASSERT_NO_FATAL_FAILURE(settle());
  ASSERT_EQ(town->_ui->get_currMode(), "recruit");
  ASSERT_TRUE(town->recruit);
  ASSERT_TRUE(walkTo(town->recruit->hireBtn, 'D')) << handOn();
  accept();
  ASSERT_NO_FATAL_FAILURE(settle());
  ASSERT_TRUE(cast<Popup_Confirmation>(town->subState)) << "Hire asks";
  // The question does not open on Yes: one step left brings the hand there, and then a single
  // press must be enough.
  arrow('L');
  accept();
  ASSERT_GE(stepUntilSettled<State_YouGot>(), 0);
  loopSteps(10);
  EXPECT_EQ(handOn(), "btn_continue") << "the reward screen opened by a press shows the hand";
  accept();
  ASSERT_GE(stepUntilSettled<State_Town>(), 0) << "one press on the reward screen continues";
  loopSteps(10);
  // The reward screen leads to a new town, so the checks go on with that one and no longer with
  // the one made above.
  const auto reopened = cast<State_Town>(KtG::get_state());
  ASSERT_EQ(reopened->_ui->get_currMode(), "recruit");
  // The new town opens in the recruit panel; going back from it is the step under test.
  back();
  ASSERT_NO_FATAL_FAILURE(settle());
  EXPECT_EQ(reopened->_ui->get_currMode(), "default");
  // With the shops shown, Recruit is not the first in the row. A hand merely put back at the start
  // would then be on another button, and the last check would catch it.
  ASSERT_TRUE(reopened->btn_item_0->visible) << "the shops still show with the gold left";
  EXPECT_EQ(handOn(), "btn_recruit");
}

// Three window sizes, each by the keys and by the pad. gtest needs the names to be unique and made
// of letters, digits and underscores.
const HandRow ROWS[] = {
    {"Keys800x600", 800, 600, false},  {"Keys1280x720", 1280, 720, false},
    {"Keys1920x1080", 1920, 1080, false}, {"Pad800x600", 800, 600, true},
    {"Pad1280x720", 1280, 720, true},  {"Pad1920x1080", 1920, 1080, true},
};

// Names each run by its row, so a failure shows the device and the size in place of a bare number.
INSTANTIATE_TEST_SUITE_P(Rows, State_TownHand, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<HandRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace com::corvanta::vexil
