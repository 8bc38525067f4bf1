/*
 * Paints the map's tile indices into a bitmap, row by row, copying each tile from the tile
 * graphic. get_pixels() is the same painting with neither target nor point given.
 */
#include "vexil/util/KtTilemapX.h"

#include "kite/graphics/KtGraphic.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;
using vellum::display::BitmapData;

void KtTilemapX::init() { KtTilemap::init(); }

Ref<BitmapData> KtTilemapX::get_pixels() { return render(); }

Ref<BitmapData> KtTilemapX::render(const Ref<BitmapData>& target, vellum::geom::Point* point) {
  const int32_t width = vellum::core::Num::toInt(static_cast<double>(widthInTiles) * _tileWidth, 0);
  const int32_t height =
      vellum::core::Num::toInt(static_cast<double>(heightInTiles) * _tileHeight, 0);
  Ref<BitmapData> out = target;
  // Both directions must fit: for a map of 120 by 60, a target of 100 by 80 is too narrow and a
  // new bitmap is made.
  if (!out || out->width() < width || out->height() < height)
    out = vellum::core::make<BitmapData>(width, height, true, 0u);
  // A reference, so the steps below move the caller's own point when one is given.
  vellum::geom::Point& at = point ? *point : _flashPoint;
  if (!point) at.setTo(0, 0);
  const Ref<BitmapData> strip = graphic ? graphic->bitmap : nullptr;
  const int64_t cells = static_cast<int64_t>(_data.size());
  for (int32_t row = 0; row < heightInTiles; ++row) {
    at.x = 0;
    for (int32_t column = 0; column < widthInTiles; ++column) {
      const int64_t cell = static_cast<int64_t>(row) * widthInTiles + column;
      // Cells lie row by row: in a map 10 tiles wide, row 2, column 3 is cell 23. A cell past the
      // end of the data counts as empty.
      const int32_t t = cell < cells ? _data[static_cast<size_t>(cell)] : 0;
      if (t > 0 && strip) {
        // With tiles 16 wide, index 3 is copied from x = 32.
        _flashRect.setTo(static_cast<double>(_tileWidth) * (t - 1), 0, _tileWidth, _tileHeight);
        out->copyPixels(*strip, _flashRect, at, true);
      }
      // Empty cells advance too, or the tiles after them would shift left.
      at.x += _tileWidth;
    }
    at.y += _tileHeight;
  }
  return out;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::KtTilemapX, "com.corvanta.vexil.KtTilemapX",
                    kite::tile::KtTilemap) {
  c.constructor();
}
