/*
 * Draws a grid of tile kinds for the visible cameras and answers position, overlap and
 * line-of-sight questions about the same grid. set_frames settles the tile size and graphic,
 * initTileObjects builds one KtTile per kind, and updateTile gives it its frame. computeDimensions
 * and the scale callbacks turn the tile size into the scaled cell size that coordinates, collision
 * and drawing rely on, so that size must be set first. draw pairs cameras with _buffers by index,
 * creates buffers on demand and leaves the painting to drawTilemap. In blit mode a buffer is
 * repainted when dirty; otherwise its quads are queued again each frame.
 */
#include "kite/tile/KtTilemap.h"

#include <algorithm>
#include <cmath>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFrameKind.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/graphics/tile/KtDrawTilesItem.h"
#include "kite/math/KtCallbackPoint.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/tile/KtTilemapBuffer.h"
#include "kite/util/KtSignal2.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"

namespace kite::tile {

using kite::graphics::KtGraphic;
using kite::graphics::frames::KtFrame;
using kite::graphics::frames::KtFrameKind;
using kite::graphics::frames::KtFramesCollection;
using kite::math::KtCallbackPoint;
using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

Ref<KtTilemapBuffer> KtTilemap::_helperBuffer;

void KtTilemap::init() {
  offset = KtPoint::get();
  KtBaseTilemap::init();
  _helperPoint = vellum::geom::Point(0, 0);
  _matrix.identity();
  using CB = KtCallbackPoint::Callback;
  // The callbacks read the factors back through this member, not from their argument, so scale has
  // to be assigned before anything can fire them.
  scale = make<KtCallbackPoint>(CB::bind(this, &KtTilemap::setScaleXCallback),
                                CB::bind(this, &KtTilemap::setScaleYCallback),
                                CB::bind(this, &KtTilemap::setScaleXYCallback));
  scale->set(1, 1);
  // Kept in a member so that destroy can remove the very listener that was added here.
  _resizeListener = decltype(_resizeListener)::bind(this, &KtTilemap::onGameResize);
  if (KtG::signals && KtG::signals->gameResized) KtG::signals->gameResized->add(_resizeListener);
}

void KtTilemap::destroy() {
  for (auto& tile : _tileObjects)
    if (tile) tile->destroy();
  _tileObjects.clear();
  for (auto& buffer : _buffers)
    if (buffer) buffer->destroy();
  _buffers.clear();
  // With null, set_frames returns before it reaches the graphic, so the use count is released by
  // the separate set_graphic call.
  set_frames(nullptr);
  set_graphic(nullptr);
  if (scale) scale->destroy();
  scale = nullptr;
  if (offset) offset->put();
  offset = nullptr;
  if (KtG::signals && KtG::signals->gameResized && _resizeListener)
    KtG::signals->gameResized->remove(_resizeListener);
  _resizeListener = nullptr;
  KtBaseTilemap::destroy();
}

// --- graphics and tile objects ---

void KtTilemap::cacheGraphics(int32_t tileWidth, int32_t tileHeight,
                              const KtTileGraphic& tileGraphic) {
  // Ready-made frames win over the asset. The two size arguments are then ignored, because
  // set_frames takes the size from the first frame.
  if (tileGraphic.frames) {
    set_frames(tileGraphic.frames);
    return;
  }
  if (tileGraphic.asset.isNone()) return;
  Ref<KtGraphic> g = KtG::bitmap->add(tileGraphic.asset);
  if (!g) return;
  // A missing width falls back to the sheet's height and a missing height to the width, which
  // gives square tiles: a 128x16 sheet with sizes 0 and 0 is cut into 16x16, and a width of 8 with
  // height 0 gives 8x8.
  _tileWidth = tileWidth <= 0 ? g->height : tileWidth;
  _tileHeight = tileHeight <= 0 ? _tileWidth : tileHeight;
  set_frames(kite::graphics::frames::KtTileFrames::fromGraphic(
      g, KtPoint::get(_tileWidth, _tileHeight)));
}

// Null just clears the frames: tile size, graphic and tile objects stay as they were. Otherwise
// the first frame's source size becomes the size of every cell.
Ref<KtFramesCollection> KtTilemap::set_frames(const Ref<KtFramesCollection>& value) {
  frames = value;
  if (!value) return value;
  // A collection without frames gives no tile size: the old one stays.
  if (!value->frames.empty() && value->frames[0]) {
    const KtFrame& first = *value->frames[0];
    _tileWidth = Num::toInt(first.sourceSize->x, 0);
    _tileHeight = Num::toInt(first.sourceSize->y, 0);
  }
  _flashRect = vellum::geom::Rectangle(0, 0, _tileWidth, _tileHeight);
  // The graphic goes in before postGraphicLoad, which therefore runs with frames, tile size and
  // graphic already in place.
  set_graphic(value->get_parent());
  postGraphicLoad();
  return value;
}

// Moves one use count from the old graphic to the new. Setting the same graphic again changes no
// count, so repeated calls can't claim it twice, and the local reference keeps the old one alive
// until its count is lowered.
Ref<KtGraphic> KtTilemap::set_graphic(const Ref<KtGraphic>& value) {
  if (value != graphic) {
    Ref<KtGraphic> old = graphic;
    graphic = value;
    if (value) value->set_useCount(value->get_useCount() + 1);
    if (old) old->set_useCount(old->get_useCount() - 1);
  }
  return value;
}

// Builds one tile per kind, with the kind as its position in _tileObjects. Kinds below
// _startingIndex have no frame of their own, so a starting index of 1 and 4 frames make 5 tiles, 0
// to 4. Existing tiles are destroyed first, so references to them go stale.
void KtTilemap::initTileObjects() {
  if (!frames) return;
  for (auto& tile : _tileObjects)
    if (tile) tile->destroy();
  _tileObjects.clear();
  auto self = std::static_pointer_cast<KtBaseTilemap>(shared_from_this());
  const int64_t count = static_cast<int64_t>(_startingIndex) + frames->get_numFrames();
  _tileObjects.reserve(size_t(std::max<int64_t>(count, 0)));
  for (int32_t k = 0; k < count; ++k)
    _tileObjects.push_back(make<KtTile>(self, k, _tileWidth, _tileHeight, k >= _drawIndex,
                                        k >= _collideIndex ? allowCollisions : NONE));
}

void KtTilemap::updateMap() {
  for (size_t k = 0; k < _tileObjects.size(); ++k) updateTile(static_cast<int32_t>(k));
}

// A kind's frame number is the kind less _startingIndex: with a starting index of 1, kind 3 shows
// frame 2. Tiles that aren't visible keep the frame they had.
void KtTilemap::updateTile(int32_t index) {
  KtTile* tile = tileOf(index);
  if (!tile || !tile->visible) return;
  tile->frame = frames ? frames->getByIndex(index - _startingIndex) : nullptr;
}

// --- dimensions and scale ---

void KtTilemap::computeDimensions() {
  // The scaled cell size comes first because the map's size is derived from it: 40 columns of 16
  // pixels at scale 2 make cells of 32 and a width of 1280.
  _scaledTileWidth = _tileWidth * scale->x;
  _scaledTileHeight = _tileHeight * scale->y;
  set_width(widthInTiles * _scaledTileWidth);
  set_height(heightInTiles * _scaledTileHeight);
}

// Rescales horizontally only, then lets each existing buffer recount its columns for its camera.
// The loop stops at the shorter list, as draw creates buffers lazily and there may be fewer of
// them than cameras.
void KtTilemap::setScaleXCallback(KtPoint&) {
  _scaledTileWidth = _tileWidth * scale->x;
  set_width(widthInTiles * _scaledTileWidth);
  Ref<KtCameraList> list = get_cameras();
  if (!list) return;
  for (size_t i = 0; i < list->size() && i < _buffers.size(); ++i)
    if (_buffers[i]) _buffers[i]->updateColumns(_tileWidth, widthInTiles, scale->x, (*list)[i]);
}

void KtTilemap::setScaleYCallback(KtPoint&) {
  _scaledTileHeight = _tileHeight * scale->y;
  set_height(heightInTiles * _scaledTileHeight);
  Ref<KtCameraList> list = get_cameras();
  if (!list) return;
  for (size_t i = 0; i < list->size() && i < _buffers.size(); ++i)
    if (_buffers[i]) _buffers[i]->updateRows(_tileHeight, heightInTiles, scale->y, (*list)[i]);
}

void KtTilemap::setScaleXYCallback(KtPoint& p) {
  setScaleXCallback(p);
  setScaleYCallback(p);
}

// --- coordinates ---

int32_t KtTilemap::getTileIndexByCoords(const Ref<KtPoint>& coord) {
  KtPoint& p = *coord;
  // With the map at 0,0, 16-pixel cells and 40 columns, the point (40, 20) lies in column 2 of row
  // 1, so the index is 42. The result isn't checked against the map's bounds. Both values are read
  // before putWeak gives the point back.
  const int64_t row = Num::toInt((p.y - y) / _scaledTileHeight, 0);
  const int64_t column = Num::toInt((p.x - x) / _scaledTileWidth, 0);
  p.putWeak();
  // The sum is made in 64 bits and narrowed through an unsigned type, so a huge coordinate can't
  // overflow a signed integer on the way.
  return static_cast<int32_t>(static_cast<uint32_t>(row * widthInTiles + column));
}

// Index 42 in a map of 40 columns is column 2, row 1; with 16-pixel cells and the map at 0,0 that
// gives (32, 16), or (40, 24) for the midpoint.
Ref<KtPoint> KtTilemap::getTileCoordsByIndex(int32_t index, bool midpoint) {
  // A map without columns has only one position to give.
  const int32_t column = widthInTiles > 0 ? index % widthInTiles : 0;
  const int32_t row = widthInTiles > 0 ? index / widthInTiles : 0;
  Ref<KtPoint> point = KtPoint::get(x + column * _scaledTileWidth, y + row * _scaledTileHeight);
  if (midpoint) point->add(_scaledTileWidth * 0.5, _scaledTileHeight * 0.5);
  return point;
}

std::optional<std::vector<Ref<KtPoint>>> KtTilemap::getTileCoords(int32_t index, bool midpoint) {
  std::vector<Ref<KtPoint>> points;
  // Multiplied in 64 bits, since the product of two 32-bit sizes may not fit in 32.
  const int64_t n = static_cast<int64_t>(widthInTiles) * heightInTiles;
  for (int64_t i = 0; i < n; ++i)
    if (kindAt(i) == index) points.push_back(getTileCoordsByIndex(static_cast<int32_t>(i), midpoint));
  if (points.empty()) return std::nullopt;
  return points;
}

// --- collision and sight ---

bool KtTilemap::overlapsWithCallback(const Ref<KtObject>& object, const TileCallback& callback,
                                     bool flipCallbackParams, const Ref<KtPoint>& position) {
  // Tests just the cells around the object, not the whole map. The result turns true when a tile
  // that allows collisions overlaps, or when the callback says so for one; tiles without
  // collisions can still fire their own callbackFunction.
  bool result = false;
  // A given position stands in for the map's own, so a move can be tried without moving the map.
  const double X = position ? position->x : x;
  const double Y = position ? position->y : y;
  KtObject& o = *object;
  const double ow = o.get_width(), oh = o.get_height();
  int64_t selectionX = Num::floorInt((o.x - X) / _scaledTileWidth, 0);
  int64_t selectionY = Num::floorInt((o.y - Y) / _scaledTileHeight, 0);
  // Despite their names, these two hold the end column and row, exclusive. An object at x 20 and
  // 10 wide over 16-pixel cells gets columns 1 up to 3, so 1 and 2 are tested; the extra cell is
  // there for objects that straddle a cell edge.
  int64_t selectionWidth = selectionX + Num::ceilInt(ow / _scaledTileWidth, 0) + 1;
  int64_t selectionHeight = selectionY + Num::ceilInt(oh / _scaledTileHeight, 0) + 1;
  // Start and end are clamped alike, so an object wholly beside the map leaves an empty range and
  // the loops don't run.
  selectionX = std::clamp<int64_t>(selectionX, 0, widthInTiles);
  selectionWidth = std::clamp<int64_t>(selectionWidth, 0, widthInTiles);
  selectionY = std::clamp<int64_t>(selectionY, 0, heightInTiles);
  selectionHeight = std::clamp<int64_t>(selectionHeight, 0, heightInTiles);
  int64_t rowStart = selectionY * widthInTiles;
  // How far the map has moved since its last position. Each tile's last is set back by the same
  // amount, so a callback that separates objects sees the tile move with the map.
  const double deltaX = X - last->x, deltaY = Y - last->y;
  for (int64_t row = selectionY; row < selectionHeight; ++row) {
    for (int64_t column = selectionX; column < selectionWidth; ++column) {
      const int64_t index = rowStart + column;
      if (index < 0 || index >= static_cast<int64_t>(_data.size())) continue;
      KtTile* raw = tileOf(_data[size_t(index)]);
      if (!raw) continue;
      // Held: a callback may reload the map and drop its tiles.
      Ref<KtTile> tile = std::static_pointer_cast<KtTile>(raw->shared_from_this());
      // One tile object serves every cell of its kind, so size, position and last are written
      // afresh for each cell before any callback sees it. A callback must not rely on them after
      // it returns.
      tile->set_width(_scaledTileWidth);
      tile->set_height(_scaledTileHeight);
      tile->set_x(X + column * tile->width);
      tile->set_y(Y + row * tile->height);
      tile->last->set(tile->x - deltaX, tile->y - deltaY);
      bool overlapFound = o.x + ow > tile->x && o.x < tile->x + tile->width &&
                          o.y + oh > tile->y && o.y < tile->y + tile->height;
      // For colliding tiles the callback's answer replaces the box test, so it is also called for
      // cells in range that the object doesn't touch.
      if (tile->allowCollisions != NONE && callback)
        overlapFound = flipCallbackParams ? callback(object, tile) : callback(tile, object);
      if (overlapFound) {
        if (tile->callbackFunction && tile->filterAccepts(o)) {
          // Tells the tile's callback which cell was hit, which the shared tile object couldn't
          // show otherwise.
          tile->mapIndex = static_cast<int32_t>(index);
          // Called through a copy, so the running function stays alive even if it replaces the
          // tile's callbackFunction.
          KtTile::Callback hit = tile->callbackFunction;
          hit(tile, object);
        }
        if (tile->allowCollisions != NONE) result = true;
      }
    }
    rowStart += widthInTiles;
  }
  return result;
}

bool KtTilemap::ray(const Ref<KtPoint>& start, const Ref<KtPoint>& end, const Ref<KtPoint>& result,
                    double resolution) {
  // Walks from start towards end in even steps and stops at the first sampled cell that collides.
  // Returns true when no hit was found; on false, result holds the crossing point, measured from
  // the map's top left corner.
  const double sx = start->x, sy = start->y, ex = end->x, ey = end->y;
  start->putWeak();
  end->putWeak();
  // The smaller cell side sets the sampling distance, and a higher resolution makes it finer. A
  // 100-pixel ray over 16-pixel cells takes 7 steps at resolution 1 and 13 at resolution 2.
  double step = _scaledTileWidth;
  if (_scaledTileHeight < _scaledTileWidth) step = _scaledTileHeight;
  step = step / resolution;
  // Cells of no size (or a step that is not a number) give nothing to sample.
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(_scaledTileWidth) ||
      !std::isfinite(_scaledTileHeight) || _scaledTileWidth <= 0 || _scaledTileHeight <= 0)
    return true;
  const double deltaX = ex - sx, deltaY = ey - sy;
  const int32_t steps = Num::ceilInt(std::sqrt(deltaX * deltaX + deltaY * deltaY) / step, 0);
  if (steps <= 0) return true;
  const double stepX = deltaX / steps, stepY = deltaY / steps;
  // Begins one step before the start because the loop advances before it samples; the first sample
  // is then the start itself and the last lies one step short of the end.
  double curX = sx - stepX - x, curY = sy - stepY - y;
  const double w = get_width(), h = get_height();
  for (int32_t i = 0; i < steps; ++i) {
    curX += stepX;
    curY += stepY;
    // Skipped rather than ended, since a ray that begins outside the map may still enter it.
    if (curX < 0 || curX > w || curY < 0 || curY > h) continue;
    const int64_t cellX = Num::floorInt(curX / _scaledTileWidth, 0);
    const int64_t cellY = Num::floorInt(curY / _scaledTileHeight, 0);
    if (!kindCollides(kindAt(cellY * widthInTiles + cellX))) continue;
    const double tileX = static_cast<double>(cellX * Num::toInt(_scaledTileWidth, 0));
    const double tileY = static_cast<double>(cellY * Num::toInt(_scaledTileHeight, 0));
    // The previous sample. The crossing is worked out on the segment from there to the current
    // one.
    const double lx = curX - stepX, ly = curY - stepY;
    // Takes the vertical edge facing the ray, the left one when moving right. From (10, 20) with a
    // step of (10, 2) into the cell at (16, 16), ry is 20 + 2 * 0.6 = 21.2, which lies on that
    // edge, so the hit is (16, 21.2). A vertical ray divides by 0 here; the infinity or NaN fails
    // the range test and the horizontal edge is tried next.
    double q = tileX;
    if (deltaX < 0) q += _scaledTileWidth;
    double ry = ly + stepY * ((q - lx) / stepX);
    if (tileY <= ry && ry <= tileY + _scaledTileHeight) {
      if (result) result->set(q, ry);
      return false;
    }
    // The same test for the horizontal edge facing the ray: the top one when moving down, the
    // bottom one when moving up.
    q = tileY;
    if (deltaY < 0) q += _scaledTileHeight;
    const double rx = lx + stepX * ((q - ly) / stepY);
    if (tileX <= rx && rx <= tileX + _scaledTileWidth) {
      if (result) result->set(rx, q);
      return false;
    }
    return true;
  }
  return true;
}

