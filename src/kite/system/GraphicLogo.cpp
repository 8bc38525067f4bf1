/*
 * Draws the logo into a 100 by 100 transparent bitmap, whatever size was asked for, by testing
 * each pixel's centre against the polygons from KtAssets and colouring it from the first one that
 * contains it.
 */
#include "kite/system/GraphicLogo.h"

#include "kite/system/KtAssets.h"
#include "vellum/core/Reflect.h"

namespace kite::system {

namespace {

// Even-odd test of a closed polygon.
bool inside(const KtAssets::LogoPart& part, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = part.count - 1; i < part.count; j = i++) {
    auto [xi, yi] = part.points[i];
    auto [xj, yj] = part.points[j];
    // The unequal > tests skip horizontal edges, so yj - yi is never 0 here, and count a vertex
    // level with the point once per crossing.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

}  // namespace

void GraphicLogo::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  BitmapData::init(100, 100, true, 0);
  for (int32_t y = 0; y < 100; ++y) {
    for (int32_t x = 0; x < 100; ++x) {
      for (const auto& part : KtAssets::logoParts()) {
        if (inside(part, x + 0.5, y + 0.5)) {
          // The first match wins, so earlier parts cover later ones.
          setPixel32(x, y, 0xFF000000u | part.color);
          break;
        }
      }
    }
  }
}

}  // namespace kite::system

VELLUM_DEFINE_CLASS(kite::system::GraphicLogo, "kite.system.GraphicLogo",
                    vellum::display::BitmapData) {
  using kite::system::GraphicLogo;
  c.constructor([](const vellum::core::DynamicArray& args) {
    // Missing arguments count as 0.
    auto arg = [&](size_t i) { return i < args.size() ? args[i].as<int32_t>() : 0; };
    return vellum::core::make<GraphicLogo>(arg(0), arg(1));
  });
}
