#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil::enums {

// The outcome signals of a battle.
struct BattleSignal {
  static constexpr std::string_view DEFEAT = "defeat";
  static constexpr std::string_view VICTORY = "victory";
  static constexpr std::string_view LOSE_PERFECT = "lose_perfect";
  static constexpr std::string_view UNKNOWN = "unknown";

  // Lower-folded, then matched whole; UNKNOWN for any other text.
  static std::string _new(std::optional<std::string_view> text);
  static std::string fromString(std::optional<std::string_view> text) { return _new(text); }
};

}  // namespace com::corvanta::vexil::enums
