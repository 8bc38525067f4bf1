#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIState.h"
#include "vexil/util/IVEXILState.h"

namespace kite::input::actions {
class KtActionSet;
}

namespace com::corvanta::vexil {

class VEXILStateModule;
class VirtualMouse;

// The base of the game's screens. It makes its companion module at create and hands it most
// of its work; of its own it runs the game clock (`GameClock::elapsed`, the engine's step time
// scaled by `GameClock::timeMult`, which the screen's members run on), the full-screen flash,
// the routing of input actions to the innermost screen or dialog and the frame-rate query.
class VEXILState : public kite::addons::ui::KtUIState, public IVEXILState {
  VELLUM_CLASS(VEXILState)
 public:
  using Gamepad = vellum::core::Ref<kite::input::gamepad::KtGamepad>;
  using DigitalAction = kite::input::actions::KtActionDigital;
  using AnalogAction = kite::input::actions::KtActionAnalog;
  using Sender = kite::addons::ui::KtUIState::Sender;
  using Params = kite::addons::ui::KtUIState::Params;

  static constexpr int32_t LAST_INPUT_MOUSE = 0;
  static constexpr int32_t LAST_INPUT_GAMEPAD = 1;
  static constexpr int32_t LAST_INPUT_KEYBOARD = 2;

  static inline bool roundPositions = true;
  // The one software mouse, made with the first screen.
  static inline vellum::core::Ref<VirtualMouse> virtualMouse;
  static inline vellum::core::Ref<kite::KtSprite> _flashFx;
  static inline double _flashAlpha = 0;
  static inline double _flashAlphaDown = 0;
  static inline bool _flashing = false;

  // The statics back to their first values; the hub reset runs it.
  static void resetStatics();

  void init(const vellum::core::Ref<kite::addons::transition::TransitionData>& transIn = nullptr,
            const vellum::core::Ref<kite::addons::transition::TransitionData>& transOut = nullptr);

  Gamepad gamepad;
  vellum::core::Ref<VEXILStateModule> module;
  std::string actionSet;
  vellum::core::Ref<HintBucket> hintBucket;
  bool usingGamepad = false;

  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  void create() override;
  void closeSubState() override;
  void resetSubState() override;
  // The pad's hand stays on the widget it stands on (the one that opened them) when the options
  // close over this screen.
  virtual bool handStaysAfterOptions() const { return true; }
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  vellum::core::Ref<kite::addons::ui::KtUICursor> createCursor() override;
  // A screen whose layout cannot be read is a content error: the error screen names it.
  void onLayoutError(const std::string& message) override;

  // The layout's widget "screen", searched through nested layouts; none without one.
  virtual vellum::core::Ref<kite::KtSprite> getScreen();
  virtual void onHotKey(const std::string& name, int32_t value, int32_t kind);
  void onActionAnalog(AnalogAction& action) override;
  // The menu actions reach every screen, by name, from whichever set is active (a screen
  // without a set of its own keeps the one before it): "menu_select" presses what the finger
  // points at (`onPadSelect`) and "menu_cancel" is the "back" hot key. The finger itself
  // never clicks.
  void onActionDigital(DigitalAction& action) override;
  // Where the pad's select presses: the centre of the finger's widget while the finger shows.
  virtual void onPadSelect();
  // A tap where the pointer stands, in this screen's next step.
  void padTap();
  virtual void baseCloseSubState();
  void setupActions() override;
  // Only the module's step: a screen that replaces update calls it (and updateFX) itself.
  void vexilUpdate(double elapsed) override;
  // Advances the flash by real (unscaled) time.
  virtual void updateFX(double elapsed);
  virtual void timer(const std::string& id, double seconds,
                     const vellum::core::Callable<void()>& callback, bool unique = false);
  virtual void showAchievementPopup(const vellum::core::Ref<vellum::core::Object>& achievement);
  virtual void initRound();
  // Whether the game ending here (the window closed, the system asked it to end) saves first:
  // a screen whose own way out saves what the player did on it (the map's walk, the party's
  // points, the town's purchases) says so while nothing on it stands half done.
  virtual bool savesOnClose() const { return false; }
  // Called just before that save: what the screen has already handed over is booked as got.
  virtual void bookOnClose() {}
  // A screen that shows nothing of its own and passes on to the next at once (the hub between
  // screens, the battle's loader): a dialog opened over it would be lost with it.
  virtual bool passesOn() const { return false; }

  // The innermost open screen or dialog when it is a game one; else none.
  static IVEXILState* getLeafVEXILState();
  // A flash over the whole screen, fading over `duration` seconds of real time. Ignored while
  // one shows unless forced; the colour is always opaque.
  static void VEXILFlash(uint32_t color = 0xFFFFFF, double duration = 1, bool force = false);
  // The callbacks of every loaded action.
  static void sendActionAnalog(AnalogAction& action);
  static void sendActionDigital(DigitalAction& action);
  // The virtual mouse's speed and acceleration from the options of the device in use.
  static void refreshVirtualMouse();
  // Gives each menu action of the set that has no input yet its default gamepad buttons (pad
  // 0, just pressed); the set, or none for a name the action manager does not know.
  static vellum::core::Ref<kite::input::actions::KtActionSet> setupMenuActions(
      const std::string& setName);

  Basic add(const Basic& object) override;
  Basic remove(const Basic& object, bool splice = false) override;
  void onCursorEvent(const std::string& code, const Sender& widget) override;
  void forceFocus(bool on, const Sender& widget) override { KtUIState::forceFocus(on, widget); }
  vellum::core::Ref<kite::addons::ui::KtUICursor> get_cursor() override { return cursor; }

  bool get__makeCursor() override { return _makeCursor; }
  bool set__makeCursor(bool value) override { return _makeCursor = value; }
  bool get_usingGamepad() override { return usingGamepad; }
  bool set_usingGamepad(bool value) override { return usingGamepad = value; }
  Gamepad get_gamepad() override { return gamepad; }
  Gamepad set_gamepad(const Gamepad& value) override { return gamepad = value; }
  vellum::core::Ref<kite::addons::ui::KtUI> get__ui() override { return _ui; }
  std::string get_actionSet() override { return actionSet; }
  vellum::core::Ref<HintBucket> get_hintBucket() override { return hintBucket; }
  vellum::core::Ref<HintBucket> set_hintBucket(const vellum::core::Ref<HintBucket>& v) override {
    return hintBucket = v;
  }
};

}  // namespace com::corvanta::vexil
