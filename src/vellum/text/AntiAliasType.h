/*
 * Pairs each smoothing mode with its number and its string name; the table's size is fixed, so a
 * new mode needs an entry and a larger array.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::text {

// Glyph smoothing for small text.
enum class AntiAliasType : int32_t { NORMAL = 0, ADVANCED = 1 };

}  // namespace vellum::text

template <>
struct vellum::core::EnumInfo<vellum::text::AntiAliasType> {
  using E = vellum::text::AntiAliasType;
  static constexpr std::string_view typeName = "AntiAliasType";
  static constexpr std::array<EnumEntry<E>, 2> entries{
      {{E::NORMAL, 0, "normal"}, {E::ADVANCED, 1, "advanced"}}};
};
