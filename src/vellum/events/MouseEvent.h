#pragma once

#include <cstdint>
#include <memory>

#include "vellum/events/Event.h"

namespace vellum::display {
class InteractiveObject;
}

namespace vellum::events {

// A pointer event. `localX`/`localY` are in the target's space, `stageX`/`stageY` in the
// stage's; whoever dispatches a pointer event fills both.
class MouseEvent : public Event {
  VELLUM_CLASS(MouseEvent)
 public:
  static constexpr const char* CLICK = "click";
  static constexpr const char* DOUBLE_CLICK = "doubleClick";
  static constexpr const char* MIDDLE_CLICK = "middleClick";
  static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
  static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_LEAVE = "mouseLeave";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_OUT = "mouseOut";
  static constexpr const char* MOUSE_OVER = "mouseOver";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_WHEEL = "mouseWheel";
  static constexpr const char* RIGHT_CLICK = "rightClick";
  static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
  static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
  static constexpr const char* ROLL_OUT = "rollOut";
  static constexpr const char* ROLL_OVER = "rollOver";

  void init(std::string type, bool bubbles = true, bool cancelable = false, double localX = 0,
            double localY = 0,
            const std::shared_ptr<display::InteractiveObject>& relatedObject = {},
            bool ctrlKey = false, bool altKey = false, bool shiftKey = false,
            bool buttonDown = false, int32_t delta = 0, bool commandKey = false,
            int32_t clickCount = 0);
  core::Ref<Event> clone() const override;

  // The object the pointer came from or went to; held weakly, null once it is gone.
  core::Ref<display::InteractiveObject> get_relatedObject() const { return _relatedObject.lock(); }
  void set_relatedObject(const std::shared_ptr<display::InteractiveObject>& o) {
    _relatedObject = o;
  }

  double localX = 0;
  double localY = 0;
  double stageX = 0;
  double stageY = 0;
  bool ctrlKey = false;
  bool altKey = false;
  bool shiftKey = false;
  bool buttonDown = false;
  // Wheel steps, positive away from the user.
  int32_t delta = 0;
  bool commandKey = false;
  int32_t clickCount = 0;

 private:
  std::weak_ptr<display::InteractiveObject> _relatedObject;
};

}  // namespace vellum::events
