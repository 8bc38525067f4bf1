#pragma once

#include "kite/input/KtBaseKeyList.h"
#include "kite/input/keyboard/KtKey.h"

namespace kite::input::keyboard {

// The keyboard's key list: one flag per key name, each the manager's answer for that key
// in the list's state at the moment of the read.
class KtKeyList : public KtBaseKeyList {
  VELLUM_CLASS(KtKeyList)
 public:
  void init(KtInputState status = KtInputState::RELEASED, KtKeyManager* keyManager = nullptr);

#define KITE_KEY_GETTER(name, code) \
  bool get_##name() const {         \
    return check(code);             \
  }
  KITE_KEY_LIST(KITE_KEY_GETTER)
#undef KITE_KEY_GETTER
};

}  // namespace kite::input::keyboard
