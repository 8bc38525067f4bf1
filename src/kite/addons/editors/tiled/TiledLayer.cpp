/*
 * Fills the fields that the layer kinds share; their own init methods call this one first. The
 * property set is created before loadProperties, which adds to it.
 */
#include "kite/addons/editors/tiled/TiledLayer.h"

#include "kite/addons/editors/tiled/TiledMap.h"
#include "vellum/core/Num.h"

namespace kite::addons::editors::tiled {

using vellum::core::make;
using vellum::core::Num;

void TiledLayer::init(const vellum::xml::XmlElement& source,
                      const vellum::core::Ref<TiledMap>& map) {
  properties = make<TiledPropertySet>();
  this->map = map;
  name = source.attribute("name");
  // An absent attribute compares unequal to "0", so the layer is visible unless the file says
  // exactly "0".
  visible = source.optionalAttribute("visible") != "0";
  auto alpha = source.optionalAttribute("opacity");
  opacity = alpha ? Num::parseFloat(*alpha) : 1;
  loadProperties(source);
}

void TiledLayer::loadProperties(const vellum::xml::XmlElement& source) {
  for (const auto& set : source.elements("properties")) properties->extend(set);
}

}  // namespace kite::addons::editors::tiled
