#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "kite/input/IKtInputManager.h"
#include "kite/input/KtBaseKeyList.h"
#include "kite/input/KtInput.h"
#include "vellum/core/Object.h"

namespace vellum::display {
class Stage;
}
namespace vellum::events {
class Event;
class KeyboardEvent;
}  // namespace vellum::events

namespace kite::input {

// The device-independent core of a key device: one record per key code, fed by the stage's
// key events, advanced once per step, and the queries game code asks of a keyboard. The
// subclass creates the records; the manager never adds or removes any.
class KtKeyManager : public vellum::core::Object, public IKtInputManager {
  VELLUM_CLASS(KtKeyManager)
 public:
  using KeyListMaker = std::function<vellum::core::Ref<KtBaseKeyList>(KtInputState, KtKeyManager*)>;

  // Registers the stage listeners, then makes the three lists through the maker.
  void init(const KeyListMaker& keyListMaker = nullptr);

  // While false, key events change no record.
  bool enabled = true;
  // Codes whose stage key events go no further; none turns the stopping off.
  std::optional<std::vector<int32_t>> preventDefaultKeys = std::vector<int32_t>{};
  vellum::core::Ref<KtBaseKeyList> pressed;
  vellum::core::Ref<KtBaseKeyList> justPressed;
  vellum::core::Ref<KtBaseKeyList> justReleased;
  // Every record in the subclass's order; null entries are skipped. Empty after destroy.
  std::vector<vellum::core::Ref<KtInput>> _keyListArray;
  std::unordered_map<int32_t, vellum::core::Ref<KtInput>> _keyListMap;

  virtual bool anyPressed(const std::optional<std::vector<int32_t>>& keys) const;
  virtual bool anyJustPressed(const std::optional<std::vector<int32_t>>& keys) const;
  virtual bool anyJustReleased(const std::optional<std::vector<int32_t>>& keys) const;
  // The code of the first record in the state, in array order; -1 for none.
  virtual int32_t firstPressed() const;
  virtual int32_t firstJustPressed() const;
  virtual int32_t firstJustReleased() const;
  // False for a code without a record.
  virtual bool checkStatus(int32_t keyCode, KtInputState status) const;
  // A new array of the records that are down.
  virtual std::vector<vellum::core::Ref<KtInput>> getIsDown() const;
  // Drops the records and the stage listeners; later events are ignored.
  void destroy() override;
  // Releases every record, so held keys read just released in the next step.
  void reset() override;
  void update() override;
  virtual bool checkKeyArrayState(const std::optional<std::vector<int32_t>>& keys,
                                  KtInputState state) const;
  virtual void onKeyUp(vellum::events::KeyboardEvent& event);
  virtual void onKeyDown(vellum::events::KeyboardEvent& event);
  virtual void handlePreventDefaultKeys(int32_t keyCode, vellum::events::KeyboardEvent& event);
  // ANY in the array matches every code.
  virtual bool inKeyArray(const std::optional<std::vector<int32_t>>& keys, int32_t keyCode) const;
  virtual int32_t resolveKeyCode(vellum::events::KeyboardEvent& event);
  virtual void updateKeyStates(int32_t keyCode, bool down);
  void onFocus() override;
  void onFocusLost() override;
  virtual vellum::core::Ref<KtInput> getKey(int32_t keyCode) const;

  // Adds a record to the array and the map; for the subclass's construction.
  void addKey(const vellum::core::Ref<KtInput>& key);

 private:
  void handleKeyDown(vellum::events::Event& event);
  void handleKeyUp(vellum::events::Event& event);

  std::weak_ptr<vellum::display::Stage> _stage;
  bool _destroyed = false;
};

}  // namespace kite::input
