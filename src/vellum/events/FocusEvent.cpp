/*
 * Builds, copies and registers for reflection a focus event carrying a related object, a Shift
 * flag and a key code. The reflected constructor passes its arguments on to init, and
 * EventDispatcher::dispatchEvent relies on clone when an event that already has a target is
 * dispatched again.
 */
#include "vellum/events/FocusEvent.h"

#include "vellum/core/Reflect.h"
#include "vellum/display/InteractiveObject.h"

namespace vellum::events {

using core::detail::argAt;

VELLUM_DEFINE_CLASS(vellum::events::FocusEvent, "vellum.events.FocusEvent", vellum::events::Event) {
  c.field("shiftKey", &FocusEvent::shiftKey)
      .field("keyCode", &FocusEvent::keyCode)
      .accessor("relatedObject", &FocusEvent::get_relatedObject)
      .constructor([](const core::DynamicArray& a) {
        auto e = core::make<FocusEvent>();
        // The second argument is tested by hand so that leaving it out means true, matching init's
        // default: one argument gives a bubbling event.
        e->init(argAt<std::string>(a, 0), a.size() > 1 ? a[1].asBool() : true, argAt<bool>(a, 2),
                argAt<core::Ref<display::InteractiveObject>>(a, 3), argAt<bool>(a, 4),
                argAt<int32_t>(a, 5));
        return e;
      });
}

void FocusEvent::init(std::string type, bool bubbles, bool cancelable,
                      const std::shared_ptr<display::InteractiveObject>& relatedObject,
                      bool shiftKey_, int32_t keyCode_) {
  Event::init(std::move(type), bubbles, cancelable);
  _relatedObject = relatedObject;
  shiftKey = shiftKey_;
  keyCode = keyCode_;
}

core::Ref<Event> FocusEvent::clone() const {
  // Field by field: objects are not copyable, and a new event starts undispatched.
  auto e = core::make<FocusEvent>();
  e->copyEventFrom(*this);
  e->shiftKey = shiftKey;
  e->keyCode = keyCode;
  // Copies the weak pointer itself, so the clone keeps nothing alive either.
  e->_relatedObject = _relatedObject;
  return e;
}

}  // namespace vellum::events
