#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil::enums {

// The kind of a spell.
struct SpellType {
  static constexpr std::string_view ZAP = "zap";
  static constexpr std::string_view GLOBAL = "global";
  static constexpr std::string_view UNKNOWN = "unknown";

  // Lower-folded, then matched whole; UNKNOWN for any other text.
  static std::string _new(std::optional<std::string_view> text);
  static std::string fromString(std::optional<std::string_view> text) { return _new(text); }
  // "global" gives "GLOBAL", its constant's name.
  static std::string toUpperCase(std::string_view spell);
};

}  // namespace com::corvanta::vexil::enums
