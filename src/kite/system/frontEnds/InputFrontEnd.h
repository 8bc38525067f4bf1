#pragma once

#include <memory>
#include <vector>

#include "kite/input/IKtInputManager.h"
#include "vellum/core/Object.h"

namespace kite::system::frontEnds {

// Every input manager in one ordered list, which is the update order: keyboard, mouse,
// touches, gamepads, then the action manager. Managers come in through `add`, which refuses
// a second manager of the same simple class name, and leave only by being replaced.
class InputFrontEnd : public vellum::core::Object {
 public:
  using Manager = vellum::core::Ref<kite::input::IKtInputManager>;

  void init();

  std::vector<Manager> list;
  bool resetOnStateSwitch = true;

  // The argument, added unless a manager of the same simple class name is listed.
  template <typename T>
  vellum::core::Ref<T> add(const vellum::core::Ref<T>& manager) {
    addManager(manager, manager.get());
    return manager;
  }
  // The new manager in the old one's place, or null when the old one is not listed.
  template <typename T>
  vellum::core::Ref<T> replace(const vellum::core::Ref<T>& oldManager,
                               const vellum::core::Ref<T>& newManager) {
    return replaceManager(oldManager.get(), newManager) ? newManager : nullptr;
  }

  // Broadcasts; a manager added during one receives it too.
  void reset();
  void update();
  void onFocus();
  void onFocusLost();
  void onStateSwitch();
  void destroy();

 private:
  void addManager(const Manager& manager, const vellum::core::Object* asObject);
  bool replaceManager(const kite::input::IKtInputManager* oldManager, const Manager& newManager);
};

}  // namespace kite::system::frontEnds
