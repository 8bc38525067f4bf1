// A zap's work over a field of 200 enemies: the nearest-first search of every target
// (getSomeTargets with count -1, and with count 3) and one damage action on all 200 with
// attenuation. Reported per cast, with the heap allocations per cast.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellAction.h"

using com::corvanta::vexil::BattleField;
using com::corvanta::vexil::BattleModel;
using com::corvanta::vexil::CreatureStats;
using com::corvanta::vexil::EnemySprite;
using com::corvanta::vexil::Spell;
using com::corvanta::vexil::SpellAction;
using com::corvanta::vexil::State_Battle;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

namespace {

constexpr int ENEMIES = 200;

// The scene each benchmark builds for itself. The battlefield's list and `all` hold the same 200
// enemies in the same order, the order of creation rather than of distance.
struct Field {
  Ref<State_Battle> screen;
  Ref<BattleModel> model;
  Ref<BattleField> field;
  State_Battle::SpellTargets all;
  Ref<Spell> spell;

  Field() {
    // Seeded anew for every scene, so the enemies stand in the same places in all three benchmarks
    // and their rows can be compared.
    kite::KtG::random->set_currentSeed(17);
    // A spell's description needs the hub.
    if (!com::corvanta::vexil::OmniData::OMNI)
      com::corvanta::vexil::OmniData::OMNI = make<com::corvanta::vexil::OmniData>();
    screen = make<State_Battle>();
    model = std::make_shared<BattleModel>();
    // The signals are made here with no listeners added, so a dispatch through them carries no
    // listener's work.
    model->signalDamage = make<BattleModel::DamageSignal>();
    model->signalUI = make<BattleModel::UISignal>();
    field = make<BattleField>();
    screen->_model = model;
    screen->_battlefield = field;
    // One stats object serves all the enemies, while health is kept by each. The huge hp lets the
    // damage bench run on without killing its targets: at 100 a hit, 1e12 lasts for 1e10 casts.
    auto stats = make<CreatureStats>();
    stats->hp = 1e12;
    for (int i = 0; i < ENEMIES; ++i) {
      auto e = make<EnemySprite>(0.0, 0.0, nullptr, model);
      e->cStats = stats;
      e->health = stats->hp;
      e->_types = std::make_shared<std::vector<std::string>>();
      // Places fall within 20 by 12, and the benchmarks search from (10, 6), its middle, so
      // targets lie on every side.
      e->currLoc->set(kite::KtG::random->float_(0, 20), kite::KtG::random->float_(0, 12));
      field->_enemies.push_back(e);
      all.push_back(e);
    }
    // The XML holds a single action, which the benchmarks take as index 0 of the spell's actions.
    auto actions = SpellAction::arrayFromXML(vellum::xml::XmlElement::parse(
        "<s><action verb=\"damage\" target_type=\"enemy\" damage=\"100\" attenuation=\"0.99\" "
        "targets=\"-1\"/></s>",
        "bench").element("s"));
    spell = make<Spell>("zap", "bench", 1, "0", "", 0.0, 0.0, 0.0, 0, "", vellum::core::Dynamic(),
                        make<KtPoint>(0, 0), false, actions);
  }
  // Undoes the links the constructor made between screen, model, battlefield and enemies before
  // the members themselves go. The hub is left in place, and the next scene uses it again.
  ~Field() {
    field->_enemies.clear();
    screen->_battlefield = nullptr;
    screen->_model = nullptr;
  }
};

// Runs a cast as the timed body and counts its allocations. The counter is read right before and
// after each cast, so only what happens between the reads is added; 400 allocations over 100
// iterations report as 4.
template <typename F>
void perCast(benchmark::State& state, F cast) {
  // This cast is neither timed nor counted, so storage that is grown once and then kept does not
  // show in the result.
  cast();  // warm
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = countingAllocator::allocations.load();
    cast();
    allocations += countingAllocator::allocations.load() - before;
  }
  state.counters["allocs_per_cast"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_GetSomeTargetsAll200(benchmark::State& state) {
  Field f;
  auto action = (*f.spell->spellActions)[0];
  auto originRef = make<KtPoint>(10, 6);
  // A plain reference into the point, which originRef keeps alive for the whole run.
  const KtPoint& origin = *originRef;
  perCast(state, [&] { benchmark::DoNotOptimize(f.screen->getSomeTargets(-1, origin, 0, action)); });
}
BENCHMARK(BM_GetSomeTargetsAll200)->Unit(benchmark::kMicrosecond);

// The same scene, origin and action as the search for all targets, so the difference between the
// two rows comes from the count alone.
void BM_GetSomeTargetsNearest3Of200(benchmark::State& state) {
  Field f;
  auto action = (*f.spell->spellActions)[0];
  auto originRef = make<KtPoint>(10, 6);
  const KtPoint& origin = *originRef;
  perCast(state, [&] { benchmark::DoNotOptimize(f.screen->getSomeTargets(3, origin, 0, action)); });
}
BENCHMARK(BM_GetSomeTargetsNearest3Of200)->Unit(benchmark::kMicrosecond);

// The target list is handed over ready made, so no search is asked for here. The enemies are not
// reset between casts, so damage adds up over the run.
void BM_CastDamageOnTargets200(benchmark::State& state) {
  Field f;
  auto action = (*f.spell->spellActions)[0];
  auto originRef = make<KtPoint>(10, 6);
  const KtPoint& origin = *originRef;
  perCast(state, [&] {
    benchmark::DoNotOptimize(f.screen->castSpellActionOnTargets(origin, f.spell, action, f.all));
  });
}
BENCHMARK(BM_CastDamageOnTargets200)->Unit(benchmark::kMicrosecond);

}  // namespace
