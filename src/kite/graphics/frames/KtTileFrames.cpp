/*
 * Cuts a graphic, a region of it or a single frame into equal tiles, and also builds grids from
 * ready frames, padded copies or several tile sets drawn into one bitmap. The tiles lie in the
 * list row by row, and numCols and numRows turn a column and row into an index, so list and counts
 * must change together. The cutting factories first search the graphic's TILES collections for the
 * same cut. Two flags mark frames or a region shared with others, so that destroy leaves those
 * alone.
 */
#include "kite/graphics/frames/KtTileFrames.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtAtlasFrames.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtBitmapDataUtil.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::graphics::frames {

using kite::math::KtPoint;
using kite::math::KtRect;
using kite::system::KtGraphicAsset;
using kite::util::KtDestroyUtil;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::NullReferenceError;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// Bounds the frames one grid may cut, so a tile size or region read from data cannot make
// the engine allocate without end (a 16384 x 16384 sheet of 16 x 16 tiles is 2^20 tiles).
constexpr int64_t MAX_TILES = int64_t(1) << 20;

bool near(double a, double b) {
  return std::fabs(a - b) <= 1e-7;
}

// The whole number of tiles that fit, never negative; a tile of no size counts once.
int32_t tileCount(double tile, double extent, double spacing) {
  if (tile == 0) return 1;
  double spaced = tile + spacing;
  // Written as a negated test so that NaN gives no tiles either, like a step that is zero or
  // negative.
  if (!(spaced > 0)) return 0;
  // The last tile needs no spacing after it, so one spacing is added to the extent: 70 pixels with
  // tiles of 16 and spacing 2 give 72 / 18 = 4 tiles.
  return std::max(Num::toInt((extent + spacing) / spaced, 0), 0);
}

void checkGrid(int32_t columns, int32_t rows) {
  // Multiplied in 64 bits, since a product such as 65536 x 65536 does not fit in 32. A grid of
  // 1024 x 1024 just passes.
  if (int64_t(columns) * rows > MAX_TILES)
    throw Error("Too many tiles to cut: " + std::to_string(columns) + " x " + std::to_string(rows));
}

void floorPoint(KtPoint& p) {
  p.set(std::floor(p.x), std::floor(p.y));
}

}  // namespace

Ref<KtTileFrames> KtTileFrames::fromGraphic(const Ref<KtGraphic>& graphic,
                                            const Ref<KtPoint>& tileSize, Ref<KtRect> region,
                                            Ref<KtPoint> tileSpacing) {
  if (auto found = findFrame(graphic, tileSize, region, nullptr, tileSpacing, nullptr))
    return found;
  if (!region) {
    region = KtRect::get(0, 0, graphic->width, graphic->height);
  } else {
    // A zero size runs to the graphic's edge: x 32 with width 0 in a 128 wide graphic becomes
    // width 96. The tile count below needs this real size.
    if (region->width == 0) region->width = graphic->width - region->x;
    if (region->height == 0) region->height = graphic->height - region->y;
  }
  if (!tileSpacing) tileSpacing = KtPoint::get(0, 0);
  auto collection = make<KtTileFrames>(graphic);
  // The collection holds the caller's own region, size and spacing from here on, and the rounding
  // below changes them, so callers must hand over objects they do not reuse.
  collection->region = region;
  collection->atlasFrame = nullptr;
  collection->tileSize = tileSize;
  collection->tileSpacing = tileSpacing;
  // Whole numbers keep the tiles on pixel edges; a width of 100.7 counts as 100.
  region->set(std::floor(region->x), std::floor(region->y), std::floor(region->width),
              std::floor(region->height));
  floorPoint(*tileSpacing);
  floorPoint(*tileSize);
  const double spacedWidth = tileSize->x + tileSpacing->x;
  const double spacedHeight = tileSize->y + tileSpacing->y;
  const int32_t rows = tileCount(tileSize->y, region->height, tileSpacing->y);
  const int32_t columns = tileCount(tileSize->x, region->width, tileSpacing->x);
  checkGrid(columns, rows);
  // Row by row, left to right, the order getByTilePosition relies on. With tiles of 16 and spacing
  // 2, column 3 starts 54 pixels from the region's left edge. Each tile gets a new rectangle, as
  // its frame keeps it.
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c)
      collection->addSpriteSheetFrame(KtRect::get(
          region->x + c * spacedWidth, region->y + r * spacedHeight, tileSize->x, tileSize->y));
  collection->numCols = columns;
  collection->numRows = rows;
  return collection;
}

