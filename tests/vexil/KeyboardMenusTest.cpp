// The menus by the keyboard's bound keys alone, in the game's own start-up: the cursor keys
// ("cursor_h", the arrows) move the finger, "click" (Enter) presses what it points at, and
// "back" (Backspace) cancels a dialog as the pad's menu cancel does. The title, the save menu,
// the new-game dialog and the options with one of their pages; a page that binds no actions
// of its own closed by the pad's cancel; and the options rebuilt twice by a window size the
// video page chose and its cancel put back.
#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "vellum/ui/GameInput.h"
#include "ScriptedPad.h"
#include "vexil/WindowStartUpFixture.h"
#include "vexil/data/HandState.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/ui/Popup_NewGame.h"
#include "vexil/ui/Popup_Options_SubMenu.h"
#include "vexil/ui/Popup_Options_SubMenu_Video.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::input::keyboard::KtKey;
using vellum::core::cast;

class KeyboardMenusTest : public testing::WindowStartUpFixture {
 protected:
  void SetUp() override {
    WindowStartUpFixture::SetUp();
    startAtTitleWith({"-window", "800x600"});
  }
  void TearDown() override {
    title = nullptr;
    options = nullptr;
    Popup_Options_SubMenu_Video::cancelWaitForClose = false;
    WindowStartUpFixture::TearDown();
  }
  // Steps until the state's dialog is a T that has its layout; none after `limit` steps.
  template <class T>
  vellum::core::Ref<T> dialogOf(const vellum::core::Ref<kite::KtState>& state, int limit = 60) {
    for (int i = 0; i < limit; ++i) {
      auto d = state ? cast<T>(state->subState) : nullptr;
      if (d && d->_ui) {
        step();
        return d;
      }
      step();
    }
    return nullptr;
  }
  // From the title, by the arrows and Enter: the options, then their audio page.
  void openAudioPageByKeys() {
    title = cast<State_Title>(KtG::get_state());
    ASSERT_TRUE(title);
    ASSERT_TRUE(cursorTo(title->cursor, widget(title->_ui, "btn_options"), KtKey::DOWN));
    tap(KtKey::ENTER);
    options = dialogOf<State_Options>(title);
    ASSERT_TRUE(options) << "Enter opened the options";
    ASSERT_TRUE(cursorTo(options->cursor, widget(options->_ui, "btn_audio")));
    tap(KtKey::ENTER);
    ASSERT_TRUE(dialogOf<Popup_Options_SubMenu>(options)) << "Enter opened the audio page";
  }
  // The options over the title built again after a window change, a few steps after they
  // have their layout (the page they reopen loads in those); none after `limit` steps.
  vellum::core::Ref<State_Options> rebuiltOptions(const vellum::core::Ref<State_Title>& before,
                                                  int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      step();
      auto now = cast<State_Title>(KtG::get_state());
      auto popup = now && now != before ? cast<State_Options>(now->subState) : nullptr;
      if (!popup || !popup->_ui) continue;
      for (int j = 0; j < 10; ++j) step();
      return popup;
    }
    return nullptr;
  }
  vellum::core::Ref<State_Title> title;
  vellum::core::Ref<State_Options> options;
};

// The title's Play, the save menu's new game on slot 1, and the dialog's cancel.
TEST_F(KeyboardMenusTest, TheTitleTheSaveMenuAndADialogGoByTheBoundKeys) {
  title = cast<State_Title>(KtG::get_state());
  ASSERT_TRUE(title);
  ASSERT_TRUE(cursorTo(title->cursor, widget(title->_ui, "btn_saves")))
      << "the arrows move the title's finger onto Play";
  tap(KtKey::ENTER);
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0) << "Enter pressed Play";

  auto menu = cast<State_SaveMenu>(KtG::get_state());
  ASSERT_TRUE(menu);
  ASSERT_TRUE(cursorTo(menu->cursor, widget(menu->_ui, "slot_1/btn_new")))
      << "the arrows reach a slot's new game";
  tap(KtKey::ENTER);
  auto dialog = dialogOf<Popup_NewGame>(menu);
  ASSERT_TRUE(dialog) << "Enter opened the new-game dialog";

  tap(KtKey::BACKSPACE);
  for (int i = 0; i < 10 && menu->subState; ++i) step();
  EXPECT_EQ(menu->subState, nullptr) << "\"back\" cancelled the dialog";
  EXPECT_FALSE(menu->start_load) << "a cancel starts nothing";
  EXPECT_EQ(KtG::get_state(), menu);
}

// The save menu's bound Back leaves for the title as its Back button does, once no dialog
// stands over it: with the new-game dialog open, Back cancels the dialog alone.
TEST_F(KeyboardMenusTest, TheSaveMenusBoundBackLeavesForTheTitleOnceNoDialogIsOpen) {
  title = cast<State_Title>(KtG::get_state());
  ASSERT_TRUE(title);
  ASSERT_TRUE(cursorTo(title->cursor, widget(title->_ui, "btn_saves")));
  tap(KtKey::ENTER);
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  auto menu = cast<State_SaveMenu>(KtG::get_state());
  ASSERT_TRUE(menu);
  ASSERT_TRUE(cursorTo(menu->cursor, widget(menu->_ui, "slot_1/btn_new")));
  tap(KtKey::ENTER);
  ASSERT_TRUE(dialogOf<Popup_NewGame>(menu));
  tap(KtKey::BACKSPACE);
  for (int i = 0; i < 10 && menu->subState; ++i) step();
  ASSERT_EQ(menu->subState, nullptr);
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(KtG::get_state(), menu) << "the dialog's Back left the menu where it was";

  tap(KtKey::BACKSPACE);
  EXPECT_GE(stepUntilSettled<State_Title>(), 0) << "Back left for the title";
  EXPECT_NE(KtG::get_state(), menu);
}

