// The world map's node reader over any index text: nodes with their sprites, rewards set by
// name, progress entries pointing anywhere, towns and tutorials. It must end with its nodes
// and towns or a vellum::core::Error, and a failed read leaves the view and the hub as they
// were.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "kite/graphics/KtGraphic.h"
#include "vellum/core/Trace.h"
#include "vexil/app/Main.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/ui/WorldMap.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringIntPair.h"

namespace {

using com::corvanta::vexil::OmniData;
using vellum::core::make;
using vellum::core::Ref;

// The spheres in the bitmap cache under their paths, kept for the whole run.
void spheres() {
  static std::vector<Ref<kite::graphics::KtGraphic>> kept;
  if (!kept.empty()) return;
  for (const char* name : {"red", "blue", "gold", "purple", "black"}) {
    auto bitmap = make<vellum::display::BitmapData>(8, 32, true, 0xFF336699u);
    kept.push_back(kite::graphics::KtGraphic::fromBitmapData(
        bitmap, false, std::string("assets/gfx/_orig/worldmap/") + name + "sphere.png"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  spheres();
  vellum::core::Trace::set([](const vellum::core::Dynamic&, const vellum::core::Trace::PosInfos*) {});
  auto hub = make<OmniData>();
  hub->GRAPHICS = make<GraphicStyleData>();
  auto progress = make<GameProgress>();
  // Entries that name nodes the text may or may not hold.
  progress->visiblePearls = {0, 1, 2, -1, 4095};
  progress->pearlsDisabled = {"a", ""};
  progress->pearlEasyProgress = {make<StructIntIntPair>(0, 1), make<StructIntIntPair>(3, 2)};
  progress->pearlConnections = {make<StructIntIntPair>(0, 1), make<StructIntIntPair>(1, 9)};
  hub->gameProgress_normal = progress;
  hub->list_map_pearls = std::make_shared<std::vector<Ref<StructStringIntPair>>>();
  auto entry = make<StructStringIntPair>();
  entry->str = "a";
  entry->val = 1;
  hub->list_map_pearls->push_back(entry);
  const auto oldHub = OmniData::OMNI;
  OmniData::OMNI = hub;
  auto map = make<WorldMap>(1.5, 20, 1.0);
  map->pearls = std::make_shared<WorldMap::Pearls>();
  const std::string body = fuzz::text(data, size);
  for (bool plus : {false, true}) {
    hub->PLAY_PLUS = plus;
    const auto towns = hub->list_towns;
    const size_t nodes = map->pearls->size();
    bool read = false;
    fuzz::guarded([&] {
      map->loadPearlsFrom(body, "index.xml");
      read = true;
    });
    if (!read && (hub->list_towns != towns || map->pearls->size() != nodes))
      fuzz::broken("a failed read changed the view or the hub");
    if (read && !hub->list_towns) fuzz::broken("a read left no town list");
  }
  map->destroy();
  OmniData::OMNI = oldHub;
  vellum::core::Trace::set(nullptr);
  return 0;
}
