#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil::enums {

// How a creature reacts to a flavour it is strong or weak against.
struct Interaction {
  static constexpr std::string_view DAMAGE_MULT = "damage_mult";
  static constexpr std::string_view DODGE = "dodge";
  static constexpr std::string_view SAVE = "save";
  static constexpr std::string_view NONE = "none";

  // Lower-folded, then matched whole; NONE for any other text ("none" included).
  static std::string _new(std::optional<std::string_view> text);
  static std::string fromString(std::optional<std::string_view> text) { return _new(text); }
};

}  // namespace com::corvanta::vexil::enums
