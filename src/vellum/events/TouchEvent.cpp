/*
 * Registers, fills and copies touch events. Building one from a dynamic argument list ends in
 * init, which sets the base part and then the touch fields; clone copies those fields and also the
 * stage position, which init does not take.
 */
#include "vellum/events/TouchEvent.h"

#include "vellum/core/Reflect.h"
#include "vellum/display/InteractiveObject.h"

namespace vellum::events {

using core::detail::argAt;

VELLUM_DEFINE_CLASS(vellum::events::TouchEvent, "vellum.events.TouchEvent", vellum::events::Event) {
  c.field("touchPointID", &TouchEvent::touchPointID)
      .field("isPrimaryTouchPoint", &TouchEvent::isPrimaryTouchPoint)
      .field("localX", &TouchEvent::localX)
      .field("localY", &TouchEvent::localY)
      .field("stageX", &TouchEvent::stageX)
      .field("stageY", &TouchEvent::stageY)
      .field("pressure", &TouchEvent::pressure)
      .constructor([](const core::DynamicArray& a) {
        auto e = core::make<TouchEvent>();
        // A missing second argument has to mean true, as init's own default does, so the size is
        // tested before a[1] is read. Seven arguments are passed on; contact size, pressure,
        // related object and modifier keys keep init's defaults.
        e->init(argAt<std::string>(a, 0), a.size() > 1 ? a[1].asBool() : true, argAt<bool>(a, 2),
                argAt<int32_t>(a, 3), argAt<bool>(a, 4), argAt<double>(a, 5), argAt<double>(a, 6));
        return e;
      });
}

void TouchEvent::init(std::string type, bool bubbles, bool cancelable, int32_t touchPointID_,
                      bool isPrimaryTouchPoint_, double localX_, double localY_, double sizeX_,
                      double sizeY_, double pressure_,
                      const std::shared_ptr<display::InteractiveObject>& relatedObject,
                      bool ctrlKey_, bool altKey_, bool shiftKey_) {
  Event::init(std::move(type), bubbles, cancelable);
  touchPointID = touchPointID_;
  isPrimaryTouchPoint = isPrimaryTouchPoint_;
  localX = localX_;
  localY = localY_;
  sizeX = sizeX_;
  sizeY = sizeY_;
  pressure = pressure_;
  _relatedObject = relatedObject;
  ctrlKey = ctrlKey_;
  altKey = altKey_;
  shiftKey = shiftKey_;
}

core::Ref<Event> TouchEvent::clone() const {
  // Field by field: objects are not copyable, and a new event starts undispatched.
  auto e = core::make<TouchEvent>();
  // A field added to the class must be listed below too, or the clone shows its default value.
  e->copyEventFrom(*this);
  e->touchPointID = touchPointID;
  e->isPrimaryTouchPoint = isPrimaryTouchPoint;
  e->localX = localX;
  e->localY = localY;
  e->stageX = stageX;
  e->stageY = stageY;
  e->sizeX = sizeX;
  e->sizeY = sizeY;
  e->pressure = pressure;
  e->ctrlKey = ctrlKey;
  e->altKey = altKey;
  e->shiftKey = shiftKey;
  // Copies the weak reference itself, so the clone does not keep the object alive either.
  e->_relatedObject = _relatedObject;
  return e;
}

}  // namespace vellum::events
