/*
 * Holds one camera's window onto a tile map: how many columns and rows it spans and, in blit mode,
 * a bitmap of the unscaled tiles. init counts the cells first because the bitmap takes its size
 * from them. The map then clears it with fill, paints tiles into pixels, tints them with
 * colorTransform and has draw place the result on the camera. Recounting columns or rows marks the
 * buffer dirty, which asks the map for a repaint.
 */
#include "kite/tile/KtTilemapBuffer.h"

#include <cmath>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"

namespace kite::tile {

using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;

void KtTilemapBuffer::init(int32_t tileWidth, int32_t tileHeight, int32_t widthInTiles,
                           int32_t heightInTiles, const Ref<KtCamera>& camera, double scaleX,
                           double scaleY) {
  updateColumns(tileWidth, widthInTiles, scaleX, camera);
  updateRows(tileHeight, heightInTiles, scaleY, camera);
  if (KtG::renderBlit) {
    // The bitmap stays unscaled: 11 columns of 16-pixel tiles take 176 pixels, and draw applies
    // the scale later.
    const int32_t w = std::max(0, Num::toInt(static_cast<double>(tileWidth) * columns, 0));
    const int32_t h = std::max(0, Num::toInt(static_cast<double>(tileHeight) * rows, 0));
    pixels = vellum::core::make<BitmapData>(w, h, true, 0u);
    _flashRect = vellum::geom::Rectangle(0, 0, pixels->width(), pixels->height());
    _matrix.identity();
  }
  dirty = true;
}

void KtTilemapBuffer::destroy() {
  _scaled.clear();
  if (!KtG::renderBlit) return;
  pixels = nullptr;
  blend = std::nullopt;
}

void KtTilemapBuffer::fill(uint32_t color) {
  if (KtG::renderBlit && pixels) pixels->fillRect(_flashRect, color);
}

void KtTilemapBuffer::draw(const Ref<KtCamera>& camera, vellum::geom::Point& destination,
                           double scaleX, double scaleY) {
  if (!pixels || !camera->buffer) return;
  const bool pixelPerfect = isPixelPerfectRender(camera);
  if (pixelPerfect) {
    destination.x = std::floor(destination.x);
    destination.y = std::floor(destination.y);
  }
  // Whole-pixel, unscaled and unblended output can be copied straight across; anything else needs
  // the matrix draw below.
  if (pixelPerfect && scaleX == 1 && scaleY == 1 && !blend) {
    camera->buffer->copyPixels(*pixels, _flashRect, destination, nullptr, nullptr, true);
    return;
  }
  // Scaling comes before the move, otherwise the destination would be scaled too: 10 would become
  // 20 at scale 2.
  _matrix.identity();
  _matrix.scale(scaleX, scaleY);
  _matrix.translate(destination.x, destination.y);
  vellum::display::ScaledRows::Keeping kept(_scaled);
  camera->buffer->draw(*pixels, &_matrix, nullptr,
                       blend.value_or(vellum::display::BlendMode::Normal), nullptr, antialiasing);
}

void KtTilemapBuffer::colorTransform(const vellum::geom::ColorTransform& transform) {
  if (pixels) pixels->colorTransform(_flashRect, transform);
}

void KtTilemapBuffer::updateColumns(int32_t tileWidth, int32_t widthInTiles, double scaleX,
                                    const Ref<KtCamera>& camera_) {
  const Ref<KtCamera>& camera = camera_ ? camera_ : KtG::camera;
  const int64_t limit = std::max(0, widthInTiles);
  // A tile of no width would see without end: the map's own width bounds it.
  const double cells = std::ceil(camera->width / (tileWidth * scaleX)) + 1;
  // A 320-pixel camera over 16-pixel tiles sees 20 cells, plus one for a partly scrolled edge, so
  // 21. The negated test also sends infinity and NaN to the limit, as neither could be cast to an
  // integer.
  columns = static_cast<int32_t>(!(cells <= static_cast<double>(limit)) ? limit : int64_t(cells));
  // A negative scale can give a negative count, which becomes 0 here.
  if (columns < 0) columns = 0;
  width = static_cast<double>(Num::toInt(scaleX * (static_cast<double>(tileWidth) * columns), 0));
  dirty = true;
}

void KtTilemapBuffer::updateRows(int32_t tileHeight, int32_t heightInTiles, double scaleY,
                                 const Ref<KtCamera>& camera_) {
  const Ref<KtCamera>& camera = camera_ ? camera_ : KtG::camera;
  const int64_t limit = std::max(0, heightInTiles);
  const double cells = std::ceil(camera->height / (tileHeight * scaleY)) + 1;
  rows = static_cast<int32_t>(!(cells <= static_cast<double>(limit)) ? limit : int64_t(cells));
  if (rows < 0) rows = 0;
  height = static_cast<double>(Num::toInt(scaleY * (static_cast<double>(tileHeight) * rows), 0));
  dirty = true;
}

bool KtTilemapBuffer::isPixelPerfectRender(const Ref<KtCamera>& camera_) {
  const Ref<KtCamera>& camera = camera_ ? camera_ : KtG::camera;
  // A setting on the buffer wins; without one the camera decides.
  return pixelPerfectRender ? *pixelPerfectRender : camera->pixelPerfectRender;
}

}  // namespace kite::tile

VELLUM_DEFINE_CLASS(kite::tile::KtTilemapBuffer, "kite.tile.KtTilemapBuffer",
                    vellum::core::Object) {
  using kite::tile::KtTilemapBuffer;
  c.field("columns", &KtTilemapBuffer::columns)
      .field("rows", &KtTilemapBuffer::rows)
      .field("dirty", &KtTilemapBuffer::dirty);
}
