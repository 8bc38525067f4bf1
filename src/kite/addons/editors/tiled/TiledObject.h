#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/editors/tiled/TiledPropertySet.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace kite::addons::editors::tiled {

class TiledObjectLayer;

// One "object" element of an object layer: a free shape or a tile object.
class TiledObject : public vellum::core::Object {
 public:
  static constexpr uint32_t FLIPPED_VERTICALLY_FLAG = 0x40000000u;
  static constexpr uint32_t FLIPPED_HORIZONTALLY_FLAG = 0x80000000u;
  static constexpr int32_t RECTANGLE = 0;
  static constexpr int32_t ELLIPSE = 1;
  static constexpr int32_t POLYGON = 2;
  static constexpr int32_t POLYLINE = 3;
  static constexpr int32_t TILE = 4;
  // Vertices of one shape; each is an object of its own, so the file may not ask for any
  // number of them.
  static constexpr size_t MAX_POINTS = 65536;

  void init(const vellum::xml::XmlElement& source,
            const vellum::core::Ref<TiledObjectLayer>& parent);

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::string name = "[object]";
  std::string type;
  vellum::xml::XmlElement xmlData;
  double angle = 0;
  // Flag bits included; -1 when the object has no tile.
  int32_t gid = -1;
  vellum::core::Ref<TiledPropertySet> properties;
  // The properties of the object's tile, held by its tile set; null when it has none.
  vellum::core::Ref<TiledPropertySet> shared;
  // The layer owns its objects, so an object holds it weakly.
  vellum::core::WeakRef<TiledObjectLayer> layer;
  int32_t objectType = RECTANGLE;
  // Relative to x and y, as written; none for a shape that has no points.
  std::optional<std::vector<vellum::core::Ref<kite::math::KtPoint>>> points;

  // Reads the "points" attribute of a "polygon" or "polyline" element.
  virtual void getPoints(const vellum::xml::XmlElement& shape);
  virtual bool get_flippedHorizontally() const;
  virtual bool get_flippedVertically() const;
};

}  // namespace kite::addons::editors::tiled
