// An external TMX tile set (a ".tsx" file) over arbitrary bytes, as a map loads it: a map of
// two references to the file (first gids 1 and 5) and a layer using both; the owner of every
// cell is resolved. A reader must end with its model or a vellum::core::Error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kite/addons/editors/tiled/TiledMap.h"
#include "kite/addons/editors/tiled/TiledTileLayer.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

namespace {

const char* MAP =
    "<map version=\"1.0\" orientation=\"orthogonal\" width=\"4\" height=\"2\" tilewidth=\"8\" "
    "tileheight=\"8\"><tileset firstgid=\"1\" source=\"set.tsx\"/>"
    "<tileset firstgid=\"5\" source=\"set.tsx\"/>"
    "<layer name=\"ground\" width=\"4\" height=\"2\"><data encoding=\"csv\">"
    "0,1,2,3,\n4,5,6,2147483647</data></layer></map>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kite::addons::editors::tiled;
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots.push_back("/nonexistent-fuzz-root");
  library->entries["assets/maps/set.tsx"] = {"TEXT", std::vector<uint8_t>(data, data + size), ""};
  loom::Assets::registerLibrary("default", library);
  try {
    auto document = vellum::xml::XmlElement::parse(MAP, "fuzz.tmx");
    auto map = vellum::core::make<TiledMap>(document, std::string("assets/maps/"));
    for (const auto& set : map->tilesetArray) {
      set->getRect(set->numTiles);
      set->getPropertiesByGid(set->firstGID);
      set->getImageSourceByGid(set->firstGID);
    }
    for (const auto& layer : map->layers)
      if (auto tiles = std::dynamic_pointer_cast<TiledTileLayer>(layer))
        for (int32_t gid : tiles->get_tileArray()) map->getGidOwner(gid);
  } catch (const vellum::core::Error&) {
  }
  loom::Assets::unregisterLibrary("default");
  return 0;
}
