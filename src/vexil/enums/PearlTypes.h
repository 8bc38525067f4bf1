#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexil/enums/PearlType.h"

namespace com::corvanta::vexil::enums {

struct PearlTypes {
  // A new list: Battle, Place, SideQuest.
  static std::vector<PearlType> getList();
  // Lower-folded; "town" is a Place, "quest" a SideQuest; Place for any other text.
  static PearlType fromString(std::optional<std::string_view> text);
  static std::string toString(PearlType type);
};

}  // namespace com::corvanta::vexil::enums
