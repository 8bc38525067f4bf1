#pragma once

#include <memory>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIPopup.h"
#include "vexil/util/IVEXILState.h"

namespace kite::input::actions {
class KtActionAnalog;
class KtActionDigital;
}  // namespace kite::input::actions

namespace com::corvanta::vexil {

class VEXILStateModule;

// The base of the game's dialogs: a UI popup over a screen or another dialog, driven by its
// own companion module like a screen. Of its own it plays the open and close sounds, reports
// mouse motion, turns the menu select and cancel actions into button clicks, and puts the
// parent's action set back when it closes.
class VEXILPopUp : public kite::addons::ui::KtUIPopup, public IVEXILState {
  VELLUM_CLASS(VEXILPopUp)
 public:
  using Gamepad = vellum::core::Ref<kite::input::gamepad::KtGamepad>;
  using Action = vellum::core::Ref<kite::input::actions::KtActionDigital>;
  using Sender = kite::addons::ui::KtUIPopup::Sender;
  using Params = kite::addons::ui::KtUIPopup::Params;

  void init();

  vellum::core::Ref<VEXILStateModule> module;
  Gamepad gamepad;
  std::string soundOpen = "scroll_1";
  std::string soundClose = "scroll_2";
  // The set active before the dialog's, put back by close; empty for none.
  std::string parentActionSet;
  std::string actionSet = "MenuControls";
  Action aSelect;
  Action aCancel;
  Action aExit;
  Action aScrollMinus;
  Action aScrollPlus;
  Action aInfo;
  vellum::core::Ref<kite::input::actions::KtActionAnalog> aMouseMove;
  bool usingGamepad = false;
  bool showCursorRightAway = true;
  vellum::core::Ref<HintBucket> hintBucket;

  // Activates the dialog's set, notes the one active before, and picks out its six menu
  // actions (with their default pad buttons).
  void setupActions() override;
  virtual void setCursorActions(const std::vector<Action>& up, const std::vector<Action>& down,
                                const std::vector<Action>& left, const std::vector<Action>& right,
                                const std::vector<Action>& select);
  void vexilUpdate(double elapsed) override;
  void onActionAnalog(kite::input::actions::KtActionAnalog& action) override;
  // Select clicks "affirm", cancel and exit click "cancel".
  void onActionDigital(kite::input::actions::KtActionDigital& action) override;
  // The game is ending with the dialog open (the window closed, a signal): it keeps what its
  // own way out keeps, before the screen beneath saves (VEXILState::savesOnClose).
  virtual void keepOnEnd() {}
  virtual void initRound();
  virtual void initCursor();

  void destroy() override;
  void update(double elapsed) override;
  // Builds the layout; one laid out over the whole game is then moved back by the main
  // camera's place in the window (a screen that fits the camera to its layout moves it), so
  // that it stands centred over the window and not beside it.
  void create() override;
  // The dialog's layout measures the window; false for one placed on what its screen shows
  // (those points are the camera's own).
  virtual bool laidOverTheWindow() { return true; }
  // The width the main camera shows: the game's width unless a screen narrowed it.
  static double viewWidth();
  // Stretches a backdrop (a 1x1 sprite of the layout) over what the main camera shows: the
  // whole window, or a battle's view where the screen narrowed the camera (the window beside
  // it shows nothing to dim, and the camera would cut the rest).
  static void coverTheView(kite::KtSprite& backdrop);
  void close() override;
  // A dialog of its own closing hands the hot keys back to this one.
  void closeSubState() override;
  // And once that dialog is gone: one that closed while it was still being built took the
  // keys after its close.
  void resetSubState() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  vellum::core::Ref<kite::addons::ui::KtUICursor> createCursor() override;

  void forceFocus(bool on, const Sender& widget) override { KtUIPopup::forceFocus(on, widget); }
  vellum::core::Ref<kite::addons::ui::KtUICursor> get_cursor() override { return cursor; }
  Basic add(const Basic& object) override;
  Basic remove(const Basic& object, bool splice = false) override;
  void onCursorEvent(const std::string& code, const Sender& widget) override;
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
