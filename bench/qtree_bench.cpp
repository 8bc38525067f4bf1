// One battle step of the quad tree, and of the flat index that answers as it does: the tree
// emptied and refilled over a 20 × 15 field with 40 defenders, 200 enemies and 100
// projectiles, then 200 range queries (a three-square box each, by kind in turn: enemies,
// defenders, every kind). Reports the time and the heap allocations of a step; a warm tree
// keeps its storage, so only the fresh result lists allocate. The queries of the step rows
// share one result list, emptied before each, as the model's collision passes do; the fresh
// row gives every query a new list. The build rows ask one query only, so they show the cost
// of the fill, which the flat index pays at its first query.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "CountingAllocator.h"
#include "vexil/battle/qtree/FlatQuadTree.h"
#include "vexil/battle/qtree/QuadTree.h"

using com::corvanta::vexil::qtree::AABB;
using com::corvanta::vexil::qtree::FlatQuadTree;
using com::corvanta::vexil::qtree::QuadTree;
using com::corvanta::vexil::qtree::XY;
using vellum::core::make;
using vellum::core::Ref;

namespace {

constexpr int DEFENDERS = 40;
constexpr int ENEMIES = 200;
constexpr int PROJECTILES = 100;
constexpr int QUERIES = 200;
constexpr double WIDTH = 20;
constexpr double HEIGHT = 15;

// A fixed pseudo-random walk, so every run sees the same field.
struct Lcg {
  uint32_t state = 12345;
  double next() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1 << 24);
  }
};

template <typename Tree>
struct Battle {
  std::vector<XY> points;
  std::vector<Ref<AABB>> queries;
  std::vector<double> vx, vy;
  Ref<Tree> tree;
  Lcg rng;

  Battle() {
    for (int i = 0; i < DEFENDERS; ++i)
      points.push_back(XY(int(rng.next() * WIDTH) + 0.5, int(rng.next() * HEIGHT) + 0.5,
                          QuadTree::DEFENDER, i));
    for (int i = 0; i < ENEMIES; ++i)
      points.push_back(XY(rng.next() * WIDTH, rng.next() * HEIGHT, QuadTree::ENEMY, i));
    for (int i = 0; i < PROJECTILES; ++i)
      points.push_back(XY(rng.next() * WIDTH, rng.next() * HEIGHT, 3 + (i & 1), i));
    for (size_t i = 0; i < points.size(); ++i) {
      bool still = points[i]._int == QuadTree::DEFENDER;
      vx.push_back(still ? 0 : (rng.next() - 0.5) * 0.1);
      vy.push_back(still ? 0 : (rng.next() - 0.5) * 0.1);
    }
    for (int q = 0; q < QUERIES; ++q)
      queries.push_back(make<AABB>(rng.next() * WIDTH, rng.next() * HEIGHT, 1.5, 1.5));
  }

  // The creatures move a little between two steps, bouncing inside the field.
  void move() {
    for (size_t i = 0; i < points.size(); ++i) {
      XY& p = points[i];
      if (p.x + vx[i] < 0 || p.x + vx[i] > WIDTH) vx[i] = -vx[i];
      if (p.y + vy[i] < 0 || p.y + vy[i] > HEIGHT) vy[i] = -vy[i];
      p.x += vx[i];
      p.y += vy[i];
    }
  }

  // The model's refill: the field box with both half sizes enlarged by 0.5.
  void rebuild() {
    if (!tree) tree = make<Tree>();
    tree->reset(WIDTH / 2, HEIGHT / 2, WIDTH / 2 + 0.5, HEIGHT / 2 + 0.5);
    for (const auto& p : points) tree->insert(p);
  }
};

const int32_t KINDS[] = {QuadTree::ENEMY, QuadTree::DEFENDER, -1};

template <typename Tree>
void BM_QuadTreeStep(benchmark::State& state) {
  Battle<Tree> battle;
  auto result = std::make_shared<std::vector<XY>>();
  result->reserve(battle.points.size());
  size_t found = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    battle.move();
    const uint64_t before = countingAllocator::allocations.load();
    battle.rebuild();
    for (int q = 0; q < QUERIES; ++q) {
      result->clear();
      battle.tree->queryInto(*battle.queries[q], KINDS[q % 3], *result);
      found += result->size();
    }
    allocations += countingAllocator::allocations.load() - before;
  }
  benchmark::DoNotOptimize(found);
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QuadTreeStep<QuadTree>)->Name("BM_QuadTreeStep");
BENCHMARK(BM_QuadTreeStep<FlatQuadTree>)->Name("BM_FlatQuadTreeStep");

void BM_QuadTreeStepFreshResults(benchmark::State& state) {
  Battle<QuadTree> battle;
  size_t found = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    battle.move();
    const uint64_t before = countingAllocator::allocations.load();
    battle.rebuild();
    for (int q = 0; q < QUERIES; ++q)
      found += battle.tree->queryRange(*battle.queries[q], KINDS[q % 3])->size();
    allocations += countingAllocator::allocations.load() - before;
  }
  benchmark::DoNotOptimize(found);
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QuadTreeStepFreshResults);

template <typename Tree>
void BM_QuadTreeBuild(benchmark::State& state) {
  Battle<Tree> battle;
  auto result = std::make_shared<std::vector<XY>>();
  result->reserve(battle.points.size());
  size_t found = 0;
  for (auto _ : state) {
    battle.move();
    battle.rebuild();
    result->clear();
    battle.tree->queryInto(*battle.queries[0], QuadTree::ENEMY, *result);
    found += result->size();
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_QuadTreeBuild<QuadTree>)->Name("BM_QuadTreeBuild");
BENCHMARK(BM_QuadTreeBuild<FlatQuadTree>)->Name("BM_FlatQuadTreeBuild");

}  // namespace
