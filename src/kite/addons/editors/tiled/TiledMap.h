#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/editors/tiled/TiledLayer.h"
#include "kite/addons/editors/tiled/TiledPropertySet.h"
#include "kite/addons/editors/tiled/TiledTileSet.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace kite::addons::editors::tiled {

// A map of the Tiled editor's TMX format, read into a model: attributes, properties, tile
// sets and layers in document order. Maps come from the assets and from mods, so every
// number and name in them is outside input. The map property "noload" names tile sets and
// layers to skip.
class TiledMap : public vellum::core::Object {
 public:
  // The most cells the tile layers of one map may declare together (a 4096 x 4096 map's
  // worth, its data at four bytes a cell one layer's inflate cap): checked from the layer
  // headers before any data is read, so what a map costs never grows with its layer count.
  static constexpr int64_t MAX_CELLS = int64_t{4096} * 4096;

  // A TMX asset. External tile sets are read from `rootPath` followed by their "source".
  void init(const std::string& path, const std::optional<std::string>& rootPath = std::nullopt);
  // A parsed document (its source names it in errors).
  void init(const vellum::xml::XmlElement& document,
            const std::optional<std::string>& rootPath = std::nullopt);

  std::string version = "unknown";
  std::string orientation = "orthogonal";
  kite::util::KtColor backgroundColor;
  int32_t width = 0;
  int32_t height = 0;
  int32_t tileWidth = 0;
  int32_t tileHeight = 0;
  int32_t fullWidth = 0;
  int32_t fullHeight = 0;
  vellum::core::Ref<TiledPropertySet> properties;
  std::map<std::string, vellum::core::Ref<TiledTileSet>> tilesets;
  std::vector<vellum::core::Ref<TiledTileSet>> tilesetArray;
  std::vector<vellum::core::Ref<TiledLayer>> layers;
  std::map<std::string, bool> noLoadHash;
  std::map<std::string, vellum::core::Ref<TiledLayer>> layerMap;
  std::string rootPath;

  virtual void loadAttributes(const vellum::xml::XmlElement& source);
  virtual void loadProperties(const vellum::xml::XmlElement& source);
  virtual void loadTilesets(const vellum::xml::XmlElement& source);
  virtual void loadLayers(const vellum::xml::XmlElement& source);
  virtual vellum::core::Ref<TiledTileSet> getTileSet(const std::string& name) const;
  virtual vellum::core::Ref<TiledLayer> getLayer(const std::string& name) const;
  // The first tile set in document order whose range holds the gid: a binary search over
  // spans of gids, built from `tilesetArray` once its tile sets are read (and again when the
  // array's length changes).
  virtual vellum::core::Ref<TiledTileSet> getGidOwner(int32_t gid) const;

  // What errors and the log call the map.
  const std::string& get_mapName() const { return _mapName; }

 private:
  void load(const vellum::xml::XmlElement& document);
  void indexGids() const;

  // Consecutive gids with one owner, the index of that set in `tilesetArray`; sorted, disjoint.
  struct GidSpan {
    int64_t start;
    int64_t end;
    size_t set;
  };
  mutable std::vector<GidSpan> _gidSpans;
  mutable size_t _indexedSets = SIZE_MAX;
  std::string _mapName;
};

}  // namespace kite::addons::editors::tiled
