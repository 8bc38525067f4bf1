#include "loom/app/Timer.h"

#include <algorithm>
#include <vector>

#include "vellum/Lib.h"
#include "vellum/core/Reflect.h"

namespace loom::app {

VELLUM_DEFINE_CLASS(loom::app::Timer, "loom.app.Timer", vellum::core::Object) {}

namespace {

std::vector<vellum::core::Ref<Timer>>& active() {
  static std::vector<vellum::core::Ref<Timer>> timers;
  return timers;
}

// Passes under way (an action may service the timers again), and whether a timer stopped
// during one is still listed.
int servicing = 0;
bool stoppedListed = false;

}  // namespace

void Timer::init(int32_t intervalMs, vellum::core::Callable<void()> run) {
  _interval = std::max<int32_t>(1, intervalMs);
  _run = std::move(run);
  _last = vellum::Lib::getTimer();
  _running = true;
  // One stopped and started again within a pass is still listed.
  if (!_listed) {
    active().push_back(self<Timer>());
    _listed = true;
  }
}

void Timer::stop() {
  if (!_running) return;
  _running = false;
  // A pass walks the list by index: the entry stays until the pass ends.
  if (servicing > 0) {
    stoppedListed = true;
    return;
  }
  auto& timers = active();
  _listed = false;
  timers.erase(
      std::remove_if(timers.begin(), timers.end(),
                     [this](const vellum::core::Ref<Timer>& t) { return t.get() == this; }),
      timers.end());
}

void Timer::dropStopped() {
  stoppedListed = false;
  auto& timers = active();
  // The stopped ones to the end, the running ones keeping their order...
  size_t kept = 0;
  for (size_t i = 0; i < timers.size(); ++i)
    if (timers[i]->_running) std::swap(timers[kept++], timers[i]);
  // ...then off the list one by one, each released (perhaps for good) with the list whole, so
  // whatever its release starts or stops finds the list as it is.
  while (!timers.empty() && !timers.back()->_running) {
    vellum::core::Ref<Timer> gone = std::move(timers.back());
    timers.pop_back();
    gone->_listed = false;
  }
  for (const auto& timer : timers)
    if (!timer->_running) stoppedListed = true;
}

void Timer::serviceAll() {
  auto& timers = active();
  if (timers.empty()) return;
  const int32_t now = vellum::Lib::getTimer();
  struct Pass {
    Pass() { ++servicing; }
    ~Pass() {
      if (--servicing == 0 && stoppedListed) dropStopped();
    }
  } pass;
  // Those an action starts are appended past this pass's end; none leaves the list meanwhile,
  // so each timer the pass reaches is alive and at its index.
  const size_t listed = timers.size();
  for (size_t i = 0; i < listed; ++i) {
    Timer* timer = timers[i].get();
    if (!timer->_running) continue;
    // Readings wrap at 32 bits; their difference does not.
    int32_t elapsed =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(timer->_last));
    if (elapsed < timer->_interval) continue;
    timer->_last = elapsed < 2 * timer->_interval
                       ? static_cast<int32_t>(static_cast<uint32_t>(timer->_last) +
                                              static_cast<uint32_t>(timer->_interval))
                       : now;
    if (timer->_run) timer->_run();
  }
}

int32_t Timer::msUntilNext() {
  const int32_t now = vellum::Lib::getTimer();
  int32_t next = -1;
  for (const auto& timer : active()) {
    if (!timer->_running) continue;
    const int32_t elapsed =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(timer->_last));
    const int32_t left = std::max<int32_t>(0, timer->_interval - elapsed);
    if (next < 0 || left < next) next = left;
  }
  return next;
}

}  // namespace loom::app
