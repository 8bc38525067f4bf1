/*
 * Lays out a grid of tiles over the data's region and gives each a start delay, so that the sweep
 * comes from the delays and not from moving anything. The grid is fixed at construction; start and
 * setStatus just pass the status on to the tiles. While the effect is started, update polls the
 * tiles and requests the delayed finish once none of them is still on its way.
 */
#include "kite/addons/transition/TransitionTiles.h"

#include <algorithm>
#include <cmath>

#include "kite/addons/transition/KtTransitionSprite.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/graphics/KtGraphic.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::transition {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

int32_t intField(const Ref<vellum::core::DynamicMap>& map, const char* key, int32_t fallback) {
  if (!map || !map->exists(key)) return fallback;
  const Dynamic v = map->get(key);
  // A value that is present but not a number counts as missing.
  return v.isNumber() ? v.asInt() : fallback;
}

// The record's asset: an id, a bitmap or a graphic; anything else is none (the diamond).
kite::system::KtGraphicAsset assetOf(const Ref<vellum::core::DynamicMap>& map) {
  if (!map || !map->exists("asset")) return {};
  const Dynamic v = map->get("asset");
  if (v.isString()) return v.asString();
  if (auto object = v.kind() == Dynamic::Kind::Object ? v.asObject() : nullptr) {
    if (auto bitmap = std::dynamic_pointer_cast<vellum::display::BitmapData>(object))
      return kite::system::KtGraphicAsset(bitmap);
    if (auto graphic = std::dynamic_pointer_cast<kite::graphics::KtGraphic>(object))
      return kite::system::KtGraphicAsset(graphic);
  }
  return {};
}

}  // namespace

void TransitionTiles::init(const Ref<TransitionData>& data) {
  TransitionEffect::init(data);
  _grpSprites = make<kite::group::KtTypedSpriteGroup<KtTransitionSprite>>();
  // Without data the group stays empty but still exists, so a started effect has nothing to wait
  // for and completes in its next update.
  if (!data) {
    add(_grpSprites);
    return;
  }
  // The default is written into the shared record, so other users of the same data see it too.
  if (data->tileData.isNull()) {
    auto record = Dynamic::map();
    record->set("asset", Dynamic());
    record->set("width", 32);
    record->set("height", 32);
    data->tileData = Dynamic(record);
  }
  // Tile data that is neither null nor a map is left as it is, and the fallbacks below apply.
  const auto tile = data->tileData.kind() == Dynamic::Kind::Map ? data->tileData.asMap() : nullptr;
  const int32_t tileW = intField(tile, "width", 32);
  const int32_t tileH = intField(tile, "height", 32);
  const double rx = data->region ? data->region->x : 0;
  const double ry = data->region ? data->region->y : 0;
  const double rw = data->region ? data->region->width : 0;
  const double rh = data->region ? data->region->height : 0;
  const auto direction = data->direction;
  // A tile of no size would make endless columns; it makes none.
  const int32_t tilesX = tileW > 0 && rw > 0 ? int32_t(std::ceil(rw / tileW)) : 0;
  const int32_t tilesY = tileH > 0 && rh > 0 ? int32_t(std::ceil(rh / tileH)) : 0;
  const int32_t most = std::max(tilesX, tilesY);
  // The duration is spread over the longer side of the grid. A 640 x 480 region with 32-pixel
  // tiles has 20 x 15 tiles, so a duration of 1 gives a unit of 0.05, and with direction (1, 0)
  // the last column waits 19 * 0.05 = 0.95.
  const double unit = most > 0 ? data->duration / most : 0;
  int32_t stepX = tileW;
  int32_t stepY = tileH;
  double x0 = std::trunc(rx);
  double y0 = std::trunc(ry);
  const double dx = direction ? direction->x : 0;
  const double dy = direction ? direction->y : 0;
  if (dx < 0) {
    stepX = -tileW;
    // A negative direction lays tiles from the far edge backwards. A width of 100 with 32-pixel
    // tiles needs 4 columns, at 68, 36, 4 and -28, so the overhang falls on the near side.
    x0 += std::trunc(rw - tileW);
  }
  if (dy < 0) {
    stepY = -tileH;
    y0 += std::trunc(rh - tileH);
  }
  // The size of the direction counts here, not just its sign: 2 doubles the delays along that axis
  // and 0 starts its tiles together. The delays of both axes add up.
  const double xDelay = std::fabs(dx) * unit;
  const double yDelay = std::fabs(dy) * unit;
  const kite::system::KtGraphicAsset asset = assetOf(tile);
  int32_t frameRate = 40;
  if (tile && tile->exists("frameRate") && tile->get("frameRate").isNumber())
    frameRate = tile->get("frameRate").asInt();
  for (int32_t r = 0; r < tilesY; ++r) {
    const double y = y0 + double(r) * stepY;
    double delay = r * yDelay;
    for (int32_t c = 0; c < tilesX; ++c) {
      const double x = x0 + double(c) * stepX;
      auto sprite = make<KtTransitionSprite>(x, y, delay, asset, tileW, tileH, frameRate);
      sprite->set_color(data->color);
      sprite->scrollFactor->set(0, 0);
      _grpSprites->add(sprite);
      delay += xDelay;
    }
  }
  add(_grpSprites);
}

void TransitionTiles::start(TransitionStatus status) {
  TransitionEffect::start(status);
  if (!_grpSprites) return;
  for (const auto& tile : *_grpSprites->get_members())
    if (tile) tile->start(status);
}

void TransitionTiles::setStatus(TransitionStatus status) {
  TransitionEffect::setStatus(status);
  if (!_grpSprites) return;
  for (const auto& tile : *_grpSprites->get_members())
    if (tile) tile->setStatus(status);
}

void TransitionTiles::update(double elapsed) {
  // The group is updated first, so the check below sees the statuses of this update.
  TransitionEffect::update(elapsed);
  if (!_started || !_grpSprites) return;
  // One tile with another status postpones the finish; a tile at NO_STATUS does not hold it back.
  for (const auto& tile : *_grpSprites->get_members())
    if (tile && tile->status != TransitionStatus::NO_STATUS && tile->status != _endStatus) return;
  // Cleared before the finish is requested, so later updates do not start a second timer.
  _started = false;
  delayThenFinish();
}

void TransitionTiles::destroy() {
  TransitionEffect::destroy();
  _grpSprites = nullptr;
}

}  // namespace kite::addons::transition
