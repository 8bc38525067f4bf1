/*
 * Builds and caches the distance maps enemies walk by, one for each set of terrains and target
 * square. get first searches the cache through checkIndex; on a miss it flattens the field's walk
 * grid, computes path distances on a tilemap and stores that tilemap. index and tilemaps run in
 * parallel: the key at a position describes the map at the same position, so both must grow and be
 * cleared together.
 */
#include "vexil/battle/WalkMapIndex.h"

#include <algorithm>

#include "kite/math/KtCallbackPoint.h"
#include "kite/tile/KtTilemapAutoTiling.h"
#include "vellum/core/Trace.h"
#include "vexil/battle/BattleField.h"
#include "vexil/util/Conventions.h"
#include "vexil/battle/MapLoc.h"
#include "vexil/battle/TerrainTarget.h"
#include "vexil/enums/TerrainType.h"

namespace com::corvanta::vexil {

using kite::math::KtPoint;
using kite::tile::KtTilemap;
using vellum::core::make;
using vellum::core::Ref;

// The maps handed out by get are these same objects, so they must not be used after this call.
void WalkMapIndex::destroy() {
  for (const auto& map : tilemaps)
    if (map) map->destroy();
  index.clear();
  tilemaps.clear();
}

Ref<KtTilemap> WalkMapIndex::get(const std::vector<std::string>& terrains,
                                 const Ref<BattleField>& field, const std::string& startLoc,
                                 const Ref<KtPoint>& target) {
  // The start location is not part of the key: a map cached for one start is also returned for
  // another with the same terrains and target.
  const int32_t found = checkIndex(terrains, target);
  if (found >= 0) return tilemaps[size_t(found)];
  std::vector<int32_t> grid = linearize(field->getWalkMap(terrains));
  auto loc = field->getMapLoc(MapLoc::START, startLoc, false);
  const int32_t w = field->widthInSquares, h = field->heightInSquares;
  Ref<KtTilemap> map;
  std::optional<std::vector<int32_t>> distances;
  if (loc) {
    map = make<KtTilemap>();
    // Squares are numbered row by row, as linearize lays them out: with a width of 20, the square
    // at column 3, row 2 is 2 * 20 + 3 = 43.
    const int32_t start = Conventions::toInt(target->y * w + target->x);
    const int32_t end = loc->x + loc->y * w;
    map->scale->set(field->squareWidth, field->squareHeight);
    map->loadMapFromArray(grid, w, h, std::string(GRAPHIC), 1, 1,
                          kite::tile::KtTilemapAutoTiling::OFF, 0, 0, 1);
    // The search runs from the target to the start location, the reverse of the way enemies walk.
    distances = map->computePathDistance(start, end, kite::tile::KtPathDiagonals::NO_DIAGONALS,
                                         false);
  }
  // Reached when the start location is unknown or no path was found. Nothing is cached, so a later
  // call tries again, but the key, such as "a | ground", limits the trace to one line per location
  // and terrain list.
  if (!distances) {
    if (map) map->destroy();
    std::string key = startLoc + " |";
    for (const std::string& t : terrains) key += " " + t;
    // A creature the map itself puts on the field (a boss: no start location) may stand where
    // no walk reaches; only a start location a wave walks from is worth a line.
    if (!quiet && !startLoc.empty() && _unreachableSaid.insert(key).second)
      vellum::core::Trace::trace(vellum::core::Dynamic(
          "No walk map: start location \"" + startLoc + "\" cannot reach the target with" +
          key.substr(startLoc.size() + 2)));
    return nullptr;
  }
  // The same tilemap is loaded again, now with the distances in place of the walk grid.
  map->loadMapFromArray(*distances, w, h, std::string(GRAPHIC), 1, 1,
                        kite::tile::KtTilemapAutoTiling::OFF, 0, 0, 1);
  std::vector<int32_t> codes;
  for (const std::string& t : terrains) codes.push_back(enums::TerrainType::toInt(t));
  // The key gets its own point, so a caller that later moves its target cannot alter the cache.
  index.push_back(make<TerrainTarget>(std::move(codes), make<KtPoint>(target->x, target->y)));
  tilemaps.push_back(map);
  return map;
}

// The first row sets the width; shorter rows are filled with 0 and longer ones cut, so {1, 2}, {3}
// becomes 1, 2, 3, 0. This keeps the square numbers used in get valid.
std::vector<int32_t> WalkMapIndex::linearize(const std::vector<std::vector<int32_t>>& rows) {
  std::vector<int32_t> out;
  if (rows.empty()) return out;
  const size_t width = rows.front().size();
  out.reserve(width * rows.size());
  for (const auto& row : rows)
    for (size_t i = 0; i < width; ++i) out.push_back(i < row.size() ? row[i] : 0);
  return out;
}

int32_t WalkMapIndex::checkIndex(const std::vector<std::string>& terrains,
                                 const Ref<KtPoint>& target) {
  for (size_t i = 0; i < index.size(); ++i)
    if (arrMatch(terrains, target, index[i])) return static_cast<int32_t>(i);
  return -1;
}

bool WalkMapIndex::arrMatch(const std::vector<std::string>& terrains, const Ref<KtPoint>& target,
                            const Ref<TerrainTarget>& key) {
  if (terrains.size() != key->terrain.size()) return false;
  if (target->x != key->target->x || target->y != key->target->y) return false;
  // Each terrain is looked up anywhere in the key, so the order in which terrains are listed does
  // not matter.
  for (const std::string& t : terrains)
    if (std::find(key->terrain.begin(), key->terrain.end(), enums::TerrainType::toInt(t)) ==
        key->terrain.end())
      return false;
  return true;
}

}  // namespace com::corvanta::vexil
