#include "vellum/events/IOErrorEvent.h"

#include "vellum/core/Reflect.h"

namespace vellum::events {

void IOErrorEvent::init(std::string type, bool bubbles, bool cancelable, std::string text_,
                        int32_t errorID_) {
  Event::init(std::move(type), bubbles, cancelable);
  text = std::move(text_);
  errorID = errorID_;
}

core::Ref<Event> IOErrorEvent::clone() const {
  auto e = core::make<IOErrorEvent>();
  *e = *this;
  e->resetDispatchState();
  return e;
}

}  // namespace vellum::events

VELLUM_DEFINE_CLASS(vellum::events::IOErrorEvent, "vellum.events.IOErrorEvent",
                    vellum::events::Event) {
  c.field("text", &vellum::events::IOErrorEvent::text)
      .field("errorID", &vellum::events::IOErrorEvent::errorID);
}
