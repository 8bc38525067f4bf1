// The overworld's Tiled map turned into display objects over any TMX text, with images served
// from memory (one of them over the packing limit), and the touch-hide parsing of "show_range"
// texts and feature entries over any text. getLayers must end with its layers or a
// vellum::core::Error; an atlas never grows past its limits, so memory stays linear in the map.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "kite/addons/editors/tiled/TiledMap.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/ui/WorldMap.h"
#include "vexil/util/OverworldTiledMap.h"

namespace {

using vellum::core::make;
using vellum::display::BitmapData;

// The images a map may name below "fuzz/", kept for the whole run.
void images() {
  static bool done = false;
  if (done) return;
  done = true;
  auto lib = make<loom::AssetLibrary>();
  auto add = [&](const std::string& id, int32_t w, int32_t h) {
    auto b = make<BitmapData>(w, h, true, 0xFF336699u);
    lib->entries[id] = {"IMAGE", b->encode(b->rect()), ""};
  };
  add("fuzz/a.png", 16, 16);
  add("fuzz/b.png", 40, 60);
  add("fuzz/wide.png", 1100, 4);
  add("fuzz/big.png", 700, 700);
  loom::Assets::registerLibrary("default", lib);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::OverworldTiledMap;
  using com::corvanta::vexil::WorldMap;
  images();
  const std::string text = fuzz::text(data, size);
  for (int32_t node : {-1, 0, 3, 7, 9})
    WorldMap::inShowRange(text, node);
  WorldMap::isTouchHideEntry(text);
  try {
    auto document = vellum::xml::XmlElement::parse(text, "fuzz.tmx");
    auto map = make<OverworldTiledMap>(document, std::string("fuzz/"));
    auto layers = map->getLayers();
    if (map->widthInPixels < 0 || map->heightInPixels < 0) fuzz::broken("a negative terrain size");
    for (const auto& [name, list] : map->atlases)
      for (const auto& atlas : list)
        if (atlas && (atlas->get_width() > atlas->maxWidth || atlas->get_height() > atlas->maxHeight))
          fuzz::broken("an atlas past its limits");
    for (const auto& layer : layers)
      if (layer) layer->destroy();
    map->disposeAtlases();
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