Ref<KtTileFrames> KtTileFrames::fromRectangle(const KtGraphicAsset& source,
                                              const Ref<KtPoint>& tileSize, Ref<KtRect> region,
                                              Ref<KtPoint> tileSpacing) {
  Ref<KtGraphic> graphic = KtG::bitmap->add(source, false);
  if (!graphic) return nullptr;
  return fromGraphic(graphic, tileSize, std::move(region), std::move(tileSpacing));
}

Ref<KtTileFrames> KtTileFrames::fromFrame(const Ref<KtFrame>& frame, const Ref<KtPoint>& tileSize,
                                          Ref<KtPoint> tileSpacing) {
  Ref<KtGraphic> graphic = frame->get_parent();
  if (!graphic) throw NullReferenceError();
  // Looks for a grid cut from this same frame object; another frame over an equal region does not
  // count.
  if (auto found = findFrame(graphic, tileSize, nullptr, frame, tileSpacing, nullptr)) return found;
  if (!tileSpacing) tileSpacing = KtPoint::get(0, 0);
  auto collection = make<KtTileFrames>(graphic);
  collection->atlasFrame = frame;
  // Shared with the frame, so the flag below keeps destroy from returning the rectangle to its
  // pool while the frame still uses it.
  collection->region = frame->frame;
  collection->_regionOfAtlasFrame = true;
  collection->tileSize = tileSize;
  collection->tileSpacing = tileSpacing;
  floorPoint(*tileSpacing);
  floorPoint(*tileSize);
  const double spacedWidth = tileSize->x + tileSpacing->x;
  const double spacedHeight = tileSize->y + tileSpacing->y;
  // Counted over the whole picture, not the stored region, so trimming or a turn does not change
  // the grid.
  const int32_t rows = tileCount(tileSize->y, frame->sourceSize->y, tileSpacing->y);
  const int32_t columns = tileCount(tileSize->x, frame->sourceSize->x, tileSpacing->x);
  checkGrid(columns, rows);
  // One rectangle serves every tile, since subFrameTo leaves it as it was. It is returned to the
  // pool once, after the loop.
  Ref<KtRect> scratch = KtRect::get(0, 0, tileSize->x, tileSize->y);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      scratch->x = c * spacedWidth;
      scratch->y = r * spacedHeight;
      collection->pushFrame(frame->subFrameTo(scratch));
    }
  }
  scratch->put();
  collection->numCols = columns;
  collection->numRows = rows;
  return collection;
}

Ref<KtTileFrames> KtTileFrames::fromFrames(const std::vector<Ref<KtFrame>>& list) {
  if (list.empty()) throw NullReferenceError();
  const Ref<KtFrame>& first = list.front();
  Ref<KtGraphic> graphic = first->get_parent();
  // The whole list is checked before a collection is made, since making one files it with the
  // graphic.
  for (const auto& frame : list) {
    if (frame->get_parent() != graphic) return nullptr;
    if (!near(frame->sourceSize->x, first->sourceSize->x) ||
        !near(frame->sourceSize->y, first->sourceSize->y))
      return nullptr;
  }
  auto collection = make<KtTileFrames>(graphic);
  // The frames stay the property of their first collection. With region and atlasFrame unset,
  // later lookups never return this grid.
  collection->_sharedFrames = true;
  collection->tileSize = KtPoint::get(first->sourceSize->x, first->sourceSize->y);
  collection->tileSpacing = KtPoint::get(0, 0);
  collection->numCols = static_cast<int32_t>(list.size());
  collection->numRows = 1;
  for (const auto& frame : list) {
    // Appended directly: pushFrame would drop a second frame of the same name, and the list would
    // no longer fit numCols. For a repeated name the table ends up with the last frame.
    collection->frames.push_back(frame);
    if (frame->name) collection->framesHash[*frame->name] = frame;
  }
  return collection;
}

