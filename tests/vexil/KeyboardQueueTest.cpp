// The bound keys from the platform's queue, as a desktop sends them (a key's press and release
// often in one frame), through the application's loop into the game's own start-up: the
// vertical keys move the finger as the pad's cursor does, the first menu key of a screen shows
// the finger on the first widget as it stands, one Return presses what the finger shows (also
// on a window tall enough to be drawn magnified), Back closes the tips, and Menu opens the
// world map's menu as the pad's menu button does.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/scaleModes/ShaderScaleMode.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/WindowStartUpFixture.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/ui/Popup_NewGame.h"
#include "vexil/ui/Popup_OverworldMenu.h"
#include "vexil/ui/Popup_Tips.h"
#include "vexil/util/IVEXILState.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Ref;

class KeyboardQueueTest : public testing::WindowStartUpFixture {
 protected:
  void TearDown() override {
    title = nullptr;
    WindowStartUpFixture::TearDown();
  }
  void startAtTitle(const std::vector<std::string>& args = {"-window", "800x600"}) {
    ASSERT_NO_FATAL_FAILURE(startAtTitleWith(args));
    title = cast<State_Title>(KtG::get_state());
    ASSERT_TRUE(title);
  }
  void tapQueued(SDL_Keycode sym, SDL_Scancode scan) { tapQueuedKey(sym, scan); }
  void down() { tapQueued(SDLK_DOWN, SDL_SCANCODE_DOWN); }
  void up() { tapQueued(SDLK_UP, SDL_SCANCODE_UP); }
  void enter() { tapQueued(SDLK_RETURN, SDL_SCANCODE_RETURN); }
  void back() { tapQueued(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE); }
  // The widget the state's finger shows; null while it is hidden.
  static kite::addons::ui::IKtUIWidget* shown(const Ref<kite::KtState>& state) {
    auto* ui = dynamic_cast<IVEXILState*>(state.get());
    auto cursor = ui ? ui->get_cursor() : nullptr;
    return cursor && cursor->visible ? cursor->getCurrentWidget().get() : nullptr;
  }
  static kite::addons::ui::IKtUIWidget* widgetOf(const Ref<kite::KtState>& state,
                                                 const std::string& name) {
    auto* ui = dynamic_cast<IVEXILState*>(state.get());
    return dynamic_cast<kite::addons::ui::IKtUIWidget*>(
        widget(ui ? ui->get__ui() : nullptr, name).get());
  }
  // The pointer away from every widget, as a player's mouse left at the window's corner.
  void pointerAside() {
    window().get_stage()->setPointerPosition(2, 2);
    loopStep();
  }
  // Steps until the state's dialog is a T with its layout and ready for keys.
  template <class T>
  Ref<T> dialogOf(const Ref<kite::KtState>& state) {
    for (int i = 0; i < 60; ++i) {
      auto d = state ? cast<T>(state->subState) : nullptr;
      if (d && d->_ui) {
        for (int j = 0; j < 12; ++j) loopStep();
        return d;
      }
      loopStep();
    }
    return nullptr;
  }
  // Return until the state is a settled T: the first may show the finger, the next presses.
  template <class T>
  Ref<T> returnUntil() {
    for (int i = 0; i < 3 && !cast<T>(KtG::get_state()); ++i) {
      enter();
      for (int j = 0; j < 30 && !cast<T>(KtG::get_state()); ++j) loopStep();
    }
    if (stepUntilSettled<T>() < 0) return nullptr;
    for (int j = 0; j < 12; ++j) loopStep();
    return cast<T>(KtG::get_state());
  }
  // The title on a 1920 x 1440 window, which shows the game's 1,080 rows magnified, the finger
  // on Options by the keys.
  void magnifiedWithFingerOnOptions() {
    ASSERT_NO_FATAL_FAILURE(startAtTitle());
    Main::setScreenSource([] { return vellum::geom::Point{2560, 1600}; });
    Main::setWindowSize(1920, 1440, false, false);
    ASSERT_EQ(window().get_height(), 1440);
    ASSERT_TRUE(cast<kite::system::scaleModes::ShaderScaleMode>(KtG::scaleMode))
        << "drawn magnified";
    ASSERT_EQ(KtG::height, 1080);
    pointerAside();
    down();
    down();
    ASSERT_EQ(shown(title), widgetOf(title, "btn_options"));
  }
  // The window's pointer stands on the widget's centre as the magnified window shows it.
  void pointerWhereTheWindowShows(kite::addons::ui::IKtUIWidget* widget) {
    auto* sprite = dynamic_cast<kite::KtObject*>(widget);
    ASSERT_TRUE(sprite);
    const double scale = window().get_height() / double(KtG::height);
    EXPECT_NEAR(window().get_stage()->get_mouseX(), (sprite->x + widget->get_width() / 2) * scale, 2);
    EXPECT_NEAR(window().get_stage()->get_mouseY(), (sprite->y + widget->get_height() / 2) * scale, 2);
  }
  Ref<State_Title> title;
};

