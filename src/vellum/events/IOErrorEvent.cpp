/*
 * Builds, copies and registers for reflection an error event made of a text and a number.
 */
#include "vellum/events/IOErrorEvent.h"

#include "vellum/core/Reflect.h"

namespace vellum::events {

void IOErrorEvent::init(std::string type, bool bubbles, bool cancelable, std::string text_,
                        int32_t errorID_) {
  Event::init(std::move(type), bubbles, cancelable);
  // The text arrives by value and is moved on, so a caller passing a temporary pays for no second
  // copy.
  text = std::move(text_);
  errorID = errorID_;
}

core::Ref<Event> IOErrorEvent::clone() const {
  // Field by field: objects are not copyable, and a new event starts undispatched.
  auto e = core::make<IOErrorEvent>();
  e->copyEventFrom(*this);
  e->text = text;
  e->errorID = errorID;
  return e;
}

}  // namespace vellum::events

// Stands outside the namespace, hence the qualified names; it registers the two fields but no
// constructor.
VELLUM_DEFINE_CLASS(vellum::events::IOErrorEvent, "vellum.events.IOErrorEvent",
                    vellum::events::Event) {
  c.field("text", &vellum::events::IOErrorEvent::text)
      .field("errorID", &vellum::events::IOErrorEvent::errorID);
}
