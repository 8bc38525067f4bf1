#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/IEventGetter.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace kite::addons::ui {
class IKtUIWidget;
class KtBaseMultiInput;
class KtUI;
class KtUICursor;
class KtUIGroup;
}  // namespace kite::addons::ui
namespace kite::input::actions {
class KtActionDigital;
}
namespace kite::input::gamepad {
class KtGamepad;
}
namespace kite::util {
class KtTimer;
}
namespace vellum::events {
class Event;
}

namespace com::corvanta::vexil {

class AchievementPopup;
class HandState;
class IVEXILState;
class LocalTimerModule;
class MagicButtonManager;

// The companion of every game screen and game dialog: what the two kinds of UI state share
// (hot keys to the virtual mouse, menu actions and the UI cursor, screen-local timers, the
// game-time scaling of each step, the frame-rate figures, achievement banners). It reaches
// its owner only through IVEXILState and holds it weakly; the owner keeps the one reference.
// Late callbacks (the one-second FPS timer, the stage's frame listener, the hot-key callback)
// bind the module weakly, so nothing reaches a destroyed module.
//
// Owns: its owner's hand (the cursor), its menu actions and timers. What the hand carries across
// screens and dialogs (the device that leads, returns, the press's steps, the pointer's lighting)
// it reads and writes only in the HandState it is given (`handState`, the hub's); the engine's
// game object is told the lighting.
class VEXILStateModule : public vellum::core::Object {
 public:
  using Sender = kite::addons::ui::IEventGetter::Sender;
  using Params = kite::addons::ui::IEventGetter::Params;
  using Action = vellum::core::Ref<kite::input::actions::KtActionDigital>;
  using ActionList = std::vector<Action>;
  using MultiInputs = std::vector<vellum::core::Ref<kite::addons::ui::KtBaseMultiInput>>;

  // The rolling window of frame durations; a duration counts at most FRAME_CAP ms; the
  // figures refresh every REFRESH_MS of summed durations.
  static constexpr int32_t ROLLING_FRAMES = 3000;
  static constexpr int32_t FRAME_CAP = 250;
  static constexpr int32_t REFRESH_MS = 250;

  // The owner must be an object made with make<T> (a screen or a dialog) implementing
  // IVEXILState.
  void init(vellum::core::Object* owner);

  IVEXILState* state = nullptr;
  bool destroyed = false;
  // The owner is driven by the pad once the pad is pressed, whatever the device chosen: the
  // options and their pages, so a pad can always reach the Controls page.
  bool padInEveryMode = false;
  vellum::core::Ref<MagicButtonManager> magicButtonManager;

  // Frame-rate figures; times are the game's ticks in milliseconds.
  int32_t _itvTime = 0;
  int32_t _initTime = 0;
  int32_t _frameCount = 0;
  int32_t _totalCount = 0;
  int32_t _currentTime = 0;
  int32_t _lastTime = 0;
  int32_t _updateTimer = 0;
  int32_t _rollingCount = 0;
  int32_t _rollingTime = 0;
  int32_t _rollingLength = 0;
  // The window's durations, oldest first from `_rollingStart`; a ring of ROLLING_FRAMES
  // made by makeFPSCounter, so a frame allocates nothing. Null before and after.
  std::shared_ptr<std::vector<int32_t>> _rollingArray;
  // The ring made with the screen, which makeFPSCounter takes.
  std::shared_ptr<std::vector<int32_t>> _rollingSpare;
  int32_t _rollingStart = 0;

  // The five menu actions of the owner's "MenuControls" set; none without it.
  Action aCursorUp;
  Action aCursorDown;
  Action aCursorLeft;
  Action aCursorRight;
  Action aCursorSelect;

  bool _hasTimers = false;
  vellum::core::Ref<LocalTimerModule> _localTimer;

  // Where the system's pointer stood in the window at the last look (GameInput::pointerInWindow:
  // a camera's scroll or a screen's other camera is no move of the player's).
  int32_t lastMouseX = 0;
  int32_t lastMouseY = 0;
  void noteWhereThePointerIs();

