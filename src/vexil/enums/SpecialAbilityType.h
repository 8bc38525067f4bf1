#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vexil/enums/NameTable.h"

namespace com::corvanta::vexil::enums {

// The kinds of item special ability; an item special's "value" names one.
struct SpecialAbilityType {
  static constexpr int32_t STRONG = 0;
  static constexpr int32_t THORNS = 1;
  static constexpr int32_t STAT = 2;
  static constexpr int32_t AUGMENT_FLAVOR = 3;
  static constexpr int32_t ADD_FLAVOR = 4;
  static constexpr int32_t AUGMENT_SPELL = 5;
  static constexpr int32_t REPLACE_SPELL = 6;
  static constexpr int32_t TRIGGER_HIT = 7;
  static constexpr int32_t ALL_FLAVOR = 8;
  static constexpr int32_t RANDOM_FLAVOR = 9;
  static constexpr int32_t RULE = 10;
  static constexpr int32_t PLACE_INTERACTIVE = 11;
  static constexpr int32_t UNKNOWN = -1;

  static constexpr auto MEMBERS =
      std::to_array<NameTable::Member>({{"STRONG", STRONG},
                                        {"THORNS", THORNS},
                                        {"STAT", STAT},
                                        {"AUGMENT_FLAVOR", AUGMENT_FLAVOR},
                                        {"ADD_FLAVOR", ADD_FLAVOR},
                                        {"AUGMENT_SPELL", AUGMENT_SPELL},
                                        {"REPLACE_SPELL", REPLACE_SPELL},
                                        {"TRIGGER_HIT", TRIGGER_HIT},
                                        {"ALL_FLAVOR", ALL_FLAVOR},
                                        {"RANDOM_FLAVOR", RANDOM_FLAVOR},
                                        {"RULE", RULE},
                                        {"PLACE_INTERACTIVE", PLACE_INTERACTIVE},
                                        {"UNKNOWN", UNKNOWN}});
  static const NameTable::Names& fromStringMap();
  static const NameTable::Codes& toStringMap();

  // An integer text gives that integer unchecked; else the name in any case, with blanks
  // or hyphens for "_"; UNKNOWN for any other text.
  static int32_t fromString(std::optional<std::string_view> text);
  // Absent for a code without a member.
  static std::optional<std::string> toString(int32_t code);
};

}  // namespace com::corvanta::vexil::enums
