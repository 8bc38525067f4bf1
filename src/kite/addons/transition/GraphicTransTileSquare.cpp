/*
 * Draws a strip of centred white squares on a transparent bitmap, one frame after another.
 */
#include "kite/addons/transition/GraphicTransTileSquare.h"

#include "vellum/core/Reflect.h"

namespace kite::addons::transition {

void GraphicTransTileSquare::init(int32_t, int32_t, bool, uint32_t) {
  BitmapData::init(TILE * FRAMES, TILE, true, 0);
  const int32_t half = TILE / 2;
  // Frame 1 fills 15 to 16 and frame 16 fills 0 to 31, so no square spills into its neighbour.
  for (int32_t k = 1; k < FRAMES; ++k) {
    const int32_t left = k * TILE;
    for (int32_t y = half - k; y < half + k; ++y)
      for (int32_t x = half - k; x < half + k; ++x) setPixel32(left + x, y, 0xFFFFFFFF);
  }
}

}  // namespace kite::addons::transition

VELLUM_DEFINE_CLASS(kite::addons::transition::GraphicTransTileSquare,
                    "kite.addons.transition.GraphicTransTileSquare", vellum::display::BitmapData) {
  c.constructor();
}
