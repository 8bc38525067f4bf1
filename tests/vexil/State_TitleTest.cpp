// The title screen reached through the start-up: its texts, its buttons by mouse, keyboard, pad
// and event, and its picture.
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_Title.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "TestFiles.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "GoldenImage.h"
#include "ScriptedPad.h"
#include "colloquy/Controller.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/Lib.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Stage.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/StateError.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/ui/Popup_Goodies.h"
#include "vexil/ui/Popup_Radios.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using loom::graphics::RendererType;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::Lib;

// Fixture for the tests that act on a running title screen. Each test starts the program, and the
// helpers then work on whatever state is current: title() looks it up, text() reads a text widget
// from its UI, and click() hands it a button event directly. What a call starts, such as a state
// switch or a sub-state, shows after step(), so the tests step between acting and checking.
class State_TitleTest : public testing::StartUpFixture {
 protected:
  // startAtTitle() reports failure by a negative number. The assertion leaves SetUp there, and
  // gtest then skips the test's body, so no test runs against a missing title.
  void SetUp() override {
    StartUpFixture::SetUp();
    ASSERT_GE(startAtTitle(), 0);
    step();
  }
  // Looked up anew at each call, so after a switchState and a step it gives the new title and not
  // the one SetUp reached. It is null once another kind of state is current, which is how
  // TheButtonsActions can tell that the title is still up. A test that needs one title over a
  // switch must keep its own Ref.
  Ref<State_Title> title() { return cast<State_Title>(KtG::get_state()); }
  // The callers use the result without a null check, so the name must be that of a text widget in
  // the current title's UI.
  Ref<kite::addons::ui::KtUIText> text(const char* name) {
    return cast<kite::addons::ui::KtUIText>(title()->_ui->getAsset(name));
  }
  // Sends what a pressed button sends, with the action as the first entry of the parameters.
  // Pointer, hit test and virtual mouse are left out, so these tests cover the reaction alone; the
  // mouse, keyboard and pad tests cover the way to it.
  void click(const std::string& action) {
    title()->getEvent("click_button", nullptr, Dynamic(),
                      Dynamic::array({Dynamic(action)}));
  }
};

// Checks the title twice: as started, without a mod, and again on a second title made after the
// mod's statics are set. The mod line is hidden as well as empty in the first case, so both its
// text and its visibility are compared.
TEST_F(State_TitleTest, ShowsVersionRenderModeAndNoModLineAndPlaysTheTitleMusic) {
  EXPECT_EQ(text("text_version_2")->text, "EV1 2.0.5c kite") << "the fallback version and meta";
  EXPECT_EQ(text("text_render")->text, "") << "no application window here";
  EXPECT_EQ(text("text_version_1")->text, "");
  EXPECT_FALSE(text("text_version_1")->visible);
  EXPECT_TRUE(title()->_ui->getAsset("btn_quit")->visible) << "mode ready";
  EXPECT_EQ(title()->actionSet, "MenuControls");
  EXPECT_EQ(SoundManager::GAME->getCurrMusic(), "title");

  // Set before the new title is made, and read back from that new title after the step.
  GameInfo::MOD_ID = "MyMod";
  GameInfo::MOD_IS_ACTIVE = true;
  KtG::switchState(make<State_Title>());
  step();
  EXPECT_EQ(text("text_version_1")->text, "MOD: MyMod");
  EXPECT_TRUE(text("text_version_1")->visible);
}

