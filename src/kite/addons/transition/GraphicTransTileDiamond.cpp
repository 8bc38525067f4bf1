/*
 * Draws a strip of growing white diamonds on a transparent bitmap, testing pixels of a frame
 * against a doubled Manhattan reach.
 */
#include "kite/addons/transition/GraphicTransTileDiamond.h"

#include <cstdlib>

#include "vellum/core/Reflect.h"

namespace kite::addons::transition {

void GraphicTransTileDiamond::init(int32_t, int32_t, bool, uint32_t) {
  BitmapData::init(TILE * FRAMES, TILE, true, 0);
  // Distances doubled so the pixel centres (x + 0.5) stay whole numbers.
  const int32_t centre2 = TILE;
  for (int32_t k = 1; k < FRAMES; ++k) {
    const int32_t left = k * TILE;
    // Frame 1 has reach 2, met by the four centre pixels (1 + 1); frame 16 has 62, just enough for
    // the corners (31 + 31).
    const int32_t reach2 = 2 * (2 * k - 1);
    for (int32_t y = 0; y < TILE; ++y)
      for (int32_t x = 0; x < TILE; ++x)
        if (std::abs(2 * x + 1 - centre2) + std::abs(2 * y + 1 - centre2) <= reach2)
          setPixel32(left + x, y, 0xFFFFFFFF);
  }
}

}  // namespace kite::addons::transition

VELLUM_DEFINE_CLASS(kite::addons::transition::GraphicTransTileDiamond,
                    "kite.addons.transition.GraphicTransTileDiamond", vellum::display::BitmapData) {
  c.constructor();
}
