/*
 * Runs a small state machine: press and release move the record into a just state, update ages it
 * into the lasting one, and the getters group the four states into down and up. The field last
 * lets update tell a new just state from one that a step has already seen.
 */
#include "kite/input/KtInput.h"

#include "vellum/core/Reflect.h"

namespace kite::input {

using S = KtInputState;

void KtInput::init(int32_t id) {
  ID = id;
  current = S::RELEASED;
  last = S::RELEASED;
}

void KtInput::press() {
  last = current;
  // A press on a record that is already down gives PRESSED, so a repeating held key starts no
  // second just press.
  current = get_pressed() ? S::PRESSED : S::JUST_PRESSED;
}

void KtInput::release() {
  last = current;
  current = get_pressed() ? S::JUST_RELEASED : S::RELEASED;
}

void KtInput::update() {
  // A just state decays only once the previous update has already seen it.
  if (last == S::JUST_RELEASED && current == S::JUST_RELEASED)
    current = S::RELEASED;
  else if (last == S::JUST_PRESSED && current == S::JUST_PRESSED)
    current = S::PRESSED;
  // A press from rest sets last 0 and current 2. The first update only copies 2 into last, and the
  // second turns current into 1.
  last = current;
}

// Unlike release, this skips JUST_RELEASED, so no step sees a release.
void KtInput::reset() {
  current = S::RELEASED;
  last = S::RELEASED;
}

bool KtInput::hasState(KtInputState state) const {
  switch (state) {
    case S::JUST_RELEASED:
      return get_justReleased();
    case S::RELEASED:
      return get_released();
    case S::PRESSED:
      return get_pressed();
    case S::JUST_PRESSED:
      return get_justPressed();
  }
  return false;
}

bool KtInput::get_justReleased() const {
  return current == S::JUST_RELEASED;
}

bool KtInput::get_released() const {
  return current == S::RELEASED || current == S::JUST_RELEASED;
}

bool KtInput::get_pressed() const {
  return current == S::PRESSED || current == S::JUST_PRESSED;
}

bool KtInput::get_justPressed() const {
  return current == S::JUST_PRESSED;
}

}  // namespace kite::input

VELLUM_DEFINE_CLASS(kite::input::KtInput, "kite.input.KtInput", vellum::core::Object) {
  using kite::input::KtInput;
  c.field("ID", &KtInput::ID)
      .accessor("justReleased", &KtInput::get_justReleased)
      .accessor("released", &KtInput::get_released)
      .accessor("pressed", &KtInput::get_pressed)
      .accessor("justPressed", &KtInput::get_justPressed)
      .method("press", &KtInput::press)
      .method("release", &KtInput::release)
      .method("update", &KtInput::update)
      .method("reset", &KtInput::reset)
      .constructor();
}