TEST_F(KeyboardQueueTest, TheVerticalKeysMoveTheFingerAsThePadsCursorDoes) {
  ASSERT_NO_FATAL_FAILURE(startAtTitle());
  pointerAside();
  ASSERT_EQ(shown(title), nullptr) << "a mouse player's screen shows no finger";
  down();
  EXPECT_EQ(shown(title), widgetOf(title, "btn_saves")) << "the first key shows the finger";
  down();
  EXPECT_EQ(shown(title), widgetOf(title, "btn_options"));
  down();
  EXPECT_EQ(shown(title), widgetOf(title, "btn_quit"));
  up();
  EXPECT_EQ(shown(title), widgetOf(title, "btn_options"));
}

// While the finger shows, the pointer goes with it: the one button lit is the one the next
// press presses. The pointer a Return left on Options stayed there and kept it lit while the
// finger went on (two buttons lit); back from the options, the finger on Options takes it along
// again.
TEST_F(KeyboardQueueTest, ThePointerGoesWithTheFingerSoOnlyItsButtonIsLit) {
  ASSERT_NO_FATAL_FAILURE(startAtTitle());
  pointerAside();
  auto status = [&](const char* id) {
    auto* button = dynamic_cast<kite::addons::ui::KtUITypedButton*>(widgetOf(title, id));
    return button ? button->get_status() : -1;
  };
  auto pointerOn = [&](const char* id) {
    auto* widget = widgetOf(title, id);
    auto* sprite = dynamic_cast<kite::KtObject*>(widget);
    if (!sprite) return false;
    const auto& mouse = KtG::mouse;
    return mouse->x >= sprite->x && mouse->x < sprite->x + widget->get_width() &&
           mouse->y >= sprite->y && mouse->y < sprite->y + widget->get_height();
  };
  using kite::ui::KtTypedButtonBase;
  down();
  down();
  ASSERT_EQ(shown(title), widgetOf(title, "btn_options"));
  EXPECT_TRUE(pointerOn("btn_options"));
  EXPECT_EQ(status("btn_options"), KtTypedButtonBase::HIGHLIGHT);
  EXPECT_EQ(status("btn_saves"), KtTypedButtonBase::NORMAL) << "the pointer left Play";
  enter();
  ASSERT_TRUE(dialogOf<State_Options>(title));
  back();
  for (int i = 0; i < 10 && title->subState; ++i) loopStep();
  ASSERT_EQ(title->subState, nullptr);
  loopStep();
  ASSERT_EQ(shown(title), widgetOf(title, "btn_options"));
  EXPECT_TRUE(pointerOn("btn_options")) << "back with the finger from the options' own";
  down();
  ASSERT_EQ(shown(title), widgetOf(title, "btn_quit"));
  EXPECT_TRUE(pointerOn("btn_quit"));
  EXPECT_EQ(status("btn_quit"), KtTypedButtonBase::HIGHLIGHT);
  EXPECT_EQ(status("btn_options"), KtTypedButtonBase::NORMAL) << "two buttons lit";
}

