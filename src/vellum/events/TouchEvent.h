/*
 * Declares the touch event: its type strings, its plain data fields and a related object held
 * weakly behind an accessor pair. init fills everything but the stage position, which is assigned
 * separately and carried along by clone.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "vellum/events/Event.h"

namespace vellum::display {
// A forward declaration is enough here, since the header only handles smart pointers to the class.
class InteractiveObject;
}

namespace vellum::events {

// One touch point's contact with the screen. `stageX`/`stageY` are in the stage's space.
class TouchEvent : public Event {
  VELLUM_CLASS(TouchEvent)
 public:
  static constexpr const char* TOUCH_BEGIN = "touchBegin";
  static constexpr const char* TOUCH_END = "touchEnd";
  static constexpr const char* TOUCH_MOVE = "touchMove";
  static constexpr const char* TOUCH_OUT = "touchOut";
  static constexpr const char* TOUCH_OVER = "touchOver";
  static constexpr const char* TOUCH_ROLL_OUT = "touchRollOut";
  static constexpr const char* TOUCH_ROLL_OVER = "touchRollOver";
  static constexpr const char* TOUCH_TAP = "touchTap";

  void init(std::string type, bool bubbles = true, bool cancelable = false,
            int32_t touchPointID = 0, bool isPrimaryTouchPoint = false, double localX = 0,
            double localY = 0, double sizeX = 0, double sizeY = 0, double pressure = 0,
            const std::shared_ptr<display::InteractiveObject>& relatedObject = {},
            bool ctrlKey = false, bool altKey = false, bool shiftKey = false);
  core::Ref<Event> clone() const override;

  // Gives an empty reference when no object was set or when it has since been destroyed, so
  // callers must check the result.
  core::Ref<display::InteractiveObject> get_relatedObject() const { return _relatedObject.lock(); }
  void set_relatedObject(const std::shared_ptr<display::InteractiveObject>& o) {
    _relatedObject = o;
  }

  int32_t touchPointID = 0;
  bool isPrimaryTouchPoint = false;
  double localX = 0;
  double localY = 0;
  // Not touched by init: calling init again leaves the previous stage position in place.
  double stageX = 0;
  double stageY = 0;
  double sizeX = 0;
  double sizeY = 0;
  double pressure = 0;
  bool ctrlKey = false;
  bool altKey = false;
  bool shiftKey = false;

 private:
  std::weak_ptr<display::InteractiveObject> _relatedObject;
};

}  // namespace vellum::events
