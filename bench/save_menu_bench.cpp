// The save screen's opening frame: the game started to its title on a fresh temporary user
// folder (800 x 600, the original art), then the frame in which the save screen replaces a bare
// screen, its layout, slots and first picture, with no slot filled (argument 0) or all three
// holding the readers' fixture of today's save (argument 3). The screen is left for the bare one
// between runs, outside the timing. Reports the opening frame's CPU ms; "next_max_ms" is the
// slowest of the 30 frames after it, where work spread out of the opening frame lands, and
// "first_ms" the very first opening, whose caches were cold.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "BenchUserFolder.h"
#include "kite/KtG.h"
#include "kite/KtState.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Sys.h"
#include "vexil/app/Main.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/util/SoundManager.h"

namespace {

namespace fs = std::filesystem;
using com::corvanta::vexil::GameSessionData;
using com::corvanta::vexil::Main;
using com::corvanta::vexil::OmniData;
using com::corvanta::vexil::SoundManager;
using vellum::core::make;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The readers' fixture speaks of classes the sample game does not have: its two classes here.
std::string inSampleClasses(std::string text) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"knight\"", "\"berserker\""},
                                 {"\"mage\"", "\"archer\""}})
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
  return text;
}


vellum::core::Ref<loom::AssetLibrary> shipped() {
  auto library = make<loom::AssetLibrary>();
  library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
  const std::string face = readFile(std::string(EV_SOURCE_DIR) + "/assets/kite/kite-ui/img/button.png");
  library->entries["kite/kite-ui/img/button.png"] = {
      "IMAGE", std::vector<uint8_t>(face.begin(), face.end()), ""};
  return library;
}

// The thread's CPU time in ms: the figure the frame budget is about, and steadier than the
// wall clock on a loaded machine.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_SaveMenuOpeningFrame(benchmark::State& state) {
  const int filled = static_cast<int>(state.range(0));
  bench::UserFolder folder("evig-save-menu-bench");
  Main::setScreenSource([] { return vellum::geom::Point{1920, 1080}; });
  bench::Game bare;
  loom::Assets::registerLibrary("default", shipped());
  vellum::core::Sys::setArgs(std::vector<std::string>{"-nosplash", "-window", "800x600"});
  Main::first_run = false;
  SoundManager::GAME = nullptr;
  auto main = make<Main>();
  vellum::Lib::get_current()->addChild(main);
  for (int i = 0; i < 600 && !vellum::core::cast<com::corvanta::vexil::State_Title>(kite::KtG::get_state()); ++i)
    bare.frame();
  if (!vellum::core::cast<com::corvanta::vexil::State_Title>(kite::KtG::get_state()))
    state.SkipWithError("no title after 600 frames");
  const std::string save =
      inSampleClasses(readFile(fs::path(EV_SOURCE_DIR) / "tests/data/saves/current.evg"));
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
    const double start = cpuMs();
    bare.frame();
    const double opening = cpuMs() - start;
    state.SetIterationTime(opening / 1000);
    if (first < 0) first = opening;
    if (!vellum::core::cast<com::corvanta::vexil::State_SaveMenu>(kite::KtG::get_state())) {
      state.SkipWithError("the save screen did not open in its frame");
      break;
    }
    for (int i = 0; i < 30; ++i) {
      const double t = cpuMs();
      bare.frame();
      nextMax = std::max(nextMax, cpuMs() - t);
    }
    leave();
  }
  state.counters["first_ms"] = first;
  state.counters["next_max_ms"] = nextMax;
  state.SetLabel(std::to_string(filled) + " filled");
  vellum::Lib::get_current()->removeChild(main);
  main = nullptr;
  OmniData::OMNI = nullptr;
  GameSessionData::SESSION = nullptr;
  Main::forceWindow = false;
  Main::forceWindowSize = nullptr;
}
BENCHMARK(BM_SaveMenuOpeningFrame)->Arg(0)->Arg(3)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
