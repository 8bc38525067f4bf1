#include "kite/addons/transition/GraphicTransTileCircle.h"

#include "vellum/core/Reflect.h"

namespace kite::addons::transition {

namespace {

// Per frame, the largest squared distance of a pixel centre from the tile's centre, both
// doubled so they stay whole numbers: each disc holds its frame's number of pixels exactly
// (0, 4, 24, 68, 148, 256, 376, 534, 724, 812, 880, 932, 964, 1000, 1012, 1020, 1024).
constexpr int32_t REACH2[17] = {-1,  2,   26,  82,   178,  314,  466,  666, 914,
                                1018, 1154, 1282, 1402, 1586, 1690, 1802, 1922};

}  // namespace

void GraphicTransTileCircle::init(int32_t, int32_t, bool, uint32_t) {
  BitmapData::init(TILE * FRAMES, TILE, true, 0);
  for (int32_t k = 1; k < FRAMES; ++k) {
    const int32_t left = k * TILE;
    for (int32_t y = 0; y < TILE; ++y)
      for (int32_t x = 0; x < TILE; ++x) {
        const int32_t dx = 2 * x + 1 - TILE, dy = 2 * y + 1 - TILE;
        if (dx * dx + dy * dy <= REACH2[k]) setPixel32(left + x, y, 0xFFFFFFFF);
      }
  }
  // No disc holds 534 pixels: frame 7 takes two opposite pixels of the next ring as well.
  setPixel32(7 * TILE + 28, 19, 0xFFFFFFFF);
  setPixel32(7 * TILE + 3, 12, 0xFFFFFFFF);
}

}  // namespace kite::addons::transition

VELLUM_DEFINE_CLASS(kite::addons::transition::GraphicTransTileCircle,
                    "kite.addons.transition.GraphicTransTileCircle", vellum::display::BitmapData) {
  c.constructor();
}
