// The menus and their dialogs on the default window of 1280 x 720, beside their 800 x 600
// pictures: laid out in the shared unit, scaled by the height (1pt = 1.2 px) and centred across,
// each dialog's panel in the middle of the window and every shown button whole inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/IEventGetter.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUISubState.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/ui/Popup_NewGame.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::addons::ui::KtUI;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Holds the helpers that the tests combine: click() sends what a button would send, dialog() and
// innermost() find what opened, layoutOf() gets its widgets, and picture() and
// expectLaidOutForTheWindow() check it by image and by numbers.
class MenusWideWindowPictureTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    haveLocale();
    run({"-window", "1280x720"});
    ASSERT_GE(stepUntil<State_Title>(), 0);
    // The checks below read the size from KtG, so this makes sure that the window asked for is the
    // one in use.
    ASSERT_EQ(KtG::width, 1280);
    ASSERT_EQ(KtG::height, 720);
  }
  // The innermost open screen or dialog.
  Ref<kite::KtState> innermost() {
    // Follows the chain of sub-states to its end. With nothing open over the screen, the screen
    // itself is returned.
    Ref<kite::KtState> state = KtG::get_state();
    while (state && state->subState) state = state->subState;
    return state;
  }
  // The open dialog of class T, waiting up to a second for it.
  template <class T>
  Ref<T> dialog() {
    for (int i = 0; i < 60; ++i) {
      // The whole chain is searched before each step, so a dialog that is already open is returned
      // without a frame passing, and one with another dialog over it is found too.
      for (Ref<kite::KtState> s = KtG::get_state(); s; s = s->subState)
        if (auto found = cast<T>(s)) return found;
      step();
    }
    // Callers have to test the result, as null is the answer when no such dialog opened in 60
    // frames.
    return nullptr;
  }
  // Dialogs and full screens keep their layout in separate classes, so both casts are tried. Null
  // for anything else is caught by the first assertion of expectLaidOutForTheWindow().
  Ref<KtUI> layoutOf(const Ref<kite::KtState>& state) {
    if (auto sub = cast<kite::addons::ui::KtUISubState>(state)) return sub->_ui;
    if (auto screen = cast<kite::addons::ui::KtUIState>(state)) return screen->_ui;
    return nullptr;
  }
  // Sends the screen the event of a button directly, without moving the pointer. The first
  // parameter names the action and the rest are its arguments.
  void click(const Ref<kite::KtState>& on, std::initializer_list<Dynamic> params) {
    auto* getter = dynamic_cast<kite::addons::ui::IEventGetter*>(on.get());
    ASSERT_NE(getter, nullptr);
    getter->getEvent("click_button", nullptr, Dynamic(), Dynamic::array(params));
  }
  void closeInnermost() {
    // The cast fails when no dialog is open, because the innermost state is then the screen
    // itself, and the test reports that instead of closing it.
    auto dialog = cast<kite::KtSubState>(innermost());
    ASSERT_TRUE(dialog);
    dialog->close();
    step();
  }
  // The panel "back", when the layout has one, centred across the window; every shown button
  // of the layout whole inside the window.
  void expectLaidOutForTheWindow(const Ref<KtUI>& ui, const std::string& what) {
    ASSERT_TRUE(ui) << what;
    // A back as wide as the window is a backdrop and not a panel, so it is not checked for
    // centring.
    if (auto back = ui->getAsset("back"); back && back->get_width() < KtG::width) {
      // Widget positions are relative to the layout, so the layout's own offset is added to get
      // window positions.
      const double x = back->x + ui->x;
      EXPECT_NEAR(x + back->get_width() / 2, KtG::width / 2.0, 1.0) << what << ": off centre";
    }
    for (const auto& [name, widget] : ui->_asset_index) {
      // Hidden widgets and those that are not buttons may lie outside the window. The shown
      // buttons are held to its edges without tolerance.
      if (!widget || !widget->visible || !dynamic_cast<kite::addons::ui::IKtUIButton*>(widget.get()))
        continue;
      const double x = widget->x + ui->x, y = widget->y + ui->y;
      EXPECT_GE(x, 0) << what << "/" << name;
      EXPECT_GE(y, 0) << what << "/" << name;
      EXPECT_LE(x + widget->get_width(), KtG::width) << what << "/" << name;
      EXPECT_LE(y + widget->get_height(), KtG::height) << what << "/" << name;
    }
  }
  ::testing::AssertionResult picture(const std::string& golden) {
    // Gives a dialog just asked for time to open and come to rest. The pointer is hidden after
    // that, and one more step makes a frame without it.
    for (int i = 0; i < 40; ++i) step();
    KtG::mouse->set_visible(false);
    step();
    auto shot = make<vellum::display::BitmapData>(KtG::width, KtG::height, false, 0xFF000000u);
    shot->draw(*game);
    return matchesGolden(*shot, "tests/data/wide_" + golden + ".png");
  }
};

