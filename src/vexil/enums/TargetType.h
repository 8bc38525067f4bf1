#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil::enums {

// A defender's targeting preference, as a code.
struct TargetType {
  static constexpr int32_t FIRST = 0;
  static constexpr int32_t LAST = 1;
  static constexpr int32_t STRONGEST = 2;
  static constexpr int32_t WEAKEST = 3;
  static constexpr int32_t FASTEST = 4;
  static constexpr int32_t HEAL = 5;
  static constexpr int32_t FIGHT = 6;
  static constexpr int32_t BOTH = 7;
  static constexpr int32_t CHEAP = 8;
  static constexpr int32_t EFFECT = 9;
  static constexpr int32_t SPECIFIC = 10;
  static constexpr int32_t CHANCE = 11;
  static constexpr int32_t BOSS = 12;
  static constexpr int32_t BULLDOG = 13;
  static constexpr int32_t UNKNOWN = -1;

  // The code, unchecked.
  static int32_t _new(int32_t code = 0) { return code; }
  // Lower-folded; the short forms "1st", "strong", "weak", "fast" too; -1 for any other.
  static int32_t fromString(std::optional<std::string_view> text);
  // The canonical name; "unknown" for any code outside 0 to 13.
  static std::string toString(int32_t code);
};

}  // namespace com::corvanta::vexil::enums
