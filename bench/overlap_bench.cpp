// The hub's overlap query over two groups of 1000 moving objects (quad tree), next to a plain
// all-pairs loop over the same boxes, and the atlas packer on 500 random rectangles with the
// fill ratio it reaches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "BenchCounters.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/graphics/atlas/KtAtlas.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/display/BitmapData.h"

using kite::KtG;
using kite::KtObject;
using kite::graphics::atlas::KtAtlas;
using kite::group::KtTypedGroup;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// Objects in each group, so a swarm holds 2000 in all and the plain loop tests 1000 × 1000 pairs a
// step.
constexpr int OBJECTS = 1000;
constexpr double STEP = 1.0 / 60;

// The fixed seed gives each row that builds a swarm the same starting boxes and speeds, so their
// figures can be compared.
struct Swarm {
  Ref<KtTypedGroup<KtObject>> a = make<KtTypedGroup<KtObject>>();
  Ref<KtTypedGroup<KtObject>> b = make<KtTypedGroup<KtObject>>();
  // Raw pointers to objects that the two groups keep alive. The first OBJECTS entries belong to
  // `a` and the rest to `b`; the all-pairs row splits the list by that order.
  std::vector<KtObject*> all;

  Swarm() {
    std::mt19937 rng(1234);
    // Positions are top-left corners, so 792 and 592 leave room for the 8-pixel box. Speeds are in
    // pixels per second: 120 moves a box 2 pixels a step.
    std::uniform_real_distribution<double> px(0, 792), py(0, 592), v(-120, 120);
    for (auto* g : {&a, &b}) {
      for (int i = 0; i < OBJECTS; ++i) {
        auto o = make<KtObject>(px(rng), py(rng), 8, 8);
        o->velocity->set(v(rng), v(rng));
        (*g)->add(o);
        all.push_back(o.get());
      }
    }
  }

  // One step of motion, bouncing off the edges of an 800 × 600 game.
  void step() {
    for (KtObject* o : all) {
      // The old position must be stored before the move, because the swept boxes are built from
      // `last` and the new position.
      o->last->set(o->x, o->y);
      double nx = o->x + o->velocity->x * STEP, ny = o->y + o->velocity->y * STEP;
      // The velocity turns for the next step while the clamp below holds this one at the edge:
      // from x = 791 at speed 120, nx is 793, so x becomes 792 and the next step goes to 790.
      if (nx < 0 || nx > 792) o->velocity->set_x(-o->velocity->x);
      if (ny < 0 || ny > 592) o->velocity->set_y(-o->velocity->y);
      o->set_x(std::clamp(nx, 0.0, 792.0));
      o->set_y(std::clamp(ny, 0.0, 592.0));
    }
  }
};

void worldOf800x600() {
  // A margin of 10 pixels on every side of the game, so boxes resting against an edge still lie
  // inside the world.
  KtG::worldBounds->set(-10, -10, 820, 620);
  KtG::worldDivisions = 6;
}

// The counters of every row (BenchCounters.h).
const std::vector<const char*> COUNTERS = {"atlasPixels", "fill", "imagePixels", "pairs/query", "refused"};

void BM_OverlapTwoGroups(benchmark::State& state) {
  worldOf800x600();
  Swarm swarm;
  int64_t pairs = 0;
  // Runs once for each reported pair and adds up over all iterations; the division by the
  // iteration count below gives the mean for one query.
  KtG::OverlapNotify notify = [&](const Ref<KtObject>&, const Ref<KtObject>&) { ++pairs; };
  for (auto _ : state) {
    // The motion is timed too, as it is in the collide and all-pairs rows, so it weighs equally on
    // each.
    swarm.step();
    benchmark::DoNotOptimize(KtG::overlap(swarm.a, swarm.b, notify));
  }
  state.counters["pairs/query"] =
      benchmark::Counter(static_cast<double>(pairs) / static_cast<double>(state.iterations()));
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_OverlapTwoGroups)->Unit(benchmark::kMicrosecond);

void BM_CollideTwoGroups(benchmark::State& state) {
  worldOf800x600();
  Swarm swarm;
  for (auto _ : state) {
    swarm.step();
    benchmark::DoNotOptimize(KtG::collide(swarm.a, swarm.b));
  }
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_CollideTwoGroups)->Unit(benchmark::kMicrosecond);

