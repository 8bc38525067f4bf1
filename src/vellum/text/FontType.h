/*
 * Lists three kinds of font with the number and string name of each; the numbers must follow the
 * enumerators' order, which gives them their values.
 */
#pragma once

#include <array>

#include "vellum/core/Enum.h"

namespace vellum::text {

enum class FontType { DEVICE, EMBEDDED, EMBEDDED_CFF };

}  // namespace vellum::text

template <>
struct vellum::core::EnumInfo<vellum::text::FontType> {
  static constexpr std::string_view typeName = "FontType";
  static constexpr std::array<EnumEntry<vellum::text::FontType>, 3> entries{{
      {vellum::text::FontType::DEVICE, 0, "device"},
      {vellum::text::FontType::EMBEDDED, 1, "embedded"},
      {vellum::text::FontType::EMBEDDED_CFF, 2, "embeddedCFF"},
  }};
};