Ref<KtTileFrames> KtTileFrames::fromAtlasByPrefix(const Ref<KtAtlasFrames>& atlas,
                                                  const std::string& prefix) {
  std::vector<Ref<KtFrame>> found;
  for (const auto& frame : atlas->frames)
    if (frame->name && frame->name->starts_with(prefix)) found.push_back(frame);
  if (found.empty()) return nullptr;
  const std::string& firstName = *found.front()->name;
  // Searches behind the prefix, so a dot inside the prefix does not count. For "run10.png" and
  // prefix "run" the dot is at 5 and the postfix length is 9 - 5 = 4. The first name sets this
  // length for all frames.
  size_t dot = firstName.find('.', prefix.size());
  const int32_t postfixLength =
      dot == std::string::npos ? 0 : static_cast<int32_t>(firstName.size() - dot);
  const int32_t prefixLength = static_cast<int32_t>(prefix.size());
  // A stable sort keeps the atlas order where two names carry the same number.
  std::stable_sort(found.begin(), found.end(), [&](const Ref<KtFrame>& a, const Ref<KtFrame>& b) {
    return KtFrame::sortByName(a, b, prefixLength, postfixLength) < 0;
  });
  return fromFrames(found);
}

Ref<KtTileFrames> KtTileFrames::fromBitmapAddSpacesAndBorders(const KtGraphicAsset& source,
                                                              const Ref<KtPoint>& tileSize,
                                                              const Ref<KtPoint>& tileSpacing,
                                                              const Ref<KtPoint>& tileBorder,
                                                              const Ref<KtRect>& region) {
  Ref<KtGraphic> graphic = KtG::bitmap->add(source, false);
  if (!graphic) return nullptr;
  // The padding settings go into the key, so a padded bitmap already in the cache is used again
  // for the same settings.
  std::string key = KtG::bitmap->getKeyWithSpacesAndBorders(graphic->key.value_or("null"), tileSize,
                                                            tileSpacing, tileBorder, region);
  Ref<KtGraphic> padded = KtG::bitmap->get(key);
  if (!padded) {
    auto bitmap = kite::util::KtBitmapDataUtil::addSpacesAndBorders(
        graphic->bitmap, tileSize, tileSpacing, tileBorder, region);
    padded = KtG::bitmap->add(bitmap, false, key);
  }
  const double borderX = tileBorder ? 2.0 * Num::toInt(tileBorder->x, 0) : 0;
  const double borderY = tileBorder ? 2.0 * Num::toInt(tileBorder->y, 0) : 0;
  // Cuts whole padded cells, from which addBorder then takes the border: tiles of 16 with border 1
  // are cut as 18 x 18 and end as 16 x 16, the first at 1, 1. The new point spares the caller's
  // tileSize, which fromGraphic would keep and round.
  Ref<KtTileFrames> cut = fromGraphic(
      padded, KtPoint::get(tileSize->x + borderX, tileSize->y + borderY), nullptr, tileSpacing);
  if (!tileBorder) return cut;
  return vellum::core::cast<KtTileFrames>(cut->addBorder(tileBorder));
}

Ref<KtTileFrames> KtTileFrames::fromFrameAddSpacesAndBorders(const Ref<KtFrame>& frame,
                                                             const Ref<KtPoint>& tileSize,
                                                             const Ref<KtPoint>& tileSpacing,
                                                             const Ref<KtPoint>& tileBorder) {
  return fromBitmapAddSpacesAndBorders(frame->paint(), tileSize, tileSpacing, tileBorder);
}

Ref<KtTileFrames> KtTileFrames::combineTileSets(const std::vector<KtGraphicAsset>& bitmaps,
                                                const Ref<KtPoint>& tileSize,
                                                const Ref<KtPoint>& tileSpacing,
                                                const Ref<KtPoint>& tileBorder) {
  std::vector<Ref<KtTileFrames>> sets;
  sets.reserve(bitmaps.size());
  // Each source gets a point of its own, because a new collection keeps it and returns it to the
  // pool when destroyed. A source without a graphic leaves a null set, which combineTileFrames
  // rejects.
  for (const auto& source : bitmaps)
    sets.push_back(fromRectangle(source, KtPoint::get(tileSize->x, tileSize->y)));
  return combineTileFrames(sets, tileSpacing, tileBorder);
}

