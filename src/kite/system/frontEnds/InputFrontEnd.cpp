#include "kite/system/frontEnds/InputFrontEnd.h"

#include "kite/util/KtStringUtil.h"

namespace kite::system::frontEnds {

using kite::util::KtStringUtil;

void InputFrontEnd::init() {
  resetOnStateSwitch = true;
  list.clear();
}

void InputFrontEnd::addManager(const Manager& manager, const vellum::core::Object* asObject) {
  if (!manager) return;
  for (const auto& entry : list) {
    auto* other = dynamic_cast<const vellum::core::Object*>(entry.get());
    if (KtStringUtil::sameClassName(asObject, other)) return;
  }
  list.push_back(manager);
}

bool InputFrontEnd::replaceManager(const kite::input::IKtInputManager* oldManager,
                                   const Manager& newManager) {
  for (auto& entry : list) {
    if (entry.get() == oldManager) {
      entry = newManager;
      return true;
    }
  }
  return false;
}

// The walks read the length afresh and hold each manager for its call, so a manager may add
// another (which is reached in the same walk) or be replaced while it runs.
void InputFrontEnd::reset() {
  for (size_t i = 0; i < list.size(); ++i) {
    Manager m = list[i];
    m->reset();
  }
}

void InputFrontEnd::update() {
  for (size_t i = 0; i < list.size(); ++i) {
    Manager m = list[i];
    m->update();
  }
}

void InputFrontEnd::onFocus() {
  for (size_t i = 0; i < list.size(); ++i) {
    Manager m = list[i];
    m->onFocus();
  }
}

void InputFrontEnd::onFocusLost() {
  for (size_t i = 0; i < list.size(); ++i) {
    Manager m = list[i];
    m->onFocusLost();
  }
}

void InputFrontEnd::onStateSwitch() {
  if (resetOnStateSwitch) reset();
}

void InputFrontEnd::destroy() {
  for (size_t i = 0; i < list.size(); ++i) {
    Manager m = list[i];
    m->destroy();
  }
}

}  // namespace kite::system::frontEnds
