#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vexil/enums/NameTable.h"

namespace com::corvanta::vexil::enums {

// The battle rules that item specials name.
struct SpecialRuleType {
  static constexpr int32_t PSI_SHIELD = 0;
  static constexpr int32_t ICE_AND_FIRE = 1;
  static constexpr int32_t PERMADEATH = 2;
  static constexpr int32_t MUTE = 3;
  static constexpr int32_t SECRET = 4;
  static constexpr int32_t UNKNOWN = -1;

  static constexpr auto MEMBERS = std::to_array<NameTable::Member>({{"PSI_SHIELD", PSI_SHIELD},
                                                                    {"ICE_AND_FIRE", ICE_AND_FIRE},
                                                                    {"PERMADEATH", PERMADEATH},
                                                                    {"MUTE", MUTE},
                                                                    {"SECRET", SECRET},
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
