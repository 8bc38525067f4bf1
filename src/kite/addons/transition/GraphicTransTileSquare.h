#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::addons::transition {

// The square tile strip of the tile transition: 17 frames of 32 x 32 side by side, frame k a
// white square of side 2k around the tile's centre, frame 0 empty and frame 16 full. The strip
// is always that size: the width and height given (0 when made by class) do not matter.
class GraphicTransTileSquare : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicTransTileSquare)
 public:
  static constexpr int32_t TILE = 32;
  static constexpr int32_t FRAMES = 17;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);
};

}  // namespace kite::addons::transition