// --- sprites and camera ---

Ref<KtSprite> KtTilemap::tileToSprite(int32_t tileX, int32_t tileY, int32_t newTile,
                                      SpriteFactory factory) {
  if (!factory) factory = &KtTilemap::defaultTileToSprite;
  const int32_t kind = kindAt(static_cast<int64_t>(tileY) * widthInTiles + tileX);
  KtTile* tile = tileOf(kind);
  TileToSpriteProperties properties;
  // Without a visible frame the sprite gets an empty frame of the tile's size, so it still has the
  // cell's dimensions.
  if (tile && tile->visible && tile->frame) {
    properties.graphic = kite::graphics::frames::KtImageFrame::fromFrame(tile->frame);
  } else {
    properties.graphic = kite::graphics::frames::KtImageFrame::fromEmptyFrame(
        graphic, KtRect::get(0, 0, _tileWidth, _tileHeight));
  }
  properties.x = tileX * _tileWidth * scale->x + x;
  properties.y = tileY * _tileHeight * scale->y + y;
  properties.scale = KtPoint::get(scale->x, scale->y);
  properties.alpha = alpha;
  properties.blend = blend;
  Ref<KtSprite> sprite = factory(properties);
  // Done last, so that the sprite has been built from the old kind. The default of 0 puts kind 0
  // in the cell; a negative value leaves the cell alone.
  if (newTile >= 0) setTile(tileX, tileY, newTile);
  return sprite;
}

