#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::input {

// The four states of a key, button or touch. Asking for RELEASED also matches a record that
// was just released, asking for PRESSED one that was just pressed. A recorded replay may
// write any integer into a record; such a value matches none of the four.
enum class KtInputState : int32_t {
  JUST_RELEASED = -1,
  RELEASED = 0,
  PRESSED = 1,
  JUST_PRESSED = 2,
};

}  // namespace kite::input

template <>
struct vellum::core::EnumInfo<kite::input::KtInputState> {
  using S = kite::input::KtInputState;
  static constexpr std::string_view typeName = "KtInputState";
  static constexpr std::array<EnumEntry<S>, 4> entries{{{S::JUST_RELEASED, -1, "JUST_RELEASED"},
                                                        {S::RELEASED, 0, "RELEASED"},
                                                        {S::PRESSED, 1, "PRESSED"},
                                                        {S::JUST_PRESSED, 2, "JUST_PRESSED"}}};
};
