#include "vellum/events/EventDispatcher.h"

#include <algorithm>

#include "vellum/core/Reflect.h"

namespace vellum::events {

namespace {
// Decrements the dispatch count of a type however the listeners leave (an error included).
struct DispatchCount {
  int32_t* count;
  ~DispatchCount() { --*count; }
};
}  // namespace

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
    // A dispatch is walking the current list; it keeps walking that one.
    t.entries = std::make_shared<EntryList>(*t.entries);
  }
  return *t.entries;
}

void EventDispatcher::addEventListener(const std::string& type, const Listener& listener,
                                       bool useCapture, int32_t priority, bool useWeakReference) {
  if (!listener) throw core::Error("Parameter listener must be non-null.");
  TypeListeners* t = find(type);
  if (!t) {
    _listeners.push_back({type, nullptr, 0});
    t = &_listeners.back();
  }
  if (t->entries) {
    for (const auto& e : *t->entries)
      if (e->info.useCapture == useCapture && e->info.listener == listener) return;
  }
  auto entry = std::make_shared<Entry>();
  entry->info = {listener, useCapture, priority, useWeakReference};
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
    if (current[i]->info.useCapture == useCapture && current[i]->info.listener == listener) {
      current[i]->removed = true;
      EntryList& list = writable(*t);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      listenersChanged(type);
      return;
    }
  }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  const TypeListeners* t = find(type);
  return t && t->entries && !t->entries->empty();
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
  ++t->dispatching;
  DispatchCount count{&t->dispatching};
  event._currentTarget.set(this);
  event._eventPhase = phase;
  for (const auto& e : *list) {
    if (e->removed || e->info.useCapture != capture) continue;
    e->info.listener(event);
    if (event._stoppedImmediate) break;
  }
}

std::vector<std::string> EventDispatcher::listenerTypes() const {
  std::vector<std::string> out;
  for (const auto& t : _listeners)
    if (t.entries && !t.entries->empty()) out.push_back(t.type);
  return out;
}

std::vector<EventDispatcher::ListenerInfo> EventDispatcher::listeners(
    const std::string& type) const {
  std::vector<ListenerInfo> out;
  if (const TypeListeners* t = find(type); t && t->entries)
    for (const auto& e : *t->entries) out.push_back(e->info);
  return out;
}

bool EventDispatcher::isDispatching(const std::string& type) const {
  const TypeListeners* t = find(type);
  return t && t->dispatching > 0;
}

}  // namespace vellum::events