TEST_F(State_TitleTest, VersionAndRenderLines) {
  // The version ends at its first hyphen: "2.0.5c-3-gacf9209" shows as 2.0.5c. An empty version
  // and none at all both give the fallback 2.0.5c. As the first row's result equals the fallback,
  // "3.1" is the row that proves a given version is used. The space before the meta stays even
  // when the meta is empty.
  const std::pair<std::optional<std::string>, std::string> versions[] = {
      {std::string("2.0.5c-3-gacf9209"), "EV1 2.0.5c "},
      {std::string("3.1"), "EV1 3.1 "},
      {std::string(""), "EV1 2.0.5c "},
      {std::nullopt, "EV1 2.0.5c "}};
  // The failure message prints "none" for the row without a version, since an empty optional has
  // no text to show.
  for (const auto& [version, line] : versions)
    EXPECT_EQ(State_Title::versionLine(version, ""), line) << version.value_or("none");
  // White space is removed inside the meta as well as at its ends: the tab, the line break and the
  // spaces all go, which leaves "steam".
  EXPECT_EQ(State_Title::versionLine(std::string("1.0"), " st\tea\r\nm \n"), "EV1 1.0 steam");
  // A meta of white space alone comes out the same as an empty one.
  EXPECT_EQ(State_Title::versionLine(std::string("1.0"), " \t\n"), "EV1 1.0 ");
  // Control bytes go; a long line is cut at the limit, never inside a character.
  EXPECT_EQ(State_Title::versionLine(std::string("1.0"), std::string("st\0e\x1b" "a\x7Fm", 8)),
            "EV1 1.0 steam");
  // 50 bytes over the limit, each a whole character, so the cut falls exactly at the limit and
  // nothing more is dropped.
  const std::string longMeta(State_Title::MAX_META_SHOWN + 50, 'x');
  EXPECT_EQ(State_Title::versionLine(std::string("1.0"), longMeta),
            "EV1 1.0 " + std::string(State_Title::MAX_META_SHOWN, 'x'));
  // Text of two-byte characters only. Whether the limit falls between two characters or inside one
  // then depends on what stands before them: nothing, or the single byte "x".
  std::string wide;
  while (wide.size() < State_Title::MAX_META_SHOWN + 10) wide += "\xC3\xA9";  // e-acute
  // The "x" shifts each pair by one byte. With the limit at 64, 63 bytes remain for the pairs: 31
  // whole characters and one lead byte. The lead byte is dropped, so 62 bytes of the pairs are
  // kept, which is the limit less 2.
  const std::string cut = State_Title::versionLine(std::string("1.0"), "x" + wide);
  // 63 bytes after the "x" end in half an e-acute: it goes, the whole ones before stay.
  EXPECT_EQ(cut, "EV1 1.0 x" + wide.substr(0, State_Title::MAX_META_SHOWN - 2));
  // Without the shift the limit of 64 falls after the 32nd character, so all 64 bytes stay. This
  // guards against a cut that drops the last character whether it is whole or not.
  EXPECT_EQ(State_Title::versionLine(std::string("1.0"), wide),
            "EV1 1.0 " + wide.substr(0, State_Title::MAX_META_SHOWN))
      << "a cut after a whole character keeps it";
  // A file that itself ends in half a character shows the whole ones only.
  EXPECT_EQ(State_Title::versionLine(std::string("1.0"), "steam\xC3\xA9\xE2\x82"),
            "EV1 1.0 steam\xC3\xA9");

  // For OPENGL the second argument decides: a version text that contains "ANGLE" names ANGLE,
  // another text names plain OpenGL.
  EXPECT_EQ(State_Title::renderLine(RendererType::OPENGL, "OpenGL ES 3.0 (ANGLE 2.1)"),
            "Hardware + ANGLE");
  EXPECT_EQ(State_Title::renderLine(RendererType::OPENGL, "4.6 Mesa"), "Hardware + OpenGL");
  // The two software renderers are called without a version text, as their line does not depend on
  // one.
  EXPECT_EQ(State_Title::renderLine(RendererType::CAIRO), "Software");
  EXPECT_EQ(State_Title::renderLine(RendererType::CANVAS), "Software");
  // The remaining types give an empty line, the same as the title shows in the first test, where
  // there is no window.
  for (auto other : {RendererType::CONSOLE, RendererType::CUSTOM, RendererType::DOM,
                     RendererType::FLASH})
    EXPECT_EQ(State_Title::renderLine(other), "") << static_cast<int>(other);
}

// Moves the pointer to the middle of Quit, then presses and releases with a step after each, so
// that every input is handled in a frame of its own. The button acts on the release: no exit is
// recorded after the press, and exactly one, with code 0, after the release.
TEST_F(State_TitleTest, QuitByMouseEndsTheProgramWithZero) {
  auto button = cast<kite::KtObject>(title()->_ui->getAsset("btn_quit"));
  ASSERT_NE(button, nullptr);
  // The middle is worked out from the button's own place and size, so the test holds when the
  // layout moves the button.
  stage->setPointerPosition(button->x + button->get_width() / 2,
                            button->y + button->get_height() / 2);
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  EXPECT_TRUE(exits.empty());
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  step();
  // Comparing the whole list also catches a second exit, not just a wrong code.
  EXPECT_EQ(exits, std::vector<int32_t>{0});
  EXPECT_FALSE(written(saves() + "SAVE_SLOT_1.evg")) << "nothing saved";
}

