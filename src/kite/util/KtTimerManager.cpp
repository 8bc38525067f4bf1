#include "kite/util/KtTimerManager.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/util/KtArrayUtil.h"
#include "vellum/core/Reflect.h"

namespace kite::util {

using vellum::core::Ref;
using ClearListener = vellum::core::Callable<void()>;

void KtTimerManager::init() {
  _timers = std::make_shared<std::vector<Ref<KtTimer>>>();
  KtBasic::init();
  set_visible(false);
  // Bound weakly: a manager dropped without destroy leaves a listener that does nothing.
  KtG::signals->stateSwitched->add(ClearListener::bind(this, &KtTimerManager::clear));
}

void KtTimerManager::destroy() {
  clear();
  _timers = nullptr;
  KtG::signals->stateSwitched->remove(ClearListener::bind(this, &KtTimerManager::clear));
  KtBasic::destroy();
}

void KtTimerManager::update(double elapsed) {
  // Held here, so a callback that destroys the manager ends the walk instead of freeing the
  // list under it.
  auto list = _timers;
  if (!list) throw vellum::core::NullReferenceError();
  // Timers reached in this step carry its stamp: a removal can move an unreached timer
  // behind the walk, which then steps back to it without updating any timer twice.
  const uint64_t stamp = ++_walkStamp;
  size_t i = 0;
  while (i < list->size()) {
    _walkNext = i + 1;
    Ref<KtTimer> timer = (*list)[i];
    if (timer->_walkStamp != stamp) {
      timer->_walkStamp = stamp;
      if (timer->active && !timer->finished && timer->time >= 0) timer->update(elapsed);
    }
    i = _walkNext;
  }
}

void KtTimerManager::add(const Ref<KtTimer>& timer) {
  _timers->push_back(timer);
}

void KtTimerManager::remove(const Ref<KtTimer>& timer) {
  if (!_timers) return;
  auto& list = *_timers;
  auto it = std::find(list.begin(), list.end(), timer);
  if (it == list.end()) return;
  auto index = static_cast<size_t>(it - list.begin());
  KtArrayUtil::swapAndPop(list, static_cast<int32_t>(index));
  if (index < _walkNext) _walkNext = index;
}

void KtTimerManager::clear() {
  if (!_timers) return;
  // The timers leave the list, so a later start must put them back into it.
  for (const auto& timer : *_timers)
    if (timer) timer->_inManager = false;
  KtArrayUtil::clearArray(*_timers);
}

}  // namespace kite::util

VELLUM_DEFINE_CLASS(kite::util::KtTimerManager, "kite.util.KtTimerManager", kite::KtBasic) {
  c.method("clear", &KtTimerManager::clear).constructor();
}
