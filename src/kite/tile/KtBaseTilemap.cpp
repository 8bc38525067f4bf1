/*
 * Holds a map as a flat, row-by-row list of tile numbers and provides the parts that do not depend
 * on how tiles are drawn: loading, auto-tiling, remapping, cell edits, overlap dispatch and path
 * search. The loaders end in commitAndLoad, which checks the size, stores the cells and runs
 * loadMapHelper to rewrite the numbers before the graphics are built. Drawing, coordinate lookup
 * and ray casting are left to a subclass, since the versions here throw. Path search floods
 * distances out from the start, walks them back from the end, and then thins the points.
 */
#include "kite/tile/KtBaseTilemap.h"

#include <cmath>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/group/KtTypedGroupBase.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtAssets.h"
#include "kite/util/KtArrayUtil.h"
#include "kite/util/KtStringUtil.h"
#include "vellum/Assets.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/RegExp.h"

namespace kite::tile {

using kite::group::KtTypedGroupBase;
using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

bool isObjectOrMap(const KtBasic& b) {
  return b.kiteType == KtBasic::KIND_OBJECT || b.kiteType == KtBasic::KIND_TILEMAP;
}

// Always returns at least one cell: an empty row gives one empty string, and "1,,2" gives three
// cells with an empty one in the middle.
std::vector<std::string> splitCommas(const std::string& row) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    size_t comma = row.find(',', start);
    if (comma == std::string::npos) {
      cells.push_back(row.substr(start));
      return cells;
    }
    cells.push_back(row.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

// A map starts without size, immovable and not moving by itself; its size in tiles comes with the
// first load.
void KtBaseTilemap::init() {
  KtObject::init(0, 0, 0, 0);
  set_immovable(true);
  set_moves(false);
}

void KtBaseTilemap::initVars() {
  KtObject::initVars();
  // Set after the base call so that the base cannot overwrite it. isObjectOrMap relies on this
  // kind to let one tilemap be tested against another.
  kiteType = KIND_TILEMAP;
}

void KtBaseTilemap::destroy() {
  // With the list empty, setTileByIndex refuses every index from here on.
  _data.clear();
  _data.shrink_to_fit();
  KtObject::destroy();
}

// --- overlap tests ---

bool KtBaseTilemap::overlaps(const Ref<KtBasic>& objectOrGroup, bool inScreenSpace,
                             const Ref<KtCamera>& camera) {
  // A group is handed to the group code with a callback for its members; a single object or
  // tilemap goes straight to overlapsWithCallback. Anything of another kind does not overlap.
  KtBasic& target = *objectOrGroup;
  if (KtTypedGroupBase* group = KtTypedGroupBase::resolveGroup(&target)) {
    return KtTypedGroupBase::overlaps(
        [this](const Ref<KtBasic>& m, double mx, double my, bool s, const Ref<KtCamera>& c) {
          return tilemapOverlapsCallback(m, mx, my, s, c);
        },
        group, 0, 0, inScreenSpace, camera);
  }
  if (!isObjectOrMap(target)) return false;
  auto object = vellum::core::cast<KtObject>(objectOrGroup);
  if (!object) return false;
  return overlapsWithCallback(object);
}

bool KtBaseTilemap::overlapsAt(double atX, double atY, const Ref<KtBasic>& objectOrGroup,
                               bool inScreenSpace, const Ref<KtCamera>& camera) {
  KtBasic& target = *objectOrGroup;
  if (KtTypedGroupBase* group = KtTypedGroupBase::resolveGroup(&target)) {
    return KtTypedGroupBase::overlaps(
        [this](const Ref<KtBasic>& m, double mx, double my, bool s, const Ref<KtCamera>& c) {
          return tilemapOverlapsAtCallback(m, mx, my, s, c);
        },
        group, atX, atY, inScreenSpace, camera);
  }
  if (!isObjectOrMap(target)) return false;
  auto object = vellum::core::cast<KtObject>(objectOrGroup);
  if (!object) return false;
  // _point is scratch storage shared with the member callback and raySimplifyPath, so it is filled
  // right before the call that reads it.
  _point->set(atX, atY);
  return overlapsWithCallback(object, nullptr, false, _point);
}

// Members that are objects or tilemaps are tested here directly. Others go back through overlaps,
// which opens a nested group or answers false.
bool KtBaseTilemap::tilemapOverlapsCallback(const Ref<KtBasic>& objectOrGroup, double, double,
                                            bool inScreenSpace, const Ref<KtCamera>& camera) {
  if (isObjectOrMap(*objectOrGroup)) {
    auto object = vellum::core::cast<KtObject>(objectOrGroup);
    return object && overlapsWithCallback(object);
  }
  return overlaps(objectOrGroup, inScreenSpace, camera);
}

bool KtBaseTilemap::tilemapOverlapsAtCallback(const Ref<KtBasic>& objectOrGroup, double atX,
                                              double atY, bool inScreenSpace,
                                              const Ref<KtCamera>& camera) {
  if (isObjectOrMap(*objectOrGroup)) {
    auto object = vellum::core::cast<KtObject>(objectOrGroup);
    if (!object) return false;
    _point->set(atX, atY);
    return overlapsWithCallback(object, nullptr, false, _point);
  }
  return overlapsAt(atX, atY, objectOrGroup, inScreenSpace, camera);
}

bool KtBaseTilemap::overlapsPoint(const Ref<KtPoint>& point, bool inScreenSpace,
                                  const Ref<KtCamera>& camera) {
  KtPoint& p = *point;
  if (inScreenSpace) {
    Ref<KtCamera> cam = camera ? camera : KtG::camera;
    p.subtract(cam->scroll->x, cam->scroll->y);
  }
  const int32_t kind = kindAt(getTileIndexByCoords(point));
  // Safe after the lookup: a point already put back is no longer weak.
  if (inScreenSpace) p.putWeak();
  return kindCollides(kind);
}

// Fills the caller's rectangle when one is given and takes one from KtRect::get otherwise; the
// same rectangle is returned.
Ref<KtRect> KtBaseTilemap::getBounds(Ref<KtRect> rect) {
  if (!rect) rect = KtRect::get();
  rect->set(x, y, get_width(), get_height());
  return rect;
}

// --- abstract ---

void KtBaseTilemap::updateTile(int32_t) { throw Error("updateTile must be implemented"); }
// loadMapHelper calls this once the tile numbers are final, so a subclass can build its graphics
// without expecting another remap during that load.
void KtBaseTilemap::cacheGraphics(int32_t, int32_t, const KtTileGraphic&) {
  throw Error("cacheGraphics must be implemented");
}
void KtBaseTilemap::initTileObjects() { throw Error("initTileObjects must be implemented"); }
void KtBaseTilemap::updateMap() { throw Error("updateMap must be implemented"); }
void KtBaseTilemap::computeDimensions() { throw Error("computeDimensions must be implemented"); }
int32_t KtBaseTilemap::getTileIndexByCoords(const Ref<KtPoint>&) {
  throw Error("getTileIndexByCoords must be implemented");
}
Ref<KtPoint> KtBaseTilemap::getTileCoordsByIndex(int32_t, bool) {
  throw Error("getTileCoordsByIndex must be implemented");
}
bool KtBaseTilemap::ray(const Ref<KtPoint>&, const Ref<KtPoint>&, const Ref<KtPoint>&, double) {
  throw Error("ray must be implemented");
}
bool KtBaseTilemap::overlapsWithCallback(const Ref<KtObject>&, const TileCallback&, bool,
                                         const Ref<KtPoint>&) {
  throw Error("overlapsWithCallback must be implemented");
}
void KtBaseTilemap::setDirty(bool) { throw Error("setDirty must be implemented"); }

// --- loading ---

KtBaseTilemap& KtBaseTilemap::loadMapFromCSV(std::string mapData, const KtTileGraphic& tileGraphic,
                                             int32_t tileWidth, int32_t tileHeight,
                                             std::optional<KtTilemapAutoTiling> autoTile,
                                             int32_t startingIndex, int32_t drawIndex,
                                             int32_t collideIndex) {
  // Map text is never an id with a line break; a text that is not a valid id is map data.
  if (mapData.find_first_of("\r\n") == std::string::npos) {
    // Stays false when the lookup throws, so text that cannot be an id goes on to be parsed. An
    // asset that yields no text also leaves the string as it is.
    bool isAsset = false;
    try {
      isAsset = vellum::Assets::exists(mapData);
    } catch (const Error&) {
      isAsset = false;
    }
    if (isAsset) {
      if (auto text = vellum::Assets::getText(mapData)) mapData = std::move(*text);
    }
  }
  // Takes blanks and tabs around a line break along with it. Empty lines are dropped below and do
  // not count towards the height.
  static const vellum::core::RegExp lineBreak("[ \t]*((\r\n)|\r|\n)[ \t]*", "g");
  std::vector<std::string> rows;
  for (auto& line : lineBreak.split(mapData))
    if (!line.empty()) rows.push_back(std::move(line));

  const int64_t height = static_cast<int64_t>(rows.size());
  int64_t width = 0;
  std::vector<int32_t> data;
  for (size_t r = 0; r < rows.size(); ++r) {
    std::string& row = rows[r];
    // One trailing comma is allowed, so "1,2," is a row of two cells.
    if (!row.empty() && row.back() == ',') row.pop_back();
    std::vector<std::string> cells = splitCommas(row);
    // The first row fixes the width. The size limit is checked here, before memory is reserved for
    // the cells.
    if (width == 0) {
      width = static_cast<int64_t>(cells.size());
      if (width * height > MAX_CELLS)
        throw Error("loadMapFromCSV: a map of " + std::to_string(width) + " x " +
                    std::to_string(height) + " tiles is more than " + std::to_string(MAX_CELLS) +
                    " cells");
      data.reserve(static_cast<size_t>(width * height));
    }
    // A row shorter than the first fails with "null" as the reported text; cells beyond the first
    // row's width are not read.
    for (int64_t c = 0; c < width; ++c) {
      bool ok = false;
      int32_t value = 0;
      if (c < static_cast<int64_t>(cells.size())) value = Num::parseInt(cells[size_t(c)], &ok);
      if (!ok) {
        const std::string text =
            c < static_cast<int64_t>(cells.size()) ? cells[size_t(c)] : std::string("null");
        throw Error("String in row " + std::to_string(r) + ", column " + std::to_string(c) +
                    " is not a valid integer: \"" + text + "\"");
      }
      // Negative numbers are stored as 0, the empty tile for auto-tiling.
      data.push_back(value < 0 ? 0 : value);
    }
  }
  commitAndLoad("loadMapFromCSV", std::move(data), width, height, tileGraphic, tileWidth,
                tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
  return *this;
}

KtBaseTilemap& KtBaseTilemap::loadMapFromArray(const std::vector<int32_t>& mapData,
                                               int32_t widthInTiles_, int32_t heightInTiles_,
                                               const KtTileGraphic& tileGraphic, int32_t tileWidth,
                                               int32_t tileHeight,
                                               std::optional<KtTilemapAutoTiling> autoTile,
                                               int32_t startingIndex, int32_t drawIndex,
                                               int32_t collideIndex) {
  // Works on a copy, because loading rewrites the numbers in place and the caller's array must
  // stay as it was.
  commitAndLoad("loadMapFromArray", std::vector<int32_t>(mapData), widthInTiles_, heightInTiles_,
                tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex,
                collideIndex);
  return *this;
}

KtBaseTilemap& KtBaseTilemap::loadMapFrom2DArray(const std::vector<std::vector<int32_t>>& mapData,
                                                 const KtTileGraphic& tileGraphic,
                                                 int32_t tileWidth, int32_t tileHeight,
                                                 std::optional<KtTilemapAutoTiling> autoTile,
                                                 int32_t startingIndex, int32_t drawIndex,
                                                 int32_t collideIndex) {
  // The first row gives the width for the whole map; an empty outer array gives a map of 0 x 0.
  const int64_t width = mapData.empty() ? 0 : static_cast<int64_t>(mapData[0].size());
  const int64_t height = static_cast<int64_t>(mapData.size());
  commitAndLoad("loadMapFrom2DArray", kite::util::KtArrayUtil::flatten2DArray(mapData), width,
                height, tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex,
                collideIndex);
  return *this;
}

KtBaseTilemap& KtBaseTilemap::loadMapFromGraphic(
    const kite::system::KtAssets::GraphicSource& mapGraphic, bool invert, int32_t scale,
    std::vector<kite::util::KtColor>* colorMap, const KtTileGraphic& tileGraphic,
    int32_t tileWidth, int32_t tileHeight, std::optional<KtTilemapAutoTiling> autoTile,
    int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
  // The picture is turned into CSV text and loaded as such, so the CSV rules on size and cell
  // values apply to it too.
  auto bitmap = kite::system::KtAssets::resolveBitmapData(mapGraphic);
  std::string csv = kite::util::KtStringUtil::bitmapToCSV(bitmap, invert, scale, colorMap);
  return loadMapFromCSV(std::move(csv), tileGraphic, tileWidth, tileHeight, autoTile,
                        startingIndex, drawIndex, collideIndex);
}

void KtBaseTilemap::commitAndLoad(const char* loader, std::vector<int32_t>&& data, int64_t width,
                                  int64_t height, const KtTileGraphic& tileGraphic,
                                  int32_t tileWidth, int32_t tileHeight,
                                  std::optional<KtTilemapAutoTiling> autoTile,
                                  int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
  // Both checks come before any member changes, so a refused map leaves the previous one in place.
  // The sizes are 64-bit so that their product can be compared with the limit before they are
  // narrowed.
  if (width < 0 || height < 0)
    throw Error(std::string(loader) + ": a map of " + std::to_string(width) + " x " +
                std::to_string(height) + " tiles has no valid size");
  if (width * height > MAX_CELLS || static_cast<int64_t>(data.size()) > MAX_CELLS)
    throw Error(std::string(loader) + ": a map of " + std::to_string(width) + " x " +
                std::to_string(height) + " tiles is more than " + std::to_string(MAX_CELLS) +
                " cells");
  widthInTiles = static_cast<int32_t>(width);
  heightInTiles = static_cast<int32_t>(height);
  _data = std::move(data);
  loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex,
                collideIndex);
}

void KtBaseTilemap::loadMapHelper(const KtTileGraphic& tileGraphic, int32_t tileWidth,
                                  int32_t tileHeight, std::optional<KtTilemapAutoTiling> autoTile,
                                  int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
  // Counts the cells actually supplied, which need not equal width times height.
  totalTiles = static_cast<int32_t>(_data.size());
  auto_ = autoTile.value_or(KtTilemapAutoTiling::OFF);
  _startingIndex = startingIndex <= 0 ? 0 : startingIndex;
  // Auto-tiling writes numbers from 1 to 16 and keeps 0 for empty, so the caller's three indices
  // are replaced by 1.
  if (auto_ != KtTilemapAutoTiling::OFF) {
    _startingIndex = 1;
    drawIndex = 1;
    collideIndex = 1;
  }
  _drawIndex = drawIndex;
  _collideIndex = collideIndex;
  // The order matters: auto-tiling has to see the plain solid and empty cells, the remap table is
  // indexed by its results, and random picks match the remapped numbers. Graphics come last, from
  // the final numbers.
  applyAutoTile();
  applyCustomRemap();
  randomizeIndices();
  cacheGraphics(tileWidth, tileHeight, tileGraphic);
  postGraphicLoad();
}

void KtBaseTilemap::postGraphicLoad() {
  initTileObjects();
  computeDimensions();
  updateMap();
}

void KtBaseTilemap::applyAutoTile() {
  if (auto_ == KtTilemapAutoTiling::OFF) return;
  for (int32_t i = 0; i < totalTiles; ++i) autoTile(i);
}

// Replaces each number by the table entry at that position. Numbers past the end of the table
// stay, and negative ones become 0: with the table {0, 5}, 1 becomes 5 and 7 stays 7.
void KtBaseTilemap::applyCustomRemap() {
  if (!customTileRemap) return;
  const std::vector<int32_t>& table = *customTileRemap;
  const int64_t n = std::min<int64_t>(totalTiles, static_cast<int64_t>(_data.size()));
  for (int64_t i = 0; i < n; ++i) {
    int32_t& v = _data[size_t(i)];
    if (v < static_cast<int64_t>(table.size())) v = v < 0 ? 0 : table[size_t(v)];
  }
}

void KtBaseTilemap::randomizeIndices() {
  if (!_randomIndices) return;
  const std::vector<int32_t>& indices = *_randomIndices;
  const size_t choiceLists = _randomChoices ? _randomChoices->size() : 0;
  const int64_t n = std::min<int64_t>(totalTiles, static_cast<int64_t>(_data.size()));
  for (int64_t i = 0; i < n; ++i) {
    // Read once per cell, so a number just picked is not matched again as if it were the original.
    // If an index is listed twice, the later match decides.
    const int32_t old = _data[size_t(i)];
    for (size_t j = 0; j < indices.size(); ++j) {
      // A random index without a list of choices (or with an empty one) has nothing to pick.
      if (indices[j] != old || j >= choiceLists || (*_randomChoices)[j].empty()) continue;
      const std::vector<int32_t>& choices = (*_randomChoices)[j];
      const double r = _randomLambda ? _randomLambda() : KtG::random->float_();
      int32_t k = Num::toInt(r * static_cast<double>(choices.size()), 0);
      // Keeps the pick inside the list whatever the random source returns: with 4 choices, a value
      // of 1 gives 4, which is cut to 3.
      k = std::clamp<int32_t>(k, 0, static_cast<int32_t>(choices.size()) - 1);
      _data[size_t(i)] = choices[size_t(k)];
    }
  }
}

// Replaces a non-empty cell by 1 plus the sum of its solid sides: 1 above, 2 right, 4 below, 8
// left. A cell with no solid neighbour inside the map becomes 1, a surrounded one 16. The result
// is at least 1, so a cell already rewritten still reads as solid to its neighbours, and the order
// in which cells are visited does not matter.
void KtBaseTilemap::autoTile(int32_t index) {
  if (index < 0 || size_t(index) >= _data.size() || widthInTiles <= 0) return;
  if (_data[size_t(index)] == 0) return;
  const int64_t w = widthInTiles, i = index;
  const int64_t column = i % w;
  const bool hasLeft = column > 0, hasRight = column < w - 1;
  const bool hasAbove = i - w >= 0, hasBelow = i + w < totalTiles;
  int32_t value = 0;
  // Past the edge of the map counts as solid, so tiles on the border show no open side towards the
  // outside.
  if (!hasAbove || kindAt(i - w) > 0) value += 1;
  if (!hasRight || kindAt(i + 1) > 0) value += 2;
  if (!hasBelow || kindAt(i + w) > 0) value += 4;
  if (!hasLeft || kindAt(i - 1) > 0) value += 8;
  // With all four sides solid, an open diagonal selects an inner corner tile: 1 bottom left, 2 top
  // left, 4 top right, 8 bottom right. When several are open the last test that matches wins.
  // Diagonals off the map are not tested.
  if (auto_ == KtTilemapAutoTiling::ALT && value == 15) {
    if (hasLeft && hasBelow && kindAt(i + w - 1) <= 0) value = 1;
    if (hasLeft && hasAbove && kindAt(i - w - 1) <= 0) value = 2;
    if (hasRight && hasAbove && kindAt(i - w + 1) <= 0) value = 4;
    if (hasRight && hasBelow && kindAt(i + w + 1) <= 0) value = 8;
  }
  _data[size_t(index)] = value + 1;
}

// Only stores the tables; loadMapHelper applies them during a load, so cells already loaded keep
// their numbers. Each entry of randomChoices belongs to the random index at the same position.
void KtBaseTilemap::setCustomTileMappings(std::optional<std::vector<int32_t>> mappings,
                                          std::optional<std::vector<int32_t>> randomIndices,
                                          std::optional<std::vector<std::vector<int32_t>>> randomChoices,
                                          RandomLambda randomLambda) {
  customTileRemap = std::move(mappings);
  _randomIndices = std::move(randomIndices);
  _randomChoices = std::move(randomChoices);
  _randomLambda = std::move(randomLambda);
  if (_randomIndices && (!_randomChoices || _randomChoices->empty()))
    throw Error(
        "You must provide valid 'randomChoices' if you wish to randomize tilemap indicies, please "
        "read documentation of 'setCustomTileMappings' function.");
}

// --- cells ---

int32_t KtBaseTilemap::getTile(int32_t column, int32_t row) {
  return kindAt(static_cast<int64_t>(row) * widthInTiles + column);
}

int32_t KtBaseTilemap::getTileByIndex(int32_t index) { return kindAt(index); }

bool KtBaseTilemap::setTile(int32_t column, int32_t row, int32_t tile, bool updateGraphics) {
  // Column and row are checked separately because a flat index would hide a bad column: in a map
  // 10 wide, column 10 of row 0 is also column 0 of row 1.
  if (column < 0 || row < 0 || column >= widthInTiles || row >= heightInTiles) return false;
  const int64_t cell = static_cast<int64_t>(row) * widthInTiles + column;
  if (cell > INT32_MAX) return false;
  return setTileByIndex(static_cast<int32_t>(cell), tile, updateGraphics);
}

// Stores the tile and, if asked, refreshes the graphics. Returns false only for an index outside
// the data; without updateGraphics nothing but the number changes.
bool KtBaseTilemap::setTileByIndex(int32_t index, int32_t tile, bool updateGraphics) {
  if (index < 0 || size_t(index) >= _data.size()) return false;
  _data[size_t(index)] = tile;
  if (!updateGraphics) return true;
  setDirty(true);
  if (auto_ == KtTilemapAutoTiling::OFF) {
    updateTile(tile);
    return true;
  }
  if (widthInTiles <= 0) return true;
  const int64_t row = index / widthInTiles, column = index % widthInTiles;
  // A cell's auto-tile number depends on its neighbours, with ALT on the diagonal ones too, so the
  // whole 3 x 3 block around the change is worked out again. Empty cells in it stay 0.
  for (int64_t r = row - 1; r <= row + 1; ++r) {
    if (r < 0 || r >= heightInTiles) continue;
    for (int64_t c = column - 1; c <= column + 1; ++c) {
      if (c < 0 || c >= widthInTiles) continue;
      const int64_t cell = r * widthInTiles + c;
      autoTile(static_cast<int32_t>(cell));
      updateTile(kindAt(cell));
    }
  }
  return true;
}

int32_t KtBaseTilemap::getTileCollisions(int32_t index) {
  // A number without a tile object reports no collisions.
  const KtTile* t = tileOf(index);
  return t ? t->allowCollisions : 0;
}

std::optional<std::vector<int32_t>> KtBaseTilemap::getTileInstances(int32_t index) {
  std::vector<int32_t> cells;
  const int64_t n = static_cast<int64_t>(widthInTiles) * heightInTiles;
  for (int64_t i = 0; i < n; ++i)
    if (kindAt(i) == index) cells.push_back(static_cast<int32_t>(i));
  // A tile that occurs nowhere gives no value rather than an empty list.
  if (cells.empty()) return std::nullopt;
  return cells;
}

void KtBaseTilemap::setTileProperties(int32_t tile, int32_t allowCollisions,
                                      KtTile::Callback callback, KtTile::Filter callbackFilter,
                                      int32_t range) {
  // Covers the tile numbers from tile up to but not including end: tile 3 with range 2 changes 3
  // and 4. A range of 0 or less counts as 1.
  if (range <= 0) range = 1;
  const int64_t end = static_cast<int64_t>(tile) + range;
  if (end > static_cast<int64_t>(_tileObjects.size()))
    throw Error("Index " + std::to_string(end) + " exceeds the maximum tile index of " +
                std::to_string(_tileObjects.size()) + ". Please verfiy the Tile (" +
                std::to_string(tile) + ") and Range (" + std::to_string(range) + ") parameters.");
  // An empty callback or filter is passed on as an empty Dynamic, and both properties are written
  // on every tile in the range.
  const Dynamic boxedCallback = callback ? vellum::core::box(callback) : Dynamic();
  const Dynamic boxedFilter =
      callbackFilter ? vellum::core::box<KtTile::Filter>(callbackFilter) : Dynamic();
  for (int64_t i = std::max<int64_t>(tile, 0); i < end; ++i) {
    auto& object = *_tileObjects[size_t(i)];
    vellum::core::Reflect::callMethod(object, "set_allowCollisions", {Dynamic(allowCollisions)});
    vellum::core::Reflect::setProperty(object, "callbackFunction", boxedCallback);
    vellum::core::Reflect::setProperty(object, "filter", boxedFilter);
  }
}

// Gives the live list: a write through it changes the map without auto-tiling or a graphics
// refresh, which setTileByIndex would do.
std::vector<int32_t>& KtBaseTilemap::getData() { return _data; }

// Returns a separate copy, either of the numbers themselves or, when simple, 1 for each colliding
// cell and 0 for the rest.
std::vector<int32_t> KtBaseTilemap::getData(bool simple) {
  if (!simple) return _data;
  std::vector<int32_t> out(_data.size());
  for (size_t i = 0; i < _data.size(); ++i) out[i] = kindCollides(_data[i]) ? 1 : 0;
  return out;
}

// --- path search ---

std::optional<KtBaseTilemap::Points> KtBaseTilemap::findPath(const Ref<KtPoint>& start,
                                                             const Ref<KtPoint>& end,
                                                             bool simplify, bool raySimplify,
                                                             int32_t diagonalType) {
  // Copied before the index lookups, so the later steps do not depend on what becomes of the
  // caller's points.
  const double startX = start->x, startY = start->y, endX = end->x, endY = end->y;
  const int32_t startIndex = getTileIndexByCoords(start);
  const int32_t endIndex = getTileIndexByCoords(end);
  // A position off the map has no cell to start or end in.
  auto onMap = [this](double px, double py) {
    // The left and top edges belong to the map, the right and bottom edges do not.
    return px >= x && py >= y && px < x + get_width() && py < y + get_height();
  };
  if (!onMap(startX, startY) || !onMap(endX, endY)) return std::nullopt;
  const int64_t cells = static_cast<int64_t>(widthInTiles) * heightInTiles;
  if (startIndex < 0 || startIndex >= cells || endIndex < 0 || endIndex >= cells)
    return std::nullopt;
  // Neither end may lie in a colliding cell; the flood would otherwise mark the start as reachable
  // regardless.
  if (kindCollides(kindAt(startIndex)) || kindCollides(kindAt(endIndex))) return std::nullopt;
  auto distances = computePathDistance(startIndex, endIndex, diagonalType, true);
  if (!distances) return std::nullopt;
  Points points;
  // The walk runs from end to start, so the front point is the end and the back one the start.
  // Both then get the exact positions asked for in place of their tile coordinates.
  walkPath(*distances, endIndex, points);
  points.back()->set(startX, startY);
  points.front()->set(endX, endY);
  if (simplify) simplifyPath(points);
  if (raySimplify) raySimplifyPath(points);
  // The simplifying steps blank points out instead of erasing them. This loop drops the blanks and
  // reverses the order, so the result runs from start to end.
  Points path;
  for (auto it = points.rbegin(); it != points.rend(); ++it)
    if (*it) path.push_back(*it);
  return path;
}

// Floods outward from the start one ring at a time. In the result -2 is a colliding cell, -1 a
// free cell not reached, and any other number the count of steps from the start, a diagonal step
// counting as one. Gives no value when the start is off the map or the end was not reached.
std::optional<std::vector<int32_t>> KtBaseTilemap::computePathDistance(int32_t startIndex,
                                                                       int32_t endIndex,
                                                                       int32_t diagonalType,
                                                                       bool stopOnEnd) {
  const int32_t w = widthInTiles;
  const int64_t cells = static_cast<int64_t>(w) * heightInTiles;
  if (cells <= 0 || startIndex < 0 || startIndex >= cells) return std::nullopt;
  std::vector<int32_t> field(static_cast<size_t>(cells));
  for (int64_t i = 0; i < cells; ++i) field[size_t(i)] = kindCollides(kindAt(i)) ? -2 : -1;
  field[size_t(startIndex)] = 0;
  int32_t distance = 1;
  std::vector<int32_t> frontier{startIndex}, current;
  bool found = false;
  while (!frontier.empty()) {
    // The ring found last becomes the one to expand, and the emptied list collects the next.
    current.swap(frontier);
    frontier.clear();
    for (int32_t c : current) {
      // The end is noticed when it is expanded, not when it is first reached, so its distance is
      // already set. Clearing the frontier also ends the outer loop; cells left at -1 are ignored
      // by walkPath.
      if (c == endIndex) {
        found = true;
        if (stopOnEnd) {
          frontier.clear();
          break;
        }
      }
      const int32_t column = c % w, row = c / w;
      const bool left = column > 0, right = column < w - 1, up = row > 0,
                 down = row < heightInTiles - 1;
      // Writing the distance at once also marks the cell as taken, so another cell of the same
      // ring cannot add it twice.
      auto reach = [&](int32_t n) {
        field[size_t(n)] = distance;
        frontier.push_back(n);
      };
      if (up && field[size_t(c - w)] == -1) reach(c - w);
      if (right && field[size_t(c + 1)] == -1) reach(c + 1);
      if (down && field[size_t(c + w)] == -1) reach(c + w);
      if (left && field[size_t(c - 1)] == -1) reach(c - 1);
      if (diagonalType != KtPathDiagonals::NO_DIAGONALS) {
        const bool safe = diagonalType == KtPathDiagonals::SAFE_DIAGONALS;
        auto diagonal = [&](bool sideA, bool sideB, int32_t n, int32_t passA, int32_t passB) {
          if (!sideA || !sideB || field[size_t(n)] != -1) return;
          // A safe diagonal needs both cells it passes between to be free: going up and right,
          // neither the cell above nor the one to the right may be -2.
          if (safe && (field[size_t(passA)] < -1 || field[size_t(passB)] < -1)) return;
          reach(n);
        };
        diagonal(up, right, c - w + 1, c - w, c + 1);
        diagonal(down, right, c + w + 1, c + w, c + 1);
        diagonal(down, left, c + w - 1, c + w, c - 1);
        diagonal(up, left, c - w - 1, c - w, c - 1);
      }
    }
    ++distance;
  }
  if (!found) return std::nullopt;
  return field;
}

// Follows falling distances from the given cell, here the end of the route, down to 0, adding a
// point per cell. From a cell at distance 2 it adds three points, for 2, 1 and 0.
void KtBaseTilemap::walkPath(const std::vector<int32_t>& data, int32_t start, Points& points) {
  const int32_t w = widthInTiles;
  // An index outside the data reads as 0, which ends the walk in the same way as arriving at the
  // start.
  auto at = [&](int64_t i) {
    return i >= 0 && i < static_cast<int64_t>(data.size()) ? data[size_t(i)] : 0;
  };
  int64_t c = start;
  // Every step lowers the distance by at least 1, so the walk ends.
  for (;;) {
    points.push_back(getTileCoordsByIndex(static_cast<int32_t>(c), true));
    const int32_t here = at(c);
    if (here == 0 || w <= 0) return;
    const int64_t column = c % w, row = c / w;
    const bool left = column > 0, right = column < w - 1, up = row > 0,
               down = row < heightInTiles - 1;
    // Straight steps are tried before diagonals. In a field made without diagonals every reached
    // cell but the start has a straight neighbour one lower, so the walk then takes no diagonal.
    const std::pair<bool, int64_t> steps[] = {
        {up, c - w},              {right, c + 1},          {down, c + w},
        {left, c - 1},            {up && right, c - w + 1}, {down && right, c + w + 1},
        {down && left, c + w - 1}, {up && left, c - w - 1}};
    int64_t next = -1;
    for (const auto& [exists, n] : steps) {
      if (!exists) continue;
      const int32_t v = at(n);
      if (v >= 0 && v < here) {
        next = n;
        break;
      }
    }
    if (next < 0) return;
    c = next;
  }
}

// Blanks out middle points that lie on a line between the last kept point and the next one. For
// (0, 0), (8, 8), (16, 16) both slopes are 1, so the middle goes. The first and last points are
// not touched, and a dropped point does not become the anchor.
void KtBaseTilemap::simplifyPath(Points& points) {
  if (points.size() < 3) return;
  KtPoint* anchor = points[0].get();
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    KtPoint* node = points[i].get();
    KtPoint* next = points[i + 1].get();
    if (!node || !next || !anchor) continue;
    const double before = (node->x - anchor->x) / (node->y - anchor->y);
    const double after = (node->x - next->x) / (node->y - next->y);
    if (anchor->x == next->x || anchor->y == next->y || before == after) {
      points[i] = nullptr;
    } else {
      anchor = node;
    }
  }
}

// Keeps only the points needed to stay in clear sight along the route. Of points 0 to 4, if 0 sees
// 1 and 2 but not 3, point 1 is dropped and 2 becomes the new source; if 2 then sees 4, point 3 is
// dropped, leaving 0, 2 and 4.
void KtBaseTilemap::raySimplifyPath(Points& points) {
  if (points.empty()) return;
  Ref<KtPoint> source = points[0];
  size_t lastCandidate = 0;
  bool hasCandidate = false;
  for (size_t i = 1; i < points.size(); ++i) {
    Ref<KtPoint> node = points[i];
    // simplifyPath may already have blanked this entry.
    if (!node) continue;
    if (ray(source, node, _point, 1)) {
      if (hasCandidate) points[lastCandidate] = nullptr;
    } else if (hasCandidate) {
      // The last point still seen is kept and sight is measured from it; the blocked node becomes
      // the next candidate below.
      source = points[lastCandidate];
    } else {
      // Blocked before any candidate: the node itself starts the next stretch, and is kept.
      source = node;
      continue;
    }
    lastCandidate = i;
    hasCandidate = true;
  }
}

}  // namespace kite::tile

VELLUM_DEFINE_CLASS(kite::tile::KtBaseTilemap, "kite.tile.KtBaseTilemap", kite::KtObject) {
  using kite::tile::KtBaseTilemap;
  // Reflection gets the map's dimensions here; the cell numbers are reached through getData.
  c.field("widthInTiles", &KtBaseTilemap::widthInTiles)
      .field("heightInTiles", &KtBaseTilemap::heightInTiles)
      .field("totalTiles", &KtBaseTilemap::totalTiles);
}