Ref<KtSprite> KtTilemap::defaultTileToSprite(TileToSpriteProperties& properties) {
  auto sprite = make<KtSprite>(properties.x, properties.y);
  sprite->set_frames(properties.graphic);
  // The factory owns this pooled point: its values are copied, then it is put back and cleared so
  // that it can't be returned twice.
  if (properties.scale) {
    sprite->scale->set(properties.scale->x, properties.scale->y);
    properties.scale->put();
    properties.scale = nullptr;
  }
  sprite->set_alpha(properties.alpha);
  sprite->blend = properties.blend;
  return sprite;
}

void KtTilemap::follow(Ref<KtCamera> camera, int32_t border, bool updateWorld) {
  if (!camera) camera = KtG::camera;
  // The border is taken off twice from the size, once for each side: a map 640 wide with 16-pixel
  // cells and a border of 1 starts 16 further in and is 608 wide.
  camera->setScrollBoundsRect(x + border * _scaledTileWidth, y + border * _scaledTileHeight,
                              get_width() - border * _scaledTileWidth * 2,
                              get_height() - border * _scaledTileHeight * 2, updateWorld);
}

// --- appearance ---

int32_t KtTilemap::set_allowCollisions(int32_t value) {
  // Uses the same _collideIndex threshold as initTileObjects, so lower kinds don't start colliding
  // through this setter.
  for (auto& tile : _tileObjects)
    if (tile && tile->index >= _collideIndex) tile->set_allowCollisions(value);
  return KtObject::set_allowCollisions(value);
}

