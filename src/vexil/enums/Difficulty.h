#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil::enums {

// The difficulty of a battle, ordered by its code: unknown (-1) below casual (0), easy,
// medium, hard, special (4). Per-difficulty lists in the data are indexed by toInt.
//
// Only construction folds and resolves spellings; every other operation works on the text
// as held, which may have been taken over from a file unparsed ("Easy" is code -1).
struct Difficulty {
  static constexpr std::string_view CASUAL = "casual";
  static constexpr std::string_view EASY = "easy";
  static constexpr std::string_view MEDIUM = "medium";
  static constexpr std::string_view HARD = "hard";
  static constexpr std::string_view UNKNOWN = "unknown";
  static constexpr std::string_view SPECIAL = "special";

  // Lower-folded; one-letter forms and "normal", "med", "difficult"; UNKNOWN otherwise.
  static std::string _new(std::optional<std::string_view> text);
  static std::string fromString(std::optional<std::string_view> text) { return _new(text); }
  static int32_t toInt(std::string_view difficulty);
  static std::string fromInt(int32_t code);
  static std::string toUpperCase(std::string_view difficulty);

  // Whether content written for `a` serves a battle at `b`: the same text, or casual and
  // easy either way round.
  static bool battleMatch(std::string_view a, std::string_view b);
  static bool lessThan(std::string_view a, std::string_view b);
  static bool greaterThan(std::string_view a, std::string_view b);
  // Equal texts, or else the order of the codes: two different texts of code -1 are
  // neither.
  static bool lessThanOrEqual(std::string_view a, std::string_view b);
  static bool greaterThanOrEqual(std::string_view a, std::string_view b);
  // Whether `a` is the difficulty of the code (absent is 0, casual).
  static bool equal(std::string_view a, std::optional<int32_t> code = std::nullopt);
  static bool notEqual(std::string_view a, std::optional<int32_t> code = std::nullopt) {
    return !equal(a, code);
  }
};

}  // namespace com::corvanta::vexil::enums
