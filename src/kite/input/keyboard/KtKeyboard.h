#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kite/input/IKtInputManager.h"
#include "vellum/core/Object.h"

namespace vellum::events {
class Event;
}

namespace kite::input::keyboard {

// The keyboard manager in its least form: one input record per key code (-1 just released,
// 0 released, 1 pressed, 2 just pressed), fed by the stage's key events and advanced once per
// step. The key list, the replay hooks and the key-code corrections come with the full manager.
class KtKeyboard : public vellum::core::Object, public kite::input::IKtInputManager {
  VELLUM_CLASS(KtKeyboard)
 public:
  static constexpr int32_t JUST_RELEASED = -1;
  static constexpr int32_t RELEASED = 0;
  static constexpr int32_t PRESSED = 1;
  static constexpr int32_t JUST_PRESSED = 2;
  // Key codes at or above this are ignored.
  static constexpr int32_t KEY_COUNT = 512;

  void init();

  // While false, key events leave every key's state unchanged.
  bool enabled = true;

  // This step's input for a replay, or null when there was none. Recording comes with the
  // full manager; the least one reports none.
  virtual vellum::core::Ref<vellum::core::Object> record() { return nullptr; }
  virtual void playback(const vellum::core::Ref<vellum::core::Object>& /*record*/) {}

  void destroy() override;
  void reset() override;
  void update() override;
  void onFocus() override;
  void onFocusLost() override;

  // The state of one key; RELEASED for unknown codes.
  int32_t getKeyState(int32_t keyCode) const;
  bool pressed(int32_t keyCode) const { return getKeyState(keyCode) > RELEASED; }
  bool justPressed(int32_t keyCode) const { return getKeyState(keyCode) == JUST_PRESSED; }
  bool justReleased(int32_t keyCode) const { return getKeyState(keyCode) == JUST_RELEASED; }
  // True when one of the keys was released in this step.
  bool anyJustReleased(const std::vector<int32_t>& keyCodes) const;

  // What a key event does to the key's record.
  void onKeyDown(int32_t keyCode);
  void onKeyUp(int32_t keyCode);

 private:
  void handleKeyDown(vellum::events::Event& event);
  void handleKeyUp(vellum::events::Event& event);

  std::array<int8_t, KEY_COUNT> _states{};
  bool _listening = false;
};

}  // namespace kite::input::keyboard
