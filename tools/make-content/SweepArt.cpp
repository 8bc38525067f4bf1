#include "SweepArt.h"

#include <cstdint>

namespace sweepArt {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

constexpr int32_t FRAMES = 17;

// A fixed scramble of the cell: the same speckle at every run.
uint32_t hash(uint32_t x, uint32_t y) {
  uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// Speckles of 2 x 2 pixels (4 x 4 in the high-resolution style) so both styles look alike.
Ref<BitmapData> strip(int32_t size) {
  auto sheet = make<BitmapData>(size * FRAMES, size, true, 0u);
  const int32_t grain = size / 16;
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const uint32_t h = hash(uint32_t(x / grain), uint32_t(y / grain));
      // The frame from which the speckle shows: 1 … 16.
      const int32_t from = 1 + int32_t(h % 16);
      const uint32_t shade = 0x70 + (h >> 8) % 0x40;
      const uint32_t color = 0xFF000000u | shade << 16 | (shade - 0x10) << 8 | (shade - 0x20);
      for (int32_t k = from; k < FRAMES; ++k) sheet->setPixel32(k * size + x, y, color);
    }
  return sheet;
}

}  // namespace

std::vector<std::pair<std::string, Ref<BitmapData>>> images() {
  return {{"assets/gfx/_orig/effects/fx_rubble.png", strip(32)},
          {"assets/gfx/_hd/effects/fx_rubble.png", strip(64)}};
}

}  // namespace sweepArt