  virtual void createBefore();
  virtual void createAfter();
  virtual void onHotKey(const std::string& name, int32_t value, int32_t kind);
  virtual void jumpToCursor();
  // The pad's select while the finger shows on a widget: the pointer goes to the widget and
  // taps it in the owner's next step (an action fires after the step's mouse was read, so a
  // press made at once is never seen over its button). False when no finger shows.
  bool pressFinger();
  // A tap where the pointer stands, in the owner's next step.
  void padTap() { _padTapPending = true; }
  // A pad tap waiting for the next step.
  bool _padTapPending = false;
  virtual vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                           const vellum::core::Dynamic& data, const Params& params);
  // `keepHand`: a hand on a widget stays there (the options closed over the screen, a pad
  // taken); else the pad's hand goes to the first widget shown.
  virtual void refreshGamepad(bool keepHand = false);
  // Activates the owner's action set for every device and, for "MenuControls", picks out the
  // five menu actions. An empty name or one that names no loaded set changes nothing.
  virtual void setupActions();
  // The cursor's movement keys from the actions' inputs (an empty list leaves a direction as
  // it is); the cursor never clicks by its own keys. With a gamepad device and a select
  // action, the owner switches to the gamepad and shows the cursor on its first widget.
  virtual void setCursorActions(const ActionList& up, const ActionList& down,
                                const ActionList& left, const ActionList& right,
                                const ActionList& select);
  // Makes the owner's onHotKey (a screen's own, which ends in the module's; a dialog's is the
  // module's) the callback of the game's hot keys again (a closing dialog had its own).
  virtual void registerHotKeys();
  virtual void getEvent(const std::string& name, const Sender& sender,
                        const vellum::core::Dynamic& data, const Params& params);
  virtual vellum::core::Ref<kite::addons::ui::KtUICursor> createCursor();
  // How much of the box (in the window) the texts' letters and the pictures the owner draws
  // take, that the finger beside its widget is not drawn over: the labels, icons and portraits
  // no list holds. What the widget stands on (a picture under its middle, a band across the view, the
  // world under the UI), its own parts and tooltips are none. It is
  // every cursor's `coversDrawn` the module makes; a screen with drawn things of its own adds
  // them to it. Allocates nothing.
  double coversDrawn(double x, double y, double width, double height);

