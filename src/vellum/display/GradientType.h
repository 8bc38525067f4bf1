#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// Colour stops laid along a line or around a centre.
enum class GradientType : int32_t { LINEAR = 0, RADIAL = 1 };

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::GradientType> {
  using E = vellum::display::GradientType;
  static constexpr std::string_view typeName = "GradientType";
  static constexpr std::array<EnumEntry<E>, 2> entries{
      {{E::LINEAR, 0, "linear"}, {E::RADIAL, 1, "radial"}}};
};
