#pragma once

#include <cstdint>

#include "kite/input/KtInputState.h"
#include "vellum/core/Object.h"

namespace kite::input {

class KtKeyManager;

// One of a key manager's lists: whether a key, or any key, is in the list's state. It holds
// no states of its own and asks the manager at every read.
class KtBaseKeyList : public vellum::core::Object {
  VELLUM_CLASS(KtBaseKeyList)
 public:
  void init(KtInputState status = KtInputState::RELEASED, KtKeyManager* keyManager = nullptr);

  KtInputState status = KtInputState::RELEASED;
  // The owner, which outlives its lists.
  KtKeyManager* keyManager = nullptr;

  virtual bool check(int32_t keyCode) const;
  // Whether any key record is in the list's state.
  virtual bool get_ANY() const;
};

}  // namespace kite::input