  // The one forwarding a screen and a dialog give the UI's traffic, `Base` being the owner's UI
  // state class and `module` its member (read at each use, as the base may drop it): an event
  // reaches the base, then the module; a request gets the module's answer unless that is null,
  // else the base's; the cursor is the module's while there is one.
  template <class Base>
  static void forwardEvent(Base& owner, const vellum::core::Ref<VEXILStateModule>& module,
                           const std::string& name, const Sender& sender,
                           const vellum::core::Dynamic& data, const Params& params) {
    owner.Base::getEvent(name, sender, data, params);
    if (module) module->getEvent(name, sender, data, params);
  }
  template <class Base>
  static vellum::core::Dynamic forwardRequest(Base& owner,
                                              const vellum::core::Ref<VEXILStateModule>& module,
                                              const std::string& name, const Sender& sender,
                                              const vellum::core::Dynamic& data,
                                              const Params& params) {
    if (module) {
      vellum::core::Dynamic answer = module->getRequest(name, sender, data, params);
      if (!answer.isNull()) return answer;
    }
    return owner.Base::getRequest(name, sender, data, params);
  }
  template <class Base>
  static vellum::core::Ref<kite::addons::ui::KtUICursor> forwardCreateCursor(
      Base& owner, const vellum::core::Ref<VEXILStateModule>& module) {
    return module ? module->createCursor() : owner.Base::createCursor();
  }
  virtual void onLoad();
  // The mouse-mode watch: adopts a pad that becomes active, drops one that went, and notes
  // which kind of input moved last (a mouse move hides the cursor).
  virtual void cursorCheck(double elapsed);
  // A pad player's pointer is not watched for input, but its move still hides the hand, as the
  // keys' does: one cue at a time. The pad's next press shows the hand again.
  void pointerHidesThePadsHand();
  // Whether the pointer stands on the widget the hand shows, where its camera draws it.
  static bool pointerOnTheHandsWidget(kite::addons::ui::KtUICursor& hand);
  // Drives the owner by the pad from now on, as one opened with the pad chosen.
  void takeThePad();
  // Drives the owner by the keys from now on, as one opened with the keyboard chosen.
  void takeTheKeys();
  // A device chosen on the Controls page takes effect once the options close: the screens and
  // dialogs below them that the options' own rule (padInEveryMode) does not cover go over to it.
  void takeTheChosenDevice();
  // Each module of the screens and dialogs open, bottom first.
  static void forEachOpen(void (*act)(VEXILStateModule&));
  virtual void initCursor();
  virtual void initRound();
  virtual void update(double elapsed);
  virtual void destroy();
  // A pad player's screen about to drop its layout and hand notes where the hand stands, for
  // one of its class built later in its place (the map back from the party screen).
  void noteReturnsBeforeTheHandGoes();
  virtual void timer(const std::string& id, double time,
                     const vellum::core::Callable<void()>& callback, bool unique = false);
  // A banner won while a screen opens (its create and first update) shows from the next
  // frame: the opening frame is the screen's longest, and its cover hides the banner then.
  virtual void showAchievementPopup(const vellum::core::Ref<vellum::core::Object>& achievement);
  // Saves now; every failed save opens an error dialog over the owner, the first success after
  // a failure a recovery dialog (Main::AUTOSAVE_FAIL remembers which). Over the battle screen
  // the dialog stands at its popup offset. A slot written behind the frame is told of by the
  // first module to update once it is written (`reportSave`).
  virtual void trySaveGame();
  // The dialog of a save that went (`ok`) or failed, as trySaveGame says.
  void reportSave(bool ok);
  // The module of the screen or dialog on top, which saves and tells how it went; null for none.
  static vellum::core::Ref<VEXILStateModule> top();
  virtual void onAchievementPopupFinish(const vellum::core::Ref<AchievementPopup>& banner);
  virtual void makeFPSCounter(const vellum::core::Ref<kite::util::KtTimer>& timer);
  // 0 for an interval of 0 or less.
  virtual int32_t currentFps();
  virtual double intervalTime();
  virtual int32_t rollingAverageFps();
  virtual int32_t averageFps();
  virtual double runningTime();
  virtual void updateFPS(vellum::events::Event& event);

  // True for no action at all (empty, or only none).
  static bool isEmptyActionArray(const ActionList& actions);
  // A key input per keyboard input and a pad input per gamepad input, in order; other
  // devices are passed over.
  static MultiInputs getMultiInputFromDigitalAction(const ActionList& actions);
  // -3 none, -1 the first filled slot, -2 the first active pad, 0 and up a slot; anything
  // else none.
  static vellum::core::Ref<kite::input::gamepad::KtGamepad> getGamepadFromInputID(int32_t id);

  // Whether the owner is still there to be reached.
  IVEXILState* owner() const { return _owner.expired() ? nullptr : state; }

  // A panel the screen has just shown (in the place of another, as the battle's unit panel over
  // its summoning menu): the finger lands on it, back on the widget it last stood on there, else
  // on its first drawn and uncovered one, and stays where it is when that already lies in the
  // panel; whether it stands in the panel now. A hidden finger stays hidden, to show there.
  bool landFingerIn(kite::addons::ui::KtUIGroup& panel);
  // The finger put on a widget the screen has just shown (the world map's site button once the
  // hero stands there), and shown; whether a list holds the widget.
  bool landFingerOn(const vellum::core::Ref<kite::addons::ui::IKtUIWidget>& widget);
  // A panel the screen opens as it is built, in the place of one a press of this widget opened
  // before (the town back from a hire): when the panel goes, the finger comes back to the
  // widget, as after the player's own press there.
  void openedBy(const vellum::core::Ref<kite::addons::ui::IKtUIWidget>& widget) {
    rememberLeft(widget);
  }

