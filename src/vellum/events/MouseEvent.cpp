/*
 * Builds, copies and registers for reflection a pointer event with its positions, buttons,
 * modifiers and related object. The reflected constructor and init cover everything but the stage
 * coordinates, which are plain fields set separately. The related object is held weakly, and
 * reflection gets only its getter.
 */
#include "vellum/events/MouseEvent.h"

#include "vellum/core/Reflect.h"
#include "vellum/display/InteractiveObject.h"

namespace vellum::events {

using core::detail::argAt;

VELLUM_DEFINE_CLASS(vellum::events::MouseEvent, "vellum.events.MouseEvent", vellum::events::Event) {
  c.field("localX", &MouseEvent::localX)
      .field("localY", &MouseEvent::localY)
      .field("stageX", &MouseEvent::stageX)
      .field("stageY", &MouseEvent::stageY)
      .field("ctrlKey", &MouseEvent::ctrlKey)
      .field("altKey", &MouseEvent::altKey)
      .field("shiftKey", &MouseEvent::shiftKey)
      .field("buttonDown", &MouseEvent::buttonDown)
      .field("delta", &MouseEvent::delta)
      .field("commandKey", &MouseEvent::commandKey)
      .field("clickCount", &MouseEvent::clickCount)
      .accessor("relatedObject", &MouseEvent::get_relatedObject)
      .constructor([](const core::DynamicArray& a) {
        auto e = core::make<MouseEvent>();
        // Indexes follow init's parameters, not the order of the fields registered above: the
        // related object is at 5, delta at 10, commandKey at 11 and clickCount at 12.
        e->init(argAt<std::string>(a, 0), a.size() > 1 ? a[1].asBool() : true, argAt<bool>(a, 2),
                argAt<double>(a, 3), argAt<double>(a, 4),
                argAt<core::Ref<display::InteractiveObject>>(a, 5), argAt<bool>(a, 6),
                argAt<bool>(a, 7), argAt<bool>(a, 8), argAt<bool>(a, 9), argAt<int32_t>(a, 10),
                argAt<bool>(a, 11), argAt<int32_t>(a, 12));
        return e;
      });
}

void MouseEvent::init(std::string type, bool bubbles, bool cancelable, double localX_,
                      double localY_,
                      const std::shared_ptr<display::InteractiveObject>& relatedObject,
                      bool ctrlKey_, bool altKey_, bool shiftKey_, bool buttonDown_, int32_t delta_,
                      bool commandKey_, int32_t clickCount_) {
  // Only the base part is set by this call; stageX and stageY are not touched by init at all and
  // keep the values they had, 0 in a new event.
  Event::init(std::move(type), bubbles, cancelable);
  localX = localX_;
  localY = localY_;
  _relatedObject = relatedObject;
  ctrlKey = ctrlKey_;
  altKey = altKey_;
  shiftKey = shiftKey_;
  buttonDown = buttonDown_;
  delta = delta_;
  commandKey = commandKey_;
  clickCount = clickCount_;
}

core::Ref<Event> MouseEvent::clone() const {
  // Field by field: objects are not copyable, and a new event starts undispatched.
  auto e = core::make<MouseEvent>();
  e->copyEventFrom(*this);
  e->localX = localX;
  e->localY = localY;
  // Since init does not take these two, a clone made without copying them here would report the
  // stage position as 0, 0.
  e->stageX = stageX;
  e->stageY = stageY;
  e->ctrlKey = ctrlKey;
  e->altKey = altKey;
  e->shiftKey = shiftKey;
  e->buttonDown = buttonDown;
  e->delta = delta;
  e->commandKey = commandKey;
  e->clickCount = clickCount;
  e->_relatedObject = _relatedObject;
  return e;
}

}  // namespace vellum::events
