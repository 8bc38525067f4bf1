#include "kite/addons/ui/KtMultiKey.h"

#include "kite/KtG.h"
#include "kite/input/keyboard/KtKeyboard.h"

namespace kite::addons::ui {

using kite::input::KtInputState;

namespace {

// The keyboard's checkKeyArrayState against pressed, read straight from the shared list
// (its optional-vector argument would copy the list at every query).
bool anyHeld(const KtBaseMultiInput::Codes& codes) {
  if (!codes) return false;
  for (int32_t code : *codes)
    if (KtG::keys->checkStatus(code, KtInputState::PRESSED)) return true;
  return false;
}

}  // namespace

void KtMultiKey::init(int32_t key, const Codes& combos_, const Codes& forbiddens_) {
  KtBaseMultiInput::init();
  input = key;
  combos = combos_;
  forbiddens = forbiddens_;
}

bool KtMultiKey::checkJustPressed() {
  return KtG::keys->checkStatus(input, KtInputState::JUST_PRESSED);
}

bool KtMultiKey::checkJustReleased() {
  return KtG::keys->checkStatus(input, KtInputState::JUST_RELEASED);
}

bool KtMultiKey::checkPressed() {
  return KtG::keys->checkStatus(input, KtInputState::PRESSED);
}

bool KtMultiKey::checkCombos(bool state) {
  return anyHeld(combos) == state;
}

bool KtMultiKey::checkForbiddens(bool state) {
  return anyHeld(forbiddens) == state;
}

}  // namespace kite::addons::ui
