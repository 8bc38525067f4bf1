#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::text {

// Whether the user can edit a text field.
enum class TextFieldType : int32_t { DYNAMIC = 0, INPUT = 1 };

}  // namespace vellum::text

template <>
struct vellum::core::EnumInfo<vellum::text::TextFieldType> {
  using E = vellum::text::TextFieldType;
  static constexpr std::string_view typeName = "TextFieldType";
  static constexpr std::array<EnumEntry<E>, 2> entries{
      {{E::DYNAMIC, 0, "dynamic"}, {E::INPUT, 1, "input"}}};
};
