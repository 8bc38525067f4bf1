#pragma once

#include <array>

#include "vellum/core/Enum.h"

namespace kite::tile {

// How a map load turns its numbers into tile kinds: as they are, or by one of the two
// auto-tiling rules (the sheets GraphicAuto and GraphicAutoAlt fit them). Ordered.
enum class KtTilemapAutoTiling { OFF, AUTO, ALT };

}  // namespace kite::tile

template <>
struct vellum::core::EnumInfo<kite::tile::KtTilemapAutoTiling> {
  static constexpr std::string_view typeName = "KtTilemapAutoTiling";
  static constexpr std::array<EnumEntry<kite::tile::KtTilemapAutoTiling>, 3> entries{
      {{kite::tile::KtTilemapAutoTiling::OFF, 0, "OFF"},
       {kite::tile::KtTilemapAutoTiling::AUTO, 1, "AUTO"},
       {kite::tile::KtTilemapAutoTiling::ALT, 2, "ALT"}}};
};
