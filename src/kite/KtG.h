#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtRenderMethod.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Ref.h"

namespace kite::effects::postprocess {
class PostProcess;
}
namespace kite::input {
class KtSwipe;
}
namespace kite::input::gamepad {
class KtGamepadManager;
}
namespace kite::input::keyboard {
class KtKeyboard;
}
namespace kite::input::mouse {
class KtMouse;
}
namespace kite::input::touch {
class KtTouchManager;
}
namespace kite::math {
class KtRandom;
class KtRect;
}  // namespace kite::math
namespace kite::system {
class KtVersion;
}
namespace kite::system::frontEnds {
class BitmapFrontEnd;
class BitmapLogFrontEnd;
class CameraFrontEnd;
class ConsoleFrontEnd;
class DebuggerFrontEnd;
class InputFrontEnd;
class LogFrontEnd;
class PluginFrontEnd;
class SignalFrontEnd;
class SoundFrontEnd;
class VCRFrontEnd;
class WatchFrontEnd;
}  // namespace kite::system::frontEnds
namespace kite::system::scaleModes {
class BaseScaleMode;
}
namespace kite::util {
class KtSave;
}
namespace vellum::display {
class Stage;
}

namespace kite {

class KtBasic;
class KtCamera;
class KtGame;
class KtState;
class KtObject;
class KtSprite;

// The engine's global hub: statics only, never instantiated. Its static initialisation runs
// at program start in declaration order and creates the front ends, the signals last (so no
// front end may use them while it is being made); `init`, run once by the game object, adds
// the game, its size, the render mode, the input managers, the plugins, the replay controls
// and the sound. The engine's services live for the whole run; nothing destroys them.
class KtG {
 public:
  KtG() = delete;

  // When true, losing the window focus pauses the game and shows the focus-lost screen.
  static bool autoPause;
  // When true every step advances the engine by exactly one step length.
  static bool fixedTimestep;
  // Multiplier of the engine's elapsed time.
  static double timeScale;
  // The main camera; the camera front end sets it whenever it resets its cameras.
  static vellum::core::Ref<KtCamera> camera;
  static vellum::core::Ref<kite::system::KtVersion> VERSION;
  // The game object; set by init.
  static vellum::core::Ref<KtGame> game;
  // Steps and drawn frames per second; write through the setters, which shape the game
  // object's step length and accumulator cap.
  static int32_t updateFramerate;
  static int32_t drawFramerate;
  // Chosen once by init; exactly one of the two flags is true after it.
  static std::optional<KtRenderMethod> renderMethod;
  static bool renderBlit;
  static bool renderTile;
  // Seconds of game time covered by the current step.
  static double elapsed;
  // Upper bound, before scaling, of one step's elapsed time when fixedTimestep is off.
  static double maxElapsed;
  // Logical size of the game in whole pixels.
  static int32_t width;
  static int32_t height;
  // Fits the game into the window; write through set_scaleMode.
  static vellum::core::Ref<kite::system::scaleModes::BaseScaleMode> scaleMode;
  // The area of the overlap queries.
  static vellum::core::Ref<kite::math::KtRect> worldBounds;
  static vellum::core::Ref<kite::util::KtSave> save;
  // The one shared generator, made without a seed.
  static vellum::core::Ref<kite::math::KtRandom> random;
  // Write through set_mouse.
  static vellum::core::Ref<kite::input::mouse::KtMouse> mouse;
  static vellum::core::Ref<kite::input::touch::KtTouchManager> touches;
  // Presses that ended in the current step; emptied at the end of every update.
  static std::vector<vellum::core::Ref<kite::input::KtSwipe>> swipes;
  static vellum::core::Ref<kite::input::keyboard::KtKeyboard> keys;
  static vellum::core::Ref<kite::input::gamepad::KtGamepadManager> gamepads;
  static vellum::core::Ref<kite::system::frontEnds::InputFrontEnd> inputs;
  static vellum::core::Ref<kite::system::frontEnds::ConsoleFrontEnd> console;
  static vellum::core::Ref<kite::system::frontEnds::LogFrontEnd> log;
  static vellum::core::Ref<kite::system::frontEnds::BitmapLogFrontEnd> bitmapLog;
  static vellum::core::Ref<kite::system::frontEnds::WatchFrontEnd> watch;
  static vellum::core::Ref<kite::system::frontEnds::DebuggerFrontEnd> debugger;
  static vellum::core::Ref<kite::system::frontEnds::VCRFrontEnd> vcr;
  static vellum::core::Ref<kite::system::frontEnds::BitmapFrontEnd> bitmap;
  static vellum::core::Ref<kite::system::frontEnds::CameraFrontEnd> cameras;
  static vellum::core::Ref<kite::system::frontEnds::PluginFrontEnd> plugins;
  // The size every measure of the scale mode restores.
  static int32_t initialWidth;
  static int32_t initialHeight;
  static double initialZoom;
  static vellum::core::Ref<kite::system::frontEnds::SoundFrontEnd> sound;
  static vellum::core::Ref<kite::system::frontEnds::SignalFrontEnd> signals;

