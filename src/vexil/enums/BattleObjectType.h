#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil::enums {

// Which kinds of battle object a spell may affect.
struct BattleObjectType {
  static constexpr std::string_view DEFENDER = "defender";
  static constexpr std::string_view ENEMY = "enemy";
  static constexpr std::string_view CREATURE = "creature";
  static constexpr std::string_view INTERACTIVE = "interactive";
  static constexpr std::string_view ENEMY_OR_INTERACTIVE = "enemy_or_interactive";
  static constexpr std::string_view DEFENDER_OR_INTERACTIVE = "defender_or_interactive";
  static constexpr std::string_view ANY = "any";
  static constexpr std::string_view UNKNOWN = "unknown";

  // Matched as written (no folding); UNKNOWN for any other text.
  static std::string _new(std::optional<std::string_view> text);
  static std::string fromString(std::optional<std::string_view> text) { return _new(text); }
};

}  // namespace com::corvanta::vexil::enums
