// The hot keys of a game screen drive the virtual mouse onto a button and click it, through
// the application's loop and a real mouse's road, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/addons/ui/SceneLibrary.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "loom/app/Config.h"
#include "vellum/display/Application.h"
#include "vexil/AppRoadFixture.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILState.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::input::keyboard::KtKey;
using vellum::core::make;
using vellum::core::Ref;

// Records who sent each click_button event, so a test can compare the whole list and catch a
// missing, doubled or misplaced click in one check.
class ClickedScreen : public VEXILState {
 public:
  std::vector<std::string> clicks;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params) override {
    VEXILState::getEvent(name, sender, data, params);
    // A missing sender, or a sender without a name, is recorded as "?", so the comparison fails
    // with a readable value and no null is dereferenced.
    if (name == "click_button") clicks.push_back(sender ? sender->get_name().value_or("?") : "?");
  }
};

class VEXILStateRoadTest : public testing::AppRoadFixture {};

TEST_F(VEXILStateRoadTest, ArrowKeysSteerTheVirtualMouseOntoAButtonAndTheClickKeyClicksIt) {
  auto s = make<ClickedScreen>();
  s->_xml_id = "ui/sample_screen";
  KtG::switchState(s);
  // The switch is carried out by the running loop, so _ui is checked only after frames have been
  // pumped.
  pump(2);
  ASSERT_TRUE(s->_ui);
  // Down to the "options" row (y 130 to 162), then right into the button (x 140 to 260).
  auto steer = [&](int32_t code, auto arrived) {
    key("keyDown", code);
    // The cap of 200 frames turns a pointer that never arrives into a failed expectation below
    // instead of an endless loop.
    for (int i = 0; i < 200 && !arrived(); ++i) pump(1);
    key("keyUp", code);
    // The release gets a frame of its own, so this key is up before the next one goes down.
    pump(1);
  };
  steer(KtKey::DOWN, [] { return KtG::mouse->y >= 140; });
  steer(KtKey::RIGHT, [] { return KtG::mouse->x >= 170; });
  // The pointer moves in steps and can pass the threshold, so the checks accept a range inside the
  // button rather than one exact position.
  EXPECT_GE(KtG::mouse->y, 140);
  EXPECT_LT(KtG::mouse->y, 160);
  EXPECT_GE(KtG::mouse->x, 170);
  EXPECT_LT(KtG::mouse->x, 250);
  // Press and release fall in different frames, since the click needs the button to be seen
  // pressed before it is let go.
  key("keyDown", KtKey::SPACE);
  pump(2);
  key("keyUp", KtKey::SPACE);
  pump(2);
  EXPECT_EQ(s->clicks, (std::vector<std::string>{"options"}));
}

// A screen that records its dialogs' answers.
class AskingScreen : public VEXILState {
 public:
  std::vector<std::string> answers;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params) override {
    VEXILState::getEvent(name, sender, data, params);
    // The answer travels as the event's data and is expected to be a string.
    if (name == "ask") answers.push_back(data.as<std::string>());
  }
};

class VEXILPopUpRoadTest : public VEXILStateRoadTest {
 protected:
  VEXILPopUpRoadTest() {
    // GoogleTest runs the constructor before SetUp, so the window size is already in place when
    // the fixture sets itself up.
    windowWidth = 800;
    windowHeight = 600;
  }
};

TEST_F(VEXILPopUpRoadTest, ArrowKeysSteerTheVirtualMouseOntoADialogsButtonAndTheClickKeyAnswers) {
  auto s = make<AskingScreen>();
  s->_xml_id = "ui/sample_screen";
  KtG::switchState(s);
  pump(2);
  // "ask" is the event name under which the answer reaches the screen, and the second text of a
  // button is the answer it sends: yes gives "y", no gives "n".
  auto d = make<Popup_Confirmation>("Leave?", "", std::string("ask"),
                                    Popup_Confirmation::Button{"yes", "y"},
                                    Popup_Confirmation::Button{"no", "n"});
  s->openSubState(d);
  pump(12);
  ASSERT_TRUE(d->_btn_cancel);
  // The cancel button of the two-button mode: x 420 to 540, y 380 to 410.
  auto steer = [&](int32_t code, auto arrived) {
    key("keyDown", code);
    for (int i = 0; i < 400 && !arrived(); ++i) pump(1);
    key("keyUp", code);
    pump(1);
  };
  steer(KtKey::DOWN, [] { return KtG::mouse->y >= 388; });
  steer(KtKey::RIGHT, [] { return KtG::mouse->x >= 440; });
  EXPECT_GE(KtG::mouse->y, 380);
  EXPECT_LT(KtG::mouse->y, 410);
  EXPECT_GE(KtG::mouse->x, 420);
  EXPECT_LT(KtG::mouse->x, 540);
  // Steering over the dialog must answer nothing by itself; without this check an early answer
  // could pass for the key's.
  EXPECT_TRUE(s->answers.empty());
  key("keyDown", KtKey::SPACE);
  pump(2);
  key("keyUp", KtKey::SPACE);
  pump(2);
  // One press gives exactly one answer, and "n" proves that the cancel button took it.
  EXPECT_EQ(s->answers, (std::vector<std::string>{"n"}));
  pump(2);
  // Answering also closes the dialog, which is checked after two more frames.
  EXPECT_EQ(s->subState, nullptr);
}

}  // namespace
}  // namespace com::corvanta::vexil
