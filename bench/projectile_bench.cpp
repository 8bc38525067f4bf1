// 200 projectiles through ProjectileSprite::updateFromModel at steps of 1/60 s: straight
// shots flying along their vectors, and homing shots re-aimed at a far target on every course
// recalculation (once per 0.025 s). Reports the time per projectile-step and the heap
// allocations per step of all 200; a flight in progress should allocate nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "CountingAllocator.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/effects/ProjectileSprite.h"

using com::corvanta::vexil::CreatureAttack;
using com::corvanta::vexil::CreatureSprite;
using com::corvanta::vexil::ProjectileSprite;
using vellum::core::make;
using vellum::core::Ref;

namespace {

constexpr int PROJECTILES = 200;
constexpr double STEP = 1.0 / 60;

struct Volley {
  std::vector<Ref<ProjectileSprite>> shots;
  Ref<CreatureSprite> target;

  explicit Volley(bool homing) {
    auto attack = make<CreatureAttack>("bolt", homing ? "guided_projectile" : "unguided_projectile",
                                       0.0, 8.0);
    attack->final_damage = 3;
    attack->range = 1e9;  // never spent within a run
    target = make<CreatureSprite>();
    target->currLoc->set(1e7, 5e6);
    for (int i = 0; i < PROJECTILES; ++i) {
      const double y = i % 15;
      auto aim = make<kite::math::KtPoint>(1.0, (i % 7 - 3) * 0.1);
      auto p = make<ProjectileSprite>(nullptr, attack, vellum::geom::Point(0, y),
                                      homing ? target : nullptr, aim);
      p->doCalcPath();
      shots.push_back(p);
    }
  }

  void step() {
    for (const auto& p : shots) p->updateFromModel(STEP);
  }
};

void run(benchmark::State& state, bool homing) {
  Volley volley(homing);
  for (int i = 0; i < 10; ++i) volley.step();  // past birth
  for (auto _ : state) volley.step();
  state.SetItemsProcessed(state.iterations() * PROJECTILES);
  state.counters["ns_per_projectile_step"] = benchmark::Counter(
      double(state.iterations()) * PROJECTILES,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  const uint64_t allocs = countingAllocator::countOver(60, [&] { volley.step(); });
  state.counters["allocs_per_step"] = double(allocs) / 60;
}

void BM_ProjectileStepStraight(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_ProjectileStepStraight);

void BM_ProjectileStepHoming(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_ProjectileStepHoming);

}  // namespace
