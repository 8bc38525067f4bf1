/*
 * Answers whether a key meets its trigger by asking the engine keyboard for exact states at each
 * check, with no record kept here.
 */
#include "kite/input/actions/KtActionInputDigitalKeyboard.h"

#include "kite/KtG.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputDigitalKeyboard,
                    "kite.input.actions.KtActionInputDigitalKeyboard",
                    kite::input::actions::KtActionInputDigital) {
  c.constructor();
}

namespace kite::input::actions {

using kite::input::KtInputState;

void KtActionInputDigitalKeyboard::init(int32_t key, int32_t trigger_) {
  KtActionInputDigital::init(KtInputDevice::KEYBOARD, key, trigger_);
}

bool KtActionInputDigitalKeyboard::check(KtAction*) {
  const auto& keys = kite::KtG::keys;
  if (!keys) return false;
  // Each call matches one exact state, so pressed and released must each also ask for their "just"
  // state.
  auto has = [&](KtInputState s) { return keys->checkStatus(inputID, s); };
  switch (trigger) {
    case 1: return has(KtInputState::PRESSED) || has(KtInputState::JUST_PRESSED);
    // Both released states are asked for by name. Negating pressed instead would let a key that
    // matches no state count as released.
    case 0: return has(KtInputState::RELEASED) || has(KtInputState::JUST_RELEASED);
    case 2: return has(KtInputState::JUST_PRESSED);
    case -1: return has(KtInputState::JUST_RELEASED);
    default: return false;
  }
}

}  // namespace kite::input::actions
