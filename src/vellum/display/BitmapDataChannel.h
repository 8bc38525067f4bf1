#pragma once

#include <cstdint>

namespace vellum::display {

// Channel numbers of copyChannel: one bit each.
struct BitmapDataChannel {
  static constexpr uint32_t RED = 1;
  static constexpr uint32_t GREEN = 2;
  static constexpr uint32_t BLUE = 4;
  static constexpr uint32_t ALPHA = 8;
};

}  // namespace vellum::display
