#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::events {

// Where an event is on its way through the display tree: travelling down from the root
// (capture), at the object it was dispatched on, or travelling back up (bubbling).
enum class EventPhase : int32_t {
  NONE = 0,
  CAPTURING_PHASE = 1,
  AT_TARGET = 2,
  BUBBLING_PHASE = 3
};

}  // namespace vellum::events

template <>
struct vellum::core::EnumInfo<vellum::events::EventPhase> {
  using E = vellum::events::EventPhase;
  static constexpr std::string_view typeName = "EventPhase";
  static constexpr std::array<EnumEntry<E>, 4> entries{{{E::NONE, 0, "none"},
                                                        {E::CAPTURING_PHASE, 1, "capturing"},
                                                        {E::AT_TARGET, 2, "atTarget"},
                                                        {E::BUBBLING_PHASE, 3, "bubbling"}}};
};
