#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "kite/addons/editors/tiled/TiledImageTile.h"
#include "kite/addons/editors/tiled/TiledPropertySet.h"
#include "vellum/core/Object.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/utils/ByteArray.h"
#include "vellum/xml/XmlElement.h"

namespace kite::addons::editors::tiled {

// One tile set of a map: written inside the map, or an external tile set document that the
// map's "tileset" element names with "source" (below the map's root path).
class TiledTileSet : public vellum::core::Object {
 public:
  static constexpr int32_t UNBOUNDED_TILES = 0xFFFFFF;

  // A "tileset" element of a map.
  void init(const vellum::xml::XmlElement& data,
            const std::optional<std::string>& rootPath = std::nullopt);
  // A whole tile set document; `source` names it in errors.
  void init(const vellum::core::Ref<vellum::utils::ByteArray>& data,
            const std::optional<std::string>& rootPath = std::nullopt,
            const std::string& source = "tile set");

  int32_t firstGID = 1;
  std::optional<std::string> name;
  int32_t tileWidth = 0;
  int32_t tileHeight = 0;
  int32_t spacing = 0;
  int32_t margin = 0;
  std::optional<std::string> imageSource;
  int32_t numTiles = UNBOUNDED_TILES;
  int32_t numRows = 1;
  int32_t numCols = 1;
  vellum::core::Ref<TiledPropertySet> properties;
  // By local id. Sparse: ids come from the file, and a slot per id up to a huge one would
  // let a small file take any amount of memory; an absent key is an empty slot.
  std::optional<std::map<int32_t, vellum::core::Ref<TiledPropertySet>>> tileProps;
  std::optional<std::map<int32_t, vellum::core::Ref<TiledImageTile>>> tileImagesSources;
  // The asset id of an external tile set document that the asset store does not hold; the
  // empty text otherwise. Such a set owns no gid.
  std::string missingSource;

  virtual bool hasGid(int32_t gid) const;
  // 1-based local number.
  virtual int32_t fromGid(int32_t gid) const;
  virtual int32_t toGid(int32_t id) const;
  virtual vellum::core::Ref<TiledPropertySet> getPropertiesByGid(int32_t gid) const;
  virtual vellum::core::Ref<TiledPropertySet> getProperties(int32_t id) const;
  virtual vellum::core::Ref<TiledImageTile> getImageSourceByGid(int32_t gid) const;
  virtual vellum::core::Ref<TiledImageTile> getImageSource(int32_t id) const;
  // The tile's place in the sheet; (0, 0, 0, 0) when the sheet has no column.
  virtual vellum::geom::Rectangle getRect(int32_t id) const;

 private:
  void read(vellum::xml::XmlElement element, const std::string& rootPath);
};

}  // namespace kite::addons::editors::tiled
