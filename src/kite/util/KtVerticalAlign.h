#pragma once

#include <array>

#include "vellum/core/Enum.h"

namespace kite::util {

// Where an area sits down its container: near edge, middle of the spare room, far edge.
enum class KtVerticalAlign { TOP, CENTER, BOTTOM };

}  // namespace kite::util

template <>
struct vellum::core::EnumInfo<kite::util::KtVerticalAlign> {
  using E = kite::util::KtVerticalAlign;
  static constexpr std::string_view typeName = "KtVerticalAlign";
  static constexpr std::array<EnumEntry<E>, 3> entries{
      {{E::TOP, 0, "TOP"}, {E::CENTER, 1, "CENTER"}, {E::BOTTOM, 2, "BOTTOM"}}};
};
