// The battlefield's frame draw: 300 battle sprites and 300 shadows added in shuffled order,
// a few moving every frame, depth-sorted and drawn through one 800 × 600 camera in blit mode.
// Reported per frame with the heap allocations of a warm frame. The peer draws the same
// sprites from one plain group without sorting.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "CountingAllocator.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "vellum/display/BitmapData.h"
#include "vexil/battle/BattleField.h"
#include "vexil/creatures/VEXILEntitySprite.h"

using com::corvanta::vexil::BattleField;
using com::corvanta::vexil::VEXILEntitySprite;
using kite::KtCamera;
using kite::KtG;
using kite::KtSprite;
using vellum::core::make;
using vellum::core::Ref;

namespace {

constexpr int N = 300;

struct Scene {
  Ref<KtCamera> camera;
  Ref<BattleField> field;
  Ref<BattleField::Group> plain;
  std::vector<Ref<VEXILEntitySprite>> entities;
  std::vector<Ref<KtSprite>> shadows;

  Scene() {
    KtG::renderTile = false;
    KtG::renderBlit = true;
    camera = make<KtCamera>(0.0, 0.0, 800, 600, 1.0);
    camera->totalScaleX = camera->totalScaleY = 1;
    KtG::cameras->reset(camera);
    auto body = kite::graphics::KtGraphic::fromBitmapData(
        make<vellum::display::BitmapData>(24, 32, true, 0xFF668844u), false, "bench-body");
    auto shade = kite::graphics::KtGraphic::fromBitmapData(
        make<vellum::display::BitmapData>(24, 8, true, 0x80000000u), false, "bench-shadow");
    field = make<BattleField>();
    field->_entities = make<kite::group::KtTypedGroup<VEXILEntitySprite>>(0);
    field->_shadows = make<kite::group::KtTypedGroup<KtSprite>>(0);
    field->add(field->_shadows);
    field->add(field->_entities);
    plain = make<BattleField::Group>(0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> px(0, 776), py(0, 568);
    for (int i = 0; i < N; ++i) {
      auto e = make<VEXILEntitySprite>(px(rng), py(rng));
      e->loadGraphic(body);
      e->sortLayer = i % 3;
      entities.push_back(e);
      auto s = make<KtSprite>(e->x, e->y + 28);
      s->loadGraphic(shade);
      shadows.push_back(s);
    }
    std::shuffle(entities.begin(), entities.end(), rng);
    std::shuffle(shadows.begin(), shadows.end(), rng);
    for (auto& e : entities) field->addEntity(e);
    for (auto& s : shadows) field->addShadow(s);
    for (auto& s : shadows) plain->add(s);
    for (auto& e : entities) plain->add(e);
  }
  ~Scene() {
    field->destroy();
    plain->destroy();
    KtG::cameras->reset();
  }
  // Ten sprites and their shadows walk down a pixel, so every frame sorts some change.
  void step(int64_t frame) {
    for (int k = 0; k < 10; ++k) {
      const size_t i = size_t((frame * 10 + k) % N);
      entities[i]->y += 1;
      shadows[i]->y += 1;
    }
  }
};

void run(benchmark::State& state, bool sorted) {
  Scene scene;
  // Warm: the merge buffers and the camera's buffer exist after the first frames.
  for (int64_t f = 0; f < 4; ++f) sorted ? scene.field->draw() : scene.plain->draw();
  int64_t frame = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    scene.step(frame++);
    const uint64_t before = countingAllocator::allocations.load();
    sorted ? scene.field->draw() : scene.plain->draw();
    allocations += countingAllocator::allocations.load() - before;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frame));
}

void BM_BattleFieldDraw(benchmark::State& state) { run(state, true); }
void BM_PlainGroupDrawPeer(benchmark::State& state) { run(state, false); }

BENCHMARK(BM_BattleFieldDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainGroupDrawPeer)->Unit(benchmark::kMicrosecond);

}  // namespace
