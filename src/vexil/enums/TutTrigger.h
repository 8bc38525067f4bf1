#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil::enums {

// A tutorial trigger.
struct TutTrigger {
  static constexpr std::string_view VICTORY = "victory";
  static constexpr std::string_view UNKNOWN = "unknown";

  // Matched as written (no folding); UNKNOWN for any other text.
  static std::string _new(std::optional<std::string_view> text);
  static std::string fromString(std::optional<std::string_view> text) { return _new(text); }
};

}  // namespace com::corvanta::vexil::enums