bool KtTilemap::set_pixelPerfectRender(bool value) {
  // Reaches the buffers that exist now; createBuffer hands the map's setting to those made later.
  for (auto& buffer : _buffers)
    if (buffer) buffer->pixelPerfectRender = value;
  return KtObject::set_pixelPerfectRender(value);
}

bool KtTilemap::set_antialiasing(bool value) {
  antialiasing = value;
  if (KtG::renderBlit)
    for (auto& buffer : _buffers)
      if (buffer) buffer->antialiasing = value;
  return value;
}

double KtTilemap::set_alpha(double value) {
  alpha = value < 0 ? 0 : value > 1 ? 1 : value;
  updateColorTransform();
  return alpha;
}

int32_t KtTilemap::set_color(int32_t value) {
  if (value == color) return value;
  color = value;
  updateColorTransform();
  return color;
}

void KtTilemap::updateColorTransform() {
  if (alpha != 1 || color != 0xffffff) {
    colorTransform.redMultiplier = ((color >> 16) & 0xff) / 255.0;
    colorTransform.greenMultiplier = ((color >> 8) & 0xff) / 255.0;
    colorTransform.blueMultiplier = (color & 0xff) / 255.0;
    colorTransform.alphaMultiplier = alpha;
  } else {
    colorTransform.redMultiplier = colorTransform.greenMultiplier = colorTransform.blueMultiplier =
        colorTransform.alphaMultiplier = 1;
  }
  // In blit mode the tint is baked into the painted pixels, so they have to be painted again.
  // Quads take colorTransform each time they are queued.
  if (KtG::renderBlit) setDirty();
}

