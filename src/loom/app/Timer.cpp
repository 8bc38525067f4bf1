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

}  // namespace

void Timer::init(int32_t intervalMs, vellum::core::Callable<void()> run) {
  _interval = std::max<int32_t>(1, intervalMs);
  _run = std::move(run);
  _last = vellum::Lib::getTimer();
  _running = true;
  active().push_back(self<Timer>());
}

void Timer::stop() {
  if (!_running) return;
  _running = false;
  auto& timers = active();
  timers.erase(
      std::remove_if(timers.begin(), timers.end(),
                     [this](const vellum::core::Ref<Timer>& t) { return t.get() == this; }),
      timers.end());
}

void Timer::serviceAll() {
  if (active().empty()) return;
  const int32_t now = vellum::Lib::getTimer();
  auto due = active();
  for (auto& timer : due) {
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