  // Set by the owner each frame while a text field it holds takes the keys: no hot key, no
  // move of the pointer or the hand, no press is read from the keyboard then, so a letter,
  // Return, Escape or BackSpace only types.
  bool fieldHasKeys = false;
  // Set by the owner each frame while a text field that keeps the focus from its opening types
  // (the rename dialog's): the keys it edits with (letters, digits, space, BackSpace, Delete and
  // the caret's Left, Right, Home and End) fire no hot key and move neither the pointer nor the
  // hand; Return, Escape, Tab, Up and Down act as anywhere.
  bool fieldTypes = false;
  // The pointer's picture was hidden because a finger showed (the hub's reset clears it).
  static inline bool pointerHiddenForFinger = false;
  // The hand between screens and dialogs this module reads and writes: the hub's, given at init
  // (else the one of the screen below, else one of its own); a test may give its own.
  vellum::core::Ref<HandState> handState;

 private:
  // The hand this module stopped while a field had the keys; whether one had them last frame.
  bool _handStopped = false;
  bool _typing = false;
  std::weak_ptr<vellum::core::Object> _owner;
  // A screen's module clears the banners and the looping sounds; a dialog's leaves them.
  bool _ownerIsScreen = false;
  bool _listening = false;
  // Whether a visible widget of the cursor's lists stands under the engine mouse; leaves the
  // cursor as it was.
  static bool pointerOnWidget(kite::addons::ui::KtUICursor& cursor);
  // The finger has been shown on this screen or dialog.
  bool _fingerShown = false;
  // The cursor's lists in the order their widgets stand in now (a dialog may move them after
  // its layout was listed), the visibility kept; the finger stays on its widget once shown.
  void resortCursor(kite::addons::ui::KtUICursor& cursor);
  // The finger on the widget its owner opens it on (a question's choice that keeps), else on
  // the first shown widget of the first list.
  void toOpening(kite::addons::ui::KtUICursor& cursor);
  // A direction key about to show the hidden finger first puts its lists in order; any
  // direction key first lists only the shown widgets.
  void showCursorByKeys();
  // The finger's lists hold only what the layout shows: a widget of a hidden panel (its own
  // flag still set) waits aside until the panel shows again (or is forgotten once the layout
  // lets it go); a widget the layout does not hold stays listed. The finger stays on its widget while that is shown, else goes to the first.
  void listShownOnly(kite::addons::ui::KtUICursor& cursor);
  // Each frame the finger shows: it stays on a widget that is drawn and uncovered (else it goes
  // to the first of what shows), and follows its widget when that moves.
  void keepFingerReachable();
  // The widgets a layer change took the finger from (hidden or covered), the latest last: when
  // a layer goes again the finger lands back on the latest of them that shows. At most
  // LEFT_WIDGETS_KEPT, held weakly.
  static constexpr size_t LEFT_WIDGETS_KEPT = 8;
  std::vector<std::weak_ptr<kite::addons::ui::IKtUIWidget>> _leftWidgets;
  void rememberLeft(const vellum::core::Ref<kite::addons::ui::IKtUIWidget>& widget);
  // Puts the finger on the latest widget left that is drawn and uncovered now; whether it did.
  bool landWhereItStood(kite::addons::ui::KtUICursor& cursor, kite::addons::ui::KtUI& ui);
  // Puts the finger on a widget drawn and uncovered in the very box of one a mode just hid (a
  // toggle swapped for its twin), when it has no widget left before to land back on; whether it
  // did.
  bool landInItsPlace(kite::addons::ui::KtUICursor& cursor, kite::addons::ui::KtUI& ui,
                      double x, double y, double w, double h);
  // The widget of the screen or dialog below whose press opened this dialog (the finger below
  // stood on it as the dialog opened, the keys or the pad in use): the finger below comes back
  // on it when the dialog goes. Its name and its owner's class, for an owner built again
  // meanwhile.
  std::weak_ptr<kite::addons::ui::IKtUIWidget> _opener;
  std::string _openerName;
  size_t _openerNth = 0;
  std::string _openerOwner;
  std::weak_ptr<vellum::core::Object> _openerOwnerObject;
  // Notes where the owner's finger stands, and where the opener is, for the owners built again.
  void noteReturns();
  // Puts the finger on the widget a finger of this owner's class stood on as it went; whether
  // there was one.
  bool landOnReturn(kite::addons::ui::KtUICursor& cursor);
  // A return waits for this owner's class.
  bool hasReturn() const;
  // The screen has looked for its return at its first step.
  bool _returnLookedFor = false;
  // At the player's press or move of the hand: drops the returns of every class built again
  // since its return was noted (they have placed their fingers).
  void dropReturnsTaken();
  // A hot key of that verb came from the keyboard: the keys' set is in force, or its binding
  // beside the pad's was just pressed.
  static bool byTheKeys(const std::string& verb);
  // The owner's class, as the returns name it.
  std::string ownerClass() const;
  // The finger of the screen or dialog below, which this dialog hid.
  std::weak_ptr<kite::addons::ui::KtUICursor> _fingerBelow;
  std::weak_ptr<VEXILStateModule> _moduleBelow;
  // This dialog's finger shows at its first update (the keys were in use below it).
  bool _showFingerFirst = false;
  // The finger, hidden, shows where it stands at the next update (a dialog over it went).
  bool _showFingerWhereItStands = false;
  // The finger was put on the first widget by a layer change and no key has moved it since.
  bool _fingerFirstUntilKey = false;
  // Where the pad's set-up put the finger, the first as the widgets stood (not yet placed).
  std::weak_ptr<kite::addons::ui::IKtUIWidget> _fingerLandedOn;
  void showFingerFirst();
  // The widget the finger was last seen on, and where it stood; only compared, never reached.
  const void* _fingerOn = nullptr;
  double _fingerOnX = 0;
  double _fingerOnY = 0;
  // The same widget, held weakly, to come back to.
  std::weak_ptr<kite::addons::ui::IKtUIWidget> _fingerOnWidget;
  // Notes the cursor's widget as the one the finger is seen on.
  void noteFingerOn(kite::addons::ui::KtUICursor& cursor);
  // While the finger shows, the pointer stands on its widget: the button lit is the one the
  // next press presses, never one a Return before left the pointer on. The widget it was put
  // on and where that stood then.
  std::weak_ptr<kite::addons::ui::IKtUIWidget> _pointerOn;
  double _pointerOnX = 0;
  double _pointerOnY = 0;
  void pointerFollowsFinger();
  // The finger of a dialog that opened by itself or after a hot key (a speed key, the zap's)
  // leaves the pointer where the player left it, until a key or the pad moves or presses the
  // hand.
  bool _pointerStays = false;
  // The pad player's hand hidden by a move of the pointer: the pad's next press only shows it.
  bool _handHiddenByPointer = false;
  // The pad was the last input as the owner opened: one that takes the pad in every mode takes
  // it at its first step.
  bool _openedByThePad = false;
  // The finger's widget taken as the one the pointer was put on.
  void notePointerOn(kite::addons::ui::KtUICursor& cursor);
  // Per list, the widgets waiting aside.
  std::vector<std::vector<std::shared_ptr<kite::addons::ui::IKtUIWidget>>> _unshown;
  // From a screen's create to the end of its first update.
  bool _opening = false;
  // refreshGamepad is binding the menu actions again (setCursorActions keeps the hand).
  bool _rebindingForThePad = false;
  std::vector<vellum::core::Ref<vellum::core::Object>> _bannersLater;
  // Ends the opening and shows the banners it held.
  void showBannersLater();
  void menuCursorActions();
  // The stage's frames reach updateFPS, which counts nothing before makeFPSCounter.
  void listenForFPS();
};

}  // namespace com::corvanta::vexil