Ref<KtTileFrames> KtTileFrames::combineTileFrames(const std::vector<Ref<KtTileFrames>>& tileSets,
                                                  const Ref<KtPoint>& tileSpacing,
                                                  const Ref<KtPoint>& tileBorder) {
  if (tileSets.empty()) throw NullReferenceError();
  const Ref<KtTileFrames>& firstSet = tileSets.front();
  if (!firstSet || firstSet->frames.empty()) throw NullReferenceError();
  const Ref<KtFrame>& firstFrame = firstSet->frames.front();
  // The first frame sets the tile size for the whole bitmap; frames of the other sets are not
  // measured and are expected to have it.
  const int32_t tileWidth = Num::toInt(firstFrame->sourceSize->x, 0);
  const int32_t tileHeight = Num::toInt(firstFrame->sourceSize->y, 0);
  const int32_t spaceX = tileSpacing ? Num::toInt(tileSpacing->x, 0) : 0;
  const int32_t spaceY = tileSpacing ? Num::toInt(tileSpacing->y, 0) : 0;
  const int32_t borderX = tileBorder ? Num::toInt(tileBorder->x, 0) : 0;
  const int32_t borderY = tileBorder ? Num::toInt(tileBorder->y, 0) : 0;
  const int64_t cellWidth = int64_t(tileWidth) + 2 * int64_t(borderX);
  const int64_t cellHeight = int64_t(tileHeight) + 2 * int64_t(borderY);
  // Cells without area cannot be laid out (the column count would divide by zero).
  if (cellWidth <= 0 || cellHeight <= 0)
    throw Error("Cannot combine tiles of " + std::to_string(cellWidth) + " x " +
                std::to_string(cellHeight) + " pixels");
  // Adds up the pixels of all cells. Two sets of 2 x 2 tiles with 18 x 18 cells give 8 x 324 =
  // 2592; its root, about 50.9, divided by 18 gives 2 columns.
  double area = 0;
  for (const auto& set : tileSets) {
    if (!set) throw NullReferenceError();
    area += std::trunc(double(cellWidth) * cellHeight * set->numCols * set->numRows);
  }
  // Few tiles much wider than high give no whole column; one column still holds them.
  const int64_t columns = std::max<int64_t>(Num::toInt(std::sqrt(area) / cellWidth, 0), 1);
  const int64_t width = columns * cellWidth;
  // Rounded up, so that a partly filled last row still has its place: 2592 / (36 x 18) = 4 rows in
  // the example.
  const int64_t rows =
      std::max<int64_t>(static_cast<int64_t>(std::ceil(area / (double(width) * cellHeight))), 1);
  const int64_t height = rows * cellHeight;
  // Spacing lies between cells, not after the last one: with spacing 2 the example measures 38 x
  // 78.
  const int64_t bitmapWidth = width + (columns - 1) * spaceX;
  const int64_t bitmapHeight = height + (rows - 1) * spaceY;
  // Has to come before the narrowing to 32 bits and the allocation, while the sizes are still
  // exact.
  BitmapData::checkSize(bitmapWidth, bitmapHeight);
  auto bitmap = make<BitmapData>(static_cast<int32_t>(bitmapWidth),
                                 static_cast<int32_t>(bitmapHeight), true, 0u);
  // The graphic must exist before a frame is added, as a frame's uv values are fractions of its
  // parent's size.
  Ref<KtGraphic> graphic = KtG::bitmap->add(bitmap, false);
  auto collection = make<KtTileFrames>(graphic);
  collection->region = KtRect::get(0, 0, double(bitmapWidth), double(bitmapHeight));
  collection->atlasFrame = nullptr;
  collection->tileSize = KtPoint::get(tileWidth, tileHeight);
  collection->tileSpacing = KtPoint::get(spaceX, spaceY);
  collection->numCols = static_cast<int32_t>(columns);
  collection->numRows = static_cast<int32_t>(rows);
  vellum::geom::Point pen(borderX, borderY);
  for (const auto& set : tileSets) {
    for (size_t i = 0; i < set->frames.size(); ++i) {
      // Merging skips the clearing of the picture area, which a new bitmap does not need. The
      // given bitmap is the one painted into, so the result can be ignored.
      set->frames[i]->paint(bitmap, &pen, true);
      // No name is passed on: tiles of different sets may share one, and addAtlasFrame would then
      // return the earlier frame and leave the list short.
      collection->addAtlasFrame(KtRect::get(pen.x, pen.y, tileWidth, tileHeight),
                                KtPoint::get(tileWidth, tileHeight), KtPoint::get(0, 0));
      pen.x += double(cellWidth + spaceX);
      // With border 1 in the example the pen goes 1, 21, 41; 41 lies past the width of 38, so the
      // next tile starts at 1, 21.
      if (pen.x >= double(bitmapWidth)) {
        pen.x = borderX;
        pen.y += double(cellHeight + spaceY);
      }
    }
  }
  // Runs once all tiles are painted, because the border strips are filled from their pixels.
  kite::util::KtBitmapDataUtil::copyBorderPixels(bitmap, tileWidth, tileHeight, spaceX, spaceY,
                                                 borderX, borderY, collection->numCols,
                                                 collection->numRows);
  return collection;
}

