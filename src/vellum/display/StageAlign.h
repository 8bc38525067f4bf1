/*
 * Defines the stage alignments and the table that ties each one to its number and its text for the
 * generic enum code.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// Where the stage content sits in the window; CENTER is the empty alignment.
enum class StageAlign : int32_t {
  CENTER = 0,
  TOP = 1,
  BOTTOM = 2,
  LEFT = 3,
  RIGHT = 4,
  TOP_LEFT = 5,
  TOP_RIGHT = 6,
  BOTTOM_LEFT = 7,
  BOTTOM_RIGHT = 8
};

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::StageAlign> {
  using E = vellum::display::StageAlign;
  static constexpr std::string_view typeName = "StageAlign";
  // Each row repeats the enumerator's number, so a change above must be made here too; TOP_LEFT,
  // for example, is 5 in both places and has the text "TL". The array size is written out: a new
  // alignment needs it raised, or the extra row does not compile.
  static constexpr std::array<EnumEntry<E>, 9> entries{{{E::CENTER, 0, ""},
                                                        {E::TOP, 1, "T"},
                                                        {E::BOTTOM, 2, "B"},
                                                        {E::LEFT, 3, "L"},
                                                        {E::RIGHT, 4, "R"},
                                                        {E::TOP_LEFT, 5, "TL"},
                                                        {E::TOP_RIGHT, 6, "TR"},
                                                        {E::BOTTOM_LEFT, 7, "BL"},
                                                        {E::BOTTOM_RIGHT, 8, "BR"}}};
};
