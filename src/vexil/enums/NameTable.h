#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

// The two read-only tables of an integer enumeration that parses and prints by name
// (Operator, Comparer, SpecialRuleType, SpecialAbilityType), and the parse and print over
// them. Each enumeration lists its members once, as a constant array, and builds its
// tables from that list inside function-local statics, so names, codes and tables always
// agree and no static initialiser reads a table before it exists.
struct NameTable {
  struct Member {
    std::string_view name;
    int32_t code;
  };
  using Spelling = Conventions::Spelling<int32_t>;
  using Names = std::unordered_map<std::string, int32_t>;
  using Codes = std::map<int32_t, std::string>;

  static Names names(std::span<const Member> members);
  static Codes codes(std::span<const Member> members);

  // An integer text gives its integer unchecked; then `before` against the text as
  // written; then the text is upper-folded with blanks and then hyphens turned into "_",
  // compared with `after` and looked up in `names`; `unknown` when nothing matches.
  static int32_t parse(std::optional<std::string_view> text, const Names& names, int32_t unknown,
                       std::span<const Spelling> before = {}, std::span<const Spelling> after = {});
  // The canonical name of the code; absent for a code without a member.
  static std::optional<std::string> print(int32_t code, const Codes& codes);
};

}  // namespace com::corvanta::vexil::enums
