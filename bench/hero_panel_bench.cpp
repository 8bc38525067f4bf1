// The hero panel's frame with its four spells cooling (each sending its readiness) against
// the same panel with every spell ready, with its heap allocations (target 0); and one
// composed spell cursor (`redraw`) in the original style at 600 pixels against the
// high-resolution style at 1200.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchGame.h"
#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "loom/Assets.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Init.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellIcon.h"
#include "vexil/util/GameClock.h"

namespace {

namespace vx = com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

// Member order matters: game is constructed first and destroyed last, so it outlives the screen
// and the hub. The destructor body clears OMNI before the members are released.
struct Battle {
  bench::Game game;
  Ref<vx::State_Battle> screen;
  Ref<vx::OmniData> hub;

  Battle() {
    // A fixed seed makes the engine's random draws start from the same point in each fixture.
    kite::KtG::random->set_initialSeed(9);
    auto start = vx::DataCheck::startUp(loom::Assets::getLibrary("default"));
    hub = start->_omni;
    // The hub is published before the factories, party and screen are made, so anything they read
    // through OMNI comes from this hub.
    vx::OmniData::OMNI = hub;
    hub->factory_defender = make<vx::Factory_Defender>();
    hub->factory_enemy = make<vx::Factory_Enemy>();
    auto party = make<vx::PartyData>();
    hub->party_data = party;
    auto keeper = make<vx::Character>("mcguffin", "keeper", "Wren");
    keeper->skillLevels->attacks = {1, 1, 1, 1};
    party->addCharacter(keeper);
    screen = make<vx::State_Battle>("harrow_ford", "easy");
    kite::KtG::switchState(screen);
    // One frame runs after the switch, before a benchmark reads the menu from the screen.
    game.frame();
  }
  ~Battle() { vx::OmniData::OMNI = nullptr; }
};

// Both rows take the same path through cooldownSpell() and differ only in COOLDOWN_TIME. At 1/60 a
// frame, 1e12 is far beyond what a run can add up to, so those spells stay cooling throughout; 0
// leaves nothing to wait for.
void panelFrames(benchmark::State& state, bool cooling) {
  Battle battle;
  auto menu = battle.screen->_mcguffinMenu;
  for (const auto& spell : menu->spells) {
    if (!spell) continue;
    spell->COOLDOWN_TIME = cooling ? 1e12 : 0;
    menu->cooldownSpell(spell);
  }
  // The loop calls the menu directly instead of running game frames, so the clock's step is set by
  // hand. It is static, hence the reset to 0 at the end.
  vx::GameClock::elapsed = 1.0 / 60;
  // Ten uncounted updates keep first-use allocations out of the figure, since the counter is read
  // only after them.
  for (int i = 0; i < 10; ++i) menu->update(1.0 / 60);
  const uint64_t before = countingAllocator::allocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    menu->update(1.0 / 60);
    ++frames;
  }
  // The quotient keeps rare allocations visible: 5 over 1,000 frames show as 0.005, not 0.
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(countingAllocator::allocations.load() - before) / static_cast<double>(frames));
  vx::GameClock::elapsed = 0;
}

void BM_HeroPanelUpdateFourCooling(benchmark::State& state) { panelFrames(state, true); }
void BM_HeroPanelUpdateFourReady(benchmark::State& state) { panelFrames(state, false); }

// The sprite style and height are set before the icon is made, so its font lookup and set-up
// already run under them. Only redraw() is timed.
void cursorRedraws(benchmark::State& state, int32_t height, const char* sprites) {
  Battle battle;
  battle.hub->options->set("video.graphics.sprites", vellum::core::Dynamic(sprites));
  const int32_t saved = kite::KtG::height;
  kite::KtG::height = height;
  auto icon = make<vx::SpellIcon>(battle.hub->GRAPHICS->getFontDef("spell_icon", true));
  icon->set_spell("zap");
  icon->set_wait(true);
  for (auto _ : state) icon->redraw();
  // The icon is destroyed while the battle still exists, then the global height is restored for
  // later benchmarks.
  icon->destroy();
  kite::KtG::height = saved;
}

void BM_SpellCursorRedrawOrig600(benchmark::State& state) { cursorRedraws(state, 600, "original"); }
void BM_SpellCursorRedrawHd1200(benchmark::State& state) { cursorRedraws(state, 1200, "hd"); }

}  // namespace

BENCHMARK(BM_HeroPanelUpdateFourCooling)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HeroPanelUpdateFourReady)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SpellCursorRedrawOrig600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpellCursorRedrawHd1200)->Unit(benchmark::kMicrosecond);
