#include "vellum/events/EventDispatcher.h"

#include <algorithm>

#include "vellum/core/Reflect.h"

namespace vellum::events {

// Decrements the dispatch count of a type however the listeners leave (an error included),
// and erases the listeners removed meanwhile once the last dispatch of the type ends.
struct EventDispatcher::DispatchCount {
  EventDispatcher* dispatcher;
  TypeListeners* listeners;
  ~DispatchCount() {
    if (--listeners->dispatching == 0) dispatcher->dispatchesEnded(*listeners);
  }
};

VELLUM_DEFINE_CLASS(vellum::events::EventDispatcher, "vellum.events.EventDispatcher",
                    vellum::core::Object) {
  c.method("hasEventListener", &EventDispatcher::hasEventListener)
      .method("willTrigger", &EventDispatcher::willTrigger)
      .constructor();
}

EventDispatcher::TypeListeners* EventDispatcher::find(const std::string& type) {
  for (auto& t : _listeners)
    if (t.type == type) return &t;
  return nullptr;
}

const EventDispatcher::TypeListeners* EventDispatcher::find(const std::string& type) const {
  for (const auto& t : _listeners)
    if (t.type == type) return &t;
  return nullptr;
}

EventDispatcher::EntryList& EventDispatcher::writable(TypeListeners& t) {
  if (!t.entries) {
    t.entries = std::make_shared<EntryList>();
  } else if (t.entries.use_count() > 1) {
    // A dispatch is walking the current list; it keeps walking that one. The list an earlier
    // dispatch walked takes the copy when nothing holds it any more.
    if (t.previous && t.previous.use_count() == 1) {
      *t.previous = *t.entries;
      std::swap(t.entries, t.previous);
    } else {
      t.previous = t.entries;
      t.entries = std::make_shared<EntryList>(*t.previous);
    }
  }
  return *t.entries;
}

void EventDispatcher::dispatchesEnded(TypeListeners& t) {
  // The walked list lets go of its listeners now, as it would if it were dropped.
  if (t.previous) t.previous->clear();
  if (t.sweep) sweep(t);
}

bool EventDispatcher::anyLive(const TypeListeners& t) {
  if (!t.entries) return false;
  for (const auto& e : *t.entries)
    if (!e->removed) return true;
  return false;
}

void EventDispatcher::sweep(TypeListeners& t) {
  t.sweep = false;
  if (!t.entries) return;
  // No dispatch walks the list now; the one ending may still hold it, so erase in place.
  EntryList& list = *t.entries;
  auto keep = list.begin();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->removed)
      recycle(std::move(*it));
    else
      *keep++ = std::move(*it);
  }
  list.erase(keep, list.end());
}

std::shared_ptr<EventDispatcher::Entry> EventDispatcher::newEntry(const Listener& listener) {
  std::shared_ptr<Entry> entry;
  for (auto it = _spare.begin(); it != _spare.end(); ++it) {
    if ((*it)->info.listener == listener && (*it)->info.listener.isAlive()) {
      entry = std::move(*it);
      _spare.erase(it);
      break;
    }
  }
  if (!entry && !_spare.empty()) {
    entry = std::move(_spare.back());
    _spare.pop_back();
  }
  if (!entry) entry = std::make_shared<Entry>();
  // Same identity and alive: the same method of the same living object.
  if (!(entry->info.listener == listener && entry->info.listener.isAlive()))
    entry->info.listener = listener;
  entry->removed = false;
  return entry;
}

void EventDispatcher::recycle(std::shared_ptr<Entry> entry) {
  // An entry a dispatch or a developer aid still holds is left to them.
  if (entry.use_count() != 1 || _spare.size() >= SPARE) return;
  // A closure may own what it captured; only a weakly bound method is kept for reuse.
  if (!entry->info.listener.holdsWeakly()) entry->info.listener = nullptr;
  _spare.push_back(std::move(entry));
}

