#pragma once

#include <memory>
#include <string>

#include "vellum/core/Object.h"
#include "vellum/events/EventPhase.h"

namespace vellum::events {

class EventDispatcher;

// An event travelling from a dispatcher to its listeners. Made with
// make<Event>(type, bubbles, cancelable); the subclasses add their fields after these three.
class Event : public core::Object {
  VELLUM_CLASS(Event)
 public:
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* ADDED = "added";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* CANCEL = "cancel";
  static constexpr const char* CHANGE = "change";
  static constexpr const char* CLOSE = "close";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* ID3 = "id3";
  static constexpr const char* INIT = "init";
  static constexpr const char* MOUSE_LEAVE = "mouseLeave";
  static constexpr const char* OPEN = "open";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* SELECT = "select";
  static constexpr const char* SOUND_COMPLETE = "soundComplete";

  Event() = default;
  void init(std::string type, bool bubbles = false, bool cancelable = false);

  const std::string& type() const { return _type; }
  bool bubbles() const { return _bubbles; }
  bool cancelable() const { return _cancelable; }
  EventPhase eventPhase() const { return _eventPhase; }
  // The object the event was dispatched on, and the one whose listeners run now (null
  // outside a dispatch). Both are null once those objects are gone.
  EventDispatcher* target() const;
  EventDispatcher* currentTarget() const;
  template <typename T>
  T* targetAs() const {
    return dynamic_cast<T*>(target());
  }
  template <typename T>
  T* currentTargetAs() const {
    return dynamic_cast<T*>(currentTarget());
  }

  // The listeners of the current object still run; no further object is visited.
  void stopPropagation() { _stopped = true; }
  // No further listener runs, not even on the current object.
  void stopImmediatePropagation() { _stopped = _stoppedImmediate = true; }
  bool isPropagationStopped() const { return _stopped; }
  bool isImmediatePropagationStopped() const { return _stoppedImmediate; }
  // Only a cancelable event can have its default prevented.
  void preventDefault() {
    if (_cancelable) _defaultPrevented = true;
  }
  bool isDefaultPrevented() const { return _defaultPrevented; }

  // A fresh copy with the same type and fields, not yet dispatched. Every subclass
  // overrides it, so re-dispatching an event keeps its kind and fields.
  virtual core::Ref<Event> clone() const;

  // The event viewed as a subclass; raises the system's error when it is not one.
  template <typename T>
  T& as() {
    auto* p = dynamic_cast<T*>(this);
    if (!p) throw core::Error("Invalid Cast");
    return *p;
  }

  std::string toString() override;

 protected:
  // Clears what one dispatch wrote, so a copy or a reused event starts clean.
  void resetDispatchState();
  // What a clone takes of the base: type, bubbles and cancelable (not the dispatch state).
  void copyEventFrom(const Event& other);

 private:
  friend class EventDispatcher;
  struct TargetRef {
    EventDispatcher* raw = nullptr;
    std::weak_ptr<core::Object> weak;
    bool shared = false;
    void set(EventDispatcher* d);
    EventDispatcher* get() const;
  };

  std::string _type;
  bool _bubbles = false;
  bool _cancelable = false;
  EventPhase _eventPhase = EventPhase::NONE;
  TargetRef _target;
  TargetRef _currentTarget;
  bool _stopped = false;
  bool _stoppedImmediate = false;
  bool _defaultPrevented = false;
};

}  // namespace vellum::events
