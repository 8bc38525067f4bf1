#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::addons::transition {

// The diamond tile strip, the tile transition's default: 17 frames of 32 x 32, frame k every
// pixel whose centre lies within a Manhattan distance of 2k - 1 of the tile's centre point,
// frame 0 empty and frame 16 full. The size given does not matter.
class GraphicTransTileDiamond : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicTransTileDiamond)
 public:
  static constexpr int32_t TILE = 32;
  static constexpr int32_t FRAMES = 17;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);
};

}  // namespace kite::addons::transition