void EventDispatcher::addEventListener(const std::string& type, const Listener& listener,
                                       bool useCapture, int32_t priority, bool useWeakReference) {
  if (!listener) throw core::Error("Parameter listener must be non-null.");
  TypeListeners* t = find(type);
  if (!t) {
    _listeners.push_back({type, nullptr, 0, nullptr, false});
    t = &_listeners.back();
  }
  if (t->entries) {
    for (const auto& e : *t->entries)
      if (!e->removed && e->info.useCapture == useCapture && e->info.listener == listener)
        return;
    // The listener's entry a running dispatch removed, when it lies where the listener added
    // again would go: after every live entry of its priority or higher.
    Entry* again = nullptr;
    for (size_t i = t->dispatching > 0 ? t->entries->size() : 0; i-- > 0;) {
      Entry& e = *(*t->entries)[i];
      if (!e.removed) {
        if (e.info.priority >= priority) break;
      } else if (e.info.useCapture == useCapture && e.info.priority == priority &&
                 e.info.listener == listener && e.info.listener.isAlive()) {
        again = &e;
        break;
      }
    }
    if (again) {
      // Added again in the dispatch that removed it (a loop playing itself again from its
      // completion): it stands where a new entry would go, so it comes back in place, past
      // the running dispatches by its order, and no list is copied.
      again->removed = false;
      again->info.useWeakReference = useWeakReference;
      again->order = _nextOrder++;
      listenersChanged(type);
      return;
    }
  }
  auto entry = newEntry(listener);
  entry->info.useCapture = useCapture;
  entry->info.priority = priority;
  entry->info.useWeakReference = useWeakReference;
  entry->order = _nextOrder++;
  EntryList& list = writable(*t);
  auto at = std::find_if(list.begin(), list.end(),
                         [priority](const auto& e) { return e->info.priority < priority; });
  list.insert(at, std::move(entry));
  listenersChanged(type);
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener,
                                          bool useCapture) {
  TypeListeners* t = find(type);
  if (!t || !t->entries) return;
  const EntryList& current = *t->entries;
  for (size_t i = 0; i < current.size(); ++i) {
    const auto& e = current[i];
    if (!e->removed && e->info.useCapture == useCapture && e->info.listener == listener) {
      e->removed = true;
      if (t->dispatching > 0) {
        // The running dispatch skips the mark; copying the list for it would allocate.
        t->sweep = true;
      } else {
        EntryList& list = writable(*t);
        auto removed = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        recycle(std::move(removed));
      }
      listenersChanged(type);
      return;
    }
  }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  const TypeListeners* t = find(type);
  return t && anyLive(*t);
}

bool EventDispatcher::willTrigger(const std::string& type) const {
  for (const EventDispatcher* d = this; d; d = d->propagationParent())
    if (d->hasEventListener(type)) return true;
  return false;
}

bool EventDispatcher::dispatchEvent(Event& event) {
  if (event._target.raw) {
    auto copy = event.clone();
    return dispatchEvent(*copy);
  }
  // Listeners may drop the last owner of any object on the path; hold them until the end.
  auto holdSelf = weak_from_this().lock();
  std::vector<std::pair<EventDispatcher*, std::shared_ptr<core::Object>>> path;
  for (EventDispatcher* p = propagationParent(); p; p = p->propagationParent())
    path.emplace_back(p, p->weak_from_this().lock());

  event._target.set(this);
  for (auto it = path.rbegin(); it != path.rend() && !event._stopped; ++it)
    it->first->dispatchAt(event, EventPhase::CAPTURING_PHASE, true);
  if (!event._stopped) dispatchAt(event, EventPhase::AT_TARGET, false);
  if (event._bubbles) {
    for (auto& step : path) {
      if (event._stopped) break;
      step.first->dispatchAt(event, EventPhase::BUBBLING_PHASE, false);
    }
  }
  event._currentTarget.set(nullptr);
  event._eventPhase = EventPhase::NONE;
  return !event._defaultPrevented;
}

void EventDispatcher::dispatchAtTargetOnly(Event& event) {
  auto holdSelf = weak_from_this().lock();
  event._target.set(this);
  dispatchAt(event, EventPhase::AT_TARGET, false);
  event._currentTarget.set(nullptr);
  event._eventPhase = EventPhase::NONE;
}

void EventDispatcher::dispatchAt(Event& event, EventPhase phase, bool capture) {
  TypeListeners* t = find(event.type());
  if (!t || !t->entries || t->entries->empty()) return;
  // Holding the list fixes who is called: additions go to a new list, removals are marked.
  std::shared_ptr<EntryList> list = t->entries;
  // Entries added from here on wait for the next dispatch.
  const uint64_t begun = _nextOrder;
  ++t->dispatching;
  DispatchCount count{this, t};
  event._currentTarget.set(this);
  event._eventPhase = phase;
  for (const auto& e : *list) {
    if (e->removed || e->order >= begun || e->info.useCapture != capture) continue;
    e->info.listener(event);
    if (event._stoppedImmediate) break;
  }
}

std::vector<std::string> EventDispatcher::listenerTypes() const {
  std::vector<std::string> out;
  for (const auto& t : _listeners)
    if (anyLive(t)) out.push_back(t.type);
  return out;
}

std::vector<EventDispatcher::ListenerInfo> EventDispatcher::listeners(
    const std::string& type) const {
  std::vector<ListenerInfo> out;
  if (const TypeListeners* t = find(type); t && t->entries)
    for (const auto& e : *t->entries)
      if (!e->removed) out.push_back(e->info);
  return out;
}

bool EventDispatcher::isDispatching(const std::string& type) const {
  const TypeListeners* t = find(type);
  return t && t->dispatching > 0;
}

}  // namespace vellum::events
