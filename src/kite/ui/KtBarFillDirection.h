#pragma once

#include <array>
#include <string>

#include "vellum/core/Enum.h"

namespace kite::ui {

// The eight ways a bar fills, by ordinal. The two "outside in" ones show a band that narrows
// as the value rises.
enum class KtBarFillDirection {
  LEFT_TO_RIGHT,
  RIGHT_TO_LEFT,
  TOP_TO_BOTTOM,
  BOTTOM_TO_TOP,
  HORIZONTAL_INSIDE_OUT,
  HORIZONTAL_OUTSIDE_IN,
  VERTICAL_INSIDE_OUT,
  VERTICAL_OUTSIDE_IN
};

// Whether the direction fills along the horizontal axis.
constexpr bool isHorizontal(KtBarFillDirection d) {
  return d == KtBarFillDirection::LEFT_TO_RIGHT || d == KtBarFillDirection::RIGHT_TO_LEFT ||
         d == KtBarFillDirection::HORIZONTAL_INSIDE_OUT ||
         d == KtBarFillDirection::HORIZONTAL_OUTSIDE_IN;
}

// "KtBarFillDirection.LEFT_TO_RIGHT"
std::string toString(KtBarFillDirection d);

}  // namespace kite::ui

template <>
struct vellum::core::EnumInfo<kite::ui::KtBarFillDirection> {
  using D = kite::ui::KtBarFillDirection;
  static constexpr std::string_view typeName = "KtBarFillDirection";
  static constexpr std::array<EnumEntry<D>, 8> entries{
      {{D::LEFT_TO_RIGHT, 0, "LEFT_TO_RIGHT"},
       {D::RIGHT_TO_LEFT, 1, "RIGHT_TO_LEFT"},
       {D::TOP_TO_BOTTOM, 2, "TOP_TO_BOTTOM"},
       {D::BOTTOM_TO_TOP, 3, "BOTTOM_TO_TOP"},
       {D::HORIZONTAL_INSIDE_OUT, 4, "HORIZONTAL_INSIDE_OUT"},
       {D::HORIZONTAL_OUTSIDE_IN, 5, "HORIZONTAL_OUTSIDE_IN"},
       {D::VERTICAL_INSIDE_OUT, 6, "VERTICAL_INSIDE_OUT"},
       {D::VERTICAL_OUTSIDE_IN, 7, "VERTICAL_OUTSIDE_IN"}}};
};
