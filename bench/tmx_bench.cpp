// The TMX reader's cell resolution: a 512 x 512 base64 layer (every fourth cell empty, the
// others spread over all tile sets) read from a map of 1 and of 1,000 tile sets of 16 tiles.
// Each run builds the map model from the parsed document and decodes the layer, so the
// owner of every cell is looked up. The two rows should cost about the same.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kite/addons/editors/tiled/TiledData.h"
#include "kite/addons/editors/tiled/TiledMap.h"
#include "kite/addons/editors/tiled/TiledTileLayer.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

namespace {

using kite::addons::editors::tiled::TiledMap;
using kite::addons::editors::tiled::TiledTileLayer;

constexpr int32_t SIDE = 512;
constexpr int32_t TILES_PER_SET = 16;

std::string mapText(int32_t sets) {
  std::string text = "<map width='" + std::to_string(SIDE) + "' height='" + std::to_string(SIDE) +
                     "' tilewidth='8' tileheight='8'>";
  for (int32_t i = 0; i < sets; ++i)
    text += "<tileset firstgid='" + std::to_string(1 + i * TILES_PER_SET) + "' name='s" +
            std::to_string(i) + "' tilewidth='8' tileheight='8'><image source='s.png' width='" +
            std::to_string(8 * TILES_PER_SET) + "' height='8'/></tileset>";
  std::vector<uint32_t> gids;
  gids.reserve(size_t{SIDE} * SIDE);
  const uint32_t range = static_cast<uint32_t>(sets) * TILES_PER_SET;
  for (uint32_t i = 0; i < uint32_t{SIDE} * SIDE; ++i)
    gids.push_back(i % 4 == 0 ? 0 : 1 + (i * 2654435761u) % range);
  return text + "<layer name='ground' width='" + std::to_string(SIDE) + "' height='" +
         std::to_string(SIDE) + "'><data encoding='base64'>" + kite::test::tiled::base64(kite::test::tiled::cells(gids)) +
         "</data></layer></map>";
}

void BM_TmxLayerOfTileSets(benchmark::State& state) {
  const auto document = vellum::xml::XmlElement::parse(mapText(static_cast<int32_t>(state.range(0))),
                                                       "bench.tmx");
  for (auto _ : state) {
    auto map = vellum::core::make<TiledMap>(document);
    auto layer = std::dynamic_pointer_cast<TiledTileLayer>(map->layers.at(0));
    benchmark::DoNotOptimize(layer->get_tileArray().data());
  }
  state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}
BENCHMARK(BM_TmxLayerOfTileSets)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
