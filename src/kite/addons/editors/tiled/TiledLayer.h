#pragma once

#include <string>

#include "kite/addons/editors/tiled/TiledLayerType.h"
#include "kite/addons/editors/tiled/TiledPropertySet.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace kite::addons::editors::tiled {

class TiledMap;

// What every layer element of a map has: name, visibility, opacity, properties.
class TiledLayer : public vellum::core::Object {
 public:
  void init(const vellum::xml::XmlElement& source, const vellum::core::Ref<TiledMap>& map);

  TiledLayerType type = TiledLayerType::TILE;
  // The map owns its layers, so the layer holds it weakly.
  vellum::core::WeakRef<TiledMap> map;
  std::string name;
  double opacity = 1;
  bool visible = true;
  vellum::core::Ref<TiledPropertySet> properties;

  virtual void loadProperties(const vellum::xml::XmlElement& source);
};

}  // namespace kite::addons::editors::tiled
