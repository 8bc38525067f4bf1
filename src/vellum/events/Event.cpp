/*
 * Carries an event's type and flags together with the state that one dispatch writes into it.
 * Targets are held through TargetRef, which does not keep a dispatcher alive. Cloning copies the
 * description only and clears the dispatch state.
 */
#include "vellum/events/Event.h"

#include "vellum/core/Reflect.h"
#include "vellum/events/EventDispatcher.h"

namespace vellum::events {

VELLUM_DEFINE_CLASS(vellum::events::Event, "vellum.events.Event", vellum::core::Object) {
  c.accessor("type", &Event::type)
      .accessor("bubbles", &Event::bubbles)
      .accessor("cancelable", &Event::cancelable)
      .method("stopPropagation", &Event::stopPropagation)
      .method("stopImmediatePropagation", &Event::stopImmediatePropagation)
      .method("preventDefault", &Event::preventDefault)
      .constructor([](const core::DynamicArray& a) {
        auto e = core::make<Event>();
        e->init(core::detail::argAt<std::string>(a, 0), core::detail::argAt<bool>(a, 1),
                core::detail::argAt<bool>(a, 2));
        return e;
      });
}

void Event::init(std::string type, bool bubbles, bool cancelable) {
  _type = std::move(type);
  _bubbles = bubbles;
  _cancelable = cancelable;
}

// A dispatcher owned by a shared_ptr is also tracked weakly. For one that is not, such as an
// object on the stack, the lock yields null and only the raw pointer is kept.
void Event::TargetRef::set(EventDispatcher* d) {
  raw = d;
  weak.reset();
  shared = false;
  if (d) {
    if (auto owner = d->weak_from_this().lock()) {
      weak = owner;
      shared = true;
    }
  }
}

EventDispatcher* Event::TargetRef::get() const {
  // Expiry is detected only for shared owners; any other dispatcher must outlive this reference.
  if (shared && weak.expired()) return nullptr;
  return raw;
}

EventDispatcher* Event::target() const {
  return _target.get();
}

EventDispatcher* Event::currentTarget() const {
  return _currentTarget.get();
}

core::Ref<Event> Event::clone() const {
  auto e = core::make<Event>();
  // Copies the base fields only, which is why a subclass with its own fields overrides clone.
  e->copyEventFrom(*this);
  return e;
}

void Event::copyEventFrom(const Event& other) {
  _type = other._type;
  _bubbles = other._bubbles;
  _cancelable = other._cancelable;
  // Needed when the receiving event has been dispatched before: its old targets and stop flags
  // would otherwise remain.
  resetDispatchState();
}

void Event::resetDispatchState() {
  _eventPhase = EventPhase::NONE;
  _target.set(nullptr);
  _currentTarget.set(nullptr);
  _stopped = _stoppedImmediate = _defaultPrevented = false;
}

std::string Event::toString() {
  return "[" + getClass().simpleName() + " type=\"" + _type +
         "\" bubbles=" + (_bubbles ? "true" : "false") +
         " cancelable=" + (_cancelable ? "true" : "false") + "]";
}

}  // namespace vellum::events
