/*
 * Builds, copies and registers for reflection an event that refers to one input device, whose full
 * definition is included here because the header only declares it.
 */
#include "vellum/events/GameInputEvent.h"

#include "vellum/core/Reflect.h"
#include "vellum/ui/GameInputDevice.h"

namespace vellum::events {

using core::detail::argAt;

VELLUM_DEFINE_CLASS(vellum::events::GameInputEvent, "vellum.events.GameInputEvent",
                    vellum::events::Event) {
  c.field("device", &GameInputEvent::device).constructor([](const core::DynamicArray& a) {
    auto e = core::make<GameInputEvent>();
    e->init(argAt<std::string>(a, 0), argAt<bool>(a, 1), argAt<bool>(a, 2),
            argAt<core::Ref<ui::GameInputDevice>>(a, 3));
    return e;
  });
}

void GameInputEvent::init(std::string type, bool bubbles, bool cancelable,
                          core::Ref<ui::GameInputDevice> device_) {
  Event::init(std::move(type), bubbles, cancelable);
  device = std::move(device_);
}

core::Ref<Event> GameInputEvent::clone() const {
  // Field by field: objects are not copyable, and a new event starts undispatched.
  auto e = core::make<GameInputEvent>();
  // The base part is copied first by its own helper; the device line then makes the clone refer to
  // the same device object, not to a duplicate.
  e->copyEventFrom(*this);
  e->device = device;
  return e;
}

}  // namespace vellum::events
