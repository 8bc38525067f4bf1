#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// Whether gradient colours blend in linear light or in stored RGB.
enum class InterpolationMethod : int32_t { LINEAR_RGB = 0, RGB = 1 };

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::InterpolationMethod> {
  using E = vellum::display::InterpolationMethod;
  static constexpr std::string_view typeName = "InterpolationMethod";
  static constexpr std::array<EnumEntry<E>, 2> entries{
      {{E::LINEAR_RGB, 0, "linearRGB"}, {E::RGB, 1, "rgb"}}};
};
