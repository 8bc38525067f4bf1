// The TMX map reader over arbitrary bytes: the map, its tile sets and layers, and every tile
// layer's data decoded. A reader must end with its model or a vellum::core::Error; any other
// exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kite/addons/editors/tiled/TiledMap.h"
#include "kite/addons/editors/tiled/TiledObjectLayer.h"
#include "kite/addons/editors/tiled/TiledTileLayer.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kite::addons::editors::tiled;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto document = vellum::xml::XmlElement::parse(text, "fuzz.tmx");
    auto map = vellum::core::make<TiledMap>(document, std::string("fuzz:assets/maps/"));
    for (const auto& set : map->tilesetArray) {
      set->getRect(set->numTiles);
      set->getPropertiesByGid(set->firstGID);
      set->getImageSourceByGid(set->firstGID);
    }
    for (const auto& layer : map->layers) {
      if (auto tiles = std::dynamic_pointer_cast<TiledTileLayer>(layer)) {
        try {
          for (int32_t gid : tiles->get_tileArray()) map->getGidOwner(gid);
        } catch (const vellum::core::Error&) {
        }
      } else if (auto objects = std::dynamic_pointer_cast<TiledObjectLayer>(layer)) {
        for (const auto& object : objects->objects)
          if (object->points)
            for (const auto& point : *object->points) point->put();
      }
    }
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