// A dialog that opens by itself leaves the pointer where the player left it, after a hot key
// too: "The next wave", "A gift of psi" and the battle's end, opened seconds after a speed key
// or the zap's, warped a mouse player's pointer onto their buttons, a key being the last input.
// The hand still shows on the dialog's button, for a keys player, and the first arrow takes
// the pointer along again.
TEST_F(KeyboardQueueTest, ADialogOpeningByItselfAfterAHotKeyMovesNoPointer) {
  ASSERT_NO_FATAL_FAILURE(startAtTitle());
  pointerAside();
  const int32_t x = KtG::mouse->x, y = KtG::mouse->y;
  tapQueued(SDLK_SPACE, SDL_SCANCODE_SPACE);
  for (int i = 0; i < 30; ++i) loopStep();
  auto dialog = vellum::core::make<Popup_Confirmation>(
      "Passed", "", std::string("passed"), Popup_Confirmation::Button{"$MISC_OK", "ok"});
  title->openSubState(dialog);
  for (int i = 0; i < 30; ++i) loopStep();
  ASSERT_EQ(title->subState, dialog);
  auto* ok = widgetOf(dialog, "btn_affirm");
  EXPECT_EQ(shown(dialog), ok) << "the hand on its button";
  EXPECT_EQ(KtG::mouse->x, x) << "the pointer was moved";
  EXPECT_EQ(KtG::mouse->y, y);
  down();
  auto* sprite = dynamic_cast<kite::KtObject*>(ok);
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(KtG::mouse->x >= sprite->x && KtG::mouse->x < sprite->x + ok->get_width() &&
              KtG::mouse->y >= sprite->y && KtG::mouse->y < sprite->y + ok->get_height())
      << "the arrow took the pointer along";
}

// Return where neither the finger nor the pointer is on anything presses where the pointer
// is (a battle square stands in no list of the finger's) and shows the finger; the next Return
// presses the finger's widget at once, wherever the pointer stood.
TEST_F(KeyboardQueueTest, OneReturnPressesWhatTheFingerShows) {
  ASSERT_NO_FATAL_FAILURE(startAtTitle());
  pointerAside();
  using vellum::events::MouseEvent;
  std::vector<std::string> pressed;
  auto listener = vellum::events::Listener([&](vellum::events::Event& e) {
    auto& m = static_cast<MouseEvent&>(e);
    pressed.push_back(e.type() + " " + std::to_string(int(m.localX)) + "," +
                      std::to_string(int(m.localY)));
  });
  auto stage = window().get_stage();
  stage->addEventListener(MouseEvent::MOUSE_DOWN, listener);
  stage->addEventListener(MouseEvent::MOUSE_UP, listener);
  enter();
  stage->removeEventListener(MouseEvent::MOUSE_DOWN, listener);
  stage->removeEventListener(MouseEvent::MOUSE_UP, listener);
  EXPECT_EQ(pressed, (std::vector<std::string>{"mouseDown 2,2", "mouseUp 2,2"}))
      << "Return pressed and let go where the pointer is";
  EXPECT_EQ(shown(title), widgetOf(title, "btn_saves")) << "Return showed the finger";
  EXPECT_EQ(title->subState, nullptr) << "nothing stands at the pointer";
  down();
  ASSERT_EQ(shown(title), widgetOf(title, "btn_options"));
  enter();
  EXPECT_TRUE(dialogOf<State_Options>(title)) << "one Return opened the options";
}

// A dialog that places its buttons after its layout was listed (the new-game dialog's Cancel
// stands at the corner until its mode moves it): the first key shows the finger on the first
// button as they stand now, and Back closes it.
TEST_F(KeyboardQueueTest, TheFirstKeyOfADialogShowsTheFingerOnItsFirstButtonAsItStands) {
  ASSERT_NO_FATAL_FAILURE(startAtTitle());
  down();
  enter();
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0) << "Play";
  auto menu = cast<State_SaveMenu>(KtG::get_state());
  ASSERT_TRUE(cursorTo(menu->cursor, widget(menu->_ui, "slot_1/btn_new")));
  enter();
  auto dialog = dialogOf<Popup_NewGame>(menu);
  ASSERT_TRUE(dialog) << "one Return opened the new-game dialog";
  pointerAside();
  down();
  EXPECT_EQ(shown(dialog), widgetOf(dialog, "btn_default"));
  auto* finger = dialog->cursor.get();
  auto* button = dynamic_cast<kite::KtObject*>(widgetOf(dialog, "btn_default"));
  ASSERT_TRUE(button);
  EXPECT_NEAR(finger->y + finger->get_height() / 2, button->y + button->get_height() / 2, 1)
      << "beside the button, not where it stood before";
  back();
  for (int i = 0; i < 10 && menu->subState; ++i) loopStep();
  EXPECT_EQ(menu->subState, nullptr) << "Back closed the dialog";
}