Ref<KtTileFrames> KtTileFrames::findFrame(const Ref<KtGraphic>& graphic,
                                          const Ref<KtPoint>& tileSize, const Ref<KtRect>& region,
                                          const Ref<KtFrame>& atlasFrame,
                                          const Ref<KtPoint>& tileSpacing,
                                          const Ref<KtPoint>& border) {
  const Values v = lookupValues(graphic, tileSize, region, atlasFrame, tileSpacing, border);
  auto& list = graphic->getFramesCollections(KtFrameCollectionType::TILES);
  for (size_t i = 0; i < list.size(); ++i) {
    auto collection = vellum::core::cast<KtTileFrames>(list[i]);
    if (collection && collection->matches(atlasFrame.get(), v)) return collection;
  }
  return nullptr;
}

KtTileFrames::Values KtTileFrames::lookupValues(
    const Ref<KtGraphic>& graphic, const Ref<KtPoint>& tileSize, const Ref<KtRect>& region,
    const Ref<KtFrame>& atlasFrame, const Ref<KtPoint>& tileSpacing, const Ref<KtPoint>& border) {
  // Everything starts at zero, which stands for an omitted spacing or border and for the corner of
  // a whole graphic. A frame's region takes precedence over an explicit one.
  Values v{};
  if (atlasFrame) {
    const KtRect& r = *atlasFrame->frame;
    v.regionX = r.x, v.regionY = r.y, v.regionWidth = r.width, v.regionHeight = r.height;
  } else if (region) {
    v.regionX = region->x, v.regionY = region->y;
    v.regionWidth = region->width, v.regionHeight = region->height;
  } else {
    v.regionWidth = graphic->width, v.regionHeight = graphic->height;
  }
  v.tileX = tileSize->x, v.tileY = tileSize->y;
  if (tileSpacing) v.spaceX = tileSpacing->x, v.spaceY = tileSpacing->y;
  if (border) v.borderX = border->x, v.borderY = border->y;
  return v;
}

bool KtTileFrames::matches(const KtFrame* atlas, const Values& v) const {
  // A grid made by fromFrames has neither, and its frames belong elsewhere, so it is never handed
  // out for a cut.
  if (!region && !atlasFrame) return false;
  // Compared by identity, because two frames over equal regions may still differ in trimming or
  // turn.
  if (atlasFrame.get() != atlas) return false;
  if (!region || !tileSize || !tileSpacing || !border) return false;
  return near(region->x, v.regionX) && near(region->y, v.regionY) &&
         near(region->width, v.regionWidth) && near(region->height, v.regionHeight) &&
         near(tileSize->x, v.tileX) && near(tileSize->y, v.tileY) &&
         near(tileSpacing->x, v.spaceX) && near(tileSpacing->y, v.spaceY) &&
         near(border->x, v.borderX) && near(border->y, v.borderY);
}

void KtTileFrames::init(const Ref<KtGraphic>& parent_, const Ref<KtPoint>& border_) {
  numRows = 0;
  numCols = 0;
  KtFramesCollection::init(parent_, KtFrameCollectionType::TILES, border_);
}

Ref<KtFrame> KtTileFrames::getByTilePosition(int32_t column, int32_t row) {
  // A column outside the grid would otherwise name a tile of a neighbouring row.
  if (column < 0 || column >= numCols || row < 0) return nullptr;
  // With 4 columns, column 1 of row 2 is tile 9. Computed in 64 bits, so a huge row cannot wrap
  // round to a valid index.
  const int64_t index = int64_t(row) * numCols + column;
  if (index >= get_numFrames()) return nullptr;
  return frames[static_cast<size_t>(index)];
}

