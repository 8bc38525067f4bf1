// The screen module's menu actions and cursor: the owner's action set, the cursor's keys made
// from the actions' inputs, the switch to the gamepad, the default menu bindings and the
// gamepad a device id names.
#include "vexil/app/VEXILStateModule.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/KtMultiKey.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/actions/KtActionInputDigitalGamepad.h"
#include "kite/input/actions/KtActionInputDigitalKeyboard.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "loom/ui/Mouse.h"
#include "vexil/ScreenFixture.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/data/HandState.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::addons::ui::KtMultiGamepad;
using kite::addons::ui::KtMultiKey;
using kite::input::actions::KtActionInput;
using kite::input::actions::KtActionInputDigitalGamepad;
using kite::input::actions::KtActionInputDigitalKeyboard;
using kite::input::actions::KtInputDevice;
using kite::input::gamepad::id::XInputID;
using kite::input::keyboard::KtKey;
using vellum::core::make;
using vellum::core::Ref;

// Shared by the tests below: it turns an action's inputs and a cursor's bindings into plain
// strings, so one list comparison checks kind, code, count and order, and a failure prints
// readable values.
class VEXILStateModuleTest : public testing::ScreenFixture {
 protected:
  // "device input trigger deviceID" of each input of an action.
  std::vector<std::string> inputs(const Ref<kite::input::actions::KtActionDigital>& a) {
    // The order in which the inputs were added is kept, so an expected list fails on a changed
    // order as well as on a changed input.
    std::vector<std::string> out;
    for (const Ref<KtActionInput>& i : *a->inputs) {
      out.push_back(std::to_string(static_cast<int>(i->device)) + " " + std::to_string(i->inputID) +
                    " " + std::to_string(i->trigger) + " " + std::to_string(i->deviceID));
    }
    return out;
  }
  // "key <code>" or "pad <button>" for each binding.
  std::vector<std::string> keys(const std::shared_ptr<kite::addons::ui::KtUICursor::Bindings>& b) {
    std::vector<std::string> out;
    for (const auto& m : *b) {
      // A binding that is not a KtMultiKey is labelled "pad" without a further check, so a test
      // that cares which pad it is has to cast the binding itself.
      std::string kind = std::dynamic_pointer_cast<KtMultiKey>(m) ? "key " : "pad ";
      out.push_back(kind + std::to_string(m->input));
    }
    return out;
  }
};

