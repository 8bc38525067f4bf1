/*
 * Hands a key list's starting state and manager to its base, and registers one reflected getter
 * for each entry of KITE_KEY_LIST, under that entry's own name.
 */
#include "kite/input/keyboard/KtKeyList.h"

#include "vellum/core/Reflect.h"

namespace kite::input::keyboard {

void KtKeyList::init(KtInputState status_, KtKeyManager* keyManager_) {
  KtBaseKeyList::init(status_, keyManager_);
}

}  // namespace kite::input::keyboard

VELLUM_DEFINE_CLASS(kite::input::keyboard::KtKeyList, "kite.input.keyboard.KtKeyList",
                    kite::input::KtBaseKeyList) {
  using kite::input::keyboard::KtKeyList;
#define KITE_KEY_ACCESSOR(name, code) c.accessor(#name, &KtKeyList::get_##name);
  KITE_KEY_LIST(KITE_KEY_ACCESSOR)
#undef KITE_KEY_ACCESSOR
}
