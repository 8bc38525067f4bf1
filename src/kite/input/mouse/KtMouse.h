#pragma once

#include "kite/input/IKtInputManager.h"
#include "vellum/core/Object.h"

namespace vellum::display {
class DisplayObjectContainer;
}

namespace kite::input::mouse {

// The mouse manager in its least form: the cursor's visibility and system-cursor settings
// with their focus handling, and three button records. Position, cursor graphics, wheel and
// swipes come with the full manager.
class KtMouse : public vellum::core::Object, public kite::input::IKtInputManager {
  VELLUM_CLASS(KtMouse)
 public:
  // The container that receives the cursor's display objects (the game's input container).
  void init(vellum::display::DisplayObjectContainer* cursorContainer = nullptr);

  bool visible = true;
  bool useSystemCursor = false;
  bool enabled = true;
  // Button records, as the keyboard's: -1 just released, 0 released, 1 pressed, 2 just pressed.
  int32_t left = 0;
  int32_t middle = 0;
  int32_t right = 0;

  // This step's input for a replay, or null when there was none. Recording comes with the
  // full manager; the least one reports none.
  virtual vellum::core::Ref<vellum::core::Object> record() { return nullptr; }
  virtual void playback(const vellum::core::Ref<vellum::core::Object>& /*record*/) {}

  void destroy() override;
  void reset() override;
  void update() override;
  void onFocus() override;
  void onFocusLost() override;

  // Listens to the engine's gameStarted signal.
  virtual void onGameStart();

  vellum::display::DisplayObjectContainer* cursorContainer() const { return _cursorContainer; }

 protected:
  bool _visibleWhenFocusLost = true;
  vellum::display::DisplayObjectContainer* _cursorContainer = nullptr;
};

}  // namespace kite::input::mouse
