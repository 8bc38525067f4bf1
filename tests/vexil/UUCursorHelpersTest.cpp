// The cursor and gamepad helpers through the engine's keyboard, mouse and scripted pads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/CursorFixture.h"
#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/KtMultiGamepadAnalogStick.h"
#include "kite/addons/ui/KtMultiKey.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/KtGamepadModel.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "vexil/OptionsTestUtil.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/MagicButtonManager.h"
#include "vexil/app/Main.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtMultiGamepad;
using kite::addons::ui::KtMultiGamepadAnalogStick;
using kite::addons::ui::KtMultiKey;
using kite::addons::ui::KtUICursor;
using kite::input::gamepad::KtGamepadInputID;
using kite::input::gamepad::KtGamepadModel;
using kite::input::gamepad::id::XInputID;
using kite::input::keyboard::KtKey;
using vellum::core::make;
using vellum::core::Ref;

// Builds a hotkey set from rows of key, verb and value. For the cursor verbs the value is the
// direction: cursor_h -1 is left and 1 right, cursor_v -1 is up and 1 down.
Ref<HotKeys> set(HotKeyType type,
                 const std::vector<std::tuple<std::string, std::string, int32_t>>& table) {
  auto list = std::make_shared<HotKeys::List>();
  for (const auto& [key, verb, value] : table) list->push_back(make<HotKey>(key, verb, value));
  return make<HotKeys>("t", type, list);
}

class UUCursorHelpersTest : public kite::addons::ui::testing::CursorFixture {
 protected:
  // The helpers under test read the shared OmniData::OMNI, so a fresh one is put in its place
  // after the base set-up. Tests can then overwrite its hotkeys and options freely, since TearDown
  // puts the saved object back before the base fixture is torn down.
  void SetUp() override {
    CursorFixture::SetUp();
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    OmniData::OMNI->options = testing::optionsOf({{"controls.device", "gamepad"}});
  }
  void TearDown() override {
    OmniData::OMNI = saved;
    CursorFixture::TearDown();
  }
  // A cursor over two boxes side by side, on the first.
  Ref<KtUICursor> cursorOverTwo() {
    // The cursor and both boxes must be in the state, and the boxes registered as widgets, before
    // the cursor is placed. Index 0 puts it on "a", so that one move to the right is logged as
    // "cursor_jump b".
    auto c = makeCursor();
    state()->add(c);
    auto a = box("a", 100, 100);
    auto b = box("b", 200, 100);
    state()->add(a);
    state()->add(b);
    c->addWidget(a);
    c->addWidget(b);
    c->findVisibleLocation(0);
    return c;
  }
  Ref<kite::KtState> state() { return kite::KtG::get_state(); }
  Ref<OmniData> saved;
};

TEST_F(UUCursorHelpersTest, KeysBoundFromCursorHAndCursorVMoveTheCursorThroughTheKeyboard) {
  OmniData::OMNI->the_hotkeys = set(
      HotKeyType::Keyboard,
      {{"j", "cursor_h", -1}, {"l", "cursor_h", 1}, {"k", "cursor_v", 1}, {"space", "accept", 1}});
  auto cursor = cursorOverTwo();
  // A keyboard set needs no pad, hence the null.
  GameInput::initCursor(cursor, nullptr, GameInput::LAST_INPUT_KEYBOARD);
  ASSERT_EQ(cursor->keysLeft->size(), 1u);
  // A single entry means that initCursor replaces the cursor's key lists instead of adding to
  // them; the right arrow pressed at the end of this test confirms it.
  ASSERT_EQ(cursor->keysRight->size(), 1u);
  EXPECT_EQ(cursor->keysRight->at(0)->input, KtKey::L);
  EXPECT_TRUE(cursor->keysUp->empty()) << "the set binds no cursor_v -1";
  ASSERT_EQ(cursor->keysDown->size(), 1u);
  EXPECT_EQ(cursor->keysDown->at(0)->input, KtKey::K) << "the Controls page's Down";
  EXPECT_TRUE(cursor->keysClick->empty()) << "a keyboard set's accept does not click";
  // Drops whatever placing and binding the cursor has logged, so that the comparison below sees
  // the key press alone.
  events.clear();
  key("keyDown", KtKey::L, 'l');
  step();
  key("keyUp", KtKey::L, 'l');
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"cursor_jump b"}));
  key("keyDown", KtKey::RIGHT);
  step();
  EXPECT_EQ(events.size(), 1u) << "the arrows are no longer bound";
}

