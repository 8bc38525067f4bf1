#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::tile {

// The built-in tile sheet of the ALT rule: GraphicAuto's, except that tiles 1, 2, 4 and 8 are
// inner corners, plain black with a three-pixel grey hook in one corner, for a surrounded tile
// whose diagonal neighbour is open. Made with any size, which the decoded sheet replaces.
class GraphicAutoAlt : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicAutoAlt)
 public:
  static constexpr const char* resourceName = "__ASSET__:bitmap_kite_tile_GraphicAutoAlt";

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  static vellum::core::Ref<vellum::display::BitmapData> draw();
};

}  // namespace kite::tile
