#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Ref.h"

namespace vellum::display {
class BitmapData;
}

namespace com::corvanta::vexil {

// Rebuilds a packed tileset with transparent gaps between its tiles, optionally filling part
// of each gap with copies of the tile's own border, so scaled or smoothed tiles sample their
// own colours at the edges instead of the neighbour's. The result goes into the engine's
// bitmap cache under the caller's key.
class TestFeatures {
 public:
  TestFeatures() = delete;

  // The key. A key the cache already holds as a graphic returns at once, nothing built. Tile
  // sizes below 1 raise the system error.
  static std::string artefactFix(const vellum::core::Ref<vellum::display::BitmapData>& source,
                                 int32_t tileWidth, int32_t tileHeight, const std::string& key,
                                 int32_t paddingX = 2, int32_t paddingY = 2,
                                 bool copyBorders = true);
  // A transparent (0x00FFFFFF) bitmap of width + paddingX × columns by height + paddingY × rows.
  static vellum::core::Ref<vellum::display::BitmapData> returnContainer(
      int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t paddingX,
      int32_t paddingY);
  // Copies every whole tile to its padded place.
  static void placeTiles(const vellum::display::BitmapData& source,
                         vellum::display::BitmapData& container, int32_t tileWidth,
                         int32_t tileHeight, int32_t paddingX, int32_t paddingY);
  // Fills each tile's half margins with repeated copies of one column or row of its border;
  // the margin corners stay transparent.
  static void placeSafePixelColumn(const vellum::display::BitmapData& source,
                                   vellum::display::BitmapData& container, int32_t tileWidth,
                                   int32_t tileHeight, int32_t paddingX, int32_t paddingY);
};

}  // namespace com::corvanta::vexil
