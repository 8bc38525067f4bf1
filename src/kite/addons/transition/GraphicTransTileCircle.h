#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::addons::transition {

// The circle tile strip of the tile transition: 17 frames of 32 x 32 side by side, frame k a
// white disc around the tile's centre (2 x 2 at frame 1, touching the tile's edges at frame
// 9, filling the corners by frame 16), frame 0 empty. The size given does not matter.
class GraphicTransTileCircle : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicTransTileCircle)
 public:
  static constexpr int32_t TILE = 32;
  static constexpr int32_t FRAMES = 17;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);
};

}  // namespace kite::addons::transition