// The binding's name decides the kind of input: "dpad_left" becomes a button,
// "left_analog_stick_x_plus" a stick direction, and an unknown name a button with input -1. Unlike
// the keyboard set, a gamepad set's accept does fill keysClick.
TEST_F(UUCursorHelpersTest, GamepadBindingsBecomeButtonsOrStickDirections) {
  OmniData::OMNI->the_hotkeys =
      set(HotKeyType::Gamepad, {{"dpad_left", "cursor_h", -1},
                                {"left_analog_stick_x_plus", "cursor_h", 1},
                                {"dpad_up", "cursor_v", -1},
                                {"no_such_button", "cursor_v", 1},
                                {"a", "accept", 1}});
  auto [device, pad] = plug();
  auto cursor = cursorOverTwo();
  GameInput::initCursor(cursor, pad, GameInput::LAST_INPUT_GAMEPAD);
  ASSERT_EQ(cursor->keysRight->size(), 1u);
  // The lists hold their entries by a common base type, so the cast is what tells a stick from a
  // button; it gives null for the wrong kind and the assertion then stops the test.
  auto stick = std::dynamic_pointer_cast<KtMultiGamepadAnalogStick>(cursor->keysRight->at(0));
  ASSERT_TRUE(stick);
  EXPECT_EQ(stick->gamepad, pad);
  auto none = std::dynamic_pointer_cast<KtMultiGamepad>(cursor->keysDown->at(0));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->input, -1) << "appended all the same, never fires";
  EXPECT_EQ(cursor->keysClick->at(0)->input, KtGamepadInputID::A);
  events.clear();
  device->setControlValue(0, 1);  // the standard layout's first axis: left stick x
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"cursor_jump b"}));

  // Set up while the mouse was used last (or nothing was: a screen set up between presses),
  // or with no pad given: hidden, but the inputs still read the cursor's pad, or a pad
  // player's next press would never reach the cursor.
  for (const auto& given : {pad, Ref<kite::input::gamepad::KtGamepad>()}) {
    // Only one pad is plugged in, so the null case must find that same pad by itself. The cursor
    // has been bound before, and binding it again replaces the old entries.
    GameInput::initCursor(cursor, given, GameInput::LAST_INPUT_MOUSE);
    EXPECT_FALSE(cursor->visible);
    auto left = std::dynamic_pointer_cast<KtMultiGamepad>(cursor->keysLeft->at(0));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->gamepad, pad) << (given ? "the pad given" : "no pad given");
  }
}

TEST_F(UUCursorHelpersTest, LastInputKind) {
  auto cursor = cursorOverTwo();
  cursor->set_visible(true);
  auto [device, pad] = plug();
  step();
  // The pointer's place is taken once as the baseline that checkLastInputMoved compares with. It
  // stays valid for the keyboard and gamepad cases only because the pointer does not move until
  // the last part of the test.
  auto [mx, my] = GameInput::pointerInWindow();
  EXPECT_EQ(GameInput::checkLastInputMoved(pad, cursor, mx, my), GameInput::LAST_INPUT_NONE)
      << "nothing";
  key("keyDown", KtKey::Q, 'q');
  step();
  EXPECT_EQ(GameInput::checkLastInputMoved(pad, cursor, mx, my), GameInput::LAST_INPUT_KEYBOARD);
  key("keyUp", KtKey::Q, 'q');
  // W and the pad's B button go down before the same step, so both are fresh when the check runs
  // and the result shows that the pad outranks the keyboard.
  key("keyDown", KtKey::W, 'w');
  device->setControlValue(XInputID::B, 1);
  step();
  EXPECT_EQ(GameInput::checkLastInputMoved(pad, cursor, mx, my), GameInput::LAST_INPUT_GAMEPAD)
      << "a key and a pad button together";
  // W is released and stepped through so that the last case starts from a new key press. B is
  // never released: it is still held at 1 while the mouse wins.
  key("keyUp", KtKey::W, 'w');
  step();
  // The mouse moves in the same step as a key press: the mouse wins and hides the cursor.
  cursor->set_visible(true);
  key("keyDown", KtKey::Q, 'q');
  stage->setPointerPosition(mx + 30, my + 20);
  step();
  // Visibility is read before and after the check because the check itself hides the cursor;
  // asking for the last input is not a pure query.
  EXPECT_TRUE(cursor->visible);
  EXPECT_EQ(GameInput::checkLastInputMoved(pad, cursor, mx, my), GameInput::LAST_INPUT_MOUSE);
  EXPECT_FALSE(cursor->visible);
}

