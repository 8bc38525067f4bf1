#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// Whether a bitmap is drawn on whole pixels: never, always, or when it is not rotated or
// scaled (auto).
enum class PixelSnapping : int32_t { NEVER = 0, ALWAYS = 1, AUTO = 2 };

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::PixelSnapping> {
  using E = vellum::display::PixelSnapping;
  static constexpr std::string_view typeName = "PixelSnapping";
  static constexpr std::array<EnumEntry<E>, 3> entries{
      {{E::NEVER, 0, "never"}, {E::ALWAYS, 1, "always"}, {E::AUTO, 2, "auto"}}};
};
