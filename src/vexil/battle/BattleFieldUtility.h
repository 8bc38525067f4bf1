#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleMapData.h"

namespace vellum::display {
class BitmapData;
}
namespace kite::tile {
class KtTilemap;
}
namespace kite::addons::ui {
class KtUISprite;
}

namespace com::corvanta::vexil {

class PMRandom;
class SortaRandom;
class VEXILEntitySprite;

// The static helpers that build a battle map: the map XML reader, the map image steps (panels
// cut and bordered, read into one grid per tile layer, auto-tiled), tile maps, doodads and
// features, the location sigils, the seeded generator of tile variants and the grid helpers.
//
// Grids are flat row-major lists: cell (x, y) at x + y × width.
class BattleFieldUtility {
 public:
  BattleFieldUtility() = delete;

  using Bitmap = vellum::core::Ref<vellum::display::BitmapData>;
  using Grid = std::vector<int32_t>;
  using Layers = std::vector<vellum::core::Ref<MapTileLayer>>;
  using Tweaks = std::vector<vellum::core::Ref<MapTweak>>;
  using Locations = std::vector<vellum::core::Ref<MapLoc>>;
  using Tilemap = vellum::core::Ref<kite::tile::KtTilemap>;

  // Bits of an auto-tile neighbour code.
  static constexpr int32_t CENTER = 1;
  static constexpr int32_t NORTH = 2;
  static constexpr int32_t EAST = 4;
  static constexpr int32_t SOUTH = 8;
  static constexpr int32_t WEST = 16;
  static constexpr int32_t NORTH_EAST = 32;
  static constexpr int32_t SOUTH_EAST = 64;
  static constexpr int32_t SOUTH_WEST = 128;
  static constexpr int32_t NORTH_WEST = 256;

  // Neighbour code → tile of an "ev2" sheet (3 × 18 tiles); -1 draws nothing.
  static const Grid& TILE_REMAP_ARRAY();
  // After remapping, a filled square (tile 4) shows one of these, picked by the seeded generator.
  static const Grid RAND_0_INDECES;
  static const std::vector<Grid> RAND_0_CHOICES;

  // What the map data may ask of the image steps, so a small file cannot make them allocate
  // without bound: tile layers and tweaks a map may have, the pixels of all panels of the
  // bordered image at one pixel a tile, and the size multiplier of a layer.
  static constexpr size_t MAX_TILE_LAYERS = 64;
  static constexpr size_t MAX_TWEAKS = 256;
  static constexpr size_t MAX_ITEMS = 4096;
  static constexpr int64_t MAX_IMAGE_PIXELS = int64_t(1) << 24;
  static constexpr int32_t MAX_SIZE_MULT = 16;

  // --- the map XML (errors carry the document's source in front) ---
  static vellum::core::Ref<BattleMapData> processXml(const vellum::xml::XmlElement& xml,
                                                     int32_t offsetX = 0, int32_t offsetY = 0,
                                                     const std::string& difficulty = "unknown");
  // The layer of the first layer whose rgb or doodad_rgb is the colour; -1 when none is.
  static int32_t getTileLayerByColor(uint32_t color, const Layers& layers);

  // --- sigils ---
  static constexpr const char* SIGIL_SHEET = "assets/gfx/_hd/tiles/sigils.png";
  // The location's sigil from the list, or made and appended when `create`; placed and framed.
  static vellum::core::Ref<kite::addons::ui::KtUISprite> fetchSigil(
      const vellum::core::Ref<MapLoc>& loc, int32_t tileWidth, int32_t tileHeight,
      std::vector<vellum::core::Ref<kite::addons::ui::KtUISprite>>* sigils, double xOffset = 0,
      double yOffset = 0, bool create = true);

  // --- the seeded generator of tile variants ---
  static void rand_init(int32_t seed);
  // The generator's next fraction; raises the system error before any rand_init.
  static double rand_lambda();
  // Sum of index × value, wrapping at 32 bits.
  static int32_t getTileSheetGestalt(const Grid& grid);

  // --- grid helpers (note the order of the size arguments) ---
  static int32_t arrayXY(int32_t x, int32_t y, int32_t width, int32_t height);
  static int32_t readIntArrayXY(const Grid& grid, int32_t x, int32_t y, int32_t width,
                                int32_t height);
  static int32_t getNeighbor(const Grid& grid, int32_t index, int32_t height, int32_t width,
                             int32_t dx, int32_t dy);
  static bool checkNeighborsInIntArray(const Grid& grid, int32_t index, int32_t height,
                                       int32_t width, int32_t value, bool equal);
  static int32_t reduceNumber(int32_t code);

