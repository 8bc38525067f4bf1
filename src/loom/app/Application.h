#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "loom/app/Config.h"
#include "loom/app/Event.h"
#include "loom/app/TapHold.h"
#include "vellum/core/Error.h"
#include "vellum/core/Object.h"

union SDL_Event;

namespace loom::ui {
class Window;
}

namespace loom::app {

// The application and its event loop over SDL: opens the configured windows, turns SDL's
// events into the entry points below (which the display list overrides), and runs one frame
// at the frame rate: onFrame, then onRender and presentation of each window. Each pass also
// services the repeating timers (loom::app::Timer). Everything runs on the calling thread.
//
// Without a display (SDL_VIDEODRIVER=dummy, or no video driver at all) the loop runs headless:
// windows have no screen surface, SDL_PushEvent still feeds the loop, and `update` or
// `runFrames` drive it step by step under a settable clock (vellum::Lib::setTimerSource).
// Raised by `create` when a display was wanted (SDL_VIDEODRIVER is not "dummy") and none can
// be opened; the message is the one line the program prints before it exits.
class NoDisplayError : public vellum::core::Error {
 public:
  explicit NoDisplayError(const std::string& reason);
};

class Application : public vellum::core::Object {
  VELLUM_CLASS(Application)
 public:
  ~Application() override;
  void init();

  // Starts SDL and opens one window per entry of `config.windows`. Raises the system's error
  // when SDL cannot start or a window cannot be opened, and NoDisplayError when there is no
  // display and no headless run was asked for. Called once.
  virtual void create(const Config& config);
  // Runs the loop until `quit` (closing the last window, SDL_QUIT or SIGHUP quits with 0) and
  // returns the exit code. Errors from handlers pass through.
  virtual int32_t exec();

  // One pass of the loop without waiting: handles the pending events, then runs a frame
  // when one is due by the clock. False once the loop has quit.
  bool update();
  // Runs `count` frames at once, whatever the clock says, handling the pending events
  // before each. Stops early when the loop quits.
  void runFrames(int32_t count);
  // Ends the loop after the current pass; exec returns `exitCode`. Dispatches onExit, then
  // writes every shared-object store asked for during the run.
  void quit(int32_t exitCode = 0);
  bool running() const { return _running; }
  int32_t exitCode() const { return _exitCode; }

  const Config& get_config() const { return _config; }
  const std::vector<vellum::core::Ref<ui::Window>>& get_windows() const { return _windows; }
  // The first window; null before create.
  vellum::core::Ref<ui::Window> get_window() const;
  // No screen: every window is headless.
  bool headless() const { return _headless; }
  // The application that was created last and still exists; null when none.
  static Application* current();

  // Frames per second the loop delivers; the configuration's "fps" unless overridden.
  virtual double frameRate() const;
  // The loop's clock in milliseconds: vellum::Lib::getTimer, unwrapped to 64 bits.
  int64_t clock();

  // Dispatched with the exit code when the loop ends.
  Event<void(int32_t)> onExit;

