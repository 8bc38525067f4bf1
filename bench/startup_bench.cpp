// The game's start-up on a fresh temporary user folder (with a language set, so no chooser):
// from the main class's construction to the first frame of the title screen, the whole data
// bake included, one game step a frame on a fake clock. Its peer is the bake alone (the data
// task over a fresh hub), so the ratio shows what the rest of the road costs. The start-up runs
// in both sprite art styles: only the high-definition one bakes every hero class's battle art
// before the title (argument 1). Reports ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchGame.h"
#include "BenchUserFolder.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Sys.h"
#include "vexil/app/DataLoader.h"
#include "vexil/app/Main.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_Init.h"
#include "vexil/screens/State_Title.h"
#include "vexil/util/SoundManager.h"

namespace {

namespace fs = std::filesystem;
using com::corvanta::vexil::GameSessionData;
using com::corvanta::vexil::Main;
using com::corvanta::vexil::OmniData;
using com::corvanta::vexil::SoundManager;
using vellum::core::make;


vellum::core::Ref<loom::AssetLibrary> shipped() {
  auto library = make<loom::AssetLibrary>();
  library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
  return library;
}

void BM_StartUpToFirstTitleFrame(benchmark::State& state) {
  const bool hd = state.range(0) != 0;
  bench::UserFolder folder("evig-startup-bench", hd);
  Main::setScreenSource([] { return vellum::geom::Point{1920, 1080}; });
  int frames = 0;
  for (auto _ : state) {
    bench::Game bare;
    loom::Assets::registerLibrary("default", shipped());
    vellum::core::Sys::setArgs(std::vector<std::string>{"-nosplash", "-window", "800x600"});
    Main::first_run = false;
    SoundManager::GAME = nullptr;
    auto main = make<Main>();
    vellum::Lib::get_current()->addChild(main);
    frames = 0;
    while (!vellum::core::cast<com::corvanta::vexil::State_Title>(kite::KtG::get_state())) {
      bare.frame();
      if (++frames > 600) {
        state.SkipWithError("no title after 600 frames");
        break;
      }
    }
    bare.frame();
    vellum::Lib::get_current()->removeChild(main);
    OmniData::OMNI = nullptr;
    GameSessionData::SESSION = nullptr;
    Main::forceWindow = false;
    Main::forceWindowSize = nullptr;
  }
  state.counters["frames"] = frames;
  state.SetLabel(hd ? "hd" : "original");
}
BENCHMARK(BM_StartUpToFirstTitleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StartUpBakeAlone(benchmark::State& state) {
  bench::UserFolder folder("evig-startup-bench");
  auto library = shipped();
  loom::Assets::registerLibrary("default", library);
  for (auto _ : state) {
    auto hub = make<com::corvanta::vexil::OmniData>();
    OmniData::OMNI = hub;
    auto loader = make<com::corvanta::vexil::DataLoader>(hub, nullptr);
    com::corvanta::vexil::State_Init::runBakeSequence(*loader);
    loader->clear();
  }
  OmniData::OMNI = nullptr;
}
BENCHMARK(BM_StartUpBakeAlone)->Unit(benchmark::kMillisecond);

}  // namespace