bool KtTileFrames::equals(const Ref<KtPoint>& size, const Ref<KtRect>& r, const Ref<KtFrame>& atlas,
                          const Ref<KtPoint>& spacing, const Ref<KtPoint>& frameBorder) {
  Ref<KtGraphic> graphic = get_parent();
  bool result = false;
  if (graphic || atlas || r) {
    Values v{};
    if (atlas) {
      const KtRect& ar = *atlas->frame;
      v.regionX = ar.x, v.regionY = ar.y, v.regionWidth = ar.width, v.regionHeight = ar.height;
    } else if (r) {
      v.regionX = r->x, v.regionY = r->y, v.regionWidth = r->width, v.regionHeight = r->height;
    } else {
      v.regionWidth = graphic->width, v.regionHeight = graphic->height;
    }
    v.tileX = size->x, v.tileY = size->y;
    if (spacing) v.spaceX = spacing->x, v.spaceY = spacing->y;
    if (frameBorder) v.borderX = frameBorder->x, v.borderY = frameBorder->y;
    result = matches(atlas.get(), v);
  }
  // Weak arguments go back to their pools whatever the answer, but not before the comparison has
  // read them; the caller must not use them again.
  for (const Ref<KtPoint>& p : {size, spacing, frameBorder})
    if (p) p->putWeak();
  if (r) r->putWeak();
  return result;
}

Ref<KtFramesCollection> KtTileFrames::addBorder(const Ref<KtPoint>& extra) {
  if (!extra) throw NullReferenceError();
  Ref<KtGraphic> graphic = get_parent();
  if (!graphic) throw NullReferenceError();
  Ref<KtPoint> summed = KtPoint::get(border->x + extra->x, border->y + extra->y);
  // The border comes off both sides: a tile of 18 with an extra of 1 leaves 16.
  Ref<KtPoint> newTileSize = KtPoint::get(tileSize->x - 2 * extra->x, tileSize->y - 2 * extra->y);
  if (auto found = findFrame(graphic, newTileSize, region, nullptr, tileSpacing, summed)) {
    newTileSize->put();
    summed->put();
    return found;
  }
  auto collection = make<KtTileFrames>(graphic, summed);
  // A copy, because each collection returns its own region to the pool when destroyed; the spacing
  // below is copied for the same reason.
  if (region) collection->region = KtRect::get(region->x, region->y, region->width, region->height);
  collection->atlasFrame = atlasFrame;
  collection->tileSize = newTileSize;
  collection->tileSpacing = KtPoint::get(tileSpacing->x, tileSpacing->y);
  collection->numRows = numRows;
  collection->numCols = numCols;
  for (size_t i = 0; i < frames.size(); ++i) collection->pushFrame(frames[i]->setBorderTo(extra));
  return collection;
}

void KtTileFrames::destroy() {
  if (_sharedFrames) {
    // The frames belong to the collection they were taken from.
    frames.clear();
    _sharedFrames = false;
  }
  KtFramesCollection::destroy();
  atlasFrame = nullptr;
  // A rectangle shared with the source frame is left for that frame to return.
  if (!_regionOfAtlasFrame) KtDestroyUtil::put(region);
  region = nullptr;
  _regionOfAtlasFrame = false;
  tileSize = KtDestroyUtil::put(tileSize);
  tileSpacing = KtDestroyUtil::put(tileSpacing);
}

}  // namespace kite::graphics::frames

VELLUM_DEFINE_CLASS(kite::graphics::frames::KtTileFrames, "kite.graphics.frames.KtTileFrames",
                    kite::graphics::frames::KtFramesCollection) {
  using kite::graphics::frames::KtTileFrames;
  c.field("numRows", &KtTileFrames::numRows)
      .field("numCols", &KtTileFrames::numCols)
      .field("tileSize", &KtTileFrames::tileSize)
      .field("tileSpacing", &KtTileFrames::tileSpacing)
      .field("region", &KtTileFrames::region)
      .method("getByTilePosition", &KtTileFrames::getByTilePosition);
}
