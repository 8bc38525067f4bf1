#pragma once

#include <array>

#include "vellum/core/Enum.h"

namespace kite::util {

// Axes of centring and shaking, in this order.
enum class KtAxes { X, Y, XY };

}  // namespace kite::util

template <>
struct vellum::core::EnumInfo<kite::util::KtAxes> {
  static constexpr std::string_view typeName = "KtAxes";
  static constexpr std::array<EnumEntry<kite::util::KtAxes>, 3> entries{
      {{kite::util::KtAxes::X, 0, "X"},
       {kite::util::KtAxes::Y, 1, "Y"},
       {kite::util::KtAxes::XY, 2, "XY"}}};
};
