#include "kite/util/KtTimer.h"

#include <algorithm>
#include <cmath>

#include "kite/util/KtTimerManager.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::util {

using vellum::core::Num;
using vellum::core::Ref;

Ref<KtTimerManager> KtTimer::manager;

namespace {

int32_t absLoops(int32_t loops) {
  // The most negative count has no positive twin in 32 bits.
  if (loops == INT32_MIN) return INT32_MAX;
  return loops < 0 ? -loops : loops;
}

}  // namespace

void KtTimer::destroy() {
  _onComplete.reset();
}

Ref<KtTimer> KtTimer::start(double newTime, Callback onComplete, int32_t newLoops) {
  auto me = restart(newTime, newLoops);
  set_onComplete(std::move(onComplete));
  return me;
}

Ref<KtTimer> KtTimer::reset(double newTime) {
  if (newTime < 0) newTime = time;
  // The callback is kept as it is: it may be the one running this reset.
  return restart(newTime, loops);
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
  auto me = self<KtTimer>();
  // A pass that does not lower the counter (a period of 0, or one too small to count
  // against it) would repeat for ever on an endless timer or one whose callback restarts
  // it. Such passes are capped at the loops the timer had on entry, at least one: an
  // endless timer of period 0 fires once per update.
  const int32_t maxStalls = std::max<int32_t>(loops, 1);
  int32_t stalls = 0;
  while (_timeCounter >= time && active && !finished) {
    const double before = _timeCounter;
    _timeCounter -= time;
    const bool stalled = !(_timeCounter < before);
    _loopsCounter = Num::wrapAdd(_loopsCounter, 1);
    if (auto callback = _onComplete) (*callback)(me);
    if (loops > 0 && _loopsCounter >= loops) cancel();
    if (stalled && ++stalls >= maxStalls) break;
  }
}

int32_t KtTimer::get_loopsLeft() const {
  return Num::wrapSub(loops, _loopsCounter);
}

const KtTimer::Callback& KtTimer::get_onComplete() const {
  static const Callback none;
  return _onComplete ? *_onComplete : none;
}

const KtTimer::Callback& KtTimer::set_onComplete(Callback onComplete) {
  if (_onComplete && *_onComplete == onComplete) return *_onComplete;  // the same one again
  if (onComplete)
    _onComplete = std::make_shared<const Callback>(std::move(onComplete));
  else
    _onComplete.reset();
  return get_onComplete();
}

Ref<KtTimer> KtTimer::restart(double newTime, int32_t newLoops) {
  auto me = self<KtTimer>();
  if (manager && !_inManager) {
    if (!me) throw vellum::core::Error("A timer must be made with make<KtTimer>() to run");
    manager->add(me);
    _inManager = true;
  }
  active = true;
  finished = false;
  time = std::fabs(newTime);
  loops = absLoops(newLoops);
  _timeCounter = 0;
  _loopsCounter = 0;
  return me;
}

}  // namespace kite::util

VELLUM_DEFINE_CLASS(kite::util::KtTimer, "kite.util.KtTimer", vellum::core::Object) {
  c.field("time", &KtTimer::time)
      .field("loops", &KtTimer::loops)
      .field("active", &KtTimer::active)
      .field("finished", &KtTimer::finished)
      .field("_timeCounter", &KtTimer::_timeCounter)
      .field("_loopsCounter", &KtTimer::_loopsCounter)
      .field("_inManager", &KtTimer::_inManager)
      .accessor("timeLeft", &KtTimer::get_timeLeft)
      .accessor("elapsedTime", &KtTimer::get_elapsedTime)
      .accessor("loopsLeft", &KtTimer::get_loopsLeft)
      .accessor("elapsedLoops", &KtTimer::get_elapsedLoops)
      .accessor("progress", &KtTimer::get_progress)
      .method("cancel", &KtTimer::cancel)
      .method("update", &KtTimer::update)
      .method("destroy", &KtTimer::destroy)
      .constructor();
}