std::optional<vellum::display::BlendMode> KtTilemap::set_blend(
    std::optional<vellum::display::BlendMode> value) {
  // A buffer picks up the blend mode at the end of drawTilemap, so it needs a repaint to see the
  // new one.
  if (KtG::renderBlit) setDirty();
  blend = value;
  return value;
}

// --- drawing ---

void KtTilemap::setDirty(bool) {
  for (auto& buffer : _buffers)
    if (buffer) buffer->dirty = true;
}

Ref<KtTilemapBuffer> KtTilemap::createBuffer(const Ref<KtCamera>& camera) {
  auto buffer = make<KtTilemapBuffer>(_tileWidth, _tileHeight, widthInTiles, heightInTiles, camera,
                                      scale->x, scale->y);
  buffer->pixelPerfectRender = pixelPerfectRender;
  if (KtG::renderBlit) buffer->antialiasing = antialiasing;
  return buffer;
}

// Dropped buffers are made again by draw, with the tile size, map size and scale of that moment.
void KtTilemap::updateBuffers() {
  for (auto& buffer : _buffers)
    if (buffer) buffer->destroy();
  _buffers.clear();
}

void KtTilemap::onGameResize(int32_t, int32_t) {
  if (!graphic) return;
  Ref<KtCameraList> list = get_cameras();
  if (!list) return;
  if (!_helperBuffer) _helperBuffer = std::make_shared<KtTilemapBuffer>();
  if (_buffers.size() < list->size()) _buffers.resize(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const Ref<KtCamera>& camera = (*list)[i];
    if (!camera) continue;
    // Measures the new view in the shared helper first, so a buffer whose column and row counts
    // still fit is kept instead of rebuilt.
    _helperBuffer->updateColumns(_tileWidth, widthInTiles, scale->x, camera);
    _helperBuffer->updateRows(_tileHeight, heightInTiles, scale->y, camera);
    Ref<KtTilemapBuffer>& buffer = _buffers[i];
    if (buffer && buffer->columns == _helperBuffer->columns && buffer->rows == _helperBuffer->rows)
      continue;
    if (buffer) buffer->destroy();
    buffer = createBuffer(camera);
  }
}

