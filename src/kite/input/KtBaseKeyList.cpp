/*
 * Answers state queries for one fixed state by asking the key manager afresh at each call, so
 * nothing stored here can go stale.
 */
#include "kite/input/KtBaseKeyList.h"

#include "kite/input/KtKeyManager.h"
#include "vellum/core/Reflect.h"

namespace kite::input {

void KtBaseKeyList::init(KtInputState status_, KtKeyManager* keyManager_) {
  status = status_;
  keyManager = keyManager_;
}

bool KtBaseKeyList::check(int32_t keyCode) const {
  return keyManager && keyManager->checkStatus(keyCode, status);
}

bool KtBaseKeyList::get_ANY() const {
  if (!keyManager) return false;
  // The array only supplies IDs. The state comes from the manager's lookup by ID.
  for (const auto& key : keyManager->_keyListArray)
    if (key && keyManager->checkStatus(key->ID, status)) return true;
  return false;
}

}  // namespace kite::input

VELLUM_DEFINE_CLASS(kite::input::KtBaseKeyList, "kite.input.KtBaseKeyList", vellum::core::Object) {
  using kite::input::KtBaseKeyList;
  c.method("check", &KtBaseKeyList::check).accessor("ANY", &KtBaseKeyList::get_ANY);
}
