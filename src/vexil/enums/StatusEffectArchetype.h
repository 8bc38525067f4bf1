#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil::enums {

// The archetype of a status effect.
struct StatusEffectArchetype {
  static constexpr std::string_view FREEZE = "freeze";
  static constexpr std::string_view CHILL = "chill";
  static constexpr std::string_view DARK = "dark";
  static constexpr std::string_view DAMAGE = "damage";
  static constexpr std::string_view GENERIC = "generic";

  // Matched as written (no folding); GENERIC for any other text.
  static std::string _new(std::optional<std::string_view> text);
  static std::string fromString(std::optional<std::string_view> text) { return _new(text); }
};

}  // namespace com::corvanta::vexil::enums
