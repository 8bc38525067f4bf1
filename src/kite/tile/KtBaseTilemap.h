#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtObject.h"
#include "kite/system/KtAssets.h"
#include "kite/system/KtGraphicAsset.h"
#include "kite/tile/KtTile.h"
#include "kite/tile/KtTilemapAutoTiling.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Callable.h"

namespace kite::graphics::frames {
class KtFramesCollection;
}
namespace kite::math {
class KtRect;
}

namespace kite::tile {

// What a map load hands to cacheGraphics: a ready frame collection, or anything the bitmap
// cache takes (a graphic, a bitmap, an asset id).
struct KtTileGraphic {
  KtTileGraphic() = default;
  KtTileGraphic(std::nullptr_t) {}  // NOLINT: none
  KtTileGraphic(vellum::core::Ref<kite::graphics::frames::KtFramesCollection> f)  // NOLINT
      : frames(std::move(f)) {}
  template <typename T,
            typename = std::enable_if_t<std::is_constructible_v<kite::system::KtGraphicAsset, T>>>
  KtTileGraphic(T&& a) : asset(std::forward<T>(a)) {}  // NOLINT
  vellum::core::Ref<kite::graphics::frames::KtFramesCollection> frames;
  kite::system::KtGraphicAsset asset;
};

// Diagonal steps of the path search; any other non-zero value acts as DIAGONALS.
struct KtPathDiagonals {
  static constexpr int32_t NO_DIAGONALS = 0;
  static constexpr int32_t DIAGONALS = 1;
  static constexpr int32_t SAFE_DIAGONALS = 2;
};

// The engine's tile map model: a grid of tile kinds with its loaders (CSV text, arrays,
// images), the load-time reshaping (auto-tiling, remapping, randomising), cell access, tile
// kind properties, tile-by-tile overlap tests and a breadth-first path search. A drawable
// subclass supplies the pixels, tile objects and geometry through the ten abstract
// operations, whose base versions throw.
//
// Map data comes from outside: every read of a cell is bounds-checked (outside reads as 0),
// a kind without a tile object counts as empty, and a failed load leaves the map as it was.
class KtBaseTilemap : public KtObject {
  VELLUM_CLASS(KtBaseTilemap)

 public:
  // Called with (tile, object), or (object, tile) when flipped; true when the pair counts.
  using TileCallback = vellum::core::Callable<bool(const vellum::core::Ref<KtObject>&,
                                                   const vellum::core::Ref<KtObject>&)>;
  using RandomLambda = std::function<double()>;
  using Points = std::vector<vellum::core::Ref<kite::math::KtPoint>>;
  // The most cells a map loaded from data may have.
  static constexpr int64_t MAX_CELLS = 16777216;

  void init();
  void initVars() override;
  void destroy() override;

  // --- overlap tests ---
  // A group is searched member by member, stopping at the first hit; an object or another
  // map overlaps when a colliding tile overlaps it. Anything else has no place to overlap.
  bool overlaps(const vellum::core::Ref<KtBasic>& objectOrGroup, bool inScreenSpace = false,
                const vellum::core::Ref<KtCamera>& camera = nullptr) override;
  // As overlaps with the map's top-left corner at (x, y).
  bool overlapsAt(double x, double y, const vellum::core::Ref<KtBasic>& objectOrGroup,
                  bool inScreenSpace = false,
                  const vellum::core::Ref<KtCamera>& camera = nullptr) override;
  // Whether the point lies on a colliding tile; in screen space the camera's scroll is
  // taken off the caller's point itself.
  bool overlapsPoint(const vellum::core::Ref<kite::math::KtPoint>& point,
                     bool inScreenSpace = false,
                     const vellum::core::Ref<KtCamera>& camera = nullptr) override;
  virtual vellum::core::Ref<kite::math::KtRect> getBounds(
      vellum::core::Ref<kite::math::KtRect> rect = nullptr);
  virtual bool tilemapOverlapsCallback(const vellum::core::Ref<KtBasic>& objectOrGroup, double x,
                                       double y, bool inScreenSpace,
                                       const vellum::core::Ref<KtCamera>& camera);
  virtual bool tilemapOverlapsAtCallback(const vellum::core::Ref<KtBasic>& objectOrGroup, double x,
                                         double y, bool inScreenSpace,
                                         const vellum::core::Ref<KtCamera>& camera);

