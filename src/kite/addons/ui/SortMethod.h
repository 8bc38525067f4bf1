#pragma once

#include <array>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::addons::ui {

// How the cursor orders a widget list: by position (rows, then columns) or by widget ID.
enum class SortMethod { XY, ID };

}  // namespace kite::addons::ui

template <>
struct vellum::core::EnumInfo<kite::addons::ui::SortMethod> {
  using E = kite::addons::ui::SortMethod;
  static constexpr std::string_view typeName = "SortMethod";
  static constexpr std::array<EnumEntry<E>, 2> entries{{{E::XY, 0, "XY"}, {E::ID, 1, "ID"}}};
};
