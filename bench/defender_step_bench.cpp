// The defenders' share of one battle-model step: 20 defenders with three multi-target melee
// attacks each, every one offered the 100 enemies in its reach (the collision pass) and then
// stepped (decision, cooldowns, readiness, and its animation with the sweet frames). Without
// launches the attacks never finish cooling, so only the decision runs; with launches they
// cool in a few steps and strike, the hits reaching the enemies. Reported in µs per step and
// heap allocations per step (target 0 without launches).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchBattle.h"
#include "BenchGame.h"
#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "loom/Assets.h"
#include "vexil/StatGridTestUtil.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderParams.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Init.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/DefenderStats.h"

namespace {

namespace vx = com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

constexpr int DEFENDERS = 20;
constexpr int ENEMIES = 100;
constexpr int STEPS = 600;
constexpr double DT = 1 / 60.0;

Ref<vx::CreatureAttack> attack(const std::string& name, double priority, int hits, double cooldown) {
  auto a = make<vx::CreatureAttack>(name, std::string(vx::CreatureAttack::MELEE), priority, 0.0,
                                    std::string("attack"), nullptr, nullptr, 0.0, 1);
  a->setSkill(make<vx::Skill>());
  a->makeStatGrid(vx::testing::statGrid({{{"attack_mult", "1"},
                                          {"cooldown", std::to_string(cooldown)},
                                          {"num_attacks", std::to_string(hits)}}}));
  return a;
}

struct Battle {
  bench::Game game;
  Ref<vx::State_Battle> screen;
  Ref<vx::BattleModel> model;
  std::vector<Ref<vx::DefenderSprite>> defenders;
  std::vector<Ref<vx::EnemySprite>> enemies;

  explicit Battle(bool launches) {
    auto party = bench::startBattleData(9);
    auto hub = vx::OmniData::OMNI;
    screen = make<vx::State_Battle>("harrow_ford", "easy");
    kite::KtG::switchState(screen);
    game.frame();
    model = screen->_model;
    // Never ready in the battle's time without launches.
    const double cool = launches ? 0.2 : 1e9;
    for (int i = 0; i < DEFENDERS; ++i) {
      auto hero = make<vx::Character>("berserker", "h" + std::to_string(i), "Hero");
      hero->set_level(5);
      auto levels = make<vx::SkillLevels>();
      levels->attacks = {1, 1, 1, 1, 1};
      hero->skillLevels = levels;
      party->addCharacter(hero);
      auto f = hub->factory_defender;
      auto g = f->getGraphicSub("berserker", "defenders", nullptr, "hero", "")->copy();
      auto attacks = std::make_shared<vx::DefenderParams::Attacks>(vx::DefenderParams::Attacks{
          attack("cleave", 3, 2, cool), attack("bash", 2, 1, cool), attack("jab", 1, 1, cool)});
      auto p = make<vx::DefenderParams>(hero, vx::PartyData::getCharacterClass("berserker"),
                                        std::make_shared<vellum::geom::Point>(0, 0), g,
                                        f->getAdjustedCharacterStats(hero, false), attacks);
      p->squareScale = vx::SquareScale::getSquareScale(model->getSquareHeight());
      auto d = make<vx::DefenderSprite>(p, model);
      for (const auto& a : *d->list_attacks) {
        a->single_target = false;
        // Set-up leaves them cooled; start them cooling from nothing.
        a->coolCount = 0;
      }
      model->placeDefender(nullptr, d, 1 + i % 10, 2 + i / 10 * 4, false);
      defenders.push_back(d);
    }
    for (int i = 0; i < ENEMIES; ++i) {
      auto e = hub->factory_enemy->get("mire_rat", 1, "a", model, model->getSquareHeight());
      model->addEnemy(e);
      e->spawning = false;
      e->state_move = vx::enums::EnemyState::ANIM_OFF;
      e->cStats->hp = e->health = 1e12;
      e->currLoc->set(1 + i % 10, 3);
      enemies.push_back(e);
    }
  }
  ~Battle() {
    for (const auto& e : enemies) e->destroy();
    vx::OmniData::OMNI = nullptr;
  }

  // The collision pass's offers, then each defender's step with its animation.
  void step() {
    for (const auto& d : defenders)
      for (const auto& e : enemies) d->onOverlap(*e, -1);
    for (const auto& d : defenders) {
      d->updateFromModel(DT);
      d->update(DT);
    }
  }
};

void run(benchmark::State& state, bool launches) {
  uint64_t allocations = 0, strikes = 0;
  int64_t steps = 0;
  double seconds = 0;
  for (auto _ : state) {
    Battle battle(launches);
    // Warm: the first steps take the targets and grow the target lists.
    for (int i = 0; i < 30; ++i) battle.step();
    const uint64_t before = countingAllocator::allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < STEPS; ++i) battle.step();
    const double run = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocations += countingAllocator::allocations.load() - before;
    for (const auto& d : battle.defenders) strikes += d->hasTakenAction ? 1 : 0;
    steps += STEPS;
    seconds += run;
    state.SetIterationTime(run);
  }
  state.counters["us_per_step"] = benchmark::Counter(seconds * 1e6 / static_cast<double>(steps));
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(steps));
  state.counters["defenders_struck"] =
      benchmark::Counter(static_cast<double>(strikes) / static_cast<double>(state.iterations()));
}

void BM_DefenderStepWithoutLaunches(benchmark::State& state) { run(state, false); }
void BM_DefenderStepWithLaunches(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_DefenderStepWithoutLaunches)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DefenderStepWithLaunches)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