  // --- abstract: a drawable subclass supplies these ---
  virtual void updateTile(int32_t index);
  virtual void cacheGraphics(int32_t tileWidth, int32_t tileHeight, const KtTileGraphic& tileGraphic);
  virtual void initTileObjects();
  virtual void updateMap();
  virtual void computeDimensions();
  virtual int32_t getTileIndexByCoords(const vellum::core::Ref<kite::math::KtPoint>& coord);
  virtual vellum::core::Ref<kite::math::KtPoint> getTileCoordsByIndex(int32_t index,
                                                                      bool midpoint = true);
  virtual bool ray(const vellum::core::Ref<kite::math::KtPoint>& start,
                   const vellum::core::Ref<kite::math::KtPoint>& end,
                   const vellum::core::Ref<kite::math::KtPoint>& result = nullptr,
                   double resolution = 1);
  // Visits the tiles around the object's box (the map at `position`, else at its own
  // place); with a callback its answer is a colliding tile's overlap, otherwise the strict
  // box test. True when a colliding tile overlapped.
  virtual bool overlapsWithCallback(
      const vellum::core::Ref<KtObject>& object, const TileCallback& callback = nullptr,
      bool flipCallbackParams = false,
      const vellum::core::Ref<kite::math::KtPoint>& position = nullptr);
  virtual void setDirty(bool dirty = true);

  // --- loading; each returns the map ---
  virtual KtBaseTilemap& loadMapFromCSV(std::string mapData, const KtTileGraphic& tileGraphic,
                                        int32_t tileWidth = 0, int32_t tileHeight = 0,
                                        std::optional<KtTilemapAutoTiling> autoTile = std::nullopt,
                                        int32_t startingIndex = 0, int32_t drawIndex = 1,
                                        int32_t collideIndex = 1);
  virtual KtBaseTilemap& loadMapFromArray(const std::vector<int32_t>& mapData,
                                          int32_t widthInTiles, int32_t heightInTiles,
                                          const KtTileGraphic& tileGraphic, int32_t tileWidth = 0,
                                          int32_t tileHeight = 0,
                                          std::optional<KtTilemapAutoTiling> autoTile = std::nullopt,
                                          int32_t startingIndex = 0, int32_t drawIndex = 1,
                                          int32_t collideIndex = 1);
  virtual KtBaseTilemap& loadMapFrom2DArray(const std::vector<std::vector<int32_t>>& mapData,
                                            const KtTileGraphic& tileGraphic, int32_t tileWidth = 0,
                                            int32_t tileHeight = 0,
                                            std::optional<KtTilemapAutoTiling> autoTile = std::nullopt,
                                            int32_t startingIndex = 0, int32_t drawIndex = 1,
                                            int32_t collideIndex = 1);
  virtual KtBaseTilemap& loadMapFromGraphic(const kite::system::KtAssets::GraphicSource& mapGraphic,
                                            bool invert, int32_t scale,
                                            std::vector<kite::util::KtColor>* colorMap,
                                            const KtTileGraphic& tileGraphic, int32_t tileWidth = 0,
                                            int32_t tileHeight = 0,
                                            std::optional<KtTilemapAutoTiling> autoTile = std::nullopt,
                                            int32_t startingIndex = 0, int32_t drawIndex = 1,
                                            int32_t collideIndex = 1);
  virtual void loadMapHelper(const KtTileGraphic& tileGraphic, int32_t tileWidth = 0,
                             int32_t tileHeight = 0,
                             std::optional<KtTilemapAutoTiling> autoTile = std::nullopt,
                             int32_t startingIndex = 0, int32_t drawIndex = 1,
                             int32_t collideIndex = 1);
  virtual void postGraphicLoad();
  virtual void applyAutoTile();
  virtual void applyCustomRemap();
  virtual void randomizeIndices();
  virtual void autoTile(int32_t index);

