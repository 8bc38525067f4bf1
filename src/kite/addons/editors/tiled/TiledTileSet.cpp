/*
 * Loads a tile set from an element or a document and then answers questions about its gids. Both
 * init overloads end in read, which follows a link to an external document, then fills in the
 * sizes, the property tables and the tile count. After that the lookups only read: the ones that
 * take a gid subtract firstGID to get the zero-based local id that keys the sparse tables.
 */
#include "kite/addons/editors/tiled/TiledTileSet.h"

#include "loom/AssetPath.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"

namespace kite::addons::editors::tiled {

using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

int32_t intOr(const XmlElement& element, const char* name, int32_t fallback) {
  auto text = element.optionalAttribute(name);
  return text ? Num::parseInt(*text) : fallback;
}

// A missing table, an index outside int32_t and an unknown id all give null. The 64-bit index lets
// callers subtract firstGID without overflow.
template <typename T>
Ref<T> slot(const std::optional<std::map<int32_t, Ref<T>>>& table, int64_t index) {
  if (!table || index < INT32_MIN || index > INT32_MAX) return nullptr;
  auto it = table->find(static_cast<int32_t>(index));
  return it == table->end() ? nullptr : it->second;
}

}  // namespace

void TiledTileSet::init(const XmlElement& data, const std::optional<std::string>& rootPath) {
  if (!data || data.isDocument()) throw Error("Unknown TMX tileset format");
  read(data, rootPath.value_or(""));
}

void TiledTileSet::init(const Ref<vellum::utils::ByteArray>& data,
                        const std::optional<std::string>& rootPath, const std::string& source) {
  if (!data) throw Error("Unknown TMX tileset format");
  XmlElement document = XmlElement::parse(data->bytes(), source);
  read(document.element("tileset"), rootPath.value_or(""));
}

void TiledTileSet::read(XmlElement element, const std::string& rootPath) {
  // Read before element is replaced by the external document's root, so the number given by the
  // map's own element is the one that counts.
  firstGID = intOr(element, "firstgid", 1);

  if (auto source = element.optionalAttribute("source")) {
    std::string path;
    try {
      path = loom::AssetPath::resolve(rootPath, *source);
    } catch (const Error& e) {
      // Adds the source as written in the map to the message and keeps the error id, so callers
      // can still tell errors apart by it.
      throw Error("Tile set \"" + *source + "\": " + e.message(), e.errorID());
    }
    std::optional<std::string> text;
    if (vellum::Assets::exists(path)) text = vellum::Assets::getText(path, XmlElement::MAX_BYTES);
    if (!text) {
      // Without its file the set cannot say how many tiles it has; owning none keeps it
      // from taking every gid after its first.
      missingSource = path;
      numTiles = 0;
      return;
    }
    element = XmlElement::parse(*text, path).element("tileset");
  }
  // A source found here belongs to the external document itself. Links are followed one level
  // deep, so the fields below are left untouched.
  if (element.hasAttribute("source")) return;

  XmlElement image;
  if (element.hasElement("image")) {
    image = element.element("image");
    imageSource = image.attribute("source");
  } else if (element.hasElement("tile")) {
    image = element.element("tile");
    imageSource = "";
    tileImagesSources.emplace();
    // Without a sheet, each tile brings its own image, stored by local id. Tiles with no id or a
    // negative one are skipped, and a repeated id replaces the earlier entry.
    for (const XmlElement& tile : element.elements("tile")) {
      auto id = tile.optionalAttribute("id");
      if (!id) continue;
      const int32_t local = Num::parseInt(*id);
      if (local >= 0) (*tileImagesSources)[local] = make<TiledImageTile>(tile);
    }
  } else {
    return;
  }

  name = element.attribute("name");
  const int32_t imageWidth = intOr(image, "width", 0);
  const int32_t imageHeight = intOr(image, "height", 0);
  tileWidth = intOr(element, "tilewidth", tileWidth);
  tileHeight = intOr(element, "tileheight", tileHeight);
  spacing = intOr(element, "spacing", spacing);
  margin = intOr(element, "margin", margin);

  properties = make<TiledPropertySet>();
  for (const XmlElement& set : element.elements("properties")) properties->extend(set);

  tileProps.emplace();
  for (const XmlElement& tile : element.elements("tile")) {
    auto id = tile.optionalAttribute("id");
    if (!id) continue;
    const int32_t local = Num::parseInt(*id);
    if (local < 0) continue;
    auto set = make<TiledPropertySet>();
    // Set before the file's own properties are added, so a property named "id" in the file
    // replaces this value.
    set->keys["id"] = std::to_string(local);
    for (const XmlElement& own : tile.elements("properties")) set->extend(own);
    (*tileProps)[local] = set;
  }

  // An image of 256 x 128 with tiles of 32 x 32 gives 8 columns, 4 rows and 32 tiles; a partial
  // tile at the edge is not counted. The test also keeps a zero size out of the divisions.
  if (tileWidth > 0 && tileHeight > 0) {
    numCols = imageWidth / tileWidth;
    numRows = imageHeight / tileHeight;
    numTiles = Num::wrapMul(numRows, numCols);
  }
}

bool TiledTileSet::hasGid(int32_t gid) const {
  // With firstGID 101 and 32 tiles the set owns 101 to 132. The 64-bit sum cannot overflow for a
  // firstGID near the top of int32_t.
  return firstGID <= gid && int64_t{gid} < int64_t{firstGID} + numTiles;
}

int32_t TiledTileSet::fromGid(int32_t gid) const {
  // With firstGID 101, gid 101 gives 1. toGid counts from zero instead, so toGid(0) gives 101 and
  // the two are not inverses.
  return Num::wrapAdd(Num::wrapSub(gid, firstGID), 1);
}

int32_t TiledTileSet::toGid(int32_t id) const {
  return Num::wrapAdd(firstGID, id);
}

Ref<TiledPropertySet> TiledTileSet::getPropertiesByGid(int32_t gid) const {
  return slot(tileProps, int64_t{gid} - firstGID);
}

Ref<TiledPropertySet> TiledTileSet::getProperties(int32_t id) const {
  return slot(tileProps, id);
}

Ref<TiledImageTile> TiledTileSet::getImageSourceByGid(int32_t gid) const {
  return slot(tileImagesSources, int64_t{gid} - firstGID);
}

Ref<TiledImageTile> TiledTileSet::getImageSource(int32_t id) const {
  return slot(tileImagesSources, id);
}

vellum::geom::Rectangle TiledTileSet::getRect(int32_t id) const {
  // Guards the remainder and the division below against a zero divisor.
  if (numCols == 0) return {};
  // INT32_MIN % -1 and INT32_MIN / -1 overflow; computed wide instead.
  const int64_t column = int64_t{id} % numCols;
  const int64_t row = int64_t{id} / numCols;
  // Id 10 in 8 columns is column 2, row 1, so tiles of 32 x 32 put it at (64, 32). Width and
  // height stay 0; the result carries only the position.
  return vellum::geom::Rectangle(
      Num::wrapMul(static_cast<int32_t>(column), tileWidth),
      Num::wrapMul(static_cast<int32_t>(static_cast<uint32_t>(row)), tileHeight), 0, 0);
}

}  // namespace kite::addons::editors::tiled
