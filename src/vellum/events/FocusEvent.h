/*
 * Adds to the base event a related display object, held weakly and reached through accessors, and
 * two plain public fields for the key state.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "vellum/events/Event.h"

namespace vellum::display {
// A declaration is enough for the weak pointer and the inline accessors, so including this header
// does not pull in the display classes.
class InteractiveObject;
}

namespace vellum::events {

// Focus gained or lost. On the stage, "focusIn" and "focusOut" report the window's focus.
class FocusEvent : public Event {
  VELLUM_CLASS(FocusEvent)
 public:
  static constexpr const char* FOCUS_IN = "focusIn";
  static constexpr const char* FOCUS_OUT = "focusOut";
  static constexpr const char* KEY_FOCUS_CHANGE = "keyFocusChange";
  static constexpr const char* MOUSE_FOCUS_CHANGE = "mouseFocusChange";

  void init(std::string type, bool bubbles = true, bool cancelable = false,
            const std::shared_ptr<display::InteractiveObject>& relatedObject = {},
            bool shiftKey = false, int32_t keyCode = 0);
  core::Ref<Event> clone() const override;

  // Null when no object was set or when it has since been destroyed, so test the result before
  // use.
  core::Ref<display::InteractiveObject> get_relatedObject() const { return _relatedObject.lock(); }
  void set_relatedObject(const std::shared_ptr<display::InteractiveObject>& o) {
    _relatedObject = o;
  }

  bool shiftKey = false;
  int32_t keyCode = 0;

 private:
  std::weak_ptr<display::InteractiveObject> _relatedObject;
};

}  // namespace vellum::events