  // Takes effect at the next load. Random indices without choices throw (after storing).
  virtual void setCustomTileMappings(
      std::optional<std::vector<int32_t>> mappings,
      std::optional<std::vector<int32_t>> randomIndices = std::nullopt,
      std::optional<std::vector<std::vector<int32_t>>> randomChoices = std::nullopt,
      RandomLambda randomLambda = nullptr);

  // --- cells ---
  virtual int32_t getTile(int32_t x, int32_t y);
  virtual int32_t getTileByIndex(int32_t index);
  virtual bool setTile(int32_t x, int32_t y, int32_t tile, bool updateGraphics = true);
  virtual bool setTileByIndex(int32_t index, int32_t tile, bool updateGraphics = true);
  virtual int32_t getTileCollisions(int32_t index);
  virtual std::optional<std::vector<int32_t>> getTileInstances(int32_t index);
  virtual void setTileProperties(int32_t tile, int32_t allowCollisions = 0x1111,
                                 KtTile::Callback callback = nullptr,
                                 KtTile::Filter callbackFilter = nullptr, int32_t range = 1);
  // The map data itself: changing it changes the map, without redraw or auto-tiling.
  virtual std::vector<int32_t>& getData();
  // simple: 1 for a cell of a colliding kind, 0 otherwise; else a copy of the data.
  virtual std::vector<int32_t> getData(bool simple);

  // --- path search ---
  virtual std::optional<Points> findPath(const vellum::core::Ref<kite::math::KtPoint>& start,
                                         const vellum::core::Ref<kite::math::KtPoint>& end,
                                         bool simplify = true, bool raySimplify = false,
                                         int32_t diagonalType = KtPathDiagonals::SAFE_DIAGONALS);
  // -2 wall, -1 unreached, else steps from the start; none when the end was never reached.
  virtual std::optional<std::vector<int32_t>> computePathDistance(int32_t startIndex,
                                                                  int32_t endIndex,
                                                                  int32_t diagonalType,
                                                                  bool stopOnEnd = true);
  virtual void walkPath(const std::vector<int32_t>& data, int32_t start, Points& points);
  // Entries emptied in place are set to none.
  virtual void simplifyPath(Points& points);
  virtual void raySimplifyPath(Points& points);

  // The kind at a cell, 0 outside the data.
  int32_t kindAt(int64_t cell) const {
    return cell >= 0 && cell < static_cast<int64_t>(_data.size()) ? _data[size_t(cell)] : 0;
  }
  // The tile object of a kind; none for a negative kind or one beyond the tile objects.
  KtTile* tileOf(int32_t kind) const {
    return kind >= 0 && size_t(kind) < _tileObjects.size() ? _tileObjects[size_t(kind)].get()
                                                           : nullptr;
  }
  // Whether tiles of the kind collide on some side.
  bool kindCollides(int32_t kind) const {
    const KtTile* t = tileOf(kind);
    return t && t->allowCollisions > 0;
  }

  KtTilemapAutoTiling auto_ = KtTilemapAutoTiling::OFF;
  int32_t widthInTiles = 0;
  int32_t heightInTiles = 0;
  int32_t totalTiles = 0;
  std::optional<std::vector<int32_t>> customTileRemap;
  std::optional<std::vector<int32_t>> _randomIndices;
  std::optional<std::vector<std::vector<int32_t>>> _randomChoices;
  RandomLambda _randomLambda;
  std::vector<vellum::core::Ref<KtTile>> _tileObjects;
  int32_t _startingIndex = 0;
  std::vector<int32_t> _data;
  int32_t _drawIndex = 0;
  int32_t _collideIndex = 0;

 private:
  // Commits decoded data and runs the rest of the load; throws before changing anything when
  // the size is too large.
  void commitAndLoad(const char* loader, std::vector<int32_t>&& data, int64_t width,
                     int64_t height, const KtTileGraphic& tileGraphic, int32_t tileWidth,
                     int32_t tileHeight, std::optional<KtTilemapAutoTiling> autoTile,
                     int32_t startingIndex, int32_t drawIndex, int32_t collideIndex);
};

}  // namespace kite::tile