  // --- the map image ---
  // The panels of the stored picture centred on battlefield-sized panels, the outer walls
  // carried across the border. Only the panels the layers read are kept. Releases `png`.
  // `source` names the map in errors.
  static Bitmap preProcessPng(const Bitmap& png, int32_t bfWidth, int32_t bfHeight,
                              int32_t mapWidth, int32_t mapHeight, const Layers& tileLayers,
                              const vellum::core::Ref<MapPadding>& padding,
                              const std::string& source = "map image");
  static Bitmap preciseScale(const vellum::display::BitmapData& image, int32_t factor);
  // 1 where the pixel's RGB is the colour's low 24 bits, else 0.
  static Grid bmpToIntLayer(uint32_t color, const vellum::display::BitmapData& image,
                            int32_t width, int32_t height);

  struct ProcessedMap {
    std::vector<Tilemap> tileMaps;
    std::vector<Bitmap> tileSources;
    // Null entries for layers without a doodad sheet; empty without doodads.
    std::vector<Tilemap> doodadMaps;
    std::vector<vellum::core::Ref<VEXILEntitySprite>> features;
  };
  static ProcessedMap processPng(const vellum::display::BitmapData& image, int32_t squareOriginX,
                                 int32_t squareOriginY, int32_t widthInTiles,
                                 int32_t heightInTiles, int32_t tileWidth, int32_t tileHeight,
                                 int32_t tilesPerSquare, const Layers& tileLayers,
                                 bool makeDoodads, const std::string& tilesetStyle,
                                 const Tweaks& tweaks, const Locations* startLocs,
                                 const std::string& source = "map image");
  static Grid autoMap(const Grid& layer, int32_t width, int32_t height);

  // --- tile maps, doodads and features ---
  static Tilemap makeTilemap(const Grid& grid, int32_t widthInTiles, int32_t heightInTiles,
                             int32_t tileWidth, int32_t tileHeight,
                             const vellum::core::Ref<MapTileLayer>& layer,
                             const std::string& assetOverride = "",
                             const std::string& tilesetStyle = "ev1",
                             const std::string& source = "map image");
  static Grid makeDoodadInts(const vellum::core::Ref<MapTileLayer>& layer,
                             const vellum::display::BitmapData& image, int32_t widthInTiles,
                             int32_t heightInTiles);
  struct DoodadRecord {
    Grid doodads;
    Grid base;
  };
  // None when the layer has no doodad sheet. `record.doodads` becomes the tile numbers.
  static Tilemap makeDoodadmap(DoodadRecord& record, int32_t widthInTiles, int32_t heightInTiles,
                               int32_t tileWidth, int32_t tileHeight,
                               const vellum::core::Ref<MapTileLayer>& layer,
                               const std::string& assetOverride = "",
                               const std::string& source = "map image");
  // The pictures a field of the map loads: the tile and doodad sheets of its layers (at either
  // tile size the original style tells apart), its tweaks' features in every variant and its
  // art layers; only pictures that exist.
  static std::vector<std::string> mapPictures(const BattleMapData& map);
  // The feature's art, variant drawn from _sortaRandom when a count is given.
  static vellum::core::Ref<VEXILEntitySprite> makeFeature(
      const std::string& name, std::optional<int32_t> variants = std::nullopt,
      vellum::core::Ref<VEXILEntitySprite> sprite = nullptr, double squareSize = 0);
  // The art path makeFeature loads.
  static std::string featurePath(const std::string& name, std::optional<int32_t> variants);
  // The picture makeFeature shows for the variant (none: the feature without variants).
  static std::string featureArt(const std::string& name, std::optional<int32_t> variant);

  static vellum::core::Ref<PMRandom> _randEngine;
  static vellum::core::Ref<SortaRandom> _sortaRandom;
  static void resetStatics();

 private:
  // The feature pass of processPng: a sprite per panel-0 square of a tweak's colour.
  static void processFeatures(const vellum::display::BitmapData& image, int32_t squareOriginX,
                              int32_t squareOriginY, int32_t widthInSquares,
                              int32_t heightInSquares, int32_t squareSize, const Layers& tileLayers,
                              const Tweaks& tweaks,
                              std::vector<vellum::core::Ref<VEXILEntitySprite>>& into,
                              const std::string& source);
};

}  // namespace com::corvanta::vexil
