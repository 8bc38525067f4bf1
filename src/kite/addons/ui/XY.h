#pragma once

#include <array>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::addons::ui {

// An axis of a stick or of the screen.
enum class XY { X, Y };

}  // namespace kite::addons::ui

template <>
struct vellum::core::EnumInfo<kite::addons::ui::XY> {
  using E = kite::addons::ui::XY;
  static constexpr std::string_view typeName = "XY";
  static constexpr std::array<EnumEntry<E>, 2> entries{{{E::X, 0, "X"}, {E::Y, 1, "Y"}}};
};
