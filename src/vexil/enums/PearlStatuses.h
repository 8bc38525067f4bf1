#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexil/enums/PearlStatus.h"

namespace com::corvanta::vexil::enums {

struct PearlStatuses {
  // A new list: None, Passed, Perfect.
  static std::vector<PearlStatus> getList();
  // 1 is Passed, 2 Perfect, every other code None.
  static PearlStatus fromInt(int32_t code);
  static int32_t toInt(PearlStatus status) { return static_cast<int32_t>(status); }
  // Lower-folded; "pass" and "perfected" too; None for any other text ("none" included).
  static PearlStatus fromString(std::optional<std::string_view> text);
  static std::string toString(PearlStatus status);
};

}  // namespace com::corvanta::vexil::enums
