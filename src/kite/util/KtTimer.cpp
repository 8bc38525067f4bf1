#include "kite/util/KtTimer.h"

#include <cmath>

#include "kite/util/KtTimerManager.h"
#include "vellum/core/Reflect.h"

namespace kite::util {

using vellum::core::Ref;

constinit Ref<KtTimerManager> KtTimer::manager;

void KtTimer::destroy() {
  onComplete = nullptr;
}

Ref<KtTimer> KtTimer::start(double time_, const Callback& onComplete_, int32_t loops_) {
  if (manager && !_inManager) {
    manager->add(self<KtTimer>());
    _inManager = true;
  }
  active = true;
  finished = false;
  time = std::fabs(time_);
  loops = loops_ < 0 ? -loops_ : loops_;
  onComplete = onComplete_;
  _timeCounter = 0;
  _loopsCounter = 0;
  return self<KtTimer>();
}

Ref<KtTimer> KtTimer::reset(double newTime) {
  if (newTime < 0) newTime = time;
  Callback callback = onComplete;
  return start(newTime, callback, loops);
}

void KtTimer::cancel() {
  active = false;
  finished = true;
  if (manager && _inManager) {
    manager->remove(self<KtTimer>());
    _inManager = false;
  }
}

void KtTimer::update(double elapsed) {
  _timeCounter += elapsed;
  // A timer without a period and without a loop count would never leave this loop: it fires
  // once per update instead.
  bool endless = time <= 0 && loops == 0;
  while (_timeCounter >= time && active && !finished) {
    _timeCounter -= time;
    ++_loopsCounter;
    if (onComplete) {
      Callback callback = onComplete;  // the callback may replace or drop itself
      callback(self<KtTimer>());
    }
    if (loops > 0 && _loopsCounter >= loops) cancel();
    if (endless) break;
  }
}

}  // namespace kite::util

VELLUM_DEFINE_CLASS(kite::util::KtTimer, "kite.util.KtTimer", vellum::core::Object) {
  using kite::util::KtTimer;
  c.field("time", &KtTimer::time)
      .field("loops", &KtTimer::loops)
      .field("active", &KtTimer::active)
      .field("finished", &KtTimer::finished)
      .accessor("timeLeft", &KtTimer::get_timeLeft)
      .accessor("elapsedTime", &KtTimer::get_elapsedTime)
      .accessor("loopsLeft", &KtTimer::get_loopsLeft)
      .accessor("elapsedLoops", &KtTimer::get_elapsedLoops)
      .accessor("progress", &KtTimer::get_progress)
      .constructor();
}