TEST_F(VEXILStateModuleTest, MenuActionsWithoutInputsGetTheirDefaultButtonsOnPadZero) {
  // Gives menu_select an input before the setup runs. An action that already has one must keep
  // exactly that and get no pad button besides it.
  action("MenuControls", "menu_select")->addInput(make<KtActionInputDigitalKeyboard>(KtKey::ENTER));
  auto set = VEXILState::setupMenuActions("MenuControls");
  ASSERT_TRUE(set);
  struct Case {
    const char* action;
    std::vector<std::string> inputs;
  };
  // Read "4 12 2 0" as device 4, input 12, trigger 2, device id 0. The keyboard input made above
  // reads as device 3 with id -2. The empty list for menu_scroll_plus means the setup leaves that
  // action without a default.
  const Case cases[] = {
      {"menu_down", {"4 12 2 0", "4 36 2 0", "4 40 2 0"}},
      {"menu_left", {"4 13 2 0", "4 37 2 0", "4 41 2 0"}},
      {"menu_right", {"4 14 2 0", "4 35 2 0", "4 39 2 0"}},
      {"menu_up", {"4 11 2 0", "4 34 2 0", "4 38 2 0"}},
      {"menu_select", {"3 " + std::to_string(KtKey::ENTER) + " 2 -2"}},  // left alone
      {"menu_cancel", {"4 1 2 0"}},
      {"menu_exit", {"4 2 2 0"}},
      {"menu_info", {"4 3 2 0"}},
      {"menu_menu", {"4 7 2 0"}},
      {"menu_scroll_plus", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(inputs(action("MenuControls", c.action)), c.inputs) << c.action;
  // A name that belongs to no set yields null, so a caller has to be ready for that.
  EXPECT_EQ(VEXILState::setupMenuActions("Nowhere"), nullptr);
}

TEST_F(VEXILStateModuleTest, OnlyTheMenuSetGivesTheFiveMenuActions) {
  auto& manager = *hub->actionManager;
  auto menu = openScreen("", "MenuControls");
  EXPECT_EQ(manager.getSetActivatedForDevice(KtInputDevice::KEYBOARD), set("MenuControls"));
  Ref<VEXILStateModule> m = menu->module;
  EXPECT_EQ(m->aCursorUp, action("MenuControls", "menu_up"));
  EXPECT_EQ(m->aCursorDown, action("MenuControls", "menu_down"));
  EXPECT_EQ(m->aCursorLeft, action("MenuControls", "menu_left"));
  EXPECT_EQ(m->aCursorRight, action("MenuControls", "menu_right"));
  EXPECT_EQ(m->aCursorSelect, action("MenuControls", "menu_select"));

  struct Case {
    const char* actionSet;
    const char* activeAfter;
  };
  // Another set is activated but the menu actions stay; an empty name or one of no set
  // changes nothing.
  const Case cases[] = {{"Battle", "Battle"}, {"", "Battle"}, {"Nowhere", "Battle"}};
  for (const Case& c : cases) {
    menu->actionSet = c.actionSet;
    m->setupActions();
    EXPECT_EQ(manager.getSetActivatedForDevice(KtInputDevice::KEYBOARD), set(c.activeAfter))
        << c.actionSet;
    EXPECT_EQ(m->aCursorUp, action("MenuControls", "menu_up")) << c.actionSet;
  }
  // A screen opened with no set named has no menu actions, although another module took them up
  // earlier in this test: the action fields belong to each module.
  EXPECT_EQ(openScreen()->module->aCursorUp, nullptr);
}

TEST_F(VEXILStateModuleTest, TheCursorsKeysComeFromTheActionsInputsAndItNeverClicksByThem) {
  auto s = openScreen("ui/three");
  auto cursor = s->cursor;
  // Taken before the call, as the bindings must come out the same when the list holds nothing but
  // null.
  std::vector<std::string> up = keys(cursor->keysUp);
  // A planted click key, so that the empty list checked below shows the call clears it. Clicking
  // is cleared even when no direction changes.
  cursor->keysClick->push_back(make<KtMultiKey>(KtKey::SPACE));
  // No menu set: lists of none change no direction.
  s->module->setCursorActions({nullptr}, {nullptr}, {nullptr}, {nullptr}, {nullptr});
  EXPECT_EQ(keys(cursor->keysUp), up);
  EXPECT_TRUE(cursor->keysClick->empty());

  auto [device, pad] = plug();
  auto moveUp = action("MenuControls", "menu_up");
  moveUp->addInput(make<KtActionInputDigitalKeyboard>(KtKey::W));
  // The last argument is device id 0, the slot of the pad just plugged in. The binding made from
  // this input must therefore hold that very pad, which is checked further down.
  moveUp->addInput(make<KtActionInputDigitalGamepad>(11, 2, 0));
  moveUp->addGenericInput(make<KtActionInput>());  // a device the cursor cannot read
  auto select = action("MenuControls", "menu_select");
  hub->options->set(HandState::DEVICE_CHOSEN, true);
  s->module->setCursorActions({moveUp}, {}, {}, {}, {select});
  EXPECT_EQ(keys(cursor->keysUp), (std::vector<std::string>{"key " + std::to_string(KtKey::W)}))
      << "the keyboard chosen, the pad moves no hand here";
  // With no device chosen, or on a dialog the pad drives in every mode, the pad's input stays.
  for (const bool chosen : {false, true}) {
    hub->options->leaveUnwrittenUntilSet("controls.device");
    hub->options->set(HandState::DEVICE_CHOSEN, chosen);
    if (chosen) {
      hub->options->set("controls.device", vellum::core::Dynamic("keyboard"));
      s->module->padInEveryMode = true;
    }
    s->module->setCursorActions({moveUp}, {}, {}, {}, {select});
    // Stops the test on a mismatch, since the next line reads element 1 and a shorter list would
    // be read past its end. The three inputs of the action give two bindings, as the generic one
    // is skipped, and repeated calls add no duplicates.
    ASSERT_EQ(keys(cursor->keysUp),
              (std::vector<std::string>{"key " + std::to_string(KtKey::W), "pad 11"}))
        << chosen;
    EXPECT_EQ(std::dynamic_pointer_cast<KtMultiGamepad>((*cursor->keysUp)[1])->gamepad, pad);
  }
  // Puts the flag back, so the gamepad mode checked below comes from the device setting and not
  // from this override.
  s->module->padInEveryMode = false;
  EXPECT_FALSE(s->usingGamepad) << "the keyboard device keeps the mouse mode";
  EXPECT_FALSE(cursor->visible);

  setDevice("gamepad");
  s->module->setCursorActions({moveUp}, {}, {}, {}, {select});
  EXPECT_TRUE(s->usingGamepad);
  EXPECT_TRUE(cursor->visible);
  EXPECT_EQ(cursor->location, 0);
}

TEST_F(VEXILStateModuleTest, AGamepadScreenStartsWithTheCursorShownOnTheMenuKeys) {
  setDevice("gamepad");
  // The key is added before the screen opens, because the cursor's bindings are built from the
  // inputs the action has at that time.
  action("MenuControls", "menu_down")->addInput(make<KtActionInputDigitalKeyboard>(KtKey::S));
  auto s = openScreen("ui/three", "MenuControls");
  EXPECT_TRUE(s->usingGamepad);
  EXPECT_TRUE(s->cursor->visible);
  EXPECT_EQ(keys(s->cursor->keysDown),
            (std::vector<std::string>{"key " + std::to_string(KtKey::S)}))
      << "set twice, as once";
}

TEST_F(VEXILStateModuleTest, ADeviceIdNamesNoPadTheFirstFilledSlotTheFirstActiveOrASlot) {
  auto [d0, first] = plug("A");
  auto [d1, second] = plug("B");
  auto [d2, third] = plug("C");
  // Removing a pad leaves a hole and does not shift the others, so B stays in slot 1 and C in slot
  // 2.
  vellum::ui::GameInput::removeDevice(d0);  // slot 0 is empty now
  // Without the hole, id -1 could not be told apart from slot 0.
  ASSERT_EQ((*KtG::gamepads->_gamepads)[0], nullptr);
  struct Case {
    int32_t id;
    Ref<kite::input::gamepad::KtGamepad> pad;
  };
  // Id -1 skips the empty slot 0 and finds B, the same pad as id 1. Id 0 names the hole and gives
  // null, as do 3, which is past the last pad, and the negative ids -3 and -4.
  const Case cases[] = {{-3, nullptr}, {-1, second}, {-2, KtG::gamepads->getFirstActiveGamepad()},
                        {0, nullptr},  {1, second},  {2, third},
                        {3, nullptr},  {-4, nullptr}};
  for (const Case& c : cases)
    EXPECT_EQ(VEXILStateModule::getGamepadFromInputID(c.id), c.pad) << c.id;
}

TEST_F(VEXILStateModuleTest, AScriptedPadMovesTheFingerThroughTheMenuSetsDefaultButtons) {
  setDevice("gamepad");
  auto [device, pad] = plug();
  // Run before the screen opens, so that the default buttons are already inputs of the actions
  // when the cursor's bindings are made from them.
  VEXILState::setupMenuActions("MenuControls");
  auto s = openScreen("ui/three", "MenuControls");
  // Looks up the current widget anew on each call. It gives "none" when there is no widget of that
  // interface and "?" for one without a name.
  auto name = [&] {
    auto* w = dynamic_cast<kite::addons::ui::IKtUIWidget*>(s->cursor->getCurrentWidget().get());
    return w ? w->get_name().value_or("?") : std::string("none");
  };
  ASSERT_TRUE(s->usingGamepad);
  EXPECT_EQ(name(), "one");
  device->setControlValue(XInputID::DPAD_DOWN, 1);
  step();
  EXPECT_EQ(name(), "two");
  // The pad button is let go in the same frame in which the stick is pushed, so the second move
  // down comes from another input of the same action.
  device->setControlValue(XInputID::DPAD_DOWN, 0);
  device->setControlValue(1, 0.9);  // the left stick pushed down
  step();
  EXPECT_EQ(name(), "three");
  // The stick gets one frame at rest, so that up is not pressed while down is still held.
  device->setControlValue(1, 0);
  step();
  device->setControlValue(XInputID::DPAD_UP, 1);
  step();
  EXPECT_EQ(name(), "two");
}

TEST_F(VEXILStateModuleTest, KeysBoundToCursorHMoveItAndAMouseMoveHidesItAgain) {
  // The hotkeys are in the list before the screen opens. The sign of the value picks the
  // direction: -1 puts LEFT among the left keys, 1 puts RIGHT among the right keys.
  for (auto [key, value] : {std::pair{"LEFT", -1}, std::pair{"RIGHT", 1}})
    hub->the_hotkeys->list->push_back(make<HotKey>(key, "cursor_h", value));
  auto s = openScreen("ui/three");
  auto cursor = s->cursor;
  EXPECT_EQ(keys(cursor->keysRight),
            (std::vector<std::string>{"key " + std::to_string(KtKey::RIGHT)}));
  EXPECT_EQ(cursor->location, 0);
  EXPECT_FALSE(cursor->visible);
  tap(KtKey::RIGHT);
  step();
  EXPECT_TRUE(cursor->visible) << "the first press shows it where it was";
  EXPECT_EQ(cursor->location, 0);
  tap(KtKey::RIGHT);
  step();
  EXPECT_EQ(cursor->location, 1);
  tap(KtKey::LEFT);
  step();
  EXPECT_EQ(cursor->location, 0);

  // A frame without pointer movement must not hide the cursor; only after the pointer is moved
  // below does it go.
  step();
  EXPECT_TRUE(cursor->visible) << "the mouse rests";
  stage->setPointerPosition(300, 200);
  step();
  step();
  EXPECT_FALSE(cursor->visible);
  EXPECT_EQ(OmniData::OMNI->hand->lastInputMoved, VEXILState::LAST_INPUT_MOUSE);
}

TEST_F(VEXILStateModuleTest, AClickJumpsToTheShownCursorsWidgetFirstAndArrowsSteerTheMouse) {
  auto s = openScreen("ui/three");
  ASSERT_TRUE(VEXILState::virtualMouse);
  // Empties the record of warps first, so the check after the clicks sees only those made from
  // here on.
  loom::ui::Mouse::takeRecordedWarps();
  const double px = stage->get_mouseX(), py = stage->get_mouseY();
  s->onHotKey("click", 0, 2);
  EXPECT_EQ(stage->get_mouseX(), px) << "a hidden cursor: no jump";
  EXPECT_EQ(stage->get_mouseY(), py);
  s->cursor->set_visible(true);
  // Location 1 is the second button, as locations count from 0.
  s->cursor->set_location(1);
  s->onHotKey("click", 0, 2);
  EXPECT_EQ(stage->get_mouseX(), 140) << "the middle of the second button";
  EXPECT_EQ(stage->get_mouseY(), 150);
  EXPECT_TRUE(loom::ui::Mouse::takeRecordedWarps().empty()) << "the game's pointer alone";

  struct Case {
    const char* verb;
    int32_t value, kind, moveX, moveY;
  };
  // Of the kinds tried, 1 steers the mouse, while 2 and -1 leave it at rest. The value is cut to a
  // single step, so 5 moves by 1, and cursor_h does not steer the mouse at all.
  const Case cases[] = {{"arrow_h", 1, 1, 1, 0},  {"arrow_v", -1, 1, 0, -1},
                        {"arrow_h", 5, 1, 1, 0},  {"arrow_h", 1, 2, 0, 0},
                        {"cursor_h", 1, 1, 0, 0}, {"arrow_v", 1, -1, 0, 0}};
  for (const Case& c : cases) {
    // The virtual mouse is shared by all cases, so a move left by the one before would otherwise
    // show up in a case that expects zero.
    VEXILState::virtualMouse->set_moveX(0);
    VEXILState::virtualMouse->set_moveY(0);
    s->onHotKey(c.verb, c.value, c.kind);
    EXPECT_EQ(VEXILState::virtualMouse->moveX, c.moveX) << c.verb << " " << c.kind;
    EXPECT_EQ(VEXILState::virtualMouse->moveY, c.moveY) << c.verb << " " << c.kind;
  }
}

TEST_F(VEXILStateModuleTest, AnEmptyActionListHoldsNoAction) {
  auto a = action("MenuControls", "menu_up");
  struct Case {
    VEXILStateModule::ActionList list;
    bool empty;
  };
  // Null entries do not count, however many there are, while one real action is enough even when
  // it follows a null.
  const Case cases[] = {
      {{}, true}, {{nullptr}, true}, {{nullptr, nullptr}, true}, {{nullptr, a}, false}};
  for (const Case& c : cases) EXPECT_EQ(VEXILStateModule::isEmptyActionArray(c.list), c.empty);
}

}  // namespace
}  // namespace com::corvanta::vexil
