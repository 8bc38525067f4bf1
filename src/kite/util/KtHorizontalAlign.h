#pragma once

#include <array>

#include "vellum/core/Enum.h"

namespace kite::util {

// Where an area sits across its container: near edge, middle of the spare room, far edge.
enum class KtHorizontalAlign { LEFT, CENTER, RIGHT };

}  // namespace kite::util

template <>
struct vellum::core::EnumInfo<kite::util::KtHorizontalAlign> {
  using E = kite::util::KtHorizontalAlign;
  static constexpr std::string_view typeName = "KtHorizontalAlign";
  static constexpr std::array<EnumEntry<E>, 3> entries{
      {{E::LEFT, 0, "LEFT"}, {E::CENTER, 1, "CENTER"}, {E::RIGHT, 2, "RIGHT"}}};
};
