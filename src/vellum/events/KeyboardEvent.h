#pragma once

#include <cstdint>

#include "vellum/events/Event.h"
#include "vellum/events/KeyLocation.h"

namespace vellum::events {

// A key press or release, dispatched on the stage. `keyCode` is the key, `charCode` the code
// of the character it produces (0 for keys that produce none).
class KeyboardEvent : public Event {
  VELLUM_CLASS(KeyboardEvent)
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  void init(std::string type, bool bubbles = true, bool cancelable = false, int32_t charCode = 0,
            int32_t keyCode = 0, KeyLocation keyLocation = KeyLocation::STANDARD,
            bool ctrlKey = false, bool altKey = false, bool shiftKey = false,
            bool commandKey = false);
  core::Ref<Event> clone() const override;

  int32_t charCode = 0;
  int32_t keyCode = 0;
  KeyLocation keyLocation = KeyLocation::STANDARD;
  bool ctrlKey = false;
  bool altKey = false;
  bool shiftKey = false;
  bool commandKey = false;
};

}  // namespace vellum::events
