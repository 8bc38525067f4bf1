#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// The float precision a shader asks of the GPU on GL ES; desktop GL ignores it.
enum class ShaderPrecision : int32_t { LOW = 0, MEDIUM = 1, HIGH = 2 };

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::ShaderPrecision> {
  using E = vellum::display::ShaderPrecision;
  static constexpr std::string_view typeName = "ShaderPrecision";
  static constexpr std::array<EnumEntry<E>, 3> entries{
      {{E::LOW, 0, "lowp"}, {E::MEDIUM, 1, "mediump"}, {E::HIGH, 2, "highp"}}};
};
