/*
 * Runs a callback in slices, one slice an update, with _curIndex carrying the position from update
 * to update until it reaches _iterations.
 */
#include "kite/addons/util/KtAsyncLoop.h"

#include <algorithm>

#include "vellum/core/Reflect.h"

namespace kite::addons::util {

void KtAsyncLoop::init(int32_t iterations, vellum::core::Callable<void()> callback,
                       int32_t iterationsPerUpdate) {
  KtBasic::init();
  set_visible(false);
  _iterations = iterations;
  _callback = std::move(callback);
  _iterationsPerUpdate = iterationsPerUpdate;
}

void KtAsyncLoop::start() {
  if (started || finished) return;
  _curIndex = 0;
  started = true;
}

void KtAsyncLoop::update(double elapsed) {
  if (!started || finished) return;
  // Summed in 64 bits so that a huge slice cannot overflow. At index 200, with 100 an update and
  // 250 in all, end is 250 and 50 calls are made.
  const int32_t end = static_cast<int32_t>(
      std::min<int64_t>(int64_t{_curIndex} + _iterationsPerUpdate, _iterations));
  for (int32_t i = _curIndex; i < end; ++i) {
    // A callback may destroy the loop (its owner left): the slice ends there.
    if (_callback) _callback();
    if (get_destroyed()) return;
    ++_curIndex;
  }
  // With zero iterations the first update after start finishes the loop without a call.
  if (_curIndex >= _iterations) finished = true;
  KtBasic::update(elapsed);
}

void KtAsyncLoop::destroy() {
  _callback = nullptr;
  KtBasic::destroy();
}

}  // namespace kite::addons::util

VELLUM_DEFINE_CLASS(kite::addons::util::KtAsyncLoop, "kite.addons.util.KtAsyncLoop", kite::KtBasic) {
  c.field("started", &KtAsyncLoop::started)
      .field("finished", &KtAsyncLoop::finished)
      .field("_curIndex", &KtAsyncLoop::_curIndex)
      .constructor();
}
