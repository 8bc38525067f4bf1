#pragma once

#include <cstdint>

namespace com::corvanta::vexil::enums {

// Ranged, melee or the default, as a code.
struct RangeType {
  static constexpr int32_t RANGED = 0;
  static constexpr int32_t MELEE = 1;
  static constexpr int32_t DEFAULT = -1;

  // 0 and 1 are themselves; every other code is DEFAULT.
  static int32_t _new(int32_t code) { return code == RANGED || code == MELEE ? code : DEFAULT; }
  static int32_t fromInt(int32_t code) { return _new(code); }
};

}  // namespace com::corvanta::vexil::enums
