/*
 * Registers the text event for reflection, fills it and copies it. Building one from a dynamic
 * argument list goes through init, while clone fills a new event from the base part and the text.
 */
#include "vellum/events/TextEvent.h"

#include "vellum/core/Reflect.h"

namespace vellum::events {

using core::detail::argAt;

VELLUM_DEFINE_CLASS(vellum::events::TextEvent, "vellum.events.TextEvent", vellum::events::Event) {
  c.field("text", &TextEvent::text).constructor([](const core::DynamicArray& a) {
    auto e = core::make<TextEvent>();
    e->init(argAt<std::string>(a, 0), argAt<bool>(a, 1), argAt<bool>(a, 2),
            argAt<std::string>(a, 3));
    return e;
  });
}

void TextEvent::init(std::string type, bool bubbles, bool cancelable, std::string text_) {
  Event::init(std::move(type), bubbles, cancelable);
  text = std::move(text_);
}

core::Ref<Event> TextEvent::clone() const {
  // Field by field: objects are not copyable, and a new event starts undispatched.
  auto e = core::make<TextEvent>();
  // The base part is copied by the base class; a field added to this class needs its own line
  // here, or clones lose it.
  e->copyEventFrom(*this);
  e->text = text;
  return e;
}

}  // namespace vellum::events
