// The save screen's opening frame: the game started to its title on a fresh temporary user
// folder (800 x 600, the original art), then the frame in which the save screen replaces a bare
// screen, its layout, slots and first picture, with no slot filled (argument 0) or all three
// holding the readers' fixture of today's save (argument 3). The screen is left for the bare one
// between runs, outside the timing. Reports the opening frame's CPU ms; "next_max_ms" is the
// slowest of the 30 frames after it, where work spread out of the opening frame lands, and
// "first_ms" the very first opening, whose caches were cold.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTitle.h"
#include "kite/KtG.h"
#include "kite/KtState.h"
#include "vexil/app/Main.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"

namespace {

namespace fs = std::filesystem;
using com::corvanta::vexil::Main;
using vellum::core::make;

// The readers' fixture speaks of classes the sample game does not have: its two classes here.
std::string inSampleClasses(std::string text) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"knight\"", "\"berserker\""},
                                 {"\"mage\"", "\"archer\""}})
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
  return text;
}


void BM_SaveMenuOpeningFrame(benchmark::State& state) {
  const int filled = static_cast<int>(state.range(0));
  bench::TitleGame game(state, "evig-save-menu-bench", "800x600");
  bench::Game& bare = game.bare;
  const std::string save =
      inSampleClasses(bench::readFile((fs::path(EV_SOURCE_DIR) / "tests/data/saves/current.evg").string()));
  for (int slot = 1; slot <= filled; ++slot)
    std::ofstream(Main::slotFile(std::to_string(slot)), std::ios::binary) << save;

  const auto leave = [&] {
    kite::KtG::switchState(make<kite::KtState>());
    for (int i = 0; i < 3; ++i) bare.frame();
  };
  leave();
  double first = -1, nextMax = 0;
  for (auto _ : state) {
    kite::KtG::switchState(make<com::corvanta::vexil::State_SaveMenu>());
    const double start = bench::threadCpuMs();
    bare.frame();
    const double opening = bench::threadCpuMs() - start;
    state.SetIterationTime(opening / 1000);
    if (first < 0) first = opening;
    if (!vellum::core::cast<com::corvanta::vexil::State_SaveMenu>(kite::KtG::get_state())) {
      state.SkipWithError("the save screen did not open in its frame");
      break;
    }
    for (int i = 0; i < 30; ++i) {
      const double t = bench::threadCpuMs();
      bare.frame();
      nextMax = std::max(nextMax, bench::threadCpuMs() - t);
    }
    leave();
  }
  state.counters["first_ms"] = first;
  state.counters["next_max_ms"] = nextMax;
  state.SetLabel(std::to_string(filled) + " filled");
}
BENCHMARK(BM_SaveMenuOpeningFrame)->Arg(0)->Arg(3)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
