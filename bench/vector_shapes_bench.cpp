// The engine's vector shapes redrawn in place (µs a redraw): a ring 600 pixels across (radius
// 300, hole 150, thickness 2), whose hole is cut through a temporary bitmap's channels, and a
// lightning bolt of 128 segments (displacement 100, detail 1) with its three glow halos.

#include <benchmark/benchmark.h>

#include "kite/KtG.h"
#include "kite/addons/display/shapes/KtShapeDonut.h"
#include "kite/addons/display/shapes/KtShapeLightning.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Dynamic.h"
#include "vellum/display/BitmapData.h"

using kite::KtG;
using kite::addons::display::shapes::KtShape;
using kite::addons::display::shapes::KtShapeDonut;
using kite::addons::display::shapes::KtShapeLightning;
using vellum::core::Dynamic;
using vellum::core::make;

namespace {

void BM_Ring600Redraw(benchmark::State& state) {
  auto ring = make<KtShapeDonut>(0.0, 0.0, 300.0, 150.0, KtShape::makeLineStyle(2, 0xBFFFFFFFu),
                                 0x26FFFFFFu);
  ring->redrawShape();
  for (auto _ : state) {
    ring->redrawShape();
    benchmark::DoNotOptimize(ring->get_pixels());
  }
  ring->destroy();
}

void BM_Bolt128HaloRedraw(benchmark::State& state) {
  KtG::random->set_initialSeed(42);
  auto style = Dynamic::map();
  style->set("thickness", 2);
  style->set("color", static_cast<int32_t>(0xFFFFFFFFu));
  style->set("displacement", 100);
  auto bolt = make<KtShapeLightning>(0.0, 0.0, make<kite::math::KtPoint>(0.0, 0.0),
                                     make<kite::math::KtPoint>(300.0, 60.0), style);
  if (bolt->list_segs.size() != 128) state.SkipWithError("the bolt is not 128 segments");
  bolt->redrawShape();
  for (auto _ : state) {
    bolt->redrawShape();
    benchmark::DoNotOptimize(bolt->get_pixels());
  }
  bolt->destroy();
}

}  // namespace

BENCHMARK(BM_Ring600Redraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bolt128HaloRedraw)->Unit(benchmark::kMicrosecond);
