/*
 * Lists four font styles and pairs each with a number and a string name; the numbers repeat the
 * enumerators' implicit values, so reordering the enum means renumbering the table.
 */
#pragma once

#include <array>

#include "vellum/core/Enum.h"

namespace vellum::text {

enum class FontStyle { REGULAR, BOLD, ITALIC, BOLD_ITALIC };

}  // namespace vellum::text

template <>
struct vellum::core::EnumInfo<vellum::text::FontStyle> {
  static constexpr std::string_view typeName = "FontStyle";
  static constexpr std::array<EnumEntry<vellum::text::FontStyle>, 4> entries{{
      {vellum::text::FontStyle::REGULAR, 0, "regular"},
      {vellum::text::FontStyle::BOLD, 1, "bold"},
      {vellum::text::FontStyle::ITALIC, 2, "italic"},
      {vellum::text::FontStyle::BOLD_ITALIC, 3, "boldItalic"},
  }};
};
