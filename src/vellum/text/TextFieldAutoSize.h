#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::text {

// Whether and from which side a text field resizes to fit its text.
enum class TextFieldAutoSize : int32_t { NONE = 0, LEFT = 1, CENTER = 2, RIGHT = 3 };

}  // namespace vellum::text

template <>
struct vellum::core::EnumInfo<vellum::text::TextFieldAutoSize> {
  using E = vellum::text::TextFieldAutoSize;
  static constexpr std::string_view typeName = "TextFieldAutoSize";
  static constexpr std::array<EnumEntry<E>, 4> entries{{{E::NONE, 0, "none"},
                                                        {E::LEFT, 1, "left"},
                                                        {E::CENTER, 2, "center"},
                                                        {E::RIGHT, 3, "right"}}};
};
