#pragma once

#include <cstdint>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace loom::app {

// A repeating timer of the application loop. Its action runs on the loop's thread, between
// frames, when the loop services the timers (`serviceAll`, once per pass); time is the clock
// of vellum::Lib::getTimer, so tests drive timers with a fake clock. A timer runs from `init`
// until `stop`; the running timers are held by the service, so a timer nobody keeps still fires.
class Timer : public vellum::core::Object {
  VELLUM_CLASS(Timer)
 public:
  // Fires every `intervalMs` milliseconds (at least 1) from now.
  void init(int32_t intervalMs, vellum::core::Callable<void()> run);
  void stop();
  bool running() const { return _running; }
  int32_t interval() const { return _interval; }

  // Runs the action of each timer whose interval has passed since it last fired, once per
  // call however far behind it is (a late poll is not made up for). A timer an action starts
  // fires from the next call; one it stops fires no more, in this call already. A pass walks
  // the list in place and allocates nothing.
  static void serviceAll();
  // Milliseconds until the first running timer is due, 0 when one is due now; -1 for none.
  static int32_t msUntilNext();

 private:
  // Takes the timers stopped during a pass off the list once no pass is under way.
  static void dropStopped();

  int32_t _interval = 1;
  int32_t _last = 0;
  bool _running = false;
  // In the service's list: a timer stopped during a pass stays listed (and alive) until the
  // pass ends.
  bool _listed = false;
  vellum::core::Callable<void()> _run;
};

}  // namespace loom::app
