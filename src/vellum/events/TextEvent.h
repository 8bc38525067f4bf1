#pragma once

#include <string>

#include "vellum/events/Event.h"

namespace vellum::events {

// Text typed by the user ("textInput"), or a link in a text field that was clicked.
class TextEvent : public Event {
  VELLUM_CLASS(TextEvent)
 public:
  static constexpr const char* LINK = "link";
  static constexpr const char* TEXT_INPUT = "textInput";

  void init(std::string type, bool bubbles = false, bool cancelable = false, std::string text = "");
  core::Ref<Event> clone() const override;

  // UTF-8.
  std::string text;
};

}  // namespace vellum::events
