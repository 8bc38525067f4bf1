#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/display/BlendMode.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {

class BitmapData;
class Graphics;

// A bitmap with numbered tile regions, drawn in batches: drawTiles records one command on a
// Graphics that draws many tiles from flat arrays of numbers.
class Tilesheet : public core::Object {
  VELLUM_CLASS(Tilesheet)
 public:
  // Which optional fields a tile record carries.
  static constexpr int32_t TILE_SCALE = 0x1;
  static constexpr int32_t TILE_ROTATION = 0x2;
  static constexpr int32_t TILE_RGB = 0x4;
  static constexpr int32_t TILE_ALPHA = 0x8;
  static constexpr int32_t TILE_TRANS_2x2 = 0x10;
  static constexpr int32_t TILE_RECT = 0x20;
  static constexpr int32_t TILE_ORIGIN = 0x40;
  static constexpr int32_t TILE_TRANS_COLOR = 0x80;
  // How the tiles are blended.
  static constexpr int32_t TILE_BLEND_NORMAL = 0;
  static constexpr int32_t TILE_BLEND_ADD = 0x10000;
  static constexpr int32_t TILE_BLEND_MULTIPLY = 0x20000;
  static constexpr int32_t TILE_BLEND_SCREEN = 0x40000;
  static constexpr int32_t TILE_BLEND_SUBTRACT = 0x80000;
  static constexpr int32_t TILE_BLEND_DARKEN = 0x100000;
  static constexpr int32_t TILE_BLEND_LIGHTEN = 0x200000;
  static constexpr int32_t TILE_BLEND_OVERLAY = 0x400000;
  static constexpr int32_t TILE_BLEND_HARDLIGHT = 0x800000;
  static constexpr int32_t TILE_BLEND_DIFFERENCE = 0x1000000;
  static constexpr int32_t TILE_BLEND_INVERT = 0x2000000;
  static constexpr int32_t TILE_BLEND_MASK = 0x3FF0000;

  // Where each field sits in a record (-1: absent). In order: x, y; the tile number, or with
  // TILE_RECT the region x, y, w, h and, with TILE_ORIGIN, its origin; the scale and the
  // rotation in radians, or with TILE_TRANS_2x2 the matrix a, b, c, d instead; red, green and
  // blue multipliers; the alpha multiplier; red, green, blue and alpha offsets.
  struct RecordLayout {
    int32_t length = 2;
    int32_t tileId = -1;
    int32_t rect = -1;
    int32_t origin = -1;
    int32_t scale = -1;
    int32_t rotation = -1;
    int32_t matrix = -1;
    int32_t rgb = -1;
    int32_t alpha = -1;
    int32_t colorOffset = -1;
  };
  static RecordLayout recordLayout(int32_t flags);
  // Normal for the modes that have no blend bit.
  static BlendMode blendModeOf(int32_t flags);

  void init(const core::Ref<BitmapData>& bitmap);

  const core::Ref<BitmapData>& get_bitmapData() const { return _bitmap; }
  // Adds a region; the centre point (relative to the region, default its top-left) is the
  // point placed at a record's x, y. Returns the tile's number.
  int32_t addTileRect(const geom::Rectangle& rect,
                      const std::optional<geom::Point>& centerPoint = std::nullopt);
  int32_t get_numTiles() const { return static_cast<int32_t>(_rects.size()); }
  // None for a number that names no tile.
  std::optional<geom::Rectangle> getTileRect(int32_t id) const;
  std::optional<geom::Point> getTileCenter(int32_t id) const;

  // Adds one command to `graphics` that draws the first `count` values of `data` (all of them
  // when count is negative) as records laid out by `flags`.
  void drawTiles(Graphics& graphics, std::span<const double> data, bool smooth = false,
                 int32_t flags = 0, int32_t count = -1);

 private:
  core::Ref<BitmapData> _bitmap;
  std::vector<geom::Rectangle> _rects;
  std::vector<geom::Point> _centers;
};

}  // namespace vellum::display