  // Start-up, reset and requests.

  // Starts the engine; the game object's constructor calls it once.
  static void init(KtGame* game, int32_t width, int32_t height, double zoom);
  static void initRenderMethod();
  // Returns the engine's globals to their reset values; run at every game reset.
  static void reset();
  // Everything reset() does, then every other static of the hub (and the stores and asset
  // libraries it binds) back to its value before KtG.init: a second run in the same process
  // starts as the first did.
  static void resetToStart();
  // Adds a static of a higher layer (the UI layer's locale service, the game's sound and
  // tutorial tables...) to what resetToStart puts back: its class registers `reset` once, from
  // a static initialiser of its own source. Returns true, for that initialiser.
  static bool addStartReset(void (*reset)());
  // The window's new size goes to the scale mode.
  static void resizeGame(int32_t width, int32_t height);
  // Asks the platform's main window to take this size.
  static void resizeWindow(int32_t width, int32_t height);
  // The game object resets the game at the start of its next step.
  static void resetGame();
  // Asks the current state's switchTo; when it agrees, the game object switches at the start
  // of its next step.
  static void switchState(const vellum::core::Ref<KtState>& nextState);
  // Switches to a fresh instance of the current state's class.
  static void resetState();

  // Properties.

  // A rate of 0 raises the system's error: it would make the step or the cap endless.
  static int32_t set_updateFramerate(int32_t framerate);
  static int32_t set_drawFramerate(int32_t framerate);
  static vellum::core::Ref<kite::system::scaleModes::BaseScaleMode> set_scaleMode(
      const vellum::core::Ref<kite::system::scaleModes::BaseScaleMode>& mode);
  // The mouse now in use: a new mouse replaces the registered one, which is destroyed; when the
  // current mouse is not registered nothing changes.
  static vellum::core::Ref<kite::input::mouse::KtMouse> set_mouse(
      const vellum::core::Ref<kite::input::mouse::KtMouse>& newMouse);
  static bool get_fullscreen();
  static bool set_fullscreen(bool value);
  static vellum::display::Stage* get_stage();
  static vellum::core::Ref<KtState> get_state();

  // Opens an http or https address in the user's browser; other text gets "http://" first.
  static void openURL(const std::string& url, const std::string& target = "_blank");

  // The post-process chain. Without shader support a pass is returned and not added.
  static vellum::core::Ref<kite::effects::postprocess::PostProcess> addPostProcess(
      const vellum::core::Ref<kite::effects::postprocess::PostProcess>& postProcess);
  static void removePostProcess(
      const vellum::core::Ref<kite::effects::postprocess::PostProcess>& postProcess);
  static void chainPostProcesses();
  // ---- Overlap queries -------------------------------------------------------------------
  // They test objects or whole groups against each other over worldBounds through the quad
  // tree and hand every overlapping pair to the callbacks. A query must not be started from
  // one of its own callbacks (the quad tree's walk state is shared); that raises the system
  // error.

  using OverlapNotify = vellum::core::Callable<void(const vellum::core::Ref<KtObject>&,
                                                    const vellum::core::Ref<KtObject>&)>;
  using OverlapProcess = vellum::core::Callable<bool(const vellum::core::Ref<KtObject>&,
                                                     const vellum::core::Ref<KtObject>&)>;

  // Subdivisions of the quad tree of the overlap queries; at least 1.
  static int32_t worldDivisions;

  // Tests every object of the first (the current state when none) against every object of
  // the second, or against itself when the second is none or the same. A pair counts when the
  // process callback accepts it (every pair when there is none) and then reaches the notify
  // callback. True when any pair counted. Raises the system error when worldDivisions is
  // below 1.
  static bool overlap(const vellum::core::Ref<KtBasic>& objectOrGroup1 = nullptr,
                      const vellum::core::Ref<KtBasic>& objectOrGroup2 = nullptr,
                      const OverlapNotify& notifyCallback = nullptr,
                      const OverlapProcess& processCallback = nullptr);
  // overlap with KtObject::separate as the process callback: overlapping solid objects are
  // pushed apart, and only pairs that were moved count.
  static bool collide(const vellum::core::Ref<KtBasic>& objectOrGroup1 = nullptr,
                      const vellum::core::Ref<KtBasic>& objectOrGroup2 = nullptr,
                      const OverlapNotify& notifyCallback = nullptr);
  // Whether the two sprites overlap in a pixel whose alpha reaches the tolerance in both
  // (only fully opaque pixels by default), seen on the camera (the main one by default).
  static bool pixelPerfectOverlap(const vellum::core::Ref<KtSprite>& sprite1,
                                  const vellum::core::Ref<KtSprite>& sprite2,
                                  int32_t alphaTolerance = 255,
                                  const vellum::core::Ref<KtCamera>& camera = nullptr);
};

}  // namespace kite
