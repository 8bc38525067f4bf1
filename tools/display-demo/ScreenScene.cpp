#include "ScreenScene.h"

#include <SDL.h>

#include <cstdio>

#include "ScriptedKeys.h"
#include "ScriptedMouse.h"

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"

namespace displayDemo {

namespace {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUICursor;
using kite::addons::ui::TooltipData;

// The virtual pad the script presses, plugged while the scene runs.
vellum::core::Ref<vellum::ui::GameInputDevice> pad;

// tools/display-demo/scripts/screen.txt, one input a line.
struct Step {
  int64_t frame;
  enum { KEY_DOWN, KEY_UP, MOUSE_MOVE, PAD_A } kind;
  int a, b;
};
constexpr Step SCRIPT[] = {
    {10, Step::KEY_DOWN, SDLK_TAB, SDL_SCANCODE_TAB},
    {12, Step::KEY_UP, SDLK_TAB, SDL_SCANCODE_TAB},
    {20, Step::KEY_DOWN, SDLK_RETURN, SDL_SCANCODE_RETURN},
    {24, Step::KEY_UP, SDLK_RETURN, SDL_SCANCODE_RETURN},
    {30, Step::MOUSE_MOVE, 100, 230},
    {50, Step::PAD_A, 1, 0},
    {54, Step::PAD_A, 0, 0},
};

}  // namespace

void ScreenState::init() {
  KtUIState::init();
  _makeCursor = true;
}

void ScreenState::create() {
  set_bgColor(0xFF20242C);
  loom::Assets::initialize();
  pad = vellum::core::make<vellum::ui::GameInputDevice>("Virtual pad", "virtual");
  pad->addStandardControls();
  vellum::ui::GameInput::addDevice(pad);
  KtUIState::create();
  struct Entry {
    const char* label;
    const char* tip;
    const char* body;
  };
  const Entry entries[] = {{"Play", nullptr, nullptr},
                           {"Options", "Options", "Sound, keys and screen"},
                           {"Quit", "Quit", "Back to the desktop"}};
  double y = 60;
  for (const Entry& entry : entries) {
    auto button = vellum::core::make<KtUIButton>(60.0, y, std::string(entry.label));
    button->name = entry.label;
    _ui->add(button);
    if (entry.tip) {
      auto data = vellum::core::make<TooltipData>();
      data->title = entry.tip;
      data->body = entry.body;
      tooltips->add(button, data);
    }
    y += 80;
  }
  cursor->addWidgetsFromUI(_ui);
  cursor->findVisibleLocation(0);
}

void ScreenState::destroy() {
  if (pad) vellum::ui::GameInput::removeDevice(pad);
  pad = nullptr;
  KtUIState::destroy();
}

vellum::core::Ref<KtUICursor> ScreenState::createCursor() {
  return vellum::core::make<KtUICursor>(
      KtUICursor::Callback::bind(self<KtUIState>(), &KtUIState::onCursorEvent),
      KtUICursor::INPUT_KEYS | KtUICursor::INPUT_GAMEPAD,
      KtUICursor::KEYS_TAB | KtUICursor::KEYS_ARROWS | KtUICursor::GAMEPAD_DPAD);
}

void ScreenState::getEvent(const std::string& name, const Sender& sender,
                           const vellum::core::Dynamic&, const Params&) {
  if (name != "click_button") return;
  auto* button = dynamic_cast<KtUIButton*>(sender.get());
  std::printf("event %s %s\n", name.c_str(), button ? button->name.value_or("?").c_str() : "?");
  std::fflush(stdout);
}

void ScreenState::onShowTooltip(const vellum::core::Ref<vellum::core::Object>&) {
  if (!tooltips || tooltips->current < 0) return;
  const auto& data = tooltips->list[static_cast<size_t>(tooltips->current)].data;
  std::printf("tooltip %s\n", data->title.value_or("").c_str());
  std::fflush(stdout);
}

void ScreenState::scriptedInput(int64_t frame) {
  for (const Step& step : SCRIPT) {
    if (step.frame != frame) continue;
    switch (step.kind) {
      case Step::KEY_DOWN:
        pushKey(SDL_KEYDOWN, step.a, static_cast<SDL_Scancode>(step.b));
        break;
      case Step::KEY_UP:
        pushKey(SDL_KEYUP, step.a, static_cast<SDL_Scancode>(step.b));
        break;
      case Step::MOUSE_MOVE:
        pushMouse(SDL_MOUSEMOTION, step.a, step.b);
        break;
      case Step::PAD_A:
        if (pad) pad->setControlValue(kite::input::gamepad::id::XInputID::A, step.a);
        break;
    }
  }
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::ScreenState, "displayDemo.ScreenState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
