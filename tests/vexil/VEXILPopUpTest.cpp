// The base dialog over a game screen: its module, the menu actions it binds and the parent's
// set it puts back, the clicks its menu actions make, and its sounds.
#include "vexil/app/VEXILPopUp.h"

#include <gtest/gtest.h>

#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/actions/KtActionSet.h"
#include <fstream>
#include <iterator>

#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "vexil/ScreenFixture.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/data/HotKeys.h"
#include "vexil/tutorials/HintBucket.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using kite::input::actions::KtInputDevice;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

class RecordingSounds : public SoundManager {
 public:
  std::vector<std::string> played;
  void playSFX(const std::string& id, bool) override { played.push_back(id); }
};

// A screen that records the answers of its dialogs.
class AnsweredScreen : public testing::RecordingScreen {
 public:
  std::vector<std::string> answers;
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    RecordingScreen::getEvent(name, sender, data, params);
    if (name == "click_popup" && params && !params->empty())
      answers.push_back((*params)[0].as<std::string>());
  }
};

class VEXILPopUpTest : public testing::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    _oldSounds = SoundManager::GAME;
    sounds = make<RecordingSounds>();
    SoundManager::GAME = sounds;
    screen = make<AnsweredScreen>();
    screen->actionSet = "Battle";
    open(screen);
  }
  void TearDown() override {
    ScreenFixture::TearDown();
    SoundManager::GAME = _oldSounds;
  }
  Ref<VEXILPopUp> openPopup(const std::string& actionSet = "MenuControls") {
    auto p = make<VEXILPopUp>();
    p->actionSet = actionSet;
    screen->openSubState(p);
    step();
    return p;
  }
  std::string active() {
    auto set = hub->actionManager->getSetActivatedForDevice(KtInputDevice::ALL);
    return set ? set->name : "none";
  }
  Ref<RecordingSounds> sounds;
  Ref<SoundManager> _oldSounds;
  Ref<AnsweredScreen> screen;
};

// The creation binds the menu actions (else the pad's cancel would close no dialog that does
// not bind them itself) and notes the set of the screen below, which closing puts back.
TEST_F(VEXILPopUpTest, ItsCreationActivatesTheSetBindsTheMenuActionsAndCloseGivesTheSetBack) {
  EXPECT_EQ(active(), "Battle");
  auto p = openPopup();
  ASSERT_TRUE(p->module);
  EXPECT_EQ(active(), "MenuControls") << "the module's set-up activates it";
  EXPECT_EQ(p->aSelect, action("MenuControls", "menu_select"));
  EXPECT_EQ(p->aCancel, action("MenuControls", "menu_cancel"));
  EXPECT_EQ(p->parentActionSet, "Battle") << "the set below, not its own";
  EXPECT_TRUE(p->hintBucket);
  EXPECT_EQ(VEXILState::getLeafVEXILState(), static_cast<IVEXILState*>(p.get()));
  p->close();
  step();
  EXPECT_EQ(active(), "Battle") << "the screen's set is put back";
}

// The set noted below is the one in force before the dialog's own: a dialog binding its actions
// again after its creation did (the world map's preview) keeps the screen's set, which it
// noted as its own and gave back on close, leaving the map's pad buttons dead.
TEST_F(VEXILPopUpTest, SetupActionsNotesTheParentsSetAndCloseActivatesItAgain) {
  auto p = openPopup();
  p->setupActions();
  EXPECT_EQ(p->parentActionSet, "Battle") << "bound again, over its own set in force";
  p->close();
  step();
  EXPECT_EQ(active(), "Battle") << "the screen's set is put back";
  p = openPopup();
  hub->actionManager->activateSet(hub->actionManager->getSetIndex("Battle"), KtInputDevice::ALL);
  p->setupActions();
  EXPECT_EQ(p->parentActionSet, "Battle") << "the set in force before its own";
  struct Case {
    const char* name;
    Ref<kite::input::actions::KtActionDigital> VEXILPopUp::*field;
  };
  const Case cases[] = {{"menu_select", &VEXILPopUp::aSelect},
                        {"menu_cancel", &VEXILPopUp::aCancel},
                        {"menu_exit", &VEXILPopUp::aExit},
                        {"menu_scroll_plus", &VEXILPopUp::aScrollPlus},
                        {"menu_info", &VEXILPopUp::aInfo}};
  for (const Case& c : cases) EXPECT_EQ((*p).*c.field, action("MenuControls", c.name)) << c.name;
  EXPECT_EQ(p->aScrollMinus, nullptr) << "the test set has no such action";
  EXPECT_FALSE(action("MenuControls", "menu_cancel")->inputs->empty()) << "default buttons";

  auto empty = make<VEXILPopUp>();
  empty->actionSet = "";
  empty->setupActions();
  EXPECT_EQ(empty->aSelect, nullptr);
  EXPECT_EQ(empty->parentActionSet, "MenuControls");

  p->parentActionSet = "Battle";
  p->close();
  EXPECT_EQ(active(), "Battle");
}

TEST_F(VEXILPopUpTest, SelectClicksAffirmAndCancelOrExitClickCancelForTheParent) {
  struct Case {
    const char* action;
    std::vector<std::string> answers;
  };
  const Case cases[] = {{"menu_select", {"affirm"}},
                        {"menu_cancel", {"cancel"}},
                        {"menu_exit", {"cancel"}},
                        {"menu_info", {}}};
  for (const Case& c : cases) {
    screen->answers.clear();
    auto p = openPopup();
    p->setupActions();
    VEXILState::sendActionDigital(*action("MenuControls", c.action));
    step();
    EXPECT_EQ(screen->answers, c.answers) << c.action;
    EXPECT_EQ(screen->subState == nullptr, !c.answers.empty()) << c.action;
    if (screen->subState) {
      p->close();
      step();
    }
  }
}

TEST_F(VEXILPopUpTest, TheOpenSoundEndsCreateAndTheCloseSoundPlaysInDestroy) {
  auto p = openPopup();
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"scroll_1"}));
  p->close();
  EXPECT_EQ(sounds->played.size(), 1u) << "close plays nothing";
  step();
  EXPECT_TRUE(p->destroyed);
  EXPECT_EQ(p->module, nullptr);
  EXPECT_EQ(p->hintBucket, nullptr);
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"scroll_1", "scroll_2"}));
}

TEST_F(VEXILPopUpTest, ClosingTheDialogHandsTheHotKeysBackToTheScreen) {
  auto p = openPopup();
  // The screen's own keys, which end in its module's.
  const HotKeys::Callback mine =
      HotKeys::Callback::bind(static_cast<VEXILState*>(screen.get()), &VEXILState::onHotKey);
  EXPECT_NE(hub->the_hotkeys->_callback, mine) << "the dialog's module took them";
  p->close();
  step();
  EXPECT_EQ(hub->the_hotkeys->_callback, mine);
}

// The generic dialog answered by a scripted pad: the stick's menu buttons move the dialog's
// finger between its buttons, B answers cancel and A affirm, through the menu actions the
// opening screen binds for it.
class AnsweringScreen : public testing::RecordingScreen {
 public:
  std::vector<std::string> answers;
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    RecordingScreen::getEvent(name, sender, data, params);
    if (name == "ask") answers.push_back(data.as<std::string>());
  }
};

TEST_F(VEXILPopUpTest, AScriptedPadMovesTheDialogsFingerAndAnswersItsButtons) {
  std::ifstream file(std::string(EV_SOURCE_DIR) + "/assets/xml/ui/popup_confirmation.xml");
  addText("assets/xml/ui/popup_confirmation.xml",
          std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
  setDevice("gamepad");
  auto [device, pad] = plug();
  for (const auto& a : *set("MenuControls")->digitalActions)
    a->callback = &VEXILState::sendActionDigital;
  VEXILState::setupMenuActions("MenuControls");
  auto asking = make<AnsweringScreen>();
  asking->actionSet = "MenuControls";
  open(asking);
  // The game's input list checks the actions after the pads each step.
  auto frameWithActions = [&] {
    step();
    hub->actionManager->update();
  };
  using kite::input::gamepad::id::XInputID;
  auto press = [&](int32_t control) {
    device->setControlValue(control, 1);
    frameWithActions();
    device->setControlValue(control, 0);
    frameWithActions();
  };
  // B cancels wherever the finger is; A presses what the finger shows, as Return does.
  struct Case {
    int32_t button;
    bool right;
    const char* answer;
  };
  for (const Case& c : {Case{XInputID::B, true, "n"}, Case{XInputID::A, true, "n"},
                        Case{XInputID::A, false, "y"}}) {
    asking->answers.clear();
    auto d = make<Popup_Confirmation>("Leave?", "", std::string("ask"),
                                      Popup_Confirmation::Button{"yes", "y"},
                                      Popup_Confirmation::Button{"no", "n"});
    d->actionSet = "MenuControls";
    asking->openSubState(d);
    for (int i = 0; i < 8; ++i) frameWithActions();
    d->setupActions();  // as the screen that opens it does
    ASSERT_TRUE(d->cursor);
    EXPECT_TRUE(d->cursor->visible) << "a pad shows the finger";
    auto on = [&] {
      auto* w = dynamic_cast<kite::addons::ui::IKtUIWidget*>(d->cursor->getCurrentWidget().get());
      return w ? w->get_name().value_or("?") : std::string("none");
    };
    EXPECT_EQ(on(), "btn_affirm");
    if (c.right) {
      press(XInputID::DPAD_RIGHT);
      EXPECT_EQ(on(), "btn_cancel");
    }
    EXPECT_TRUE(asking->answers.empty());
    press(c.button);
    // A press through the pointer lands in the steps after (a tap is down, then up).
    for (int i = 0; i < 4 && asking->answers.empty(); ++i) frameWithActions();
    EXPECT_EQ(asking->answers, (std::vector<std::string>{c.answer}));
    frameWithActions();
    EXPECT_EQ(asking->subState, nullptr) << "answered and closed";
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
