#pragma once

#include <time.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"

namespace bench {

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The checkout's assets, with the UI layer's button face the program's own library serves
// built in.
inline vellum::core::Ref<loom::AssetLibrary> shippedLibrary() {
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
  const std::string face = readFile(std::string(EV_SOURCE_DIR) + "/assets/kite/kite-ui/img/button.png");
  library->entries["kite/kite-ui/img/button.png"] = {
      "IMAGE", std::vector<uint8_t>(face.begin(), face.end()), ""};
  return library;
}

// The thread's CPU time in ms: the figure the frame budget is about, and steadier than the
// wall clock on a loaded machine.
inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// 1000/60 ms per frame in whole milliseconds keeps one step per frame.
struct FakeClock {
  int64_t micros = 0;
  int64_t millis() const { return micros / 1000; }
  void advance() { micros += 16667; }
};

// A running 800 × 600 game over the program's library (the stock images), its first state of
// the given class, one frame in.
struct Game {
  explicit Game(const vellum::core::ClassInfo* first = &kite::KtState::staticClass()) {
    vellum::Lib::reset();
    vellum::Lib::setTimerSource([this] { return clock.millis(); });
    stage = vellum::Lib::get_stage();
    stage->setStageSize(800, 600);
    game = vellum::core::make<kite::KtGame>(0, 0, first, 1.0, 60, 60, true, false);
    vellum::Lib::get_current()->addChild(game);
    loom::Assets::initialize();
    frame();
  }
  ~Game() {
    vellum::Lib::get_current()->removeChild(game);
    game = nullptr;
    kite::KtG::resetToStart();
    vellum::Lib::setTimerSource(nullptr);
    vellum::Lib::reset();
  }
  void frame() {
    clock.advance();
    stage->broadcastEnterFrame();
  }
  FakeClock clock;
  vellum::core::Ref<vellum::display::Stage> stage;
  vellum::core::Ref<kite::KtGame> game;
};

}  // namespace bench
