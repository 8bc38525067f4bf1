#pragma once

#include <cstdint>

#include "kite/addons/ui/KtUISprite.h"

namespace kite::addons::ui {

// A grid of square tiles in two alternating colours, for lining layouts up against a tile
// grid. The grid is drawn one pixel a tile and magnified by the sprite's scale; the bitmap is
// the cache's shared entry for its size and first colour.
class KtUITileTest : public KtUISprite {
  VELLUM_CLASS(KtUITileTest)
 public:
  // Tile counts below 1 count as 1.
  void init(double x = 0, double y = 0, int32_t tileWidth = 10, int32_t tileHeight = 10,
            int32_t tilesWide = 2, int32_t tilesTall = 2, uint32_t color1 = 0xFF808080u,
            uint32_t color2 = 0xFFC4C4C4u, bool floorToEven = false);

  int32_t tileWidth = 0;
  int32_t tileHeight = 0;
  // The size a layout asked the grid for (0 when made by code), of which its whole tiles may
  // take a few pixels less.
  double areaWidth = 0;
  double areaHeight = 0;
  int32_t _tilesWide = 2;
  int32_t _tilesTall = 2;
  uint32_t _color1 = 0;
  uint32_t _color2 = 0;
  bool floorToEven = false;
  // Above 0: the tile size is cut down to a multiple of it at the next drawing.
  int32_t baseTileSize = -1;

  virtual int32_t get_widthInTiles() const { return _tilesWide; }
  virtual int32_t get_heightInTiles() const { return _tilesTall; }
  virtual void makeTiles(int32_t tileWidth, int32_t tileHeight, int32_t tilesWide,
                         int32_t tilesTall, uint32_t color1 = 0xFF808080u,
                         uint32_t color2 = 0xFFC4C4C4u);
  // A new point whose x and y are the square tile size that fits w × h.
  virtual vellum::core::Ref<kite::math::KtPoint> constrain(double w, double h);
  // Redraws from the stored fields; the requested size is not used.
  void resize(double width, double height) override;
};

}  // namespace kite::addons::ui
