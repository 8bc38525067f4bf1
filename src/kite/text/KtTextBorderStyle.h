/*
 * Names the border styles and registers their numbers and names with the enum reflection.
 */
#pragma once

#include <array>

#include "vellum/core/Enum.h"

namespace kite::text {

// What a text draws around its glyphs, in the border colour.
enum class KtTextBorderStyle { NONE, SHADOW, OUTLINE, OUTLINE_FAST };

}  // namespace kite::text

template <>
struct vellum::core::EnumInfo<kite::text::KtTextBorderStyle> {
  using E = kite::text::KtTextBorderStyle;
  static constexpr std::string_view typeName = "KtTextBorderStyle";
  // The numbers match the enum's own values, 0 to 3. A style added to the enum needs a row here
  // and a larger array size.
  static constexpr std::array<EnumEntry<E>, 4> entries{{{E::NONE, 0, "NONE"},
                                                        {E::SHADOW, 1, "SHADOW"},
                                                        {E::OUTLINE, 2, "OUTLINE"},
                                                        {E::OUTLINE_FAST, 3, "OUTLINE_FAST"}}};
};
