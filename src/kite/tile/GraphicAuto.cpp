/*
 * Draws the AUTO tile sheet in code and registers the drawing under a resource name, from which
 * new bitmaps then decode it. The registration runs during static initialisation; init later looks
 * the sheet up by the same name.
 */
#include "kite/tile/GraphicAuto.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"

namespace kite::tile {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// One bit per solid side; a tile's number is their sum, so 6 is solid on the right and at the
// bottom.
constexpr int32_t TOP = 1;
constexpr int32_t RIGHT = 2;
constexpr int32_t BOTTOM = 4;
constexpr int32_t LEFT = 8;

// Exists for the side effect of its initialiser; the value itself is not read.
[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicAuto::resourceName, GraphicAuto::draw);

}  // namespace

void GraphicAuto::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  // Without the sheet the bitmap stays as first made.
  kite::system::KtResources::decodeInto(resourceName, *this);
}

Ref<BitmapData> GraphicAuto::draw() {
  auto sheet = make<BitmapData>(TILE * TILES, TILE, true, CLEAR);
  for (int32_t k = 0; k < TILES; ++k) drawTile(*sheet, k);
  return sheet;
}

// Paints black first, then the grey lines, then the clear corners, each over the last. Tile 6 has
// its top and left open: grey runs along row 1 and column 1, both from 1 to 7, and pixel (0, 0)
// turns clear.
void GraphicAuto::drawTile(BitmapData& sheet, int32_t k) {
  const int32_t left = TILE * k;
  const bool openTop = !(k & TOP), openRight = !(k & RIGHT);
  const bool openBottom = !(k & BOTTOM), openLeft = !(k & LEFT);
  for (int32_t y = 0; y < TILE; ++y)
    for (int32_t x = 0; x < TILE; ++x) sheet.setPixel32(left + x, y, BLACK);
  // A line runs into the neighbouring tile's side where that side is solid.
  const int32_t x0 = openLeft ? 1 : 0, x1 = openRight ? 6 : 7;
  const int32_t y0 = openTop ? 1 : 0, y1 = openBottom ? 6 : 7;
  for (int32_t x = x0; x <= x1; ++x) {
    if (openTop) sheet.setPixel32(left + x, 1, GREY);
    if (openBottom) sheet.setPixel32(left + x, 6, GREY);
  }
  for (int32_t y = y0; y <= y1; ++y) {
    if (openLeft) sheet.setPixel32(left + 1, y, GREY);
    if (openRight) sheet.setPixel32(left + 6, y, GREY);
  }
  if (openTop && openLeft) sheet.setPixel32(left, 0, CLEAR);
  if (openTop && openRight) sheet.setPixel32(left + 7, 0, CLEAR);
  if (openBottom && openLeft) sheet.setPixel32(left, 7, CLEAR);
  if (openBottom && openRight) sheet.setPixel32(left + 7, 7, CLEAR);
}

}  // namespace kite::tile

VELLUM_DEFINE_CLASS(kite::tile::GraphicAuto, "kite.tile.GraphicAuto", vellum::display::BitmapData) {
  using kite::tile::GraphicAuto;
  c.constructor(kite::system::KtResources::makePicture<GraphicAuto>);
}
