#pragma once

#include "kite/tile/KtTilemap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"

namespace com::corvanta::vexil {

// The world map's terrain layer: a tile map that can also paint itself, tile by tile, into a
// bitmap. The tile graphic is read as one row of tiles, tile index 1 its first.
class KtTilemapX : public kite::tile::KtTilemap {
  VELLUM_CLASS(KtTilemapX)

 public:
  void init();

  // A new bitmap of the whole map on every call.
  virtual vellum::core::Ref<vellum::display::BitmapData> get_pixels();
  // Paints every tile with an index above 0 into `target` at `point` (the map's own point at
  // (0, 0) when none; it is moved along as the rows are painted) and returns the bitmap painted
  // into: a new transparent one of the map's size when none is given or the given one is too
  // small in either direction, which then stays untouched.
  virtual vellum::core::Ref<vellum::display::BitmapData> render(
      const vellum::core::Ref<vellum::display::BitmapData>& target = nullptr,
      vellum::geom::Point* point = nullptr);
};

}  // namespace com::corvanta::vexil
