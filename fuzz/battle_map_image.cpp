// The battle map image steps over arbitrary bytes: a 4-byte header gives the map's size, the
// battlefield's border, the padding and the tileset style, the rest is the map's PNG. The
// picture goes through preProcessPng and processPng with a default layer, two tile layers, a
// tweak with a feature and a start location, over tile art made here, as the battlefield's load
// runs them. Everything must end in tile maps or a vellum::core::Error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"

namespace {

using namespace com::corvanta::vexil;
using vellum::core::make;

void addSheet(loom::AssetLibrary& lib, const std::string& id, int32_t w, int32_t h) {
  auto b = make<vellum::display::BitmapData>(w, h, true, 0xFF336699u);
  lib.entries[id] = {"IMAGE", b->encode(b->rect()), ""};
}

// The hub and the art, once.
bool setUp() {
  auto hub = make<OmniData>();
  hub->GRAPHICS = make<GraphicStyleData>();
  hub->GRAPHICS->addHeight("square", 32);
  hub->GRAPHICS->addHeight("tile", 32);
  hub->index = make<IndexData>(
      vellum::xml::XmlElement::parse(
          "<index><battle><tiles_per_square value=\"2\"/><tileset_style value=\"ev2\"/>"
          "<casual hp=\"1\" atk=\"1\"/><terrain><legal><type id=\"meadow\"/></legal></terrain>"
          "</battle></index>",
          "index.xml")
          .firstElement());
  OmniData::OMNI = hub;
  auto lib = make<loom::AssetLibrary>();
  const std::string tiles = "assets/gfx/_orig/tiles/";
  addSheet(*lib, tiles + "tile_meadow.png", 32, 32);
  addSheet(*lib, tiles + "tile_gravel.png", 96, 576);
  addSheet(*lib, tiles + "tile_stone.png", 512, 32);
  addSheet(*lib, tiles + "doodad_meadow.png", 128, 32);
  addSheet(*lib, tiles + "doodad_stone.png", 64, 32);
  addSheet(*lib, tiles + "feature_cairn_0.png", 32, 32);
  addSheet(*lib, tiles + "feature_cairn_1.png", 32, 32);
  loom::Assets::registerLibrary("default", lib);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  (void)ready;
  if (size < 4) return 0;
  const int32_t mapW = 1 + data[0] % 24, mapH = 1 + data[1] % 16;
  const int32_t bfW = mapW + (data[2] & 7), bfH = mapH + ((data[2] >> 3) & 7);
  const bool ev2 = (data[2] & 0x40) != 0;
  auto padding = make<MapPadding>();
  padding->left = data[3] & 3;
  padding->right = (data[3] >> 2) & 3;
  padding->top = (data[3] >> 4) & 3;
  padding->bottom = (data[3] >> 6) & 3;
  std::vector<uint8_t> png(data + 4, data + size);
  fuzz::guarded([&] {
    auto image = vellum::display::BitmapData::fromBytes(png);
    if (!image) return;
    BattleFieldUtility::Layers layers = {
        make<MapTileLayer>(0u, "assets/gfx/tiles/tile_meadow.png", -1, 1, 1, 0xFF400040u, 1.0),
        make<MapTileLayer>(0xFFC8A060u, "assets/gfx/tiles/tile_gravel.png", 0, 1, 0, 0xFF8C7040u,
                           0.5),
        make<MapTileLayer>(0xFF606060u, "assets/gfx/tiles/tile_stone.png", 1, 2, 0, 0xFF404040u,
                           1.0)};
    auto tweak = make<MapTweak>();
    tweak->rgb = 0xFFFF8000u;
    tweak->look = 0xFFC8A060u;
    tweak->feature = "cairn";
    BattleFieldUtility::Locations starts = {make<MapLoc>(0, 0, MapLoc::START, "a"), nullptr};
    auto bordered =
        BattleFieldUtility::preProcessPng(image, bfW, bfH, mapW, mapH, layers, padding, "fuzz.png");
    auto built = BattleFieldUtility::processPng(*bordered, (bfW - mapW) / 2, (bfH - mapH) / 2,
                                                bfW * 2, bfH * 2, 16, 16, 2, layers, true,
                                                ev2 ? "ev2" : "ev1", {tweak}, &starts, "fuzz.png");
    if (built.tileMaps.size() != layers.size()) fuzz::broken("a tile map per layer");
  });
  kite::KtG::bitmap->clearCache();
  return 0;
}
