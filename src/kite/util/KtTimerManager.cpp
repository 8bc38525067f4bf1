#include "kite/util/KtTimerManager.h"

#include "kite/KtG.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/util/KtArrayUtil.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Reflect.h"

namespace kite::util {

using vellum::core::Callable;
using vellum::core::Ref;

void KtTimerManager::init() {
  _timers.clear();
  KtBasic::init();
  set_visible(false);
  KtG::signals->stateSwitched->add(Callable<void()>::bind(this, &KtTimerManager::clear));
}

void KtTimerManager::destroy() {
  clear();
  KtG::signals->stateSwitched->remove(Callable<void()>::bind(this, &KtTimerManager::clear));
  KtBasic::destroy();
}

void KtTimerManager::update(double elapsed) {
  // A removal moves the last timer into the removed one's slot, which may lie behind the
  // walk; so every timer is advanced once per step, found by identity and marked by the step.
  ++_step;
  size_t i = 0;
  while (i < _timers.size()) {
    Ref<KtTimer> timer = _timers[i];
    if (timer->_updatedInStep == _step) {
      ++i;
      continue;
    }
    timer->_updatedInStep = _step;
    if (timer->active && !timer->finished && timer->time >= 0) timer->update(elapsed);
    if (i < _timers.size() && _timers[i] == timer) {
      ++i;
    } else {
      // A removal changed the slots: start again from the first timer not reached yet.
      i = 0;
    }
  }
}

void KtTimerManager::add(const Ref<KtTimer>& timer) {
  _timers.push_back(timer);
}

void KtTimerManager::remove(const Ref<KtTimer>& timer) {
  for (size_t i = 0; i < _timers.size(); ++i) {
    if (_timers[i] == timer) {
      _timers[i] = _timers.back();
      _timers.pop_back();
      return;
    }
  }
}

void KtTimerManager::clear() {
  KtArrayUtil::clearArray(_timers);
}

}  // namespace kite::util

VELLUM_DEFINE_CLASS(kite::util::KtTimerManager, "kite.util.KtTimerManager", kite::KtBasic) {
  c.constructor();
}
