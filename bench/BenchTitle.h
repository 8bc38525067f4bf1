#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchGame.h"
#include "BenchUserFolder.h"
#include "kite/KtG.h"
#include "loom/Assets.h"
#include "vellum/core/Sys.h"
#include "vexil/app/Main.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_Title.h"
#include "vexil/util/SoundManager.h"

namespace bench {

// The game started to its title over the checkout's assets, in a window of `window`
// ("1920x1080") on a 1920 x 1080 screen, from a fresh temporary user folder named `name`; let
// go at the end (the time scale back to 1).
struct TitleGame {
  TitleGame(benchmark::State& state, const std::string& name, const std::string& window)
      : folder(name) {
    using com::corvanta::vexil::Main;
    Main::setScreenSource([] { return vellum::geom::Point{1920, 1080}; });
    loom::Assets::registerLibrary("default", shippedLibrary());
    vellum::core::Sys::setArgs(std::vector<std::string>{"-nosplash", "-window", window});
    Main::first_run = false;
    com::corvanta::vexil::SoundManager::GAME = nullptr;
    main = vellum::core::make<Main>();
    vellum::Lib::get_current()->addChild(main);
    for (int i = 0; i < 600 && !title(); ++i) bare.frame();
    if (!title()) state.SkipWithError("no title after 600 frames");
  }
  ~TitleGame() {
    kite::KtG::timeScale = 1;
    vellum::Lib::get_current()->removeChild(main);
    main = nullptr;
    com::corvanta::vexil::OmniData::OMNI = nullptr;
    com::corvanta::vexil::GameSessionData::SESSION = nullptr;
    com::corvanta::vexil::Main::forceWindow = false;
    com::corvanta::vexil::Main::forceWindowSize = nullptr;
  }
  static bool title() {
    return static_cast<bool>(
        vellum::core::cast<com::corvanta::vexil::State_Title>(kite::KtG::get_state()));
  }
  UserFolder folder;
  Game bare;
  vellum::core::Ref<com::corvanta::vexil::Main> main;
};

}  // namespace bench
