/*
 * Defines the engine's draw-call counter, which batches raise as they render, and passes the
 * sheet's setup on to the platform class.
 */
#include "kite/graphics/tile/KtTilesheet.h"

#include "vellum/core/Reflect.h"

namespace kite::graphics::tile {

constinit int32_t KtTilesheet::_DRAWCALLS = 0;

void KtTilesheet::init(const vellum::core::Ref<vellum::display::BitmapData>& bitmap) {
  Tilesheet::init(bitmap);
}

}  // namespace kite::graphics::tile

VELLUM_DEFINE_CLASS(kite::graphics::tile::KtTilesheet, "kite.graphics.tile.KtTilesheet",
                    vellum::display::Tilesheet) {}
