/*
 * Defines the paragraph alignments and gives the enum machinery a table that pairs each one with
 * its number and its lower-case name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::text {

// Paragraph alignment, with the numbers the engine maps to and from.
enum class TextFormatAlign : int32_t {
  CENTER = 0,
  END = 1,
  JUSTIFY = 2,
  LEFT = 3,
  RIGHT = 4,
  START = 5
};

}  // namespace vellum::text

template <>
struct vellum::core::EnumInfo<vellum::text::TextFormatAlign> {
  using E = vellum::text::TextFormatAlign;
  static constexpr std::string_view typeName = "TextFormatAlign";
  // Each number repeats the enumerator's value and the array size is fixed, so a new alignment
  // needs an enumerator, an entry here and a larger size.
  static constexpr std::array<EnumEntry<E>, 6> entries{{{E::CENTER, 0, "center"},
                                                        {E::END, 1, "end"},
                                                        {E::JUSTIFY, 2, "justify"},
                                                        {E::LEFT, 3, "left"},
                                                        {E::RIGHT, 4, "right"},
                                                        {E::START, 5, "start"}}};
};
