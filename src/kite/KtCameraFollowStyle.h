/*
 * Names six camera follow styles and gives the engine's enum lookup a table of their numbers and
 * texts.
 */
#pragma once

#include <array>

#include "vellum/core/Enum.h"

namespace kite {

// How a camera follows its target, in this order.
enum class KtCameraFollowStyle {
  LOCKON,
  PLATFORMER,
  TOPDOWN,
  TOPDOWN_TIGHT,
  SCREEN_BY_SCREEN,
  NO_DEAD_ZONE
};

}  // namespace kite

template <>
struct vellum::core::EnumInfo<kite::KtCameraFollowStyle> {
  static constexpr std::string_view typeName = "KtCameraFollowStyle";
  // The numbers repeat the enumerators' positions, so SCREEN_BY_SCREEN, the fifth, is 4; a new
  // style needs its row here and the array size raised.
  static constexpr std::array<EnumEntry<kite::KtCameraFollowStyle>, 6> entries{
      {{kite::KtCameraFollowStyle::LOCKON, 0, "LOCKON"},
       {kite::KtCameraFollowStyle::PLATFORMER, 1, "PLATFORMER"},
       {kite::KtCameraFollowStyle::TOPDOWN, 2, "TOPDOWN"},
       {kite::KtCameraFollowStyle::TOPDOWN_TIGHT, 3, "TOPDOWN_TIGHT"},
       {kite::KtCameraFollowStyle::SCREEN_BY_SCREEN, 4, "SCREEN_BY_SCREEN"},
       {kite::KtCameraFollowStyle::NO_DEAD_ZONE, 5, "NO_DEAD_ZONE"}}};
};
