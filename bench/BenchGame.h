#pragma once

#include <cstdint>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "loom/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"

namespace bench {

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