// The title's Options and a page of them opened, the page left by "back" and the root closed
// by "back" too.
TEST_F(KeyboardMenusTest, TheOptionsGoByTheBoundKeys) {
  ASSERT_NO_FATAL_FAILURE(openAudioPageByKeys());
  tap(KtKey::BACKSPACE);
  for (int i = 0; i < 10 && options->subState; ++i) step();
  EXPECT_EQ(options->subState, nullptr) << "\"back\" cancelled the page";
  EXPECT_EQ(title->subState, options) << "one dialog at a time";

  for (int i = 0; i < 10; ++i) step();
  tap(KtKey::BACKSPACE);
  for (int i = 0; i < 30 && title->subState; ++i) step();
  EXPECT_EQ(title->subState, nullptr) << "\"back\" closed the options";
}

TEST_F(KeyboardMenusTest, AnOptionsPageClosesByThePadsCancel) {
  // A player who chose the keys, with a pad attached: the pad is not taken as the device.
  OmniData::OMNI->options->set("controls.device", std::string("keyboard"));
  OmniData::OMNI->options->set(HandState::DEVICE_CHOSEN, true);
  ScriptedPad pad([this] { step(); }, true);
  pad.pressA();
  ASSERT_NO_FATAL_FAILURE(openAudioPageByKeys());
  pad.press(kite::input::gamepad::id::XInputID::B);
  for (int i = 0; i < 10 && options->subState; ++i) step();
  EXPECT_EQ(options->subState, nullptr) << "the pad's cancel closed the page";
  EXPECT_EQ(title->subState, options);
  vellum::ui::GameInput::removeAllDevices();
}

// A size chosen on the video page rebuilds the title and the options; Backspace there cancels
// it, which rebuilds them again under a page that closes itself as it loads. The options left
// then still go by the keys: Enter opens a page, Backspace closes it and then the options.
TEST_F(KeyboardMenusTest, TheOptionsStillGoByTheKeysAfterTheVideoPagePutTheWindowBack) {
  title = cast<State_Title>(KtG::get_state());
  ASSERT_TRUE(title);
  ASSERT_TRUE(cursorTo(title->cursor, widget(title->_ui, "btn_options"), KtKey::DOWN));
  tap(KtKey::ENTER);
  options = dialogOf<State_Options>(title);
  ASSERT_TRUE(options);
  // The menu's column goes by direction: Down to Video.
  ASSERT_TRUE(cursorTo(options->cursor, widget(options->_ui, "btn_video"), KtKey::DOWN));
  tap(KtKey::ENTER);
  auto page = dialogOf<Popup_Options_SubMenu_Video>(options);
  ASSERT_TRUE(page) << "Enter opened the video page";
  // The size's radio clicked, as the group reports it.
  auto wide = cast<kite::addons::ui::KtUIRadioGroup>(page->_ui->getAsset("radio_screen_size_hd"));
  ASSERT_TRUE(wide);
  wide->set_selectedId(std::string("1024,576"));
  page->getEvent("click_radio_group", wide, vellum::core::Dynamic("1024,576"),
                 vellum::core::Dynamic::array({"video.screen.size", "hd"}));
  ASSERT_EQ(KtG::width, 1024);

  options = rebuiltOptions(title);
  ASSERT_TRUE(options) << "the options came back over the title built again";
  title = cast<State_Title>(KtG::get_state());
  ASSERT_TRUE(cast<Popup_Options_SubMenu_Video>(options->subState));
  tap(KtKey::BACKSPACE);
  EXPECT_EQ(KtG::width, 800) << "Backspace cancelled the size";
  options = rebuiltOptions(title);
  ASSERT_TRUE(options) << "and the options came back again";
  title = cast<State_Title>(KtG::get_state());
  for (int i = 0; i < 30 && options->subState; ++i) step();
  ASSERT_EQ(options->subState, nullptr) << "the page the cancel rebuilt closed itself";
  EXPECT_FALSE(Popup_Options_SubMenu_Video::cancelWaitForClose);

  ASSERT_TRUE(cursorTo(options->cursor, widget(options->_ui, "btn_audio"), KtKey::UP))
      << "the arrows still move the finger";
  tap(KtKey::ENTER);
  ASSERT_TRUE(dialogOf<Popup_Options_SubMenu>(options)) << "Enter opened the audio page";
  tap(KtKey::BACKSPACE);
  for (int i = 0; i < 10 && options->subState; ++i) step();
  EXPECT_EQ(options->subState, nullptr) << "Backspace cancelled the page";
  for (int i = 0; i < 10; ++i) step();
  tap(KtKey::BACKSPACE);
  for (int i = 0; i < 30 && title->subState; ++i) step();
  EXPECT_EQ(title->subState, nullptr) << "Backspace closed the options";
}

}  // namespace
}  // namespace com::corvanta::vexil
