/*
 * Draws a block of square tiles in two colours as a bitmap with one pixel per tile, then enlarges
 * it through the sprite's scale. Both init and resize end in makeTiles, which asks constrain for
 * the tile size, paints the pixels and sets the scale. The tile counts held in the object feed
 * constrain, so they must be stored before any drawing.
 */
#include "kite/addons/ui/KtUITileTest.h"

#include <algorithm>

#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui {

void KtUITileTest::init(double x, double y, int32_t tileWidth_, int32_t tileHeight_,
                        int32_t tilesWide, int32_t tilesTall, uint32_t color1, uint32_t color2,
                        bool floorToEven_) {
  KtUISprite::init(x, y);
  tilesWide = std::max(tilesWide, 1);
  tilesTall = std::max(tilesTall, 1);
  tileWidth = tileWidth_;
  tileHeight = tileHeight_;
  // Stored after clamping and before makeTiles, since constrain divides by these two counts; a
  // zero would make the quotient infinite or undefined.
  _tilesWide = tilesWide;
  _tilesTall = tilesTall;
  _color1 = color1;
  _color2 = color2;
  floorToEven = floorToEven_;
  baseTileSize = -1;
  makeTiles(tileWidth, tileHeight, tilesWide, tilesTall, color1, color2);
}

// The tighter axis decides: 47 by 72 over 3 by 5 tiles gives 15 and 14, so 14. With floorToEven a
// 15 becomes 14, and a baseTileSize of 4 then cuts 14 to 12.
vellum::core::Ref<kite::math::KtPoint> KtUITileTest::constrain(double w, double h) {
  const int32_t a = vellum::core::Num::toInt(w / _tilesWide);
  const int32_t b = vellum::core::Num::toInt(h / _tilesTall);
  int32_t s = std::min(a, b);
  if (floorToEven && s % 2 == 1) s -= 1;
  if (baseTileSize > 0) s = s / baseTileSize * baseTileSize;
  return vellum::core::make<kite::math::KtPoint>(s, s);
}

void KtUITileTest::makeTiles(int32_t tileW, int32_t tileH, int32_t tilesWide, int32_t tilesTall,
                             uint32_t color1, uint32_t color2) {
  tilesWide = std::max(tilesWide, 1);
  tilesTall = std::max(tilesTall, 1);
  auto p = constrain(double(tileW) * _tilesWide, double(tileH) * _tilesTall);
  const int32_t sx = vellum::core::Num::toInt(p->x), sy = vellum::core::Num::toInt(p->y);
  makeGraphic(tilesWide, tilesTall, color1);
  auto bitmap = get_pixels();
  int32_t i = 0;
  for (int32_t x = 0; x < tilesWide; ++x) {
    for (int32_t y = 0; y < tilesTall; ++y) {
      if ((i + y) % 2 == 0) bitmap->setPixel(x, y, color2);
    }
    i += tilesTall;
    if (tilesWide % 2 == 1) i += 1;
  }
  // The bitmap is handed back once all its pixels are painted, and the scale follows.
  set_pixels(bitmap);
  scale->set(sx, sy);
  updateHitbox();
}

void KtUITileTest::resize(double, double) {
  makeTiles(tileWidth, tileHeight, _tilesWide, _tilesTall, _color1, _color2);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUITileTest, "kite.addons.ui.KtUITileTest",
                    kite::addons::ui::KtUISprite) {
  // Plain field writes: a new value shows once resize redraws.
  c.field("tileWidth", &KtUITileTest::tileWidth)
      .field("tileHeight", &KtUITileTest::tileHeight)
      .field("floorToEven", &KtUITileTest::floorToEven)
      .field("baseTileSize", &KtUITileTest::baseTileSize)
      .accessor("widthInTiles", &KtUITileTest::get_widthInTiles)
      .accessor("heightInTiles", &KtUITileTest::get_heightInTiles)
      .constructor();
}
