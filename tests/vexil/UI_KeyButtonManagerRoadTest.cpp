// The binding buttons' capture through the application: an SDL key reaches a waiting text
// button, and a pad button of a plugged pad a waiting picture button.
#include "vexil/ui/UI_KeyButtonManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/AppRoadFixture.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// A screen that runs the manager once a step, after its own update, as the controls page does.
class CaptureScreen : public kite::KtState {
 public:
  // Null until open() fills it, so tryUpdate() checks it before each use.
  Ref<UI_KeyButtonManager> manager;
  void tryUpdate(double elapsed) override {
    kite::KtState::tryUpdate(elapsed);
    if (manager) manager->update(elapsed);
  }
};

class UI_KeyButtonManagerRoadTest : public testing::AppRoadFixture {
 protected:
  // The event only enters SDL's queue here; the button hears of it when a later pump() runs. Value
  // initialisation leaves the other fields zero, so no modifier or repeat is set. A failed
  // ASSERT_EQ returns from this helper alone, and the calling test goes on.
  static void queue(uint32_t type, int32_t sym, SDL_Scancode scan) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  Ref<CaptureScreen> open() {
    auto screen = make<CaptureScreen>();
    // The callback holds a raw pointer to the fixture, so it must not run once the test object is
    // gone.
    screen->manager = make<UI_KeyButtonManager>(
        UI_KeyButtonManager::ChangeCallback([this](const std::string& key, const std::string& name) {
          calls.push_back(key + "=" + name);
        }));
    KtG::switchState(screen);
    pump(2);
    return screen;
  }
  // One "key=name" entry per reported binding, in order. GoogleTest makes a new fixture for each
  // test, so the list starts empty.
  std::vector<std::string> calls;
};

TEST_F(UI_KeyButtonManagerRoadTest, AnSdlKeyIsCapturedByAWaitingTextButton) {
  auto screen = open();
  auto button = make<kite::addons::ui::KtUIButton>(0, 0, std::string("G"));
  button->set_params(Dynamic::array({"controls.keyboard.boost"}));
  screen->manager->add(button);
  // The click puts the button in the waiting state; a key queued before it would find no button to
  // fill.
  screen->manager->onClick("", button);
  // Press and release go through separate pumps, so the manager meets each in a step of its own.
  // The single entry expected in calls shows that the pair reports once.
  queue(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q);
  pump(1);
  queue(SDL_KEYUP, SDLK_q, SDL_SCANCODE_Q);
  pump(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"controls.keyboard.boost=Q"}));
  EXPECT_EQ(button->label->text, "Q");
  EXPECT_EQ(screen->manager->selectedBtn, nullptr);
  screen->manager->destroy();
}

TEST_F(UI_KeyButtonManagerRoadTest, APadButtonIsCapturedByAWaitingPictureButton) {
  auto screen = open();
  auto [device, pad] = plugPad();
  ASSERT_NE(pad, nullptr);
  auto button = make<kite::addons::ui::KtUISpriteButton>(0, 0, make<kite::addons::ui::KtUISprite>());
  // The second entry differs from the pad button pressed below, so the label X at the end can only
  // come from the capture.
  button->set_params(Dynamic::array({"controls.gamepad.boost", "Y"}));
  screen->manager->add(button);
  screen->manager->onClick("", button);
  device->setControlValue(kite::input::gamepad::id::XInputID::X, 1);
  pump(1);
  device->setControlValue(kite::input::gamepad::id::XInputID::X, 0);
  pump(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"controls.gamepad.boost=X"}));
  EXPECT_EQ(screen->manager->getLabelFor(button), "X");
  screen->manager->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil
