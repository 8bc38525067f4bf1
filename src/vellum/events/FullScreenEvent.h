#pragma once

#include "vellum/events/Event.h"

namespace vellum::events {

// The window entered or left full screen; `interactive` when keyboard input stays available.
class FullScreenEvent : public Event {
  VELLUM_CLASS(FullScreenEvent)
 public:
  static constexpr const char* FULL_SCREEN = "fullScreen";
  static constexpr const char* FULL_SCREEN_INTERACTIVE_ACCEPTED = "fullScreenInteractiveAccepted";

  void init(std::string type, bool bubbles = false, bool cancelable = false,
            bool fullScreen = false, bool interactive = false);
  core::Ref<Event> clone() const override;

  bool fullScreen = false;
  bool interactive = false;
};

}  // namespace vellum::events
