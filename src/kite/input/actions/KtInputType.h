#pragma once

#include <array>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::input::actions {

// Whether an action or input is on/off only or also carries an x/y value.
enum class KtInputType { DIGITAL = 0, ANALOG = 1 };

}  // namespace kite::input::actions

template <>
struct vellum::core::EnumInfo<kite::input::actions::KtInputType> {
  using E = kite::input::actions::KtInputType;
  static constexpr std::string_view typeName = "KtInputType";
  static constexpr std::array<EnumEntry<E>, 2> entries{
      {{E::DIGITAL, 0, "DIGITAL"}, {E::ANALOG, 1, "ANALOG"}}};
};
