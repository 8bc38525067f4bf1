/*
 * Turns an object element into a typed shape. It starts as a rectangle, a gid makes it a tile, and
 * an ellipse, polygon or polyline child has the last word. The parent layer must already have its
 * properties and map, because the default type and the tile's shared properties are found through
 * them.
 */
#include "kite/addons/editors/tiled/TiledObject.h"

#include <limits>

#include "kite/addons/editors/tiled/TiledMap.h"
#include "kite/addons/editors/tiled/TiledObjectLayer.h"
#include "kite/addons/editors/tiled/TiledTileSet.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"

namespace kite::addons::editors::tiled {

using kite::math::KtPoint;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

void TiledObject::init(const XmlElement& source, const Ref<TiledObjectLayer>& parent) {
  xmlData = source;
  layer = parent;
  if (auto text = source.optionalAttribute("name")) name = *text;
  if (auto text = source.optionalAttribute("type")) {
    // An attribute that is present but empty still counts, so the layer's default type applies
    // only when it is absent.
    type = *text;
  } else if (parent && parent->properties) {
    type = parent->properties->get("defaultType").value_or("");
  }
  x = Num::parseInt(source.attribute("x"));
  y = Num::parseInt(source.attribute("y"));
  if (auto text = source.optionalAttribute("width")) width = Num::parseInt(*text);
  if (auto text = source.optionalAttribute("height")) height = Num::parseInt(*text);
  if (auto text = source.optionalAttribute("rotation")) angle = Num::parseFloat(*text);
  objectType = RECTANGLE;
  shared = nullptr;
  gid = -1;

  auto gidText = source.optionalAttribute("gid");
  if (gidText && !gidText->empty()) {
    gid = Num::parseInt(*gidText);
    // Clears the top three bits to get the plain tile number: 0x80000005 gives 5. The gid field
    // keeps its flags for the flip getters.
    const auto tile = static_cast<int32_t>(static_cast<uint32_t>(gid) & 0x1FFFFFFFu);
    // The layer's link to the map is weak; without a map, `shared` stays null but the object is
    // still a tile.
    Ref<TiledMap> map = parent ? parent->map.lock() : nullptr;
    if (map) {
      // Document order, as the map's other gid lookups.
      for (const auto& set : map->tilesetArray)
        if (Ref<TiledPropertySet> found = set->getPropertiesByGid(tile)) {
          shared = found;
          break;
        }
    }
    objectType = TILE;
  }

  properties = make<TiledPropertySet>();
  for (const XmlElement& set : source.elements("properties")) properties->extend(set);

  // The first match wins, in the order ellipse, polygon, polyline.
  if (source.hasElement("ellipse")) {
    objectType = ELLIPSE;
  } else if (source.hasElement("polygon")) {
    objectType = POLYGON;
    getPoints(source.element("polygon"));
  } else if (source.hasElement("polyline")) {
    objectType = POLYLINE;
    getPoints(source.element("polyline"));
  }
}

// Splits at single spaces, so "0,0 10,5" gives two points. No token is skipped: two spaces in a
// row still add a point.
void TiledObject::getPoints(const XmlElement& shape) {
  const std::string text = shape.attribute("points");
  std::vector<Ref<KtPoint>> read;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(' ', start);
    const std::string token = text.substr(start, end == std::string::npos ? end : end - start);
    // Checked before the point is made, so exactly MAX_POINTS are accepted.
    if (read.size() == MAX_POINTS)
      throw Error("TiledObject \"" + name + "\": more than " + std::to_string(MAX_POINTS) +
                  " points");
    const size_t comma = token.find(',');
    const double px = Num::parseFloat(token.substr(0, comma));
    // A token without a comma keeps NaN as its y.
    double py = std::numeric_limits<double>::quiet_NaN();
    if (comma != std::string::npos) {
      // Anything after a second comma is ignored: "1,2,3" reads as (1, 2).
      const size_t next = token.find(',', comma + 1);
      py = Num::parseFloat(
          token.substr(comma + 1, next == std::string::npos ? next : next - comma - 1));
    }
    read.push_back(KtPoint::get(px, py));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Assigned only at the end, so a throw above leaves the old points in place.
  points = std::move(read);
}

bool TiledObject::get_flippedHorizontally() const {
  // -1 has all its bits set and would otherwise read as flipped; the same goes for the vertical
  // getter.
  return gid != -1 && (static_cast<uint32_t>(gid) & FLIPPED_HORIZONTALLY_FLAG) != 0;
}

bool TiledObject::get_flippedVertically() const {
  return gid != -1 && (static_cast<uint32_t>(gid) & FLIPPED_VERTICALLY_FLAG) != 0;
}

}  // namespace kite::addons::editors::tiled
