#include "kite/input/keyboard/KtKeyboard.h"

#include "vellum/Lib.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/events/KeyboardEvent.h"

namespace kite::input::keyboard {

using vellum::core::Callable;
using vellum::events::Event;
using vellum::events::KeyboardEvent;

namespace {

bool validCode(int32_t keyCode) {
  return keyCode >= 0 && keyCode < KtKeyboard::KEY_COUNT;
}

}  // namespace

void KtKeyboard::init() {
  auto stage = vellum::Lib::get_stage();
  stage->addEventListener(KeyboardEvent::KEY_DOWN,
                          Callable<void(Event&)>::bind(this, &KtKeyboard::handleKeyDown));
  stage->addEventListener(KeyboardEvent::KEY_UP,
                          Callable<void(Event&)>::bind(this, &KtKeyboard::handleKeyUp));
  _listening = true;
}

void KtKeyboard::destroy() {
  if (_listening) {
    auto stage = vellum::Lib::get_stage();
    stage->removeEventListener(KeyboardEvent::KEY_DOWN,
                               Callable<void(Event&)>::bind(this, &KtKeyboard::handleKeyDown));
    stage->removeEventListener(KeyboardEvent::KEY_UP,
                               Callable<void(Event&)>::bind(this, &KtKeyboard::handleKeyUp));
    _listening = false;
  }
  _states.fill(RELEASED);
}

void KtKeyboard::reset() {
  for (auto& s : _states) s = s > RELEASED ? JUST_RELEASED : RELEASED;
}

void KtKeyboard::update() {
  for (auto& s : _states) {
    if (s == JUST_RELEASED)
      s = RELEASED;
    else if (s == JUST_PRESSED)
      s = PRESSED;
  }
}

void KtKeyboard::onFocus() {}

void KtKeyboard::onFocusLost() {
  reset();
}

int32_t KtKeyboard::getKeyState(int32_t keyCode) const {
  return validCode(keyCode) ? _states[static_cast<size_t>(keyCode)] : RELEASED;
}

bool KtKeyboard::anyJustReleased(const std::vector<int32_t>& keyCodes) const {
  for (int32_t code : keyCodes)
    if (justReleased(code)) return true;
  return false;
}

void KtKeyboard::onKeyDown(int32_t keyCode) {
  if (!enabled || !validCode(keyCode)) return;
  auto& s = _states[static_cast<size_t>(keyCode)];
  // Auto-repeat keeps a held key pressed.
  s = s > RELEASED ? PRESSED : JUST_PRESSED;
}

void KtKeyboard::onKeyUp(int32_t keyCode) {
  if (!enabled || !validCode(keyCode)) return;
  auto& s = _states[static_cast<size_t>(keyCode)];
  s = s > RELEASED ? JUST_RELEASED : RELEASED;
}

void KtKeyboard::handleKeyDown(Event& event) {
  if (auto* e = dynamic_cast<KeyboardEvent*>(&event)) onKeyDown(e->keyCode);
}

void KtKeyboard::handleKeyUp(Event& event) {
  if (auto* e = dynamic_cast<KeyboardEvent*>(&event)) onKeyUp(e->keyCode);
}

}  // namespace kite::input::keyboard

VELLUM_DEFINE_CLASS(kite::input::keyboard::KtKeyboard, "kite.input.keyboard.KtKeyboard",
                    vellum::core::Object) {
  using kite::input::keyboard::KtKeyboard;
  c.field("enabled", &KtKeyboard::enabled).constructor();
}
