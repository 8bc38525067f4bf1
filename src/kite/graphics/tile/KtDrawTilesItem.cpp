/*
 * Gathers quads into one flat array of doubles and hands it to the canvas in a single tile call.
 * addQuad() appends one record per quad and moves position on; render() passes the array with
 * flags that tell the platform how each record is laid out. The colour flags shape both record and
 * call, so they must be set before the first quad and stay unchanged until the batch is rendered
 * and counted.
 */
#include "kite/graphics/tile/KtDrawTilesItem.h"

#include <algorithm>
#include <cstddef>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/tile/KtTilesheet.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Tilesheet.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"

namespace kite::graphics::tile {

using vellum::display::Tilesheet;

namespace {

// These parts are in each record: source rectangle, 2x2 matrix and alpha.
constexpr int32_t PLAIN_FLAGS =
    Tilesheet::TILE_ALPHA | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_RECT;

}  // namespace

void KtDrawTilesItem::init() {
  KtDrawBaseItem::init();
  type = KtDrawItemType::TILES;
}

// drawData keeps its contents; with position at 0 they are stale values for addQuad() to
// overwrite.
void KtDrawTilesItem::reset() {
  KtDrawBaseItem::reset();
  nextTyped = nullptr;
  position = 0;
}

void KtDrawTilesItem::dispose() {
  KtDrawBaseItem::dispose();
  nextTyped = nullptr;
  // Assigning a new vector gives up the buffer's memory, which clear() would keep.
  drawData = std::vector<double>();
  position = 0;
}

// The 11 are position (2), rectangle (4), matrix (4) and alpha (1). With both colour flags set the
// length is 11 + 3 + 4 = 18, the size of addQuad()'s local array.
int32_t KtDrawTilesItem::recordLength() const {
  return 11 + (colored ? 3 : 0) + (hasColorOffsets ? 4 : 0);
}

int32_t KtDrawTilesItem::flags() const {
  int32_t f = colored ? PLAIN_FLAGS | Tilesheet::TILE_RGB : PLAIN_FLAGS;
  if (hasColorOffsets) f |= Tilesheet::TILE_TRANS_COLOR;
  return f | blending;
}

void KtDrawTilesItem::addQuad(const kite::graphics::frames::KtFrame& frame,
                              const vellum::geom::Matrix& matrix,
                              const vellum::geom::ColorTransform* transform) {
  // Made here, then written over earlier frames' values where the buffer still has them and
  // appended where it has not (the buffer that rendering gave back comes empty but with room):
  // no value is written twice, and a steady frame allocates nothing.
  double record[18];
  size_t n = 0;
  record[n++] = matrix.tx;
  record[n++] = matrix.ty;
  const auto& region = *frame.frame;
  record[n++] = region.x;
  record[n++] = region.y;
  record[n++] = region.width;
  record[n++] = region.height;
  record[n++] = matrix.a;
  record[n++] = matrix.b;
  record[n++] = matrix.c;
  record[n++] = matrix.d;
  // Order matters: multipliers go before alpha and offsets after it.
  if (colored && transform) {
    record[n++] = transform->redMultiplier;
    record[n++] = transform->greenMultiplier;
    record[n++] = transform->blueMultiplier;
  }
  // Without a transform the quad is fully opaque.
  record[n++] = transform ? transform->alphaMultiplier : 1.0;
  if (hasColorOffsets && transform) {
    record[n++] = transform->redOffset;
    record[n++] = transform->greenOffset;
    record[n++] = transform->blueOffset;
    record[n++] = transform->alphaOffset;
  }
  const size_t at = static_cast<size_t>(position);
  // With position 33 and 11 new values, a buffer of 40 is too short for 44: its 7 stale values are
  // cut off, then the record is appended.
  if (drawData.size() >= at + n) {
    std::copy_n(record, n, drawData.begin() + static_cast<std::ptrdiff_t>(at));
  } else {
    drawData.resize(at);
    drawData.insert(drawData.end(), record, record + n);
  }
  position += static_cast<int32_t>(n);
}

void KtDrawTilesItem::render(KtCamera& camera) {
  // An empty batch leaves here, before the draw call is counted.
  if (!KtG::renderTile || position <= 0 || !graphics || !camera.canvas) return;
  const bool smooth = camera.antialiasing || antialiasing;
  // The values are handed on, not copied: the canvas keeps them until it is cleared, and the
  // batch is filled afresh before it renders again.
  camera.canvas->get_graphics()->drawTilesTaking(graphics->get_tilesheet(), drawData, smooth,
                                                 flags(), position);
  ++KtTilesheet::_DRAWCALLS;
}

// position counts doubles, not quads: 36 with records of 18 means 2 tiles, hence 8 vertices and 4
// triangles.
int32_t KtDrawTilesItem::get_numTiles() const {
  return position / recordLength();
}

int32_t KtDrawTilesItem::get_numVertices() const {
  return 4 * get_numTiles();
}

int32_t KtDrawTilesItem::get_numTriangles() const {
  return 2 * get_numTiles();
}

}  // namespace kite::graphics::tile

VELLUM_DEFINE_CLASS(kite::graphics::tile::KtDrawTilesItem, "kite.graphics.tile.KtDrawTilesItem",
                    kite::graphics::tile::KtDrawBaseItem) {
  using kite::graphics::tile::KtDrawTilesItem;
  c.field("nextTyped", &KtDrawTilesItem::nextTyped)
      .field("position", &KtDrawTilesItem::position)
      .accessor("numTiles", &KtDrawTilesItem::get_numTiles)
      .constructor();
}
