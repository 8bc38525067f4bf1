#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::tile {

// The built-in tile sheet of the AUTO rule: 16 tiles of 8 x 8 in one row. Tile k reads k as
// its solid sides (1 top, 2 right, 4 bottom, 8 left): black, with a grey line one pixel
// inside every open side, and a transparent corner pixel where two open sides meet. Made with
// any size, which the decoded sheet then replaces.
class GraphicAuto : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicAuto)
 public:
  static constexpr const char* resourceName = "__ASSET__:bitmap_kite_tile_GraphicAuto";
  static constexpr int32_t TILE = 8;
  static constexpr int32_t TILES = 16;
  static constexpr uint32_t BLACK = 0xFF000000u;
  static constexpr uint32_t GREY = 0xFF5E5E5Eu;
  static constexpr uint32_t CLEAR = 0x00000000u;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  // The sheet the resource holds, drawn.
  static vellum::core::Ref<vellum::display::BitmapData> draw();
  // Tile k of the sheet into the bitmap at column 8k.
  static void drawTile(vellum::display::BitmapData& sheet, int32_t k);
};

}  // namespace kite::tile
