// The battle's shapes, each built and drawn once through an 800 x 600 camera in blit mode (µs):
// a 300-pixel lightning bolt of thickness 2 with three halo colours against the same bolt with
// its core alone, and a range ring of radius 150 (a rasterised quarter and cached outline images)
// (with and without its outline) against the engine's circle of the same radius rasterised whole.

#include <benchmark/benchmark.h>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/display/shapes/KtShapeCircle.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/core/Dynamic.h"
#include "vexil/effects/VEXILLightning.h"
#include "vexil/effects/VEXILShapeDonut.h"

using com::corvanta::vexil::VEXILLightning;
using com::corvanta::vexil::VEXILShapeDonut;
using kite::KtG;
using kite::addons::display::shapes::KtShape;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

struct View {
  View() {
    loom::Assets::initialize();
    KtG::height = 600;
    KtG::renderTile = false;
    KtG::renderBlit = true;
    camera = make<kite::KtCamera>(0.0, 0.0, 800, 600, 1.0);
    camera->totalScaleX = camera->totalScaleY = 1;
    KtG::cameras->reset(camera);
    KtG::random->set_initialSeed(42);
  }
  Ref<kite::KtCamera> camera;
};

Ref<vellum::core::DynamicMap> boltStyle(bool halo) {
  auto s = Dynamic::map();
  s->set("thickness", 2);
  s->set("color", static_cast<int32_t>(0xFFFFFFFFu));
  auto list = Dynamic::array();
  if (halo)
    for (uint32_t c : {0xFF88AAEEu, 0xFF5555CCu, 0xFF334488u}) list->emplace_back(static_cast<int32_t>(c));
  s->set("halo_colors", Dynamic(list));
  return s;
}

void bolt(benchmark::State& state, bool halo) {
  View view;
  for (auto _ : state) {
    auto b = make<VEXILLightning>(100.0, 300.0, make<kite::math::KtPoint>(0.0, 0.0),
                                  make<kite::math::KtPoint>(300.0, 0.0), boltStyle(halo), true);
    b->draw();
    benchmark::DoNotOptimize(b->get_pixels());
    b->destroy();
  }
}

void BM_Bolt300ThreeHalos(benchmark::State& state) { bolt(state, true); }
void BM_Bolt300CoreOnly(benchmark::State& state) { bolt(state, false); }

void ring(benchmark::State& state, uint32_t lineColor) {
  View view;
  for (auto _ : state) {
    auto ring = make<VEXILShapeDonut>(0.0, 0.0, 150.0, 0.0, KtShape::makeLineStyle(2, lineColor), 0x26FFFFFFu);
    ring->set_x(250);
    ring->set_y(150);
    ring->draw();
    benchmark::DoNotOptimize(ring->quadSE->get_pixels());
    ring->destroy();
  }
}

void BM_Ring150(benchmark::State& state) { ring(state, 0xBFFFFFFFu); }
// The same ring with a clear outline colour: its fill quadrants alone.
void BM_Ring150FillOnly(benchmark::State& state) { ring(state, 0x00FFFFFFu); }

void BM_Circle150Whole(benchmark::State& state) {
  View view;
  for (auto _ : state) {
    auto circle = make<kite::addons::display::shapes::KtShapeCircle>(
        250.0, 150.0, 150.0, KtShape::makeLineStyle(2, 0xBFFFFFFFu), 0x26FFFFFFu);
    circle->draw();
    benchmark::DoNotOptimize(circle->get_pixels());
    circle->destroy();
  }
}

}  // namespace

BENCHMARK(BM_Bolt300ThreeHalos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bolt300CoreOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ring150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ring150FillOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Circle150Whole)->Unit(benchmark::kMicrosecond);
