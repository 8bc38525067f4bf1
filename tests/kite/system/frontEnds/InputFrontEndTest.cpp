/*
 * Checks how the input front end lists its devices, swaps the mouse and resets on a state switch,
 * and how key states advance. Starting the game fills the list with keyboard, mouse, touches and
 * gamepads, in that order. The fixture's key() sends an event that sets a key's state, and later
 * update() calls settle the "just" states, so the number of updates between checks matters.
 */
#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/input/IKtInputManager.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/touch/KtTouchManager.h"
#include "kite/system/frontEnds/InputFrontEnd.h"

namespace kite::testing {
namespace {

using kite::input::keyboard::KtKeyboard;
using kite::input::mouse::KtMouse;
using vellum::core::make;
using vellum::core::Ref;

// Registered at the end of the file under a simple name other than KtMouse, which is what lets add
// list it beside a plain mouse.
class KtUIMouse : public KtMouse {
  VELLUM_CLASS(KtUIMouse)
};

class InputFrontEndTest : public GameFixture {};

TEST_F(InputFrontEndTest, InitRegistersTheFourDevicesOnce) {
  start(&LoggingState::staticClass());
  const auto& list = KtG::inputs->list;
  ASSERT_EQ(list.size(), 4u) << "the mouse goes through add twice and is listed once";
  EXPECT_EQ(list[0].get(), KtG::keys.get());
  EXPECT_EQ(list[1].get(), KtG::mouse.get());
  EXPECT_EQ(list[2].get(), KtG::touches.get());
  EXPECT_EQ(list[3].get(), KtG::gamepads.get());
  EXPECT_EQ(KtG::mouse->cursorContainer(), game->_inputContainer.get());

  auto second = make<KtKeyboard>();
  // The argument comes back even when its class name is already listed, so the return value does
  // not show whether it was added.
  EXPECT_EQ(KtG::inputs->add(second), second);
  EXPECT_EQ(list.size(), 4u);
  auto actions = make<kite::input::actions::KtActionManager>();
  KtG::inputs->add(actions);
  EXPECT_EQ(list.size(), 5u);
  EXPECT_EQ(list[4].get(), actions.get());
}

TEST_F(InputFrontEndTest, UIMouseIsAddedButReplaceKeepsThePlace) {
  start(&LoggingState::staticClass());
  auto old = KtG::mouse;
  auto ui = make<KtUIMouse>();
  // The new mouse takes over slot 1, so the order of the devices stays as it was.
  EXPECT_EQ(KtG::set_mouse(ui), ui);
  ASSERT_EQ(KtG::inputs->list.size(), 4u);
  EXPECT_EQ(KtG::inputs->list[1].get(), ui.get());
  EXPECT_EQ(old->cursorContainer(), nullptr) << "the hub destroyed the old mouse";

  // A mouse that is not listed cannot be replaced: the hub keeps the current one.
  KtG::inputs->list[1] = make<KtMouse>();
  auto other = make<KtUIMouse>();
  EXPECT_EQ(KtG::set_mouse(other), ui);
  EXPECT_EQ(KtG::inputs->replace<KtMouse>(other, ui), nullptr);

  auto plain = make<kite::system::frontEnds::InputFrontEnd>();
  plain->add(make<KtMouse>());
  plain->add(make<KtUIMouse>());
  EXPECT_EQ(plain->list.size(), 2u) << "different simple names both come in through add";
}

TEST_F(InputFrontEndTest, StateSwitchResetsOnlyWhenAskedTo) {
  start(&LoggingState::staticClass());
  key("keyDown", 32);
  KtG::inputs->resetOnStateSwitch = false;
  KtG::inputs->onStateSwitch();
  EXPECT_TRUE(KtG::keys->pressed->check(32));
  KtG::inputs->resetOnStateSwitch = true;
  // A reset does not jump straight to RELEASED: the held key first counts as just released, and
  // needs two updates to settle.
  KtG::inputs->onStateSwitch();
  EXPECT_TRUE(KtG::keys->justReleased->check(32));
  KtG::inputs->update();  // the step that sees the release
  EXPECT_TRUE(KtG::keys->justReleased->check(32));
  KtG::inputs->update();
  EXPECT_EQ(KtG::keys->getKey(32)->current, kite::input::KtInputState::RELEASED);
}

TEST_F(InputFrontEndTest, DisabledKeyboardIgnoresKeyEvents) {
  start(&LoggingState::staticClass());
  KtG::keys->enabled = false;
  key("keyDown", 40);
  // An event that arrives while the keyboard is disabled is dropped, not queued, so the key has to
  // be sent again after enabling.
  EXPECT_FALSE(KtG::keys->pressed->check(40));
  KtG::keys->enabled = true;
  key("keyDown", 40);
  EXPECT_TRUE(KtG::keys->justPressed->check(40));
  KtG::keys->update();  // the step that sees the press
  EXPECT_TRUE(KtG::keys->justPressed->check(40));
  KtG::keys->update();
  EXPECT_EQ(KtG::keys->getKey(40)->current, kite::input::KtInputState::PRESSED);
  key("keyUp", 40);
  EXPECT_TRUE(KtG::keys->justReleased->check(40));
  // Codes outside the range of known keys answer false.
  EXPECT_FALSE(KtG::keys->pressed->check(-1));
  EXPECT_FALSE(KtG::keys->pressed->check(100000));
}

}  // namespace
}  // namespace kite::testing

// The last part of this name is the simple name that add compares, so it must stay different from
// "KtMouse".
VELLUM_DEFINE_CLASS(kite::testing::KtUIMouse, "kite.addons.ui.KtUIMouse",
                    kite::input::mouse::KtMouse) {}
