/*
 * Answers the multi-input's questions by asking one pad for the state of one logical id. A query
 * first tests that there is a pad, so with none it returns false, checkCombos(false) and
 * checkForbiddens(false) included.
 */
#include "kite/addons/ui/KtMultiGamepad.h"

#include "kite/input/gamepad/KtGamepad.h"

namespace kite::addons::ui {

using kite::input::KtInputState;
using kite::input::gamepad::KtGamepad;
using vellum::core::Ref;

void KtMultiGamepad::init(const Ref<KtGamepad>& pad, int32_t id, const Codes& combos_,
                          const Codes& forbiddens_) {
  KtBaseMultiInput::init();
  input = id;
  gamepad = pad;
  combos = combos_;
  forbiddens = forbiddens_;
}

void KtMultiGamepad::destroy() {
  KtBaseMultiInput::destroy();
  gamepad = nullptr;
}

// The pad's checkStatus is exact: a button going down is just pressed, not pressed.
bool KtMultiGamepad::checkJustPressed() {
  return gamepad && gamepad->checkStatus(input, KtInputState::JUST_PRESSED);
}

bool KtMultiGamepad::checkJustReleased() {
  return gamepad && gamepad->checkStatus(input, KtInputState::JUST_RELEASED);
}

bool KtMultiGamepad::checkPressed() {
  return gamepad && gamepad->checkStatus(input, KtInputState::PRESSED);
}

// Callers must have tested gamepad, which is dereferenced here without a check.
bool KtMultiGamepad::anyHeld(const Codes& codes) {
  return codes && gamepad->anyPressed(*codes);
}

// A null list counts as not held, so with a pad and no combos checkCombos(false) is true and
// checkCombos(true) is false.
bool KtMultiGamepad::checkCombos(bool state) {
  return gamepad && anyHeld(combos) == state;
}

bool KtMultiGamepad::checkForbiddens(bool state) {
  return gamepad && anyHeld(forbiddens) == state;
}

}  // namespace kite::addons::ui
