#pragma once

#include <array>
#include <cstdint>

#include "vellum/core/Enum.h"

namespace kite::graphics::frames {

// What a frame stands for: a region that is drawn, or a picture without visible pixels.
enum class KtFrameKind : int32_t { NORMAL = 0, EMPTY = 2 };

}  // namespace kite::graphics::frames

template <>
struct vellum::core::EnumInfo<kite::graphics::frames::KtFrameKind> {
  static constexpr std::string_view typeName = "KtFrameKind";
  static constexpr std::array<EnumEntry<kite::graphics::frames::KtFrameKind>, 2> entries{
      {{kite::graphics::frames::KtFrameKind::NORMAL, 0, "NORMAL"},
       {kite::graphics::frames::KtFrameKind::EMPTY, 2, "EMPTY"}}};
};