void KtTilemap::draw() {
  if (!graphic) return;
  Ref<KtCameraList> list = get_cameras();
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    Ref<KtCamera> camera = (*list)[i];
    if (!camera || !camera->visible || !camera->exists) continue;
    if (_buffers.size() <= i) _buffers.resize(i + 1);
    if (!_buffers[i]) _buffers[i] = createBuffer(camera);
    Ref<KtTilemapBuffer> buffer = _buffers[i];
    if (KtG::renderBlit) {
      // Where the last painted window now lands on the screen. If it no longer covers the camera's
      // view, other cells may have come into sight.
      getScreenPosition(_point, camera)->subtract(offset->x, offset->y);
      _point->add(buffer->x, buffer->y);
      // A buffer short of the view is repainted only where that shows other cells: one that
      // holds the whole map (a small map in a large window) would repaint the same each frame.
      if (!buffer->dirty &&
          (_point->x > 0 || _point->y > 0 || camera->width > _point->x + buffer->width ||
           camera->height > _point->y + buffer->height))
        buffer->dirty = firstCell(*buffer, camera) != buffer->firstCell;
      if (buffer->dirty) drawTilemap(buffer, camera);
      // Worked out again because drawTilemap may have moved buffer->x and buffer->y to a new first
      // cell.
      getScreenPosition(_point, camera)->subtract(offset->x, offset->y);
      _point->add(buffer->x, buffer->y);
      _flashPoint.x = _point->x;
      _flashPoint.y = _point->y;
      buffer->draw(camera, _flashPoint, scale->x, scale->y);
    } else {
      drawTilemap(buffer, camera);
    }
  }
}

