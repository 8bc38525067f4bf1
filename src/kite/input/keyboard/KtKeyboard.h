#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kite/input/KtKeyManager.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyList.h"
#include "kite/system/replay/CodeValuePair.h"

namespace kite::input::keyboard {

// The engine's keyboard: one record per named key, in the key lists' order, fed by the
// stage's key events after the native key-code correction, with replay recording and
// playback. Its three lists are KtKeyLists.
class KtKeyboard : public KtKeyManager {
  VELLUM_CLASS(KtKeyboard)
 public:
  void init();

  // "charCode_keyCode" of an event to the key it stands for.
  std::unordered_map<std::string, int32_t> _nativeCorrection;

  void onKeyDown(vellum::events::KeyboardEvent& event) override;
  void onKeyUp(vellum::events::KeyboardEvent& event) override;
  int32_t resolveKeyCode(vellum::events::KeyboardEvent& event) override;

  // The keys that are down with their states, in the key lists' order; none when no key is.
  virtual std::optional<std::vector<kite::system::replay::CodeValuePair>> record() const;
  // Writes each recorded state straight into its key's current state.
  virtual void playback(const std::vector<kite::system::replay::CodeValuePair>& pairs);
};

}  // namespace kite::input::keyboard
