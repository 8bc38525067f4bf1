#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil::enums {

// The special kinds an enemy definition gives an enemy. An enemy keeps its kinds as texts, so a
// kind without a constant here stays as written.
struct EnemyType {
  static constexpr std::string_view PHASING = "phasing";
  static constexpr std::string_view APC = "apc";
  static constexpr std::string_view WORM = "worm";
  static constexpr std::string_view ZOMBIE = "zombie";
  static constexpr std::string_view BOSS = "boss";
  static constexpr std::string_view EXALTED = "exalted";
  static constexpr std::string_view TELEPORTER = "teleporter";
  static constexpr std::string_view STATIONARY = "stationary";
  static constexpr std::string_view DARK = "dark";
  static constexpr std::string_view NO_END_DAMAGE = "no_end_damage";
  static constexpr std::string_view NUKE_ON_KILL = "nuke_on_kill";
  static constexpr std::string_view UNKNOWN = "unknown";

  // Matched as written (no folding); UNKNOWN for any other text.
  static std::string _new(std::optional<std::string_view> text);
  static std::string fromString(std::optional<std::string_view> text) { return _new(text); }
};

}  // namespace com::corvanta::vexil::enums
