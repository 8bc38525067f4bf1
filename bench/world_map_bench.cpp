// The world map's build in the original art: `WorldMap::init` (nodes, towns, the four terrain
// layers auto-tiled and packed into one atlas, stars, marker and dots) over the sample terrain
// of 40 x 30 cells with the road fixture's four nodes, and over the same terrain laid 2 x 2,
// four times its size (80 x 60). The bitmap cache is emptied between runs, outside the timing,
// so each run scales and packs every tile set again. Reports ms per build.
// BM_WorldMapInitTiledHd builds the sample Tiled overworld in the HD style the same way: the
// map read, its props packed into their atlases, the tile strips joined, the twelve base
// pieces of level 0_50 and the features and touch-hide roof of a later visit.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchCounters.h"
#include "kite/KtG.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Dynamic.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vexil/app/Main.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/ui/WorldMap.h"
#include "vexil/util/StructIntIntPair.h"

namespace {

using namespace com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

const char* const TERRAINS[] = {"grass", "water", "forest", "road"};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void emptyCache() {
  auto& cache = *kite::KtG::bitmap;
  std::vector<std::string> keys;
  for (const auto& entry : *cache._cache) keys.push_back(entry.first);
  for (const auto& key : keys) cache.removeByKey(key);
}

// The shipped content, the road fixture as the index and, for `times` 2, each layer image laid
// 2 x 2 in its place.
Ref<loom::AssetLibrary> library(int times) {
  auto lib = make<loom::AssetLibrary>();
  const std::string root = std::string(EV_SOURCE_DIR) + "/assets";
  lib->roots.push_back(root);
  std::string index = readFile(std::string(EV_SOURCE_DIR) + "/tests/data/worldmap/road.xml");
  // The larger map's values have names of their own: the asset cache keeps the images it
  // read by id. Their tile sets are the sample's files.
  const std::string suffix = times > 1 ? "_x" + std::to_string(times) : "";
  if (times > 1)
    for (const char* t : TERRAINS) {
      const std::string plain = std::string("\"") + t + "\"";
      for (size_t at = index.find(plain); at != std::string::npos; at = index.find(plain, at + 1))
        index.replace(at, plain.size(), "\"" + std::string(t) + suffix + "\"");
      lib->entries[std::string("assets/gfx/_orig/tiles/tile_overworld_") + t + suffix + ".png"] = {
          "IMAGE", {}, root + "/gfx/_orig/tiles/tile_overworld_" + t + ".png"};
    }
  lib->entries["assets/maps/index.xml"] = {"TEXT", std::vector<uint8_t>(index.begin(), index.end()), ""};
  if (times > 1)
    for (const char* t : TERRAINS) {
      const std::string id = std::string("assets/maps/overworld_") + t + suffix + ".png";
      auto one = BitmapData::fromFile(root + "/maps/overworld_" + t + ".png");
      auto big = make<BitmapData>(one->width() * times, one->height() * times, true, 0u);
      for (int y = 0; y < times; ++y)
        for (int x = 0; x < times; ++x)
          big->copyPixels(*one, one->rect(), vellum::geom::Point(x * one->width(), y * one->height()));
      lib->entries[id] = {"IMAGE", big->encode(big->rect()), ""};
    }
  return lib;
}

// The counters of every row (BenchCounters.h).
const std::vector<const char*> COUNTERS = {"layers", "map_px_wide"};

void BM_WorldMapInitOriginal(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  const auto oldLibrary = loom::Assets::getLibrary("default");
  loom::Assets::registerLibrary("default", library(times));
  const auto oldHub = OmniData::OMNI;
  auto hub = make<OmniData>();
  OmniData::OMNI = hub;
  hub->GRAPHICS = make<GraphicStyleData>();
  hub->GRAPHICS->addHeight("overworld_feature_hd", 2);
  auto tree = vellum::core::Dynamic::map(), video = vellum::core::Dynamic::map(),
       graphics = vellum::core::Dynamic::map();
  graphics->set("sprites", "original");
  video->set("graphics", vellum::core::Dynamic(graphics));
  tree->set("video", vellum::core::Dynamic(video));
  hub->options = make<OptionsData>(vellum::core::Dynamic(tree));
  auto progress = make<GameProgress>();
  hub->gameProgress_normal = progress;
  progress->visiblePearls = {0, 1, 2, 3};
  for (int i = 0; i < 3; ++i) progress->pearlConnections.push_back(make<StructIntIntPair>(i, i + 1));
  progress->unlockTownCutscene("millbrook", "millbrook_flood");
  double width = 0;
  for (auto _ : state) {
    auto m = make<WorldMap>(1.0, 20, 1.0);
    m->init(false);
    width = m->map_width;
    state.PauseTiming();
    m->destroy();
    emptyCache();
    state.ResumeTiming();
  }
  state.counters["map_px_wide"] = width;
  OmniData::OMNI = oldHub;
  if (oldLibrary)
    loom::Assets::registerLibrary("default", oldLibrary);
  else
    loom::Assets::unregisterLibrary("default");
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_WorldMapInitOriginal)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_WorldMapInitTiledHd(benchmark::State& state) {
  const auto oldLibrary = loom::Assets::getLibrary("default");
  auto lib = make<loom::AssetLibrary>();
  lib->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
  loom::Assets::registerLibrary("default", lib);
  const auto oldHub = OmniData::OMNI;
  auto hub = make<OmniData>();
  OmniData::OMNI = hub;
  hub->GRAPHICS = make<GraphicStyleData>();
  hub->GRAPHICS->addHeight("overworld_feature_hd", 2);
  hub->index = make<IndexData>();
  hub->index->terrainWidth = 2544;
  hub->index->terrainHeight = 1432;
  auto tree = vellum::core::Dynamic::map(), video = vellum::core::Dynamic::map(),
       graphics = vellum::core::Dynamic::map();
  graphics->set("sprites", "hd");
  video->set("graphics", vellum::core::Dynamic(graphics));
  tree->set("video", vellum::core::Dynamic(video));
  hub->options = make<OptionsData>(vellum::core::Dynamic(tree));
  auto progress = make<GameProgress>();
  hub->gameProgress_normal = progress;
  progress->list_features_shown = {"bridge:425:178:false:false:", "roof:172:118:false:true:0-1"};
  double layers = 0;
  for (auto _ : state) {
    auto m = make<WorldMap>(1.0, 20, 1.0);
    m->init(false);
    layers = static_cast<double>(m->_mapLayers.size());
    state.PauseTiming();
    m->destroy();
    emptyCache();
    state.ResumeTiming();
  }
  state.counters["layers"] = layers;
  OmniData::OMNI = oldHub;
  if (oldLibrary)
    loom::Assets::registerLibrary("default", oldLibrary);
  else
    loom::Assets::unregisterLibrary("default");
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_WorldMapInitTiledHd)->Unit(benchmark::kMillisecond);

}  // namespace
