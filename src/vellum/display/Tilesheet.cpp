/*
 * Stores the tile regions of a bitmap and decodes the flags that describe a batch of tiles. A
 * tile's number is its index in two parallel vectors, one for regions and one for centres.
 * drawTiles draws nothing itself but hands the sheet and the data to the Graphics.
 */
#include "vellum/display/Tilesheet.h"

#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/Graphics.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::Tilesheet, "vellum.display.Tilesheet", vellum::core::Object) {
  c.accessor("numTiles", &Tilesheet::get_numTiles);
}

// Fields are handed out in a fixed order after x and y, each taking the next free offset. With
// TILE_RECT, TILE_ORIGIN and TILE_ALPHA the region is at 2, the origin at 6, alpha at 8, and the
// length is 9.
Tilesheet::RecordLayout Tilesheet::recordLayout(int32_t flags) {
  RecordLayout l;
  auto take = [&l](int32_t n) {
    int32_t at = l.length;
    l.length += n;
    return at;
  };
  if (flags & TILE_RECT) {
    l.rect = take(4);
    // Without TILE_RECT the origin flag is ignored and takes no room in the record.
    if (flags & TILE_ORIGIN) l.origin = take(2);
  } else {
    l.tileId = take(1);
  }
  // The matrix wins over the scale and rotation flags, which then add no fields.
  if (flags & TILE_TRANS_2x2) {
    l.matrix = take(4);
  } else {
    if (flags & TILE_SCALE) l.scale = take(1);
    if (flags & TILE_ROTATION) l.rotation = take(1);
  }
  if (flags & TILE_RGB) l.rgb = take(3);
  if (flags & TILE_ALPHA) l.alpha = take(1);
  if (flags & TILE_TRANS_COLOR) l.colorOffset = take(4);
  return l;
}

BlendMode Tilesheet::blendModeOf(int32_t flags) {
  // The whole masked value is compared, so two blend bits together, such as 0x10000 | 0x20000 =
  // 0x30000, match no case and give Normal.
  switch (flags & TILE_BLEND_MASK) {
    case TILE_BLEND_ADD:
      return BlendMode::Add;
    case TILE_BLEND_MULTIPLY:
      return BlendMode::Multiply;
    case TILE_BLEND_SCREEN:
      return BlendMode::Screen;
    case TILE_BLEND_SUBTRACT:
      return BlendMode::Subtract;
    case TILE_BLEND_DARKEN:
      return BlendMode::Darken;
    case TILE_BLEND_LIGHTEN:
      return BlendMode::Lighten;
    case TILE_BLEND_OVERLAY:
      return BlendMode::Overlay;
    case TILE_BLEND_HARDLIGHT:
      return BlendMode::Hardlight;
    case TILE_BLEND_DIFFERENCE:
      return BlendMode::Difference;
    case TILE_BLEND_INVERT:
      return BlendMode::Invert;
    default:
      return BlendMode::Normal;
  }
}

void Tilesheet::init(const core::Ref<BitmapData>& bitmap) {
  _bitmap = bitmap;
}

int32_t Tilesheet::addTileRect(const geom::Rectangle& rect,
                               const std::optional<geom::Point>& centerPoint) {
  DisplayChange::mark();
  _rects.push_back(rect);
  // Pushed for every region, even without a centre, so that both vectors keep the same length and
  // one id check serves both.
  _centers.push_back(centerPoint.value_or(geom::Point()));
  return get_numTiles() - 1;
}

std::optional<geom::Rectangle> Tilesheet::getTileRect(int32_t id) const {
  if (id < 0 || id >= get_numTiles()) return std::nullopt;
  return _rects[static_cast<size_t>(id)];
}

std::optional<geom::Point> Tilesheet::getTileCenter(int32_t id) const {
  if (id < 0 || id >= get_numTiles()) return std::nullopt;
  return _centers[static_cast<size_t>(id)];
}

void Tilesheet::drawTiles(Graphics& graphics, std::span<const double> data, bool smooth,
                          int32_t flags, int32_t count) {
  graphics.drawTiles(self<Tilesheet>(), data, smooth, flags, count);
}

}  // namespace vellum::display
