// The title screen reached through the start-up: its texts, its buttons by mouse, keyboard, pad
// and event, and its picture.
#include "vexil/screens/State_Title.h"

#include <gtest/gtest.h>

#include <functional>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Stage.h"
#include "vellum/events/MouseEvent.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/data/OptionsData.h"
#include "kite/addons/ui/KtUICursor.h"
#include "vexil/util/SoundManager.h"
#include "vexil/StartUpFixture.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/app/VEXILState.h"
#include "vexil/ui/VirtualMouse.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using loom::graphics::RendererType;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

class State_TitleTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    haveLocale();
    run({"-window", "800x600"});
    ASSERT_GE(stepUntil<State_Title>(), 0);
    step();
  }
  Ref<State_Title> title() { return cast<State_Title>(KtG::get_state()); }
  Ref<kite::addons::ui::KtUIText> text(const char* name) {
    return cast<kite::addons::ui::KtUIText>(title()->_ui->getAsset(name));
  }
  void click(const std::string& action) {
    title()->getEvent("click_button", nullptr, Dynamic(),
                      Dynamic::array({Dynamic(action)}));
  }
};

TEST_F(State_TitleTest, ShowsVersionRenderModeAndNoModLineAndPlaysTheTitleMusic) {
  EXPECT_EQ(text("text_version_2")->text, "EV1 2.0.5c kite") << "the fallback version and meta";
  EXPECT_EQ(text("text_render")->text, "") << "no application window here";
  EXPECT_EQ(text("text_version_1")->text, "");
  EXPECT_FALSE(text("text_version_1")->visible);
  EXPECT_TRUE(title()->_ui->getAsset("btn_quit")->visible) << "mode ready";
  EXPECT_EQ(title()->actionSet, "MenuControls");
  EXPECT_EQ(Main::sound_mgr->getCurrMusic(), "title");

  Main::MOD_ID = "MyMod";
  Main::MOD_IS_ACTIVE = true;
  KtG::switchState(make<State_Title>());
  step();
  EXPECT_EQ(text("text_version_1")->text, "MOD: MyMod");
  EXPECT_TRUE(text("text_version_1")->visible);
}

TEST_F(State_TitleTest, VersionAndRenderLines) {
  const std::pair<std::optional<std::string>, std::string> versions[] = {
      {std::string("2.0.5c-3-gacf9209"), "EV1 2.0.5c "},
      {std::string("3.1"), "EV1 3.1 "},
      {std::string(""), "EV1 2.0.5c "},
      {std::nullopt, "EV1 2.0.5c "}};
  for (const auto& [version, line] : versions)
    EXPECT_EQ(State_Title::versionLine(version, ""), line) << version.value_or("none");
  EXPECT_EQ(State_Title::versionLine(std::string("1.0"), " st\tea\r\nm \n"), "EV1 1.0 steam");
  EXPECT_EQ(State_Title::versionLine(std::string("1.0"), " \t\n"), "EV1 1.0 ");
  // Control bytes go; a long line is cut at the limit, never inside a character.
  EXPECT_EQ(State_Title::versionLine(std::string("1.0"), std::string("st\0e\x1b" "a\x7Fm", 8)),
            "EV1 1.0 steam");
  const std::string longMeta(State_Title::MAX_META_SHOWN + 50, 'x');
  EXPECT_EQ(State_Title::versionLine(std::string("1.0"), longMeta),
            "EV1 1.0 " + std::string(State_Title::MAX_META_SHOWN, 'x'));
  std::string wide;
  while (wide.size() < State_Title::MAX_META_SHOWN + 10) wide += "\xC3\xA9";  // e-acute
  const std::string cut = State_Title::versionLine(std::string("1.0"), "x" + wide);
  // 63 bytes after the "x" end in half an e-acute: it goes, the whole ones before stay.
  EXPECT_EQ(cut, "EV1 1.0 x" + wide.substr(0, State_Title::MAX_META_SHOWN - 2));
  EXPECT_EQ(State_Title::versionLine(std::string("1.0"), wide),
            "EV1 1.0 " + wide.substr(0, State_Title::MAX_META_SHOWN))
      << "a cut after a whole character keeps it";
  // A file that itself ends in half a character shows the whole ones only.
  EXPECT_EQ(State_Title::versionLine(std::string("1.0"), "steam\xC3\xA9\xE2\x82"),
            "EV1 1.0 steam\xC3\xA9");

  EXPECT_EQ(State_Title::renderLine(RendererType::OPENGL, "OpenGL ES 3.0 (ANGLE 2.1)"),
            "Hardware + ANGLE");
  EXPECT_EQ(State_Title::renderLine(RendererType::OPENGL, "4.6 Mesa"), "Hardware + OpenGL");
  EXPECT_EQ(State_Title::renderLine(RendererType::CAIRO), "Software");
  EXPECT_EQ(State_Title::renderLine(RendererType::CANVAS), "Software");
  for (auto other : {RendererType::CONSOLE, RendererType::CUSTOM, RendererType::DOM,
                     RendererType::FLASH})
    EXPECT_EQ(State_Title::renderLine(other), "") << static_cast<int>(other);
}

TEST_F(State_TitleTest, QuitByMouseEndsTheProgramWithZero) {
  auto button = cast<kite::KtObject>(title()->_ui->getAsset("btn_quit"));
  ASSERT_NE(button, nullptr);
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
  EXPECT_EQ(exits, std::vector<int32_t>{0});
  EXPECT_FALSE(std::filesystem::exists(saves() + "SAVE_SLOT_1.evg")) << "nothing saved";
}

