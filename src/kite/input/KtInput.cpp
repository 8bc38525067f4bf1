#include "kite/input/KtInput.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::KtInput, "kite.input.KtInput", vellum::core::Object) {
  c.field("ID", &KtInput::ID)
      .method("press", &KtInput::press)
      .method("release", &KtInput::release)
      .method("update", &KtInput::update)
      .method("reset", &KtInput::reset)
      .constructor();
}

namespace kite::input {

namespace {
bool isDown(KtInputState s) {
  return s == KtInputState::PRESSED || s == KtInputState::JUST_PRESSED;
}
}  // namespace

void KtInput::init(int32_t id) {
  ID = id;
  current = KtInputState::RELEASED;
  last = KtInputState::RELEASED;
}

void KtInput::press() {
  last = current;
  current = isDown(current) ? KtInputState::PRESSED : KtInputState::JUST_PRESSED;
}

void KtInput::release() {
  last = current;
  current = isDown(current) ? KtInputState::JUST_RELEASED : KtInputState::RELEASED;
}

void KtInput::update() {
  if (last == KtInputState::JUST_RELEASED && current == KtInputState::JUST_RELEASED)
    current = KtInputState::RELEASED;
  else if (last == KtInputState::JUST_PRESSED && current == KtInputState::JUST_PRESSED)
    current = KtInputState::PRESSED;
  last = current;
}

void KtInput::reset() {
  current = KtInputState::RELEASED;
  last = KtInputState::RELEASED;
}

bool KtInput::hasState(KtInputState state) const {
  switch (state) {
    case KtInputState::JUST_RELEASED:
      return current == KtInputState::JUST_RELEASED;
    case KtInputState::RELEASED:
      return current == KtInputState::RELEASED || current == KtInputState::JUST_RELEASED;
    case KtInputState::PRESSED:
      return isDown(current);
    case KtInputState::JUST_PRESSED:
      return current == KtInputState::JUST_PRESSED;
  }
  return false;
}

bool KtInput::get_justReleased() const {
  return current == KtInputState::JUST_RELEASED;
}
bool KtInput::get_released() const {
  return hasState(KtInputState::RELEASED);
}
bool KtInput::get_pressed() const {
  return hasState(KtInputState::PRESSED);
}
bool KtInput::get_justPressed() const {
  return current == KtInputState::JUST_PRESSED;
}

}  // namespace kite::input