// W, A, S and D move the pointer and Enter presses where it stands (the hot keys drive the
// virtual mouse; without an application window its button reaches the stage).
TEST_F(State_TitleTest, QuitByKeyboardEndsTheProgramWithZero) {
  auto button = cast<kite::KtObject>(title()->_ui->getAsset("btn_quit"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(VEXILState::virtualMouse);
  // The same 40 that steerOnto gets below: the pointer is taken to start that far left of the
  // button's middle. Ending to the right of this x shows that the keys moved it, and that it was
  // not simply placed on the button.
  const double startX = button->x + button->get_width() / 2 - 40;
  ASSERT_TRUE(steerOnto(*button, 40, 8));
  EXPECT_GT(KtG::mouse->x, startX) << "moved right";
  // 13 is Enter. Down and up are sent in separate steps because the button acts on the release, as
  // it does for the mouse.
  key("keyDown", 13);
  step();
  EXPECT_TRUE(exits.empty()) << "pressed, not yet released";
  key("keyUp", 13);
  step();
  step();
  EXPECT_EQ(exits, std::vector<int32_t>{0});
}

// Sends the actions straight to the title. Those it cannot use come first, because they must leave
// the title current for the rest; "saves" comes last, because it replaces the title.
TEST_F(State_TitleTest, TheButtonsActions) {
  // An event without parameters and one with an unknown action must both be ignored: no other
  // screen and no exit.
  title()->getEvent("click_button", nullptr, Dynamic(), nullptr);
  click("nonsense");
  step();
  EXPECT_NE(title(), nullptr);
  EXPECT_TRUE(exits.empty());
  // Options opens as a sub-state, so the title stays the current state below it and title() still
  // works.
  click("options");
  step();
  EXPECT_NE(cast<State_Options>(title()->subState), nullptr) << "over the title";
  // Closed and stepped before the next action, so that "saves" reaches a title with nothing open
  // over it.
  title()->closeSubState();
  step();
  // This one is a switch of state, not a sub-state: from here on title() would be null.
  click("saves");
  step();
  EXPECT_NE(cast<State_SaveMenu>(KtG::get_state()), nullptr);
}

// Options opens the options' root menu inside the window, and its Close (by the mouse) goes
// back to the title.
TEST_F(State_TitleTest, OptionsOpensTheRootMenuAndClosesByItsButton) {
  click("options");
  step(); step();
  auto options = cast<State_Options>(title()->subState);
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(options->_ui);
  auto close = cast<kite::KtObject>(options->_ui->getAsset("btn_close"));
  ASSERT_TRUE(close && close->visible);
  // Each button must lie wholly within the 800 by 600 window: its left and top edges at 0 or more,
  // its right and bottom edges at the window's size or less.
  for (const char* name : {"btn_audio", "btn_video", "btn_controls", "btn_misc", "btn_access",
                           "btn_achievements", "btn_close"}) {
    auto o = cast<kite::KtObject>(options->_ui->getAsset(name));
    ASSERT_TRUE(o && o->visible) << name;
    EXPECT_GE(o->x, 0);
    EXPECT_GE(o->y, 0);
    EXPECT_LE(o->x + o->get_width(), 800);
    EXPECT_LE(o->y + o->get_height(), 600) << name << " inside the window";
  }
  // These share the menu's UI but are hidden here, so they are looked up and must exist; only
  // their visibility is checked.
  for (const char* name : {"btn_back", "btn_options", "btn_restart", "btn_quit"})
    EXPECT_FALSE(options->_ui->getAsset(name)->visible) << name << " only over a battle";
  stage->setPointerPosition(close->x + close->get_width() / 2, close->y + close->get_height() / 2);
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  // Closing takes more than the frame of the release, so several steps pass before the sub-state
  // is checked.
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(title()->subState, nullptr) << "closed: the title again";
}

// The pad moves the finger (the menu actions' directions) and its select presses the button the
// finger is on, through the virtual mouse; "Quit" ends the program with 0.
TEST_F(State_TitleTest, AScriptedPadMovesTheFingerOntoQuitAndSelectQuits) {
  using kite::input::gamepad::id::XInputID;
  // Only this pad: one left by another test would be the first active one.
  vellum::ui::GameInput::removeAllDevices();
  // Set before the new title is made below: the title from SetUp came up without a pad, and the
  // checks on usingGamepad and cursor are for one that starts with it.
  OmniData::OMNI->options->set("controls.device", std::string("gamepad"));
  // The pad gets the fixture's step, so each press runs the frames it needs by itself.
  ScriptedPad pad([this] { step(); });
  // A press makes the pad the first active one.
  pad.press(XInputID::A);
  KtG::switchState(make<State_Title>());
  for (int i = 0; i < 3; ++i) step();
  auto s = title();
  ASSERT_TRUE(s->usingGamepad);
  ASSERT_TRUE(s->cursor);
  // Name of the widget the finger is on: "none" when it is on no widget, "?" when the widget has
  // no name. Read anew at each call, because the finger moves between calls.
  auto on = [&] {
    auto* w = dynamic_cast<kite::addons::ui::IKtUIWidget*>(s->cursor->getCurrentWidget().get());
    return w ? w->get_name().value_or("?") : std::string("none");
  };
  // Stops as soon as the finger is on Quit. The bound of four keeps a finger that never gets there
  // from looping for ever, and the check after it then names the widget it stopped on.
  for (int i = 0; i < 4 && on() != "btn_quit"; ++i) pad.press(XInputID::DPAD_DOWN);
  EXPECT_EQ(on(), "btn_quit");
  // Up from Quit must land on Options, so the pad moves both ways; the loop after it brings the
  // finger back.
  pad.press(XInputID::DPAD_UP);
  EXPECT_EQ(on(), "btn_options");
  for (int i = 0; i < 4 && on() != "btn_quit"; ++i) pad.press(XInputID::DPAD_DOWN);
  ASSERT_EQ(on(), "btn_quit");
  // The pointer stands elsewhere: the press follows the finger, not the pointer.
  VEXILState::virtualMouse->setWindowPosition(1, 1);
  // Puts the finger on Quit once more after the pointer was moved to the corner. The two now stand
  // in different places, so the exit below can only come from the finger's button.
  s->cursor->jumpTo(vellum::core::cast<kite::addons::ui::IKtUIWidget>(s->_ui->getAsset("btn_quit")));
  EXPECT_TRUE(exits.empty());
  pad.press(XInputID::A);
  step();
  EXPECT_EQ(exits, std::vector<int32_t>{0});
  // The same object as before, so no press on the way switched to another screen or to a new
  // title.
  EXPECT_EQ(cast<State_Title>(KtG::get_state()), s) << "nothing else was pressed on the way";
  // The devices outlive the test, so the pad is taken away again here and does not become the
  // first active one for the next.
  vellum::ui::GameInput::removeAllDevices();
}

TEST_F(State_TitleTest, Picture) {
  // Every goodie seen: the plain title, in the mode "ready".
  for (const char* flag : {"goodies.secrets_viewed", "goodies.get_book_secret", "goodies.social_viewed",
                           "goodies.get_book_social", "goodies.get_book_social_rebel"})
    OmniData::OMNI->options->set(flag, true);
  // The flags are read when a title is made, so a new one is needed to come up in the mode they
  // choose.
  KtG::switchState(make<State_Title>());
  step();
  // Hidden so that the pointer does not show in the picture, with a step for it to take effect
  // before the drawing.
  KtG::mouse->set_visible(false);
  step();
  // Starts opaque black at the window's size, so places the game leaves undrawn compare the same
  // in each run.
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/ui_state_title.png"));
}

// ---- goodies

TEST(State_TitleGoodiesText, LinesSplitAtBreaksAndTheLaterKeyWins) {
  // One input text and the five values expected from it; an empty string stands for a key that is
  // absent.
  struct Case {
    const char* text;
    const char* title;
    const char* body;
    const char* yes;
    const char* no;
    const char* effect;
  };
  // Only "<BR>" ends a line, and only the first colon splits it: "body:a:b" gives the body "a:b".
  // The second title, U, replaces T, while the unknown key and the line without a colon change
  // nothing. In the third row the newline is no break, so everything after "title:" is the title
  // and the body stays empty.
  const Case cases[] = {
      {"title:T<BR>body:B<BR>true:Y<BR>false:N<BR>effect:shiny", "T", "B", "Y", "N", "shiny"},
      {"title:T<BR>body:a:b<BR>title:U<BR>other:x<BR>no colon", "U", "a:b", "", "", ""},
      {"title:T\nbody:B", "T\nbody:B", "", "", "", ""},
      {"", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    auto read = State_Title::readGoodiesText(c.text);
    EXPECT_EQ(read.title, c.title) << c.text;
    EXPECT_EQ(read.body, c.body) << c.text;
    EXPECT_EQ(read.yes, c.yes) << c.text;
    EXPECT_EQ(read.no, c.no) << c.text;
    EXPECT_EQ(read.effect, c.effect) << c.text;
  }
}

// No flags are set here, so the title made by SetUp is drawn as it is, in the mode "secrets".
TEST_F(State_TitleTest, GoodiesPicture) {
  // A first start: everything is new, so the title points out the secrets.
  KtG::mouse->set_visible(false);
  step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/title_goodies.png"));
}

// Adds what the goodies tests share: setting the five flags, reading the saved options, and
// opening and answering the dialog. An answer goes to the title as the event the dialog would
// send, which keeps these tests apart from the dialog's own buttons; State_TitleGoodiesInputTest
// covers those.
class State_TitleGoodiesTest : public State_TitleTest {
 protected:
  // Changes the options only. The title takes no notice until refreshGoodies() runs or a new title
  // is made.
  void setFlags(bool secretsViewed, bool bookSecret, bool socialViewed, bool bookSocial,
                bool bookSocialRebel) {
    auto& o = OmniData::OMNI->options;
    o->set("goodies.secrets_viewed", secretsViewed);
    o->set("goodies.get_book_secret", bookSecret);
    o->set("goodies.social_viewed", socialViewed);
    o->set("goodies.get_book_social", bookSocial);
    o->set("goodies.get_book_social_rebel", bookSocialRebel);
  }
  // Reads the file and not the options in memory, so it shows what has really been saved at that
  // moment.
  std::string optionsFile() { return testfiles::readAll(saves() + "options.xml"); }
  // The goodies dialog on screen, after its first tenth of a second.
  Ref<Popup_Goodies> dialog() {
    for (int i = 0; i < 10; ++i) step();
    return cast<Popup_Goodies>(title()->subState);
  }
  // The same event code as the dialog's _event_code, with the answer's code as the data: "yes",
  // "no" or "ok".
  void answer(const char* code) {
    title()->getEvent("confirm_colloquy", nullptr, Dynamic(code), Dynamic::array({Dynamic()}));
  }
  bool visible(const char* name) { return title()->_ui->getAsset(name, true)->visible; }
};

// Goes through the flags on one title, then makes a new one with all of them set. The mode follows
// the flags at each refresh, but a controller is made only when something is new, and once made it
// is kept.
TEST_F(State_TitleGoodiesTest, TheFlagsChooseTheModeAndOnlyANewThingMakesTheController) {
  EXPECT_EQ(title()->_ui->get_currMode(), "secrets") << "refreshed at creation: all is new";
  EXPECT_TRUE(visible("btn_social") && visible("btn_secret"));
  ASSERT_TRUE(title()->mc);
  for (const char* name : {"secretsViewed", "getBookSecret", "socialViewed", "getBookSocial",
                           "getBookSocialRebel"})
    EXPECT_EQ(title()->mc->getVariable(name).toString(), "false") << name;
  EXPECT_EQ(title()->mc->getVariable("url").toString(), "");

  // The flags in the order setFlags takes them, and the mode they must give.
  struct Case {
    std::array<bool, 5> flags;  // secrets viewed, secret book, social viewed, social book, rebel
    const char* mode;
  };
  // Either secret flag still false gives "secrets", whatever the social ones are; with both true,
  // any of the three social flags still false gives "social". The row with both kinds unseen shows
  // that the secrets go first. The row with all five true must stay last, because the new title
  // after the loop relies on those flags.
  const Case cases[] = {
      {{false, false, false, false, false}, "secrets"},
      {{true, false, true, true, true}, "secrets"},
      {{true, true, false, true, true}, "social"},
      {{true, true, true, false, true}, "social"},
      {{true, true, true, true, false}, "social"},
      {{false, true, true, false, false}, "secrets"},
      {{true, true, true, true, true}, "ready"},
  };
  for (const auto& c : cases) {
    setFlags(c.flags[0], c.flags[1], c.flags[2], c.flags[3], c.flags[4]);
    auto before = title()->mc;
    // A marker: a refresh that sets the variables again empties it, and one that does not leaves
    // "left" in place. With {true, false, true, true, true} it becomes empty; with all five true
    // it stays.
    title()->mc->setVariable("url", std::string("left"));
    // Taken before the refresh, as in the mode "ready" the variable must keep its old value
    // whatever the flags say.
    const std::string socialBefore = title()->mc->getVariable("socialViewed").toString();
    title()->refreshGoodies();
    EXPECT_EQ(title()->_ui->get_currMode(), c.mode);
    EXPECT_EQ(title()->mc, before) << "one controller for the title";
    const bool ready = std::string(c.mode) == "ready";
    EXPECT_EQ(title()->mc->getVariable("url").toString(), ready ? "left" : "")
        << c.mode << ": the variables are " << (ready ? "left as they were" : "set again");
    EXPECT_EQ(title()->mc->getVariable("socialViewed").toString(),
              ready ? socialBefore : (c.flags[2] ? "true" : "false"));
    EXPECT_EQ(visible("btn_social"), !ready);
    EXPECT_EQ(visible("btn_secret"), !ready);
  }
  // Nothing new from the start: no controller at all.
  KtG::switchState(make<State_Title>());
  // All five flags are still true from the last row, so the new title has nothing to point out and
  // its mc stays null.
  step();
  EXPECT_EQ(title()->_ui->get_currMode(), "ready");
  EXPECT_FALSE(title()->mc);
}

// As a missing cutscene is: a goodies dialogue that cannot start is said on standard error (the
// trace) and on the error screen, naming the file.
TEST_F(State_TitleGoodiesTest, AGoodiesDialogueThatCannotStartIsReportedNamingTheFile) {
  const std::string file = State_Title::GOODIES_PROJECT;
  // One way to reach the failure: the project put in place beforehand, the act that runs into it,
  // and the start of the message it must give.
  struct Case {
    const char* project;  // null: the shipped one
    std::function<void()> act;
    std::string said;
  };
  // Each reaches the failure as the program does: a tree the buttons start, the refresh at a
  // dialogue's end (the project broken since it began), the refresh as the title opens.
  const std::string broken = "{\"trees\": 7";
  // The first row can give its whole message, because the tree's name is known. The other two stop
  // after the file's name, as the reader's own reason follows there. In the second row the
  // dialogue starts from the good project, which is replaced only once the dialog is up, so the
  // failure comes from the refresh after the answer.
  const Case cases[] = {
      {nullptr, [this] { title()->startGoodiesTree("nowhere"); },
       file + ": no dialogue tree \"nowhere\" to start"},
      {nullptr,
       [&] {
         click("social");
         ASSERT_TRUE(dialog());
         library->entries[file] = {"TEXT", std::vector<uint8_t>(broken.begin(), broken.end()), ""};
         answer("yes");
       },
       file + ": "},
      {"", [this] { KtG::switchState(make<State_Title>()); }, file + ": "},
  };
  for (const Case& c : cases) {
    // The error screen's statics and the traces are emptied for each case, so a report left by the
    // case before cannot pass for this one.
    StateError::resetStatics();
    traces.clear();
    if (c.project)
      library->entries[file] = {"TEXT", std::vector<uint8_t>(c.project, c.project + std::strlen(c.project)), ""};
    // The failure must end on the error screen and not leave the call as an exception.
    EXPECT_NO_THROW(c.act()) << c.said;
    for (int i = 0; i < 3; ++i) step();
    auto shown = cast<StateError>(KtG::get_state());
    ASSERT_TRUE(shown && shown->error) << c.said;
    // rfind with position 0 tests for a beginning: it gives 0 only when the message starts with
    // the expected text.
    EXPECT_EQ(shown->error->message().rfind(c.said, 0), 0u) << shown->error->message();
    const bool traced = std::any_of(traces.begin(), traces.end(), [&](const std::string& t) {
      return t.rfind("Error: " + c.said, 0) == 0;
    });
    EXPECT_TRUE(traced) << c.said;
    // Takes the case's project away before the new title is made, so that the next case starts
    // from a title with the shipped one.
    library->entries.erase(file);
    KtG::switchState(make<State_Title>());
    step();
  }
  StateError::resetStatics();
}

// A mod's goodies project that reads whole but still cannot start a tree is named by the mod's
// file, which is the one read (it named the game's path); where the game's own stood in for a
// damaged one, the game's own is named.
TEST_F(State_TitleGoodiesTest, AModsGoodiesThatCannotStartNameTheFileRead) {
  const std::string id = State_Title::GOODIES_PROJECT;
  // The shipped project read from the source tree; the two cases are made from it, whole and cut
  // to its first half.
  const std::string own = testfiles::readAll(std::string(EV_SOURCE_DIR) + "/" + id);
  struct Case {
    const char* what;
    std::string project;
    bool mods;  // the mod's file read, else the game's own
  };
  // Cut in the middle, the project no longer reads as a whole, so the game's own is used and must
  // be the one named.
  const Case cases[] = {{"whole", own, true}, {"cut short", own.substr(0, own.size() / 2), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testfiles::TempFolder folder("evig-title-goodies");
    const std::filesystem::path file = folder.path() / "colloquy/goodies.mpf";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << c.project;
    // Stands in for the default library, with the game's library behind it for what the mod lacks.
    // It must be registered before the title is made, because the title reads its goodies project
    // as it opens.
    loom::Assets::registerLibrary("default", make<ModAssetLibrary>(folder.path().string(), library));
    StateError::resetStatics();
    KtG::switchState(make<State_Title>());
    step();
    // Without a controller there would be no tree to ask for; the flags are untouched here, so the
    // title makes one.
    ASSERT_TRUE(title() && title()->mc);
    EXPECT_NO_THROW(title()->startGoodiesTree("nowhere"));
    for (int i = 0; i < 3; ++i) step();
    auto shown = cast<StateError>(KtG::get_state());
    ASSERT_TRUE(shown && shown->error);
    // The mod's file is named by its resolved path. The temporary folder may be reached through a
    // link, so the expected path is resolved the same way before comparing.
    const std::string named = c.mods ? std::filesystem::canonical(file).string() : id;
    EXPECT_EQ(shown->error->message(), named + ": no dialogue tree \"nowhere\" to start");
    (void)ModAssetLibrary::takeDamagedFiles();
    // The game's library goes back before the folder's object ends with this round, so nothing
    // later reads through a mod library whose folder is done with.
    loom::Assets::registerLibrary("default", library);
  }
  // Ends on a title made from the game's own library, with the error screen's statics emptied.
  StateError::resetStatics();
  KtG::switchState(make<State_Title>());
  step();
}

// Runs the social tree twice. "No" leaves the flag false, so the second run can show that "yes"
// alone sets and saves it, and that the end of the run copies it back into the controller's
// variables.
TEST_F(State_TitleGoodiesTest, SocialMediaAsksAndYesIsSavedThenTheEndRefreshes) {
  click("social");
  auto d = dialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->_title, "Follow the Vigil");
  // Label and code are joined so that one comparison covers both.
  EXPECT_EQ(d->_affirm + "=" + d->_affirm_code, "Yes=yes");
  EXPECT_EQ(d->_cancel + "=" + d->_cancel_code, "No=no");
  EXPECT_EQ(d->_event_code, "confirm_colloquy");
  EXPECT_FALSE(d->doShiny);
  answer("no");
  EXPECT_FALSE(OmniData::OMNI->options->getBool("goodies.social_viewed"));
  EXPECT_EQ(title()->mc->getVariable("yesOrNo").toString(), "false");

  click("social");
  dialog();
  // Counted just before the answer, so only a request made by the "yes" could change it.
  const size_t requests = Lib::urlRequests().size();
  answer("yes");
  EXPECT_TRUE(OmniData::OMNI->options->getBool("goodies.social_viewed"));
  EXPECT_NE(optionsFile().find("<social_viewed value=\"true\"/>"), std::string::npos) << optionsFile();
  EXPECT_EQ(Lib::urlRequests().size(), requests) << "no address is set: nothing opens";
  EXPECT_EQ(title()->mc->getVariable("socialViewed").toString(), "true")
      << "the end refreshed the variables from the options";
  // The social flag alone is not enough to leave this mode: both secret flags are still false, and
  // they go first.
  EXPECT_EQ(title()->_ui->get_currMode(), "secrets");
}

// Runs the secret tree twice in one title. The first "yes" sets both secret flags, which moves the
// mode on to "social"; the second run finds them set and takes the other branch.
TEST_F(State_TitleGoodiesTest, TheSecretOffersAShinyItemAndTheSecondRunHasNoMore) {
  click("secret");
  auto d = dialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->_title, "A hidden ring");
  EXPECT_TRUE(d->doShiny);
  EXPECT_EQ(d->itemStr, "_,accessory,ring,1");
  answer("yes");
  EXPECT_TRUE(OmniData::OMNI->options->getBool("goodies.get_book_secret"));
  EXPECT_TRUE(OmniData::OMNI->options->getBool("goodies.secrets_viewed"));
  EXPECT_EQ(title()->_ui->get_currMode(), "social");
  click("secret");
  d = dialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->_title, "No more secrets");
  EXPECT_EQ(d->_affirm_code, "ok") << "no true or false line: the dialog's own button";
  answer("ok");
  // Still the value left by the "yes" of the first run, which shows that "ok" did not touch it.
  EXPECT_EQ(title()->mc->getVariable("yesOrNo").toString(), "true") << "ok sets nothing";
  // -1 means that no node is current: the run is over.
  EXPECT_EQ(title()->mc->currentNode, -1);
}

TEST_F(State_TitleGoodiesTest, EachFlagATreeSetsIsWrittenAtOnceAndUrlsOpenTheirOption) {
  // Three flags with a node between each: the file holds each before the next is set.
  auto json = nlohmann::ordered_json::parse(R"({"project": {"variables": [
      {"id": 0, "displayName": "socialViewed", "set": true, "get": true, "validation": "bool"},
      {"id": 1, "displayName": "getBookSocial", "set": true, "get": true, "validation": "bool"},
      {"id": 2, "displayName": "getBookSocialRebel", "set": true, "get": true, "validation": "bool"},
      {"id": 3, "displayName": "url", "set": true, "get": true, "validation": "string"},
      {"id": 4, "displayName": "locked", "set": false, "get": true, "validation": "bool"}]},
    "trees": [{"id": 0, "displayName": "three", "nodes": [
      {"type": "set", "id": 1, "variable": 0, "operation": "=", "value": "true", "link": 2},
      {"type": "text", "id": 2, "name": "a", "link": 3},
      {"type": "set", "id": 3, "variable": 1, "operation": "=", "value": "true", "link": 4},
      {"type": "text", "id": 4, "name": "b", "link": 5},
      {"type": "set", "id": 5, "variable": 2, "operation": "=", "value": "true", "link": 6},
      {"type": "set", "id": 6, "variable": 4, "operation": "=", "value": "true", "link": 7},
      {"type": "set", "id": 7, "variable": 3, "operation": "=", "value": "ev1social", "link": 8},
      {"type": "set", "id": 8, "variable": 3, "operation": "=", "value": "ev2", "link": 9},
      {"type": "set", "id": 9, "variable": 3, "operation": "=", "value": "other", "link": 10},
      {"type": "set", "id": 10, "variable": 3, "operation": "=", "value": "", "link": -1}]}]})");
  // Takes the place of the title's own controller, with the title still receiving what the tree
  // sets. Each run() goes on until it meets a text node or the end: the first stops at "a", the
  // second at "b", and the third goes through the rest.
  title()->mc = make<colloquy::Controller>(title().get(), json, Dynamic::map(), "three.mpf");
  // The tree sets only a short code in url, and the title looks up the address in the options:
  // "ev1social" opens url_social and "ev2" opens url_next. "other" and the empty value open
  // nothing, so two addresses are expected from four settings.
  OmniData::OMNI->options->set("goodies.url_social", std::string("https://example.org/social"));
  OmniData::OMNI->options->set("goodies.url_next", std::string("https://example.org/next"));
  std::vector<std::string> opened;
  // Records the address in place of opening it, and returns true as if it had been opened.
  Lib::setURLOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  title()->mc->loadTree("three");
  title()->mc->run();
  EXPECT_NE(optionsFile().find("<social_viewed value=\"true\"/>"), std::string::npos);
  // Checked between two runs, while the tree waits at its text node: the first flag is in the file
  // and the second is still false there. A save left until the tree's end would fail here.
  EXPECT_NE(optionsFile().find("<get_book_social value=\"false\"/>"), std::string::npos);
  title()->mc->run();
  EXPECT_NE(optionsFile().find("<get_book_social value=\"true\"/>"), std::string::npos);
  EXPECT_NE(optionsFile().find("<get_book_social_rebel value=\"false\"/>"), std::string::npos);
  title()->mc->run();
  EXPECT_NE(optionsFile().find("<get_book_social_rebel value=\"true\"/>"), std::string::npos);
  // The opener holds a reference to the local list, so it is taken out before the list goes.
  Lib::setURLOpener(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/social", "https://example.org/next"}));
}

