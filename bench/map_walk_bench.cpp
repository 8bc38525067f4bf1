// The hero's walk on the world map over a grid of 25 x 20 = 500 nodes, each linked to its four
// neighbours: `getPath` from one corner to the other (every node queued once, 43 links) and
// from a node to its neighbour, and one direction press (`tryMoveMapMarker` to the right from
// the middle node: every shown node tested for the bearing, the linked ones scored). Reports
// µs per call.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kite/math/KtPoint.h"
#include "vexil/data/MapPearl.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/ui/WorldMap.h"

namespace {

using namespace com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

constexpr int32_t W = 25, H = 20;

// The press ends with the winner noted instead of a walk.
class PressScreen : public State_Overworld {
 public:
  Ref<MapPearl> chosen;
  void clickPearl(const Ref<MapPearl>& p) override { chosen = p; }
};

Ref<PressScreen> grid() {
  auto s = make<PressScreen>();
  s->_map = make<WorldMap>();
  s->_map->pearls = std::make_shared<WorldMap::Pearls>();
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      auto p = make<MapPearl>();
      p->id = y * W + x;
      p->mapCoords = make<kite::math::KtPoint>(x * 40.0, y * 40.0);
      p->isVisible = true;
      (*s->_map->pearls)[p->id] = p;
    }
  auto& pearls = *s->_map->pearls;
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      if (x + 1 < W) pearls[y * W + x]->addAdjacentPearl(pearls[y * W + x + 1]);
      if (y + 1 < H) pearls[y * W + x]->addAdjacentPearl(pearls[(y + 1) * W + x]);
    }
  return s;
}

void BM_GetPathCornerToCorner(benchmark::State& state) {
  auto s = grid();
  auto from = s->_map->pearls->at(0), to = s->_map->pearls->at(W * H - 1);
  size_t links = 0;
  for (auto _ : state) {
    auto path = s->getPath(from, to);
    links = path.size();
    benchmark::DoNotOptimize(path);
  }
  if (links != W + H - 2) state.SkipWithError("the path is not the shortest");
}
BENCHMARK(BM_GetPathCornerToCorner)->Unit(benchmark::kMicrosecond);

void BM_GetPathNeighbour(benchmark::State& state) {
  auto s = grid();
  auto from = s->_map->pearls->at(0), to = s->_map->pearls->at(1);
  for (auto _ : state) benchmark::DoNotOptimize(s->getPath(from, to));
}
BENCHMARK(BM_GetPathNeighbour)->Unit(benchmark::kMicrosecond);

void BM_DirectionPress(benchmark::State& state) {
  auto s = grid();
  const int32_t middle = (H / 2) * W + W / 2;
  s->curr_pearl = s->_map->pearls->at(middle);
  for (auto _ : state) {
    s->chosen = nullptr;
    s->tryMoveMapMarker(1, 0);
    benchmark::DoNotOptimize(s->chosen);
  }
  if (!s->chosen || s->chosen->id != middle + 1) state.SkipWithError("the press chose wrongly");
}
BENCHMARK(BM_DirectionPress)->Unit(benchmark::kMicrosecond);

}  // namespace
