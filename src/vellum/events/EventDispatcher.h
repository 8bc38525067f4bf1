#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vellum/events/Event.h"

namespace vellum::events {

using Listener = core::Callable<void(Event&)>;

// Keeps listeners per event type and calls them when an event is dispatched. Listeners of a
// type run by descending priority, equal priorities in the order they were added. A listener
// removed while an event is being dispatched is not called later in that dispatch; one added
// while dispatching is first called by the next dispatch.
//
// Display objects pass their events through the display tree: first down from the root to the
// target's parent (capture listeners only), then the target, then, for bubbling events, back up
// to the root (non-capture listeners only). The path is fixed when the dispatch starts.
class EventDispatcher : public core::Object {
  VELLUM_CLASS(EventDispatcher)
 public:
  struct ListenerInfo {
    Listener listener;
    bool useCapture = false;
    int32_t priority = 0;
    bool useWeakReference = false;
  };

  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // The same listener (by identity) for the same type and phase is registered once; a second
  // registration is ignored and keeps the first one's priority. Weak references are kept
  // strong: nothing in the system relies on listeners being collected.
  void addEventListener(const std::string& type, const Listener& listener, bool useCapture = false,
                        int32_t priority = 0, bool useWeakReference = false);
  void removeEventListener(const std::string& type, const Listener& listener,
                           bool useCapture = false);
  bool hasEventListener(const std::string& type) const;
  // True when this object or one on the event's path through the display tree listens.
  bool willTrigger(const std::string& type) const;

  // Dispatches the event with this object as its target. An event that was dispatched before
  // is cloned first. Returns false when a listener prevented the default.
  bool dispatchEvent(Event& event);
  bool dispatchEvent(const core::Ref<Event>& event) { return dispatchEvent(*event); }

  // For developer aids: the types that have listeners, in the order their first listener was
  // added, and the current listeners of a type in calling order. During a dispatch this is the
  // list as changed by that dispatch's listeners, which the dispatch itself no longer reads.
  std::vector<std::string> listenerTypes() const;
  std::vector<ListenerInfo> listeners(const std::string& type) const;
  bool isDispatching(const std::string& type) const;

 protected:
  // The next object up the display tree, for capture and bubbling; none by default.
  virtual EventDispatcher* propagationParent() const { return nullptr; }
  // Called after a listener of the type was added or removed.
  virtual void listenersChanged(const std::string& type) { (void)type; }
  // Runs the listeners of one phase on this object only.
  void dispatchAt(Event& event, EventPhase phase, bool capture);
  // Dispatches on this object alone, with no capture or bubbling (frame broadcasts).
  void dispatchAtTargetOnly(Event& event);
  // Lets one event object serve many dispatches.
  static void resetForDispatch(Event& event) { event.resetDispatchState(); }

 private:
  struct Entry {
    ListenerInfo info;
    uint64_t order = 0;
    bool removed = false;
  };
  using EntryList = std::vector<std::shared_ptr<Entry>>;
  struct TypeListeners {
    std::string type;
    // Shared with running dispatches: a change while one holds it replaces the list.
    std::shared_ptr<EntryList> entries;
    int32_t dispatching = 0;
    // The list a dispatch walked while a change made a new one, emptied when the last
    // dispatch of the type ends and filled again by the next such change.
    std::shared_ptr<EntryList> previous;
    // A removal during a dispatch marks its entry; the last dispatch to end erases it.
    bool sweep = false;
  };

  struct DispatchCount;

  TypeListeners* find(const std::string& type);
  const TypeListeners* find(const std::string& type) const;
  static EntryList& writable(TypeListeners& t);
  // The end of the last running dispatch of the type.
  void dispatchesEnded(TypeListeners& t);
  static bool anyLive(const TypeListeners& t);
  void sweep(TypeListeners& t);
  std::shared_ptr<Entry> newEntry(const Listener& listener);
  void recycle(std::shared_ptr<Entry> entry);

  // A deque keeps each entry in place when a listener adds a new type mid-dispatch.
  std::deque<TypeListeners> _listeners;
  uint64_t _nextOrder = 0;
  // Entries of removed listeners, so that a listener added and removed again and again (a
  // sound's completion, a loop's every round) costs no allocation. One still holding its
  // listener is reused for that same listener without copying it.
  std::vector<std::shared_ptr<Entry>> _spare;
  static constexpr size_t SPARE = 4;
};

}  // namespace vellum::events
