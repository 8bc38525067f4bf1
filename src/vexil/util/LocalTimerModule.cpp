#include "vexil/util/LocalTimerModule.h"

#include <algorithm>

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

VELLUM_DEFINE_CLASS(LocalTimerModule, "com.corvanta.vexil.LocalTimerModule", vellum::core::Object) {
  c.field("_hasTimers", &LocalTimerModule::_hasTimers)
      .method("destroy", &LocalTimerModule::destroy)
      .method("update", &LocalTimerModule::update)
      .constructor();
}

void LocalTimerModule::timer(const std::string& id, double time,
                             const vellum::core::Callable<void()>& callback, bool unique) {
  if (!_timers) _timers = std::make_shared<Timers>();
  if (unique) {
    for (const auto& t : *_timers)
      if (t->id == id && !t->fired) return;
  }
  auto entry = std::make_shared<LocalTimer>();
  entry->id = id;
  entry->time = time;
  entry->callback = callback;
  _timers->push_back(std::move(entry));
  _hasTimers = true;
}

void LocalTimerModule::destroy() {
  if (_timers) _timers->clear();
  _timers = nullptr;
  _hasTimers = false;
}

void LocalTimerModule::update(double elapsed) {
  if (!_hasTimers || !_timers) return;
  Timers* list = _timers.get();
  // Held from the first firing on: a callback may drop the owner's last reference to this
  // module, or destroy it, which drops the list and its timers.
  Ref<LocalTimerModule> keepModule;
  std::shared_ptr<Timers> keepList;
  bool anyFired = false;
  // By index, with the length read afresh, so timers added by a callback run in this pass.
  for (size_t i = 0; i < list->size(); ++i) {
    LocalTimer* t = (*list)[i].get();
    t->elapsed += elapsed;
    if (t->elapsed < t->time) continue;
    if (!keepList) {
      keepModule = self<LocalTimerModule>();
      keepList = _timers;
    }
    std::shared_ptr<LocalTimer> firing = (*list)[i];
    auto callback = firing->callback;
    callback();
    firing->fired = true;
    anyFired = true;
    // destroy() from the callback emptied this list and dropped it: the pass ends here.
    if (_timers.get() != list) return;
  }
  if (!anyFired) return;
  list->erase(std::remove_if(list->begin(), list->end(),
                             [](const std::shared_ptr<LocalTimer>& t) { return t->fired; }),
              list->end());
  if (list->empty()) _hasTimers = false;
}

}  // namespace com::corvanta::vexil
