/*
 * Defines the culling choices and their table of numbers and texts.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// Which windings of drawTriangles triangles are skipped.
enum class TriangleCulling : int32_t { NEGATIVE = 0, NONE = 1, POSITIVE = 2 };

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::TriangleCulling> {
  using E = vellum::display::TriangleCulling;
  static constexpr std::string_view typeName = "TriangleCulling";
  // Numbers must agree with the enumerators; NONE is 1, so a zeroed value means NEGATIVE and not
  // "no culling".
  static constexpr std::array<EnumEntry<E>, 3> entries{
      {{E::NEGATIVE, 0, "negative"}, {E::NONE, 1, "none"}, {E::POSITIVE, 2, "positive"}}};
};
