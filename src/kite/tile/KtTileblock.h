#pragma once

#include <cstdint>

#include "kite/KtSprite.h"
#include "kite/system/KtGraphicAsset.h"

namespace kite::graphics::frames {
class KtFramesCollection;
}

namespace kite::tile {

// A solid, immovable, inactive sprite whose picture is built once from a tile sheet: every
// cell gets a random tile, or stays empty with a chosen likelihood. Without tiles it is an
// empty solid rectangle (the camera walls are such blocks).
//
// The shared generator KtG::random is drawn in a fixed order (one float per cell, row by row,
// then the frame of each drawn cell), so one generator state gives one block.
class KtTileblock : public KtSprite {
  VELLUM_CLASS(KtTileblock)

 public:
  // A transparent bitmap of its own of width x height.
  void init(int32_t x, int32_t y, int32_t width, int32_t height);
  void destroy() override;

  // Grows the block to whole tiles and fills it anew. `empties` more choices than there are
  // frames leave a cell empty; none draws every cell. Without frames it draws nothing.
  virtual KtTileblock& loadFrames(
      const vellum::core::Ref<kite::graphics::frames::KtFramesCollection>& tileFrames,
      int32_t empties = 0);
  // Tiles cut from the sheet; a size of 0 takes square tiles of the sheet's shorter side.
  virtual KtTileblock& loadTiles(const kite::system::KtGraphicAsset& tileGraphic,
                                 int32_t tileWidth = 0, int32_t tileHeight = 0,
                                 int32_t empties = 0);
  // Stamps that frame over the cell (column, row). Before any tiles were loaded there is
  // nothing to stamp.
  virtual void setTile(int32_t x, int32_t y, int32_t index);

  // Owned: holds the tile frames, each stamped onto the block by setting its frame.
  vellum::core::Ref<KtSprite> tileSprite;
};

}  // namespace kite::tile
