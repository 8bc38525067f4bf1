#pragma once

#include <cstdint>
#include <string>

#include "vellum/events/Event.h"

namespace vellum::events {

// A load that failed: "ioError", with a text naming what could not be read.
class IOErrorEvent : public Event {
  VELLUM_CLASS(IOErrorEvent)
 public:
  static constexpr const char* IO_ERROR = "ioError";

  void init(std::string type, bool bubbles = false, bool cancelable = false,
            std::string text = std::string(), int32_t errorID = 0);
  core::Ref<Event> clone() const override;

  std::string text;
  int32_t errorID = 0;
};

}  // namespace vellum::events
