/*
 * Rasterises antialiased quarter rings: circleOutlines walks the sizes and stroke classes, and
 * quarter paints each image with the band width that strokeOf gives.
 */
#include "ShapeArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace shapeArt {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// The floor of 1 keeps class 0 visible; classes 4 and 8 give 2 and 4.
double strokeOf(int t) { return std::max(1.0, t / 2.0); }

namespace {

// Coverage of the band between the two radii, by 4 x 4 samples a pixel.
Ref<BitmapData> quarter(int s, int t) {
  const int side = s / 2;
  const double outer = s / 2.0, inner = outer - strokeOf(t);
  auto b = make<BitmapData>(side, side, true, 0u);
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      // Only pixels near the band need sampling.
      const double cx = i + 0.5, cy = j + 0.5, d = std::hypot(cx, cy);
      // Samples lie at most about 0.53 from the pixel's centre, so a margin of 1 drops no hit.
      if (d < inner - 1 || d > outer + 1) continue;
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const double r = std::hypot(i + (sx + 0.5) / 4, j + (sy + 0.5) / 4);
          if (r >= inner && r <= outer) ++hits;
        }
      if (hits == 0) continue;
      // Hits become alpha out of 255: 8 of 16 give 127.5, rounded to 128.
      const auto alpha = static_cast<uint32_t>(std::lround(255.0 * hits / 16));
      b->setPixel32(i, j, (alpha << 24) | 0xFFFFFFu);
    }
  return b;
}

}  // namespace

std::vector<std::pair<std::string, Ref<BitmapData>>> circleOutlines() {
  std::vector<std::pair<std::string, Ref<BitmapData>>> out;
  // Doubling from 16 to 1024 gives seven sizes, so 21 images.
  for (int s = 16; s <= 1024; s *= 2)
    for (int t : {0, 4, 8})
      out.emplace_back("assets/gfx/_hd/ui/circle/" + std::to_string(s) + "_" + std::to_string(t) +
                           ".png",
                       quarter(s, t));
  return out;
}

}  // namespace shapeArt
