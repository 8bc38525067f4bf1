/*
 * Reads an image layer: the shared layer fields through the base init, then the image path and
 * position. An absent x or y becomes 0, also when init runs again on the same object.
 */
#include "kite/addons/editors/tiled/TiledImageLayer.h"

#include "vellum/core/Num.h"

namespace kite::addons::editors::tiled {

using vellum::core::Num;

void TiledImageLayer::init(const vellum::xml::XmlElement& source,
                           const vellum::core::Ref<TiledMap>& map) {
  TiledLayer::init(source, map);
  type = TiledLayerType::IMAGE;
  imagePath = source.element("image").attribute("source");
  auto text = source.optionalAttribute("x");
  x = text ? Num::parseInt(*text) : 0;
  text = source.optionalAttribute("y");
  y = text ? Num::parseInt(*text) : 0;
}

}  // namespace kite::addons::editors::tiled
