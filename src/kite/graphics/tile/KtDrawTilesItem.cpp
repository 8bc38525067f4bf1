#include "kite/graphics/tile/KtDrawTilesItem.h"

#include <algorithm>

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

constexpr int32_t PLAIN_FLAGS =
    Tilesheet::TILE_ALPHA | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_RECT;

}  // namespace

void KtDrawTilesItem::init() {
  KtDrawBaseItem::init();
  type = KtDrawItemType::TILES;
}

void KtDrawTilesItem::reset() {
  KtDrawBaseItem::reset();
  nextTyped = nullptr;
  position = 0;
}

void KtDrawTilesItem::dispose() {
  KtDrawBaseItem::dispose();
  nextTyped = nullptr;
  drawData = std::vector<double>();
  position = 0;
}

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
  // Grown once per quad, then written in place: a steady frame only overwrites. The buffer
  // that rendering gave back comes empty: it opens up to its whole capacity at once.
  const size_t need = static_cast<size_t>(position) + static_cast<size_t>(recordLength());
  if (drawData.size() < need)
    drawData.resize(drawData.empty() ? std::max(need, drawData.capacity()) : need);
  double* out = drawData.data() + position;
  size_t n = 0;
  out[n++] = matrix.tx;
  out[n++] = matrix.ty;
  const auto& region = *frame.frame;
  out[n++] = region.x;
  out[n++] = region.y;
  out[n++] = region.width;
  out[n++] = region.height;
  out[n++] = matrix.a;
  out[n++] = matrix.b;
  out[n++] = matrix.c;
  out[n++] = matrix.d;
  if (colored && transform) {
    out[n++] = transform->redMultiplier;
    out[n++] = transform->greenMultiplier;
    out[n++] = transform->blueMultiplier;
  }
  out[n++] = transform ? transform->alphaMultiplier : 1.0;
  if (hasColorOffsets && transform) {
    out[n++] = transform->redOffset;
    out[n++] = transform->greenOffset;
    out[n++] = transform->blueOffset;
    out[n++] = transform->alphaOffset;
  }
  position += static_cast<int32_t>(n);
}

void KtDrawTilesItem::render(KtCamera& camera) {
  if (!KtG::renderTile || position <= 0 || !graphics || !camera.canvas) return;
  const bool smooth = camera.antialiasing || antialiasing;
  // The values are handed on, not copied: the canvas keeps them until it is cleared, and the
  // batch is filled afresh before it renders again.
  camera.canvas->get_graphics()->drawTilesTaking(graphics->get_tilesheet(), drawData, smooth,
                                                 flags(), position);
  ++KtTilesheet::_DRAWCALLS;
}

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
