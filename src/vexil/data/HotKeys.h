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
#include "vexil/util/IDestroyable.h"

namespace kite::input::keyboard {
class KtKeyboard;
}

namespace com::corvanta::vexil {

class OptionsData;

// A set of bindings of one device type; the hub keeps every set and the one in force.
// A binding's key is stored under the option "controls.<keyboard|gamepad>." + its option name
// (hotKeyToOptionName), which the controls page writes and synchWithOptions reads.
class HotKeys : public vellum::core::Object, public IDestroyable {
 public:
  using List = std::vector<vellum::core::Ref<HotKey>>;
  // Receives (verb, value, state): 2 just pressed, 1 held, -1 just released.
  using Callback = vellum::core::Callable<void(const std::string&, int32_t, int32_t)>;

  // A verb and value read back from an option name.
  struct OptionKey {
    std::string verb;
    int32_t value = 0;
  };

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
  // Kept for whoever set it up; polling reads the engine's keyboard.
  vellum::core::Ref<kite::input::keyboard::KtKeyboard> _k;

  // Rereads every optioned binding's key from the tree; an absent option clears the key text
  // and leaves its code, so the binding still fires on its former key.
  virtual void synchWithOptions(const vellum::core::Ref<OptionsData>& options);
  // Same type, as many bindings, and, both taken in sorted order, the same key and verb at
  // every place. Compares sorted copies: both lists keep their order, which checkKeys walks.
  virtual bool equals(const vellum::core::Ref<HotKeys>& other);
  // By verb (byte-wise), then by value: -1, 0 or 1.
  static int32_t sortHotKeyList(const vellum::core::Ref<HotKey>& a,
                                const vellum::core::Ref<HotKey>& b);
  // The first binding of exactly that verb and value; none without one.
  virtual vellum::core::Ref<HotKey> getHotKey(const std::string& verb, int32_t value);
  // The bindings of that verb, in the set's order.
  virtual std::vector<vellum::core::Ref<HotKey>> getHotKeys(const std::string& verb);
  // Drops the callback and keyboard and empties the list in place; the bindings stay whole.
  void destroy() override;
  virtual void setMode(int32_t mode);
  // In the battle and generic modes, reports every keyboard-bound binding's state to the
  // callback, in list order (see Callback); a set without a callback reports nothing. A key
  // `skip` answers true for reports nothing (a text field's typing keys). The keyboard
  // bindings of `beside` (the keys' set beside the pad's in force) report to this set's
  // callback after its own.
  virtual void checkKeys(bool (*skip)(int32_t key) = nullptr, const HotKeys* beside = nullptr);
  virtual void setup(const vellum::core::Ref<kite::input::keyboard::KtKeyboard>& keyboard,
                     const Callback& callback);
  // Replaces the one receiver of key events.
  virtual void setCallback(const Callback& callback);
  // A new set of that id and type, with a new binding for every binding (codes looked up
  // again); silent and without a callback.
  virtual vellum::core::Ref<HotKeys> copy(const std::string& newId);

  // The code of a short label ("Sp" 32), else of the label as a key name ("SPACE" 32); -1.
  // Labels compare case-sensitively.
  static int32_t getKeyFromLabel(const std::string& label);
  // The short label shown for a key name in any case ("Sp" for space, "n3" for NUMPADTHREE,
  // "A" for a); a key without one is shown by its engine name, one that is no engine key as "".
  static std::string getKeyText(const std::string& key);
  // Reads an option name ("spell.i3", "cursor.left", "recall") back into verb and value; a
  // name it does not know gives an empty verb. "controls.keyboard." is dropped wherever it
  // stands; a gamepad key keeps its prefix and so reads as no verb.
  static OptionKey optionNameToHotKey(const std::string& name);
  // The option name of a binding; "" for one the options do not hold ("spell" -1, a
  // direction verb off its directions, an unknown verb).
  static std::string hotKeyToOptionName(const vellum::core::Ref<HotKey>& binding);
};

}  // namespace com::corvanta::vexil
