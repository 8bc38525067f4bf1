/*
 * Defines an event that hands listeners the input device concerned.
 */
#pragma once

#include <string>

#include "vellum/events/Event.h"

namespace vellum::ui {
class GameInputDevice;
}

namespace vellum::events {

// A game-input device came or went; dispatched by every GameInput service.
class GameInputEvent : public Event {
  VELLUM_CLASS(GameInputEvent)
 public:
  static constexpr const char* DEVICE_ADDED = "deviceAdded";
  static constexpr const char* DEVICE_REMOVED = "deviceRemoved";
  static constexpr const char* DEVICE_UNUSABLE = "deviceUnusable";

  void init(std::string type, bool bubbles = false, bool cancelable = false,
            core::Ref<ui::GameInputDevice> device = nullptr);
  core::Ref<Event> clone() const override;

  // Held through a Ref rather than weakly, unlike the related object of focus and mouse events;
  // null unless init or a caller sets it.
  core::Ref<ui::GameInputDevice> device;
};

}  // namespace vellum::events