TEST_F(UUCursorHelpersTest, GamepadCheckAdoptsAndDropsThePad) {
  OmniData::OMNI->the_hotkeys = set(HotKeyType::Gamepad, {{"dpad_left", "cursor_h", -1}});
  OmniData::OMNI->options = testing::optionsOf({{"controls.gamepad.model", "ps4"}});
  auto cursor = cursorOverTwo();
  auto manager = make<MagicButtonManager>();
  // With no pad plugged in and none held, the result is null.
  EXPECT_EQ(GameInput::gamepadCheck(nullptr, cursor, manager, nullptr, 0), nullptr)
      << "none active";
  // Plugging in a pad changes nothing on the cursor or manager by itself; it is the next
  // gamepadCheck that hands the pad to both and returns it for the caller to keep and pass in next
  // time.
  auto [device, pad] = plug();
  auto adopted =
      GameInput::gamepadCheck(nullptr, cursor, manager, nullptr, 0, GameInput::LAST_INPUT_GAMEPAD);
  EXPECT_EQ(adopted, pad);
  EXPECT_EQ(pad->model, KtGamepadModel::PS4) << "the model option replaces the detected one";
  EXPECT_EQ(cursor->get_gamepad(), pad);
  EXPECT_EQ(manager->gamepad, pad);
  // Adopting a pad also binds the cursor's inputs from the hotkey set: the single "dpad_left" row
  // gives one left entry, which reads the adopted pad.
  ASSERT_EQ(cursor->keysLeft->size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<KtMultiGamepad>(cursor->keysLeft->at(0))->gamepad, pad);
  EXPECT_EQ(GameInput::gamepadCheck(pad, cursor, manager, nullptr, 0), pad) << "kept";

  // Once the device is gone, the pad passed in no longer counts. The check returns null and takes
  // the pad away from cursor and manager, so a caller has to store the result rather than hold on
  // to its old pad. The cursor is made visible first, or the hiding could not be observed.
  vellum::ui::GameInput::removeDevice(device);
  cursor->set_visible(true);
  EXPECT_EQ(GameInput::gamepadCheck(pad, cursor, manager, nullptr, 0), nullptr);
  EXPECT_FALSE(cursor->active);
  EXPECT_FALSE(cursor->visible);
  EXPECT_EQ(cursor->get_gamepad(), nullptr);
  EXPECT_EQ(manager->gamepad, nullptr);
}

// The option text must match in full and in lower case. "PS4" is not "ps4", so it ends up with
// XINPUT like "auto" and the empty text, while both Xbox names map to XINPUT on purpose of the
// table.
TEST_F(UUCursorHelpersTest, GamepadModelFromTheOptionsMatchesExactly) {
  const std::pair<const char*, KtGamepadModel> cases[] = {
      {"xbox360", KtGamepadModel::XINPUT}, {"xbox1", KtGamepadModel::XINPUT},
      {"ps4", KtGamepadModel::PS4},        {"ouya", KtGamepadModel::OUYA},
      {"logitech", KtGamepadModel::LOGITECH}, {"auto", KtGamepadModel::XINPUT},
      {"PS4", KtGamepadModel::XINPUT},     {"", KtGamepadModel::XINPUT}};
  for (auto [text, model] : cases) {
    // The options object is replaced on every pass, so the model has to be read from the current
    // options at the time of the call.
    OmniData::OMNI->options = testing::optionsOf({{"controls.gamepad.model", text}});
    EXPECT_EQ(GameInput::getGamepadModelFromOptions(), model) << text;
  }
}

// These checks work from the name alone, so a plain TEST without cursor, pad or OmniData is
// enough.
TEST(UUInputNames, SticksAndAnalogInputs) {
  struct Case {
    const char* name;
    bool stick, analog;
  };
  // Case does not matter. A lone "stick" is neither kind and a lone "analog" is analog without
  // being a stick. A trigger counts by its whole name: "Left_Trigger" is analog, but
  // "left_trigger_button" is not.
  const Case cases[] = {{"left_analog_stick_x_minus", true, true},
                        {"RIGHT_ANALOG_STICK", true, true},
                        {"analog", false, true},
                        {"Left_Trigger", false, true},
                        {"left_trigger_button", false, false},
                        {"stick", false, false},
                        {"a", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(GameInput::isInputStick(c.name), c.stick) << c.name;
    EXPECT_EQ(GameInput::isInputAnalog(c.name), c.analog) << c.name;
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