TEST_F(KeyboardQueueTest, BackClosesTheTipsAsTheirCloseDoes) {
  ASSERT_NO_FATAL_FAILURE(startAtTitle());
  title->openSubState(vellum::core::make<Popup_Tips>());
  ASSERT_TRUE(dialogOf<Popup_Tips>(title));
  back();
  for (int i = 0; i < 10 && title->subState; ++i) loopStep();
  EXPECT_EQ(title->subState, nullptr);
}

// Above 1,080 rows the game is drawn magnified: the pointer goes where the window shows the
// button, not to its game pixel, for the keyboard's Return and the pad's select alike.
TEST_F(KeyboardQueueTest, OnAMagnifiedWindowOneReturnPressesWhereTheFingerShows) {
  ASSERT_NO_FATAL_FAILURE(magnifiedWithFingerOnOptions());
  // Where the press is made: the options' own finger takes the pointer along once they show.
  using vellum::events::MouseEvent;
  std::vector<std::pair<double, double>> pressed;
  auto listener = vellum::events::Listener([&](vellum::events::Event& e) {
    auto& m = static_cast<MouseEvent&>(e);
    pressed.emplace_back(m.localX, m.localY);
  });
  auto stage = window().get_stage();
  stage->addEventListener(MouseEvent::MOUSE_DOWN, listener);
  enter();
  stage->removeEventListener(MouseEvent::MOUSE_DOWN, listener);
  auto* widget = widgetOf(title, "btn_options");
  auto* options = dynamic_cast<kite::KtObject*>(widget);
  ASSERT_TRUE(options);
  ASSERT_EQ(pressed.size(), 1u);
  const double scale = window().get_height() / double(KtG::height);
  EXPECT_NEAR(pressed[0].first, (options->x + widget->get_width() / 2) * scale, 2);
  EXPECT_NEAR(pressed[0].second, (options->y + widget->get_height() / 2) * scale, 2);
  EXPECT_TRUE(dialogOf<State_Options>(title)) << "one Return opened the options";
}

TEST_F(KeyboardQueueTest, OnAMagnifiedWindowThePadsSelectPressesWhereTheFingerShows) {
  ASSERT_NO_FATAL_FAILURE(magnifiedWithFingerOnOptions());
  ASSERT_TRUE(title->module && title->module->aCursorSelect);
  title->onActionDigital(*title->module->aCursorSelect);
  loopStep();
  EXPECT_NO_FATAL_FAILURE(pointerWhereTheWindowShows(widgetOf(title, "btn_options")));
  EXPECT_TRUE(dialogOf<State_Options>(title)) << "the pad's select opened the options";
}

// From the title to the world map by Return alone; there Menu (Escape) opens its menu and
// Back closes it.
TEST_F(KeyboardQueueTest, TheRoadToTheWorldMapGoesByReturnAndItsMenuByMenuAndBack) {
  ASSERT_NO_FATAL_FAILURE(startAtTitle());
  pointerAside();
  auto menu = returnUntil<State_SaveMenu>();
  ASSERT_TRUE(menu);
  pointerAside();
  enter();
  enter();
  auto dialog = dialogOf<Popup_NewGame>(menu);
  ASSERT_TRUE(dialog) << "the first slot's new game";
  pointerAside();
  ASSERT_TRUE(returnUntil<State_YouGot>()) << "the default settings";
  pointerAside();
  auto map = returnUntil<State_Overworld>();
  ASSERT_TRUE(map);
  tapQueued(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(dialogOf<Popup_OverworldMenu>(map)) << "Menu opened the map's menu";
  back();
  for (int i = 0; i < 10 && map->subState; ++i) loopStep();
  EXPECT_EQ(map->subState, nullptr) << "Back closed it";
}

}  // namespace
}  // namespace com::corvanta::vexil
