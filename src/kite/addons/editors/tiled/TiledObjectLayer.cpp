/*
 * Reads an object layer and its objects. The base init must run first, since each object looks up
 * the default type and the map through this layer while it is being built.
 */
#include "kite/addons/editors/tiled/TiledObjectLayer.h"

#include "kite/util/KtColor.h"

namespace kite::addons::editors::tiled {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

void TiledObjectLayer::init(const XmlElement& source, const Ref<TiledMap>& map) {
  TiledLayer::init(source, map);
  type = TiledLayerType::OBJECT;
  // Running init again starts from an empty list and no colour.
  objects.clear();
  color = 0;
  if (auto text = source.optionalAttribute("color"))
    if (auto parsed = kite::util::KtColor::fromString(*text)) color = static_cast<int32_t>(*parsed);
  loadObjects(source);
}

void TiledObjectLayer::loadObjects(const XmlElement& source) {
  auto self = this->self<TiledObjectLayer>();
  for (const XmlElement& object : source.elements("object"))
    objects.push_back(make<TiledObject>(object, self));
}

}  // namespace kite::addons::editors::tiled
