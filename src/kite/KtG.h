#pragma once

#include <cstdint>

#include "vellum/core/Ref.h"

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
class ConsoleFrontEnd;
class DebuggerFrontEnd;
class LogFrontEnd;
class SignalFrontEnd;
class WatchFrontEnd;
}  // namespace kite::system::frontEnds

namespace kite {

class KtCamera;

// The engine's global hub: statics only, never instantiated. Its static initialisation runs
// at program start in declaration order and creates the front ends, the signals last (so no
// front end may use them while it is being made). The engine's services live for the whole
// run; nothing destroys them.
class KtG {
 public:
  KtG() = delete;

  // Multiplier of the engine's elapsed time.
  static double timeScale;
  // The main camera; the camera front end sets it whenever it resets its cameras.
  static vellum::core::Ref<KtCamera> camera;
  static vellum::core::Ref<kite::system::KtVersion> VERSION;
  // The render mode, chosen once at start: exactly one is true after init.
  static bool renderBlit;
  static bool renderTile;
  // Seconds of game time covered by the current step.
  static double elapsed;
  // Logical size of the game in whole pixels.
  static int32_t width;
  static int32_t height;
  // The area of the overlap queries.
  static vellum::core::Ref<kite::math::KtRect> worldBounds;
  // The one shared generator, made without a seed.
  static vellum::core::Ref<kite::math::KtRandom> random;
  static vellum::core::Ref<kite::system::frontEnds::ConsoleFrontEnd> console;
  static vellum::core::Ref<kite::system::frontEnds::LogFrontEnd> log;
  static vellum::core::Ref<kite::system::frontEnds::BitmapLogFrontEnd> bitmapLog;
  static vellum::core::Ref<kite::system::frontEnds::WatchFrontEnd> watch;
  static vellum::core::Ref<kite::system::frontEnds::DebuggerFrontEnd> debugger;
  static vellum::core::Ref<kite::system::frontEnds::SignalFrontEnd> signals;

  // The bitmap cache.
  static vellum::core::Ref<kite::system::frontEnds::BitmapFrontEnd> bitmap;
};

}  // namespace kite
