/*
 * Builds, copies and registers for reflection a key event: two codes, a key location and four
 * modifier flags. A field added to the class has to be added to init, clone and the registration
 * as well, since each lists the fields by hand.
 */
#include "vellum/events/KeyboardEvent.h"

#include "vellum/core/Reflect.h"

namespace vellum::events {

using core::detail::argAt;

VELLUM_DEFINE_CLASS(vellum::events::KeyboardEvent, "vellum.events.KeyboardEvent",
                    vellum::events::Event) {
  c.field("charCode", &KeyboardEvent::charCode)
      .field("keyCode", &KeyboardEvent::keyCode)
      .field("keyLocation", &KeyboardEvent::keyLocation)
      .field("ctrlKey", &KeyboardEvent::ctrlKey)
      .field("altKey", &KeyboardEvent::altKey)
      .field("shiftKey", &KeyboardEvent::shiftKey)
      .field("commandKey", &KeyboardEvent::commandKey)
      .constructor([](const core::DynamicArray& a) {
        auto e = core::make<KeyboardEvent>();
        // Bubbles becomes true when fewer than two arguments are given, as in init's default. The
        // character code comes before the key code: with 97 at index 3 and 65 at index 4, charCode
        // is 97 and keyCode 65.
        e->init(argAt<std::string>(a, 0), a.size() > 1 ? a[1].asBool() : true, argAt<bool>(a, 2),
                argAt<int32_t>(a, 3), argAt<int32_t>(a, 4), argAt<KeyLocation>(a, 5),
                argAt<bool>(a, 6), argAt<bool>(a, 7), argAt<bool>(a, 8), argAt<bool>(a, 9));
        return e;
      });
}

void KeyboardEvent::init(std::string type, bool bubbles, bool cancelable, int32_t charCode_,
                         int32_t keyCode_, KeyLocation keyLocation_, bool ctrlKey_, bool altKey_,
                         bool shiftKey_, bool commandKey_) {
  Event::init(std::move(type), bubbles, cancelable);
  charCode = charCode_;
  keyCode = keyCode_;
  keyLocation = keyLocation_;
  ctrlKey = ctrlKey_;
  altKey = altKey_;
  shiftKey = shiftKey_;
  commandKey = commandKey_;
}

core::Ref<Event> KeyboardEvent::clone() const {
  // Field by field: objects are not copyable, and a new event starts undispatched.
  auto e = core::make<KeyboardEvent>();
  e->copyEventFrom(*this);
  e->charCode = charCode;
  e->keyCode = keyCode;
  e->keyLocation = keyLocation;
  // A flag left out here would read false in the copy that listeners receive on a second dispatch.
  e->ctrlKey = ctrlKey;
  e->altKey = altKey;
  e->shiftKey = shiftKey;
  e->commandKey = commandKey;
  return e;
}

}  // namespace vellum::events
