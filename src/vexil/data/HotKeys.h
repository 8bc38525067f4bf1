#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeyType.h"

namespace com::corvanta::vexil {

class OptionsData;

// A set of bindings of one device type; the hub keeps every set and the one in force.
class HotKeys : public vellum::core::Object {
 public:
  using List = std::vector<vellum::core::Ref<HotKey>>;
  // Receives (verb, value, state): 2 just pressed, 1 held, -1 just released.
  using Callback = vellum::core::Callable<void(const std::string&, int32_t, int32_t)>;

  // Polling modes; only the battle and generic modes poll keys.
  static constexpr int32_t MODE_BATTLE = 1;
  static constexpr int32_t MODE_OVERWORLD = 2;
  static constexpr int32_t MODE_GENERIC = 3;

  // An absent id is empty; the list is kept as given (none makes an empty one).
  void init(std::optional<std::string> id = std::nullopt, HotKeyType type = HotKeyType::Keyboard,
            std::shared_ptr<List> list = nullptr);

  std::string id;
  HotKeyType type = HotKeyType::Keyboard;
  std::shared_ptr<List> list;
  int32_t _mode = 0;
  Callback _callback;
  int32_t _k = 0;

  // A new set of that id and type, with a copy of every binding.
  virtual vellum::core::Ref<HotKeys> copy(const std::string& newId);
  // Takes the key of every binding whose verb has an option from
  // "controls.<keyboard|gamepad>.<option>" of the tree.
  virtual void synchWithOptions(const vellum::core::Ref<OptionsData>& options);
  // The bindings of that verb, in the set's order.
  virtual std::vector<vellum::core::Ref<HotKey>> getHotKeys(const std::string& verb);
  // The first binding of exactly that verb and value; none without one.
  virtual vellum::core::Ref<HotKey> getHotKey(const std::string& verb, int32_t value);
  // Replaces the one receiver of key events.
  virtual void setCallback(const Callback& callback);
  virtual void setMode(int32_t mode);
  // In the battle and generic modes, reports every keyboard-bound binding's state to the
  // callback, in list order (see Callback).
  virtual void checkKeys();

  // The option name of a verb's key; none for a verb the options do not bind.
  static std::optional<std::string> optionName(const std::string& verb);
  // The short label shown for an engine key name ("Sp" for SPACE, "n3" for NUMPADTHREE); a
  // key without one is shown by its name.
  static std::string getKeyText(const std::string& key);
};

}  // namespace com::corvanta::vexil
