#pragma once

#include <cstdint>

namespace com::corvanta::vexil {

// The frame of a flag icon: a width in pixels (0 for none) and an ARGB colour. A record, so
// that a call that puts the height and the border in each other's place does not compile.
struct FlagBorder {
  int32_t width = 0;
  uint32_t color = 0xFF000000u;
};

}  // namespace com::corvanta::vexil