  // Entry points of the loop. Real SDL events arrive here; a program may call them to
  // inject input on the same path. Positions are window pixels.
  virtual void onWindowActivate(ui::Window&) {}
  virtual void onWindowDeactivate(ui::Window&) {}
  virtual void onWindowResize(ui::Window&, int32_t /*width*/, int32_t /*height*/) {}
  virtual void onWindowFullscreen(ui::Window&, bool /*fullscreen*/) {}
  virtual void onWindowEnter(ui::Window&) {}
  virtual void onWindowLeave(ui::Window&) {}
  // Closes the window; quits with 0 when no open window is left.
  virtual void onWindowClose(ui::Window& window);
  // SDL's key symbol and scan code, and its modifier bits.
  virtual void onKeyDown(ui::Window&, int32_t /*keyCode*/, int32_t /*scanCode*/,
                         uint16_t /*modifier*/, bool /*repeat*/) {}
  virtual void onKeyUp(ui::Window&, int32_t /*keyCode*/, int32_t /*scanCode*/,
                       uint16_t /*modifier*/) {}
  // UTF-8 text typed by the user.
  virtual void onTextInput(ui::Window&, const std::string& /*text*/) {}
  // Buttons: 0 left (primary), 1 middle, 2 right; other values count as primary.
  virtual void onMouseDown(ui::Window&, double /*x*/, double /*y*/, int32_t /*button*/) {}
  virtual void onMouseUp(ui::Window&, double /*x*/, double /*y*/, int32_t /*button*/) {}
  virtual void onMouseMove(ui::Window&, double /*x*/, double /*y*/) {}
  // Wheel steps; positive y is away from the user.
  virtual void onMouseWheel(ui::Window&, double /*deltaX*/, double /*deltaY*/) {}
  // Touch points carry small ids: the lowest not in use when the finger went down.
  virtual void onTouchStart(ui::Window&, int32_t /*id*/, double /*x*/, double /*y*/) {}
  virtual void onTouchMove(ui::Window&, int32_t /*id*/, double /*x*/, double /*y*/) {}
  virtual void onTouchEnd(ui::Window&, int32_t /*id*/, double /*x*/, double /*y*/) {}
  // A game controller was plugged in (SDL's device index) or removed (SDL's instance id).
  // By default it is opened for, or taken out of, the game-input service.
  virtual void onGameControllerAdded(int32_t deviceIndex);
  virtual void onGameControllerRemoved(int32_t instanceId);
  // Runs once, before the first pass of the loop handles anything.
  virtual void onStart() {}
  // One display frame, before the windows are composed.
  virtual void onFrame() {}
  // Composes the window's frame buffer; presentation follows.
  virtual void onRender(ui::Window&) {}

  // Frames that composed and presented the windows; a frame in which nothing drawn changed
  // (vellum::display::DisplayChange) skips both.
  uint64_t get_composedFrames() const { return _composedFrames; }

  // The modifier bits of the last key event (SDL's KMOD_ values).
  uint16_t modifiers() const { return _modifiers; }

  // Called from onFrame when the frame ran no game step: a tap's press is then kept for
  // the next frame as well, so the step that comes sees it. A few frames at most, so a game
  // that stops stepping never holds input back for long.
  void keepTapsForTheNextStep() { _keepTaps = true; }
  static constexpr int32_t MAX_KEPT_FRAMES = 4;

  // Called from onFrame: the windows keep what they show for this frame, and what changed is
  // composed with the next. A screen built in a frame is so first shown in the next, and its
  // building and its first compose (at a large window the magnified picture's pass) fall in
  // two frames instead of making one late. No more than MAX_HELD_IN_A_ROW frames in a row hold.
  void holdPicture() { _holdPicture = true; }
  static constexpr int32_t MAX_HELD_IN_A_ROW = 2;

  // Translates one SDL event into the entry points above. The loop's own events first pass
  // a TapHold: a release that comes in the frame of its press waits for the next frame.
  void handleEvent(const SDL_Event& event);

 protected:
  // Drops the windows and SDL; safe twice.
  void shutdown();

 private:
  [[noreturn]] void failNoDisplay(const std::string& reason);
  void start();
  void pumpEvents();
  void serviceTimers();
  void runFrame();
  ui::Window* windowFor(uint32_t windowID) const;
  int32_t touchIdFor(int64_t fingerId, bool allocate);
  void releaseTouchId(int64_t fingerId);

  Config _config;
  std::vector<vellum::core::Ref<ui::Window>> _windows;
  bool _created = false;
  bool _headless = true;
  bool _videoStarted = false;
  bool _eventsStarted = false;
  bool _controllersStarted = false;
  bool _started = false;
  bool _running = false;
  int32_t _exitCode = 0;
  uint16_t _modifiers = 0;
  int64_t _clock = 0;
  int32_t _lastTimer = 0;
  double _nextFrame = 0;
  std::vector<std::pair<int64_t, int32_t>> _touches;  // SDL finger id, our id
  TapHold _taps;
  bool _keepTaps = false;
  bool _holdPicture = false;
  int32_t _heldInARow = 0;
  int32_t _keptFrames = 0;
  uint64_t _composedFrames = 0;
};

}  // namespace loom::app
