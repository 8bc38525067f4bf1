#pragma once

#include <array>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::addons::ui {

// Where a drop-down menu's list opens: upwards when it would pass the game's bottom edge,
// always below the header, or always above it.
enum class KtUIDropDownMenuDropDirection { Automatic, Down, Up };

}  // namespace kite::addons::ui

template <>
struct vellum::core::EnumInfo<kite::addons::ui::KtUIDropDownMenuDropDirection> {
  using D = kite::addons::ui::KtUIDropDownMenuDropDirection;
  static constexpr std::string_view typeName = "kite.addons.ui.KtUIDropDownMenuDropDirection";
  static constexpr std::array<EnumEntry<D>, 3> entries{
      {{D::Automatic, 0, "Automatic"}, {D::Down, 1, "Down"}, {D::Up, 2, "Up"}}};
};
