/*
 * Parses and prints special ability codes through two lookup tables, both derived from MEMBERS, so
 * a new member needs adding only there.
 */
#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil::enums {

const NameTable::Names& SpecialAbilityType::fromStringMap() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const NameTable::Names table = NameTable::names(MEMBERS);
  return table;
}

const NameTable::Codes& SpecialAbilityType::toStringMap() {
  static const NameTable::Codes table = NameTable::codes(MEMBERS);
  return table;
}

int32_t SpecialAbilityType::fromString(std::optional<std::string_view> text) {
  return NameTable::parse(text, fromStringMap(), UNKNOWN);
}

std::optional<std::string> SpecialAbilityType::toString(int32_t code) {
  return NameTable::print(code, toStringMap());
}

}  // namespace com::corvanta::vexil::enums
