/*
 * Builds, copies and registers for reflection an event with two flags about the full-screen state.
 */
#include "vellum/events/FullScreenEvent.h"

#include "vellum/core/Reflect.h"

namespace vellum::events {

using core::detail::argAt;

VELLUM_DEFINE_CLASS(vellum::events::FullScreenEvent, "vellum.events.FullScreenEvent",
                    vellum::events::Event) {
  c.field("fullScreen", &FullScreenEvent::fullScreen)
      .field("interactive", &FullScreenEvent::interactive)
      .constructor([](const core::DynamicArray& a) {
        auto e = core::make<FullScreenEvent>();
        // The arguments are read in init's parameter order; all four after the type are bools, so
        // swapping two of them would still compile.
        e->init(argAt<std::string>(a, 0), argAt<bool>(a, 1), argAt<bool>(a, 2), argAt<bool>(a, 3),
                argAt<bool>(a, 4));
        return e;
      });
}

void FullScreenEvent::init(std::string type, bool bubbles, bool cancelable, bool fullScreen_,
                           bool interactive_) {
  // The qualifier is needed: a plain init with these three arguments would pick this same method
  // through its defaults and recurse without end.
  Event::init(std::move(type), bubbles, cancelable);
  fullScreen = fullScreen_;
  interactive = interactive_;
}

core::Ref<Event> FullScreenEvent::clone() const {
  // Field by field: objects are not copyable, and a new event starts undispatched.
  auto e = core::make<FullScreenEvent>();
  e->copyEventFrom(*this);
  e->fullScreen = fullScreen;
  e->interactive = interactive;
  return e;
}

}  // namespace vellum::events