// Takes the cell under the view's top left corner and keeps the window inside the map. At scroll
// 100 with 16-pixel cells that is column 6; in a map of 40 columns a buffer of 21 goes no further
// than column 19.
std::pair<int64_t, int64_t> KtTilemap::firstCell(const KtTilemapBuffer& b,
                                                 const Ref<KtCamera>& camera) const {
  const double left = camera->scroll->x * scrollFactor->x - x - offset->x;
  const double top = camera->scroll->y * scrollFactor->y - y - offset->y;
  const int64_t column = Num::floorInt(left / _scaledTileWidth, 0);
  const int64_t row = Num::floorInt(top / _scaledTileHeight, 0);
  return {std::min<int64_t>(std::max<int64_t>(column, 0), widthInTiles - b.columns),
          std::min<int64_t>(std::max<int64_t>(row, 0), heightInTiles - b.rows)};
}

void KtTilemap::drawTilemap(const Ref<KtTilemapBuffer>& buffer, const Ref<KtCamera>& camera) {
  KtTilemapBuffer& b = *buffer;
  const bool isColored = !(alpha == 1) || color != 0xffffff;
  const bool blit = KtG::renderBlit;
  Ref<kite::graphics::tile::KtDrawTilesItem> batch;
  double scaledWidth = 0, scaledHeight = 0;
  if (blit) {
    // Cells without a frame paint nothing, so tiles from the last window would show through if the
    // bitmap weren't cleared.
    b.fill(0);
  } else {
    getScreenPosition(_point, camera)->subtract(offset->x, offset->y);
    _helperPoint.x = _point->x;
    _helperPoint.y = _point->y;
    if (isPixelPerfectRender(camera)) {
      _helperPoint.x = std::floor(_helperPoint.x);
      _helperPoint.y = std::floor(_helperPoint.y);
    }
    scaledWidth = _scaledTileWidth;
    scaledHeight = _scaledTileHeight;
    const bool hasColorOffsets = colorTransform.redOffset != 0 ||
                                 colorTransform.greenOffset != 0 ||
                                 colorTransform.blueOffset != 0 || colorTransform.alphaOffset != 0;
    batch = camera->startQuadBatch(graphic, isColored, hasColorOffsets, blend, antialiasing);
  }
  const int32_t screenColumns = b.columns, screenRows = b.rows;
  const auto [firstColumn, firstRow] = firstCell(b, camera);
  // Flat index of the row's first cell in the window; it grows by the map's width, not the
  // window's, for each row.
  int64_t rowIndex = firstRow * widthInTiles + firstColumn;
  const double totalScaleX = camera->totalScaleX, totalScaleY = camera->totalScaleY;
  // In blit mode this is the position inside the bitmap, in unscaled pixels; the scale is applied
  // when the buffer is drawn.
  _flashPoint.y = 0;
  // A reload may leave a buffer counting cells of a wider map; a map without cells has none.
  const int32_t drawnRows = widthInTiles > 0 ? screenRows : 0;
  for (int32_t r = 0; r < drawnRows; ++r) {
    _flashPoint.x = 0;
    for (int32_t k = 0; k < screenColumns; ++k) {
      const int64_t cell = rowIndex + k;
      KtTile* tile = tileOf(kindAt(cell));
      KtFrame* frame = tile && tile->visible ? tile->frame.get() : nullptr;
      if (frame && frame->type != KtFrameKind::EMPTY) {
        if (blit) {
          frame->paint(b.pixels, &_flashPoint, true);
        } else {
          const double drawX = _helperPoint.x + static_cast<double>(cell % widthInTiles) * scaledWidth;
          const double drawY = _helperPoint.y + static_cast<double>(cell / widthInTiles) * scaledHeight;
          // The order matters: the frame's own rotation, then scaling about the tile's origin,
          // then the move, so that the position isn't scaled a second time.
          _matrix.identity();
          if (frame->angle != 0) frame->prepareMatrix(_matrix);
          double sx = scale->x, sy = scale->y;
          // Stretches each tile by one pixel after the camera's total scale, so that neighbours
          // overlap slightly. A 16-pixel frame at scale 1 and total scale 2 gets 1 + 1/32, which
          // is 16.5 wide, or 33 pixels instead of 32.
          if (useScaleHack) {
            sx += 1 / (frame->sourceSize->x * totalScaleX);
            sy += 1 / (frame->sourceSize->y * totalScaleY);
          }
          _matrix.scale(sx, sy);
          _matrix.translate(drawX, drawY);
          batch->addQuad(*frame, _matrix, &colorTransform);
        }
      }
      if (blit) _flashPoint.x += _tileWidth;
    }
    if (blit) _flashPoint.y += _tileHeight;
    rowIndex += widthInTiles;
  }
  // Records which window was painted: draw compares firstCell to decide on a repaint and adds x
  // and y to place the bitmap.
  b.firstCell = {firstColumn, firstRow};
  b.x = static_cast<double>(firstColumn) * _scaledTileWidth;
  b.y = static_cast<double>(firstRow) * _scaledTileHeight;
  if (blit) {
    // Tints the finished bitmap once, after all tiles are in it.
    if (isColored) b.colorTransform(colorTransform);
    b.blend = blend;
  }
  b.dirty = false;
}

}  // namespace kite::tile

VELLUM_DEFINE_CLASS(kite::tile::KtTilemap, "kite.tile.KtTilemap", kite::tile::KtBaseTilemap) {
  c.constructor();
}