// Peer: every A box against every B box with the same swept-box test, no tree.
void BM_AllPairsTwoGroups(benchmark::State& state) {
  Swarm swarm;
  std::vector<KtObject*> a(swarm.all.begin(), swarm.all.begin() + OBJECTS);
  std::vector<KtObject*> b(swarm.all.begin() + OBJECTS, swarm.all.end());
  int64_t pairs = 0;
  // The smallest box covering both the old and the new place: an 8-wide object going from x = 10
  // to 12 gives x = 10 and width 10.
  auto hull = [](KtObject* o, double& x, double& y, double& w, double& h) {
    x = std::min(o->x, o->last->x);
    y = std::min(o->y, o->last->y);
    w = o->get_width() + std::abs(o->x - o->last->x);
    h = o->get_height() + std::abs(o->y - o->last->y);
  };
  for (auto _ : state) {
    swarm.step();
    for (KtObject* o1 : a) {
      double x1, y1, w1, h1;
      hull(o1, x1, y1, w1, h1);
      for (KtObject* o2 : b) {
        double x2, y2, w2, h2;
        hull(o2, x2, y2, w2, h2);
        // Strict comparisons, so boxes that only share an edge do not count: 0 + 8 > 8 is false.
        if (x1 + w1 > x2 && x2 + w2 > x1 && y1 + h1 > y2 && y2 + h2 > y1) ++pairs;
      }
    }
    benchmark::ClobberMemory();
  }
  state.counters["pairs/query"] =
      benchmark::Counter(static_cast<double>(pairs) / static_cast<double>(state.iterations()));
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_AllPairsTwoGroups)->Unit(benchmark::kMicrosecond);

constexpr int RECTS = 500;

// Sides run from 8 to 64 inclusive, 36 on average, so 500 images cover about 648,000 pixels, some
// 62% of a 1024 × 1024 atlas. The fixed seed hands every packing row the same list.
std::vector<Ref<BitmapData>> randomImages() {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int32_t> side(8, 64);
  std::vector<Ref<BitmapData>> images;
  for (int i = 0; i < RECTS; ++i) {
    images.push_back(make<BitmapData>(side(rng), side(rng), true, 0xFF336699u));
  }
  return images;
}

// The default limits of 1024 × 1024, which the game's atlases use. One image at a time in the
// given order, or the whole list at once, which places the larger images first.
void packAtlas(benchmark::State& state, bool rotate, bool batch = false) {
  auto images = randomImages();
  std::vector<std::string> keys;
  double imageArea = 0;
  for (int i = 0; i < RECTS; ++i) {
    keys.push_back(std::string("r").append(std::to_string(i)));
    imageArea += static_cast<double>(images[static_cast<size_t>(i)]->width()) *
                 images[static_cast<size_t>(i)]->height();
  }
  double atlasArea = 0, placedArea = 0;
  int64_t refused = 0;
  for (auto _ : state) {
    // Each iteration starts with an empty atlas; making and destroying it is part of the measured
    // time.
    auto atlas = make<KtAtlas>("bench", false, 1, rotate);
    if (batch) atlas->addNodes(images, keys);
    for (int i = 0; i < RECTS; ++i) {
      const auto& img = images[static_cast<size_t>(i)];
      const auto& key = keys[static_cast<size_t>(i)];
      // In batch mode the images were already offered above, so this only looks up which keys got
      // a place; otherwise the image is added here and an empty result counts as refused.
      if (batch ? atlas->hasNodeWithName(key) : static_cast<bool>(atlas->addNode(img, key))) {
        placedArea += static_cast<double>(img->width()) * img->height();
      } else {
        ++refused;
      }
    }
    // Overwritten rather than summed, and read before the atlas is destroyed. One run's size is
    // enough since every run packs the same images.
    atlasArea = static_cast<double>(atlas->get_width()) * atlas->get_height();
    atlas->destroy();
  }
  // Pixels of the placed images over the atlas's pixels.
  double runs = static_cast<double>(state.iterations());
  // The placed area is a sum over all runs, hence the division: two runs placing 600,000 pixels
  // each in 1,048,576 give 0.57.
  state.counters["fill"] = placedArea / runs / atlasArea;
  state.counters["refused"] = static_cast<double>(refused) / runs;
  // Counts the refused images as well, so against atlasPixels it can come out higher than the
  // fill.
  state.counters["imagePixels"] = imageArea;
  state.counters["atlasPixels"] = atlasArea;
}

void BM_AtlasPack500(benchmark::State& state) {
  packAtlas(state, false);
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_AtlasPack500)->Unit(benchmark::kMillisecond);

void BM_AtlasPack500Rotated(benchmark::State& state) {
  packAtlas(state, true);
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_AtlasPack500Rotated)->Unit(benchmark::kMillisecond);

void BM_AtlasAddNodes500(benchmark::State& state) {
  packAtlas(state, false, true);
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_AtlasAddNodes500)->Unit(benchmark::kMillisecond);

void BM_AtlasAddNodes500Rotated(benchmark::State& state) {
  packAtlas(state, true, true);
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_AtlasAddNodes500Rotated)->Unit(benchmark::kMillisecond);

}  // namespace
