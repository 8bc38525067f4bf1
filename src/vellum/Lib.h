#pragma once

#include <cstdint>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace vellum::display {
class Application;
class Sprite;
class Stage;
}  // namespace vellum::display

namespace vellum {

// The platform's process-wide entry points: the root display object on the stage, the
// millisecond timer and the running application.
class Lib {
 public:
  // The root display object, a child of the stage; both are made on first use.
  static core::Ref<display::Sprite> get_current();
  static core::Ref<display::Stage> get_stage();
  // Drops the stage, the root and the application; the next get_current makes new ones
  // (tests, restarts).
  static void reset();

  // Milliseconds since the process started, as a 32-bit integer that wraps: an elapsed time is
  // the wrapping difference of two readings.
  static int32_t getTimer();
  // Replaces the clock (milliseconds, any origin); null restores the system's steady clock.
  static void setTimerSource(core::Callable<int64_t()> source);

  // The running application with its configuration and windows; Application::create
  // installs itself. Null until then.
  static core::Ref<display::Application> get_application();
  static void set_application(const core::Ref<display::Application>& app);
};

}  // namespace vellum
