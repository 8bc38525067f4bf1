// One battle step's damage road: 500 hits on 100 creatures that carry statuses and damage over
// time, each hit with two flavours that act half the time (burn and bleed, both statuses), then
// every creature's status update. Reported per hit, with the heap allocations per hit. The peer
// lands the same hits without flavours and without statuses.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/CreatureStats.h"

using com::corvanta::vexil::BattleModel;
using com::corvanta::vexil::CreatureAttackFlavor;
using com::corvanta::vexil::CreatureSprite;
using com::corvanta::vexil::CreatureStats;
using vellum::core::make;
using vellum::core::Ref;

namespace {

constexpr int CREATURES = 100;
constexpr int HITS = 500;

struct Battle {
  Ref<BattleModel> model;
  std::vector<Ref<CreatureSprite>> creatures;
  std::shared_ptr<CreatureSprite::Flavors> flavors;
  uint64_t numbers = 0;

  explicit Battle(bool withStatuses) {
    kite::KtG::random->set_currentSeed(17);
    model = std::make_shared<BattleModel>();
    model->signalDamage = make<BattleModel::DamageSignal>();
    model->signalUI = make<BattleModel::UISignal>();
    model->signalDamage->add(BattleModel::DamageSignal::Listener(
        [this](int32_t, double, Ref<CreatureSprite>) { ++numbers; }));
    auto stats = make<CreatureStats>();
    stats->hp = 1e12;
    stats->armor_abs = 2;
    stats->armor_mult = 0.1;
    stats->dodge = 0.05;
    for (int i = 0; i < CREATURES; ++i) {
      auto c = make<CreatureSprite>(0.0, 0.0, nullptr, model);
      c->cStats = stats;
      c->health = stats->hp;
      c->_types = std::make_shared<std::vector<std::string>>();
      if (withStatuses) {
        c->applyStatus("poison", 3, -1);
        c->applyStatus("slow", 0.3, -1);
      }
      creatures.push_back(c);
    }
    flavors = std::make_shared<CreatureSprite::Flavors>();
    if (withStatuses) {
      flavors->push_back(make<CreatureAttackFlavor>("burn", 2.0, 3.0, 0.5));
      flavors->push_back(make<CreatureAttackFlavor>("bleed", 0.2, 2.0, 0.5));
    }
  }

  void step() {
    for (int h = 0; h < HITS; ++h)
      creatures[h % CREATURES]->resolveAttack(1, 10, flavors, nullptr, true);
    for (const auto& c : creatures) c->updateStatus(1.0 / 60);
  }
};

void run(benchmark::State& state, bool withStatuses) {
  Battle battle(withStatuses);
  battle.step();  // warm: the status records and buckets exist
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = countingAllocator::allocations.load();
    battle.step();
    allocations += countingAllocator::allocations.load() - before;
  }
  state.SetItemsProcessed(state.iterations() * HITS);
  state.counters["allocs_per_hit"] =
      benchmark::Counter(static_cast<double>(allocations) /
                         (static_cast<double>(state.iterations()) * HITS));
}

void BM_DamageRoadWithFlavoursAndStatuses(benchmark::State& state) {
  run(state, true);
}
BENCHMARK(BM_DamageRoadWithFlavoursAndStatuses);

void BM_DamageRoadPlainHits(benchmark::State& state) {
  run(state, false);
}
BENCHMARK(BM_DamageRoadPlainHits);

}  // namespace
