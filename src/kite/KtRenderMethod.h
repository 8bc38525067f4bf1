#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite {

// How cameras draw: DRAW_TILES collects batches of textured quads for the platform's renderer;
// BLITTING copies pixels into a bitmap buffer per camera.
enum class KtRenderMethod : int32_t { DRAW_TILES = 0, BLITTING = 1 };

}  // namespace kite

template <>
struct vellum::core::EnumInfo<kite::KtRenderMethod> {
  using E = kite::KtRenderMethod;
  static constexpr std::string_view typeName = "KtRenderMethod";
  static constexpr std::array<EnumEntry<E>, 2> entries{
      {{E::DRAW_TILES, 0, "DRAW_TILES"}, {E::BLITTING, 1, "BLITTING"}}};
};
