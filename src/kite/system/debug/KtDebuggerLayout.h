#pragma once

#include <array>
#include <cstdint>

#include "vellum/core/Enum.h"

namespace kite::system::debug {

// How the debugger would arrange its windows; only the front end's empty setLayout takes one.
// Its text form is "KtDebuggerLayout." and the value's name.
enum class KtDebuggerLayout : int32_t { STANDARD, MICRO, BIG, TOP, LEFT, RIGHT };

}  // namespace kite::system::debug

template <>
struct vellum::core::EnumInfo<kite::system::debug::KtDebuggerLayout> {
  using E = kite::system::debug::KtDebuggerLayout;
  static constexpr std::string_view typeName = "KtDebuggerLayout";
  static constexpr std::array<EnumEntry<E>, 6> entries{{{E::STANDARD, 0, "STANDARD"},
                                                        {E::MICRO, 1, "MICRO"},
                                                        {E::BIG, 2, "BIG"},
                                                        {E::TOP, 3, "TOP"},
                                                        {E::LEFT, 4, "LEFT"},
                                                        {E::RIGHT, 5, "RIGHT"}}};
};
