/*
 * Builds the name and code tables of an enumeration from its member list, and parses and prints
 * through them.
 */
#include "vexil/enums/NameTable.h"

namespace com::corvanta::vexil::enums {

NameTable::Names NameTable::names(std::span<const Member> members) {
  Names out;
  for (const auto& m : members) out.emplace(std::string(m.name), m.code);
  return out;
}

NameTable::Codes NameTable::codes(std::span<const Member> members) {
  Codes out;
  // emplace keeps the first entry for a key, so if two members shared a code, the one listed
  // earlier would be printed.
  for (const auto& m : members) out.emplace(m.code, std::string(m.name));
  return out;
}

int32_t NameTable::parse(std::optional<std::string_view> text, const Names& names, int32_t unknown,
                         std::span<const Spelling> before, std::span<const Spelling> after) {
  const std::string_view written = Conventions::orEmpty(text);
  int32_t number = 0;
  if (Conventions::readInt(written, number)) return number;
  // This must run before the folding: "-" would become "_" below and no longer match its sign.
  for (const auto& s : before)
    if (s.text == written) return s.value;
  std::string folded = Conventions::upper(written);
  for (char& c : folded)
    if (c == ' ') c = '_';
  for (char& c : folded)
    if (c == '-') c = '_';
  for (const auto& s : after)
    if (s.text == folded) return s.value;
  // Names are found only if stored in upper case with underscores: "less-than" is looked up as
  // "LESS_THAN".
  auto it = names.find(folded);
  return it != names.end() ? it->second : unknown;
}

std::optional<std::string> NameTable::print(int32_t code, const Codes& codes) {
  auto it = codes.find(code);
  if (it == codes.end()) return std::nullopt;
  return it->second;
}

}  // namespace com::corvanta::vexil::enums