// The goodies dialog answered through its own button: the answer arrives from its close.
class State_TitleGoodiesInputTest : public State_TitleGoodiesTest {
 protected:
  // The dialog's confirming button, looked up in the dialog's own UI and not in the title's.
  Ref<kite::KtObject> affirm(const Ref<Popup_Goodies>& d) {
    return cast<kite::KtObject>(d->_ui->getAsset("btn_affirm", true));
  }
  // The social tree answered yes: the flag is set and saved and the run is over.
  void expectYes() {
    // The answer arrives only as the dialog closes, so a few frames pass before the flag, the run
    // and the sub-state are checked.
    for (int i = 0; i < 5; ++i) step();
    EXPECT_TRUE(OmniData::OMNI->options->getBool("goodies.social_viewed"));
    EXPECT_EQ(title()->mc->currentNode, -1);
    EXPECT_FALSE(title()->subState) << "the dialog closed";
  }
};

// The same press and release as on the title's Quit, but on the dialog's button, so the answer
// goes through the dialog's own close and not through answer().
TEST_F(State_TitleGoodiesInputTest, AMouseClickOnYesAnswers) {
  click("social");
  auto d = dialog();
  ASSERT_TRUE(d);
  auto button = affirm(d);
  ASSERT_TRUE(button && button->visible);
  stage->setPointerPosition(button->x + button->get_width() / 2, button->y + button->get_height() / 2);
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  expectYes();
}

