#pragma once

#include <cmath>
#include <cstdint>

#include "vellum/core/Object.h"
#include "vellum/display/BitmapData.h"

namespace bench {

// A ball with a soft rim on a clear field, its colours varying across it: a game sprite.
inline vellum::core::Ref<vellum::display::BitmapData> spriteImage(int size) {
  auto b = vellum::core::make<vellum::display::BitmapData>(size, size, true, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0);
      const uint32_t a = r < 0.8 ? 255 : r < 1 ? uint32_t(255 * (1 - r) / 0.2) : 0;
      b->setPixel32(x, y, a << 24 | uint32_t(40 + x * 6) << 16 | uint32_t(60 + y * 5) << 8 | 200);
    }
  return b;
}

}  // namespace bench
