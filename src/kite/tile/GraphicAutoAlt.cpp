/*
 * Draws the ALT tile sheet by taking GraphicAuto's sheet and repainting four of its tiles, and
 * registers it under its own resource name. As with GraphicAuto, registration happens during
 * static initialisation and init decodes by that name.
 */
#include "kite/tile/GraphicAutoAlt.h"

#include "kite/system/KtResources.h"
#include "kite/tile/GraphicAuto.h"
#include "vellum/core/Reflect.h"

namespace kite::tile {

using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// Columns and rows count from the tile's own top left corner, not the sheet's.
struct Hook {
  int32_t tile;
  int32_t pixels[3][2];  // (column, row)
};

// Bottom left, top left, top right, bottom right.
constexpr Hook HOOKS[] = {
    {1, {{0, 6}, {1, 6}, {1, 7}}},
    {2, {{1, 0}, {0, 1}, {1, 1}}},
    {4, {{6, 0}, {6, 1}, {7, 1}}},
    {8, {{6, 6}, {7, 6}, {6, 7}}},
};

[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicAutoAlt::resourceName, GraphicAutoAlt::draw);

}  // namespace

void GraphicAutoAlt::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

Ref<BitmapData> GraphicAutoAlt::draw() {
  Ref<BitmapData> sheet = GraphicAuto::draw();
  constexpr int32_t T = GraphicAuto::TILE;
  for (const Hook& hook : HOOKS) {
    // Blackening the whole tile first wipes the side lines and clear corners GraphicAuto drew
    // there. The hook follows: for tile 2, pixel (1, 0) lands on sheet column 17.
    for (int32_t y = 0; y < T; ++y)
      for (int32_t x = 0; x < T; ++x) sheet->setPixel32(T * hook.tile + x, y, GraphicAuto::BLACK);
    for (const auto& p : hook.pixels)
      sheet->setPixel32(T * hook.tile + p[0], p[1], GraphicAuto::GREY);
  }
  return sheet;
}

}  // namespace kite::tile

VELLUM_DEFINE_CLASS(kite::tile::GraphicAutoAlt, "kite.tile.GraphicAutoAlt",
                    vellum::display::BitmapData) {
  using kite::tile::GraphicAutoAlt;
  c.constructor(kite::system::KtResources::makePicture<GraphicAutoAlt>);
}