// The pointer is steered onto Yes by the keys, then Enter is pressed and released in separate
// steps, as the button acts on the release.
TEST_F(State_TitleGoodiesInputTest, TheKeyboardMovesThePointerOntoYesAndEnterAnswers) {
  click("social");
  auto d = dialog();
  ASSERT_TRUE(d);
  auto button = affirm(d);
  ASSERT_TRUE(button && VEXILState::virtualMouse);
  ASSERT_TRUE(steerOnto(*button, 40, 8));
  key("keyDown", 13);
  step();
  key("keyUp", 13);
  expectYes();
}

TEST_F(State_TitleGoodiesInputTest, AScriptedPadsMenuSelectAnswersYes) {
  using kite::input::gamepad::id::XInputID;
  // As in the pad test for Quit: other pads go first, the option is set and the pad made active,
  // and only then is the title made that the dialog opens over.
  vellum::ui::GameInput::removeAllDevices();
  OmniData::OMNI->options->set("controls.device", std::string("gamepad"));
  ScriptedPad pad([this] { step(); });
  pad.press(XInputID::A);
  KtG::switchState(make<State_Title>());
  for (int i = 0; i < 3; ++i) step();
  click("social");
  auto d = dialog();
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->aSelect) << "the dialog got the menu actions when it came up";
  // Pressed without moving first, so the dialog must answer Yes to the pad from the place where it
  // opens.
  pad.press(XInputID::A);
  expectYes();
  vellum::ui::GameInput::removeAllDevices();
}

