#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::graphics::tile {

// The kinds of draw batch a camera's draw stack holds.
enum class KtDrawItemType : int32_t { TILES = 0, TRIANGLES = 1 };

}  // namespace kite::graphics::tile

template <>
struct vellum::core::EnumInfo<kite::graphics::tile::KtDrawItemType> {
  using E = kite::graphics::tile::KtDrawItemType;
  static constexpr std::string_view typeName = "KtDrawItemType";
  static constexpr std::array<EnumEntry<E>, 2> entries{
      {{E::TILES, 0, "TILES"}, {E::TRIANGLES, 1, "TRIANGLES"}}};
};
