#pragma once

#include <cstdint>
#include <vector>

#include "kite/addons/editors/tiled/TiledLayer.h"
#include "kite/addons/editors/tiled/TiledObject.h"

namespace kite::addons::editors::tiled {

// An "objectgroup" element: its objects in document order and its display colour.
class TiledObjectLayer : public TiledLayer {
 public:
  void init(const vellum::xml::XmlElement& source, const vellum::core::Ref<TiledMap>& map);

  std::vector<vellum::core::Ref<TiledObject>> objects;
  // 0xAARRGGBB; 0 without a colour.
  int32_t color = 0;

  virtual void loadObjects(const vellum::xml::XmlElement& source);
};

}  // namespace kite::addons::editors::tiled
