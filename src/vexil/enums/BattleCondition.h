#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil::enums {

// A battle map's victory condition.
struct BattleCondition {
  static constexpr std::string_view KILL_ALL = "kill_all";
  static constexpr std::string_view UNKNOWN = "unknown";

  // Lower-folded, then matched whole; UNKNOWN for any other text.
  static std::string _new(std::optional<std::string_view> text);
  static std::string fromString(std::optional<std::string_view> text) { return _new(text); }
};

}  // namespace com::corvanta::vexil::enums