TEST_F(MenusWideWindowPictureTest, TheTitleAndTheOptions) {
  step();
  EXPECT_TRUE(picture("title"));  // beside tests/data/ui_state_title.png
  auto title = cast<State_Title>(KtG::get_state());
  ASSERT_TRUE(title);
  auto play = title->_ui->getAsset("btn_saves");
  ASSERT_TRUE(play);
  // 36 * 1.2 is 43.2, and a button's size is cut to whole pixels.
  EXPECT_EQ(play->get_height(), 43) << "36pt, whole pixels";
  expectLaidOutForTheWindow(title->_ui, "title");

  Main::openStateOptions(enums::GameState::Title);
  EXPECT_TRUE(picture("options"));
  expectLaidOutForTheWindow(layoutOf(innermost()), "options");
}

TEST_F(MenusWideWindowPictureTest, TheSaveScreenAndItsDialogs) {
  KtG::switchState(make<State_SaveMenu>());
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  EXPECT_TRUE(picture("save"));  // beside tests/data/ui_state_save.png
  auto menu = cast<State_SaveMenu>(KtG::get_state());
  ASSERT_TRUE(menu);
  expectLaidOutForTheWindow(menu->_ui, "save");
  // The slots stand centred: 520pt wide, their left edge at (1280 - 624) / 2.
  for (const char* slot : {"slot_1", "slot_2", "slot_3"}) {
    auto s = menu->_ui->getAsset(slot);
    ASSERT_TRUE(s) << slot;
    EXPECT_DOUBLE_EQ(s->x, 328) << slot;
  }

  click(menu, {Dynamic("locales")});
  EXPECT_TRUE(picture("locale"));  // beside tests/data/locale_chooser_french.png
  // Asked for only after picture(), whose frames give the chooser time to open. Before them the
  // innermost state could still be the menu.
  auto chooser = innermost();
  expectLaidOutForTheWindow(layoutOf(chooser), "language chooser");
  closeInnermost();

  click(menu, {Dynamic("new"), Dynamic(1)});
  // The dialog is kept by its class, since it is clicked again after another one has been opened
  // over it and closed.
  auto newGame = dialog<Popup_NewGame>();
  ASSERT_TRUE(newGame);
  EXPECT_TRUE(picture("newgame"));
  expectLaidOutForTheWindow(newGame->_ui, "new game");

  click(newGame, {Dynamic("custom")});
  EXPECT_TRUE(picture("newgamecustom"));  // beside tests/data/ui_popup_newgamecustom.png
  expectLaidOutForTheWindow(layoutOf(innermost()), "custom settings");
  // Closing the custom settings leaves the new game dialog on top again, ready for the next click.
  closeInnermost();

  // This choice leaves the menu altogether, so a new screen is awaited and not a dialog.
  click(newGame, {Dynamic("default")});
  ASSERT_GE(stepUntilSettled<State_YouGot>(), 0);
  EXPECT_TRUE(picture("yougot"));
  auto got = cast<State_YouGot>(KtG::get_state());
  ASSERT_TRUE(got);
  expectLaidOutForTheWindow(got->_ui, "you got");
  auto input = got->_ui->getAsset("text_input");
  ASSERT_TRUE(input);
  EXPECT_NEAR(input->x + input->get_width() / 2, 640, 1) << "the name field centred";
  // The field's design height of 420 gives 504 pixels, and only the vertical place is free of the
  // centring offset.
  EXPECT_DOUBLE_EQ(input->y, 420 * 1.2);
}

}  // namespace
}  // namespace com::corvanta::vexil
