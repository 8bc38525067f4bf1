#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil::enums {

// The kind of a map tile. No conversion into it yields UNKNOWN: a text or code that is no
// kind raises "Unknown terrain type! (<lower-cased text>)".
struct TerrainType {
  static constexpr std::string_view PATH = "path";
  static constexpr std::string_view WALL = "wall";
  static constexpr std::string_view LEGAL = "legal";
  static constexpr std::string_view WATER = "water";
  static constexpr std::string_view CUSTOM1 = "custom1";
  static constexpr std::string_view CUSTOM2 = "custom2";
  static constexpr std::string_view CUSTOM3 = "custom3";
  static constexpr std::string_view UNKNOWN = "unknown";

  static std::string _new(std::optional<std::string_view> text);
  static std::string fromString(std::optional<std::string_view> text) { return _new(text); }
  // 0 to 6; any other code fails as "unknown" does.
  static std::string fromInt(int32_t code);
  // Exact texts only; -1 for any other.
  static int32_t toInt(std::string_view terrain);
  static std::string toString(std::string_view terrain) { return std::string(terrain); }
};

}  // namespace com::corvanta::vexil::enums