// W, A, S and D move the pointer and Enter presses where it stands (the hot keys drive the
// virtual mouse; without an application window its button reaches the stage).
TEST_F(State_TitleTest, QuitByKeyboardEndsTheProgramWithZero) {
  auto button = cast<kite::KtObject>(title()->_ui->getAsset("btn_quit"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(VEXILState::virtualMouse);
  const double cx = button->x + button->get_width() / 2, cy = button->y + button->get_height() / 2;
  VEXILState::virtualMouse->setWindowPosition(cx - 40, cy - 8);
  step();
  auto hold = [&](int32_t keyCode, const std::function<bool()>& there) {
    key("keyDown", keyCode);
    for (int i = 0; i < 300 && !there(); ++i) step();
    key("keyUp", keyCode);
    step();
  };
  hold('D', [&] { return KtG::mouse->x >= cx; });
  hold('S', [&] { return KtG::mouse->y >= cy; });
  EXPECT_GT(KtG::mouse->x, cx - 40) << "moved right";
  ASSERT_TRUE(button->x <= KtG::mouse->x && KtG::mouse->x < button->x + button->get_width());
  ASSERT_TRUE(button->y <= KtG::mouse->y && KtG::mouse->y < button->y + button->get_height());
  key("keyDown", 13);
  step();
  EXPECT_TRUE(exits.empty()) << "pressed, not yet released";
  key("keyUp", 13);
  step();
  step();
  EXPECT_EQ(exits, std::vector<int32_t>{0});
}

TEST_F(State_TitleTest, TheButtonsActions) {
  title()->getEvent("click_button", nullptr, Dynamic(), nullptr);
  click("nonsense");
  step();
  EXPECT_NE(title(), nullptr);
  EXPECT_TRUE(exits.empty());
  click("options");
  step();
  EXPECT_NE(cast<State_Options>(title()->subState), nullptr) << "over the title";
  title()->closeSubState();
  step();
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
  for (const char* name : {"btn_audio", "btn_video", "btn_controls", "btn_misc", "btn_access",
                           "btn_achievements", "btn_close"}) {
    auto o = cast<kite::KtObject>(options->_ui->getAsset(name));
    ASSERT_TRUE(o && o->visible) << name;
    EXPECT_GE(o->x, 0);
    EXPECT_GE(o->y, 0);
    EXPECT_LE(o->x + o->get_width(), 800);
    EXPECT_LE(o->y + o->get_height(), 600) << name << " inside the window";
  }
  for (const char* name : {"btn_back", "btn_options", "btn_restart", "btn_quit"})
    EXPECT_FALSE(options->_ui->getAsset(name)->visible) << name << " only over a battle";
  stage->setPointerPosition(close->x + close->get_width() / 2, close->y + close->get_height() / 2);
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(title()->subState, nullptr) << "closed: the title again";
}

// The pad moves the finger (the menu actions' directions) and its select presses the button the
// finger is on, through the virtual mouse; "Quit" ends the program with 0.
TEST_F(State_TitleTest, AScriptedPadMovesTheFingerOntoQuitAndSelectQuits) {
  using kite::input::gamepad::id::XInputID;
  // Only this pad: one left by another test would be the first active one.
  vellum::ui::GameInput::removeAllDevices();
  Main::OMNI->options->set("controls.device", std::string("gamepad"));
  auto device = make<vellum::ui::GameInputDevice>("Pad", "Pad");
  device->addStandardControls();
  vellum::ui::GameInput::addDevice(device);
  // A press makes the pad the first active one.
  device->setControlValue(XInputID::A, 1);
  step();
  device->setControlValue(XInputID::A, 0);
  step();
  KtG::switchState(make<State_Title>());
  for (int i = 0; i < 3; ++i) step();
  auto s = title();
  ASSERT_TRUE(s->usingGamepad);
  ASSERT_TRUE(s->cursor);
  auto on = [&] {
    auto* w = dynamic_cast<kite::addons::ui::IKtUIWidget*>(s->cursor->getCurrentWidget().get());
    return w ? w->get_name().value_or("?") : std::string("none");
  };
  auto press = [&](int32_t control) {
    device->setControlValue(control, 1);
    step();
    device->setControlValue(control, 0);
    step();
  };
  for (int i = 0; i < 4 && on() != "btn_quit"; ++i) press(XInputID::DPAD_DOWN);
  EXPECT_EQ(on(), "btn_quit");
  press(XInputID::DPAD_UP);
  EXPECT_EQ(on(), "btn_options");
  for (int i = 0; i < 4 && on() != "btn_quit"; ++i) press(XInputID::DPAD_DOWN);
  ASSERT_EQ(on(), "btn_quit");
  // The pointer stands elsewhere: the press follows the finger, not the pointer.
  VEXILState::virtualMouse->setWindowPosition(1, 1);
  s->cursor->jumpTo(vellum::core::cast<kite::addons::ui::IKtUIWidget>(s->_ui->getAsset("btn_quit")));
  EXPECT_TRUE(exits.empty());
  press(XInputID::A);
  step();
  EXPECT_EQ(exits, std::vector<int32_t>{0});
  EXPECT_EQ(cast<State_Title>(KtG::get_state()), s) << "nothing else was pressed on the way";
  vellum::ui::GameInput::removeAllDevices();
}

TEST_F(State_TitleTest, Picture) {
  KtG::mouse->set_visible(false);
  step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/ui_state_title.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