// The answer comes from the radios' close; the popup the tree opens meanwhile takes the closed
// one's place at the next sub-state switch, and only one is open.
TEST_F(State_TitleGoodiesTest, TheNextModsPopupReplacesTheAnsweredOneAtTheNextSwitch) {
  click("saves");
  // Time for the save screen to come up and settle before it is sent an event.
  for (int i = 0; i < 30; ++i) step();
  auto save = cast<State_SaveMenu>(KtG::get_state());
  ASSERT_TRUE(save);
  save->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"mods"}));
  for (int i = 0; i < 12; ++i) step();
  auto radios = cast<Popup_Radios>(save->subState);
  ASSERT_TRUE(radios && radios->radios);
  // Chosen while no mod is active, which is what leads the tree to the popup titled "No mod is
  // active".
  radios->radios->set_selectedId(std::string("unload"));
  radios->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"affirm"}));
  // The event alone does not take the popup away: the save screen holds it until the next step,
  // where the new one takes its place.
  EXPECT_EQ(save->subState, radios) << "still open until the switch";
  step();
  auto next = cast<Popup_Confirmation>(save->subState);
  ASSERT_TRUE(next);
  EXPECT_NE(next, radios);
  EXPECT_EQ(next->_title, "No mod is active");
  EXPECT_TRUE(radios->destroyed) << "the answered popup is gone";
  // The new popup is given its first frames before it is answered, as dialog() does for the
  // goodies dialog.
  for (int i = 0; i < 10; ++i) step();
  next->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"affirm"}));
  step();
  EXPECT_FALSE(save->subState) << "the tree ended: nothing opens";
  // The save screen runs the mods' tree on a controller of its own, and -1 there too means that
  // the run has ended.
  EXPECT_EQ(save->mc->currentNode, -1);
}

TEST_F(State_TitleGoodiesTest, TheModsMenuOverTheSaveScreenPicture) {
  click("saves");
  for (int i = 0; i < 30; ++i) step();
  auto save = cast<State_SaveMenu>(KtG::get_state());
  ASSERT_TRUE(save);
  save->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"mods"}));
  for (int i = 0; i < 12; ++i) step();
  ASSERT_TRUE(save->subState);
  // Hidden before the last step, so the pointer is not in the picture of the popup over the save
  // screen.
  KtG::mouse->set_visible(false);
  step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/mods_dialogue.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
