#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::events {

// Which of several keys with the same code was pressed (left or right Shift, the number pad).
enum class KeyLocation : int32_t { STANDARD = 0, LEFT = 1, RIGHT = 2, NUM_PAD = 3 };

}  // namespace vellum::events

template <>
struct vellum::core::EnumInfo<vellum::events::KeyLocation> {
  using E = vellum::events::KeyLocation;
  static constexpr std::string_view typeName = "KeyLocation";
  static constexpr std::array<EnumEntry<E>, 4> entries{{{E::STANDARD, 0, "standard"},
                                                        {E::LEFT, 1, "left"},
                                                        {E::RIGHT, 2, "right"},
                                                        {E::NUM_PAD, 3, "numPad"}}};
};
