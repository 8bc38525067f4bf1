#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace com::corvanta::vexil::enums {

// The kind of a damage number shown over a creature; the codes 0 to 17 are the kinds.
struct DamageSignal {
  static constexpr int32_t NORMAL = 0;
  static constexpr int32_t CRITICAL = 1;
  static constexpr int32_t ENHANCED = 2;
  static constexpr int32_t HEAL = 3;
  static constexpr int32_t DOT_1 = 4;
  static constexpr int32_t DOT_2 = 5;
  static constexpr int32_t BLEED = 6;
  static constexpr int32_t BLEED_BIG = 7;
  static constexpr int32_t BLUNTED = 8;
  static constexpr int32_t INEFFECTIVE = 9;
  static constexpr int32_t MISSED = 10;
  static constexpr int32_t TROLLOL = 11;
  static constexpr int32_t REGENERATE = 12;
  static constexpr int32_t COUNTER = 13;
  static constexpr int32_t DEVOURED = 14;
  static constexpr int32_t EXALTED_BARRIER = 15;
  static constexpr int32_t PSI = 16;
  static constexpr int32_t SAVED = 17;
  static constexpr int32_t UNKNOWN = -1;

  // A kind's code is itself; every other integer is UNKNOWN.
  static int32_t _new(int32_t code) { return code >= NORMAL && code <= SAVED ? code : UNKNOWN; }
  static int32_t fromInt(int32_t code) { return _new(code); }
  // Lower-folded, by the kinds' spellings in the number-effect definitions.
  static int32_t fromString(std::optional<std::string_view> text);
};

}  // namespace com::corvanta::vexil::enums
