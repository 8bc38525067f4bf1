// The engine's buttons and bars: 200 text buttons updated under a mouse that moves every
// iteration (and, for comparison, one that rests), reported per button; 1000 bars' set_value
// in each render mode, reported per bar.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchCounters.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/ui/KtBar.h"
#include "kite/ui/KtButton.h"
#include "vellum/Lib.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"

namespace {

using vellum::core::make;
using vellum::core::Ref;

// A running game for the engine's input and cameras; taken down when it goes.
struct Game {
  // Works on global state, so only one Game may live at a time. The clock is fixed at 0, so no
  // engine time passes between frames. The render mode is set before the game joins the stage and
  // the first frame runs, so what they build sees the chosen mode.
  explicit Game(bool tile) {
    vellum::Lib::reset();
    vellum::Lib::setTimerSource([] { return 0; });
    stage = vellum::Lib::get_stage();
    stage->setStageSize(800, 600);
    game = make<kite::KtGame>(0, 0, &kite::KtState::staticClass(), 1.0, 60, 60, true, false);
    kite::KtG::renderTile = tile;
    kite::KtG::renderBlit = !tile;
    vellum::Lib::get_current()->addChild(game);
    stage->broadcastEnterFrame();
  }
  // Undoes the set-up in reverse: the game leaves the display list and is released before the
  // engine and library globals are reset.
  ~Game() {
    vellum::Lib::get_current()->removeChild(game);
    game = nullptr;
    kite::KtG::resetToStart();
    vellum::Lib::setTimerSource(nullptr);
    vellum::Lib::reset();
  }
  Ref<vellum::display::Stage> stage;
  Ref<kite::KtGame> game;
};

constexpr int BUTTONS = 200;
constexpr int BARS = 1000;

// The counters of every row (BenchCounters.h).
const std::vector<const char*> COUNTERS = {"per_bar", "per_button"};

// The game is declared before the buttons, so it outlives them. They form ten columns and twenty
// rows, 80 by 30 pixels apart, which fits the stage.
void runButtons(benchmark::State& state, bool moving) {
  Game g(true);
  std::vector<Ref<kite::ui::KtButton>> buttons;
  for (int i = 0; i < BUTTONS; ++i)
    buttons.push_back(make<kite::ui::KtButton>((i % 10) * 80, (i / 10) * 30, "Button"));
  int64_t n = 0;
  for (auto _ : state) {
    // The resting case places the mouse once, at (0, 0), and then skips this block. In the moving
    // case its cost is part of the time shared among the buttons.
    if (moving || n == 0) {
      // Across the grid, so buttons keep changing between normal and highlighted.
      g.stage->setPointerPosition(static_cast<double>((n * 7) % 800),
                                  static_cast<double>((n * 3) % 600));
      // Comes before the buttons' update so that they meet this iteration's position.
      kite::KtG::mouse->update();
    }
    for (const auto& b : buttons) b->update(1.0 / 60);
    ++n;
  }
  // Inverting the rate gives seconds per button: 1000 iterations in 0.2 s are 200,000 updates, or
  // 1 µs each.
  state.counters["per_button"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * BUTTONS,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  for (auto& b : buttons) b->destroy();
}

void BM_ButtonsUnderMovingMouse(benchmark::State& state) {
  runButtons(state, true);
  everyCounter(state, COUNTERS);
}
void BM_ButtonsUnderRestingMouse(benchmark::State& state) {
  runButtons(state, false);
  everyCounter(state, COUNTERS);
}

void runBars(benchmark::State& state, bool tile) {
  Game g(tile);
  std::vector<Ref<kite::ui::KtBar>> bars;
  for (int i = 0; i < BARS; ++i) bars.push_back(make<kite::ui::KtBar>(0, 0));
  int64_t n = 0;
  for (auto _ : state) {
    // Steps through 0, 7, ... 98, 4 and so on. As 101 is prime, all values from 0 to 100 come up
    // before any repeats, and no bar is given the same value twice running.
    const double v = static_cast<double>((n * 7) % 101);
    for (const auto& b : bars) b->set_value(v);
    ++n;
  }
  state.counters["per_bar"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * BARS,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Done while the game still exists; g is taken down when the function returns.
  for (auto& b : bars) b->destroy();
}

void BM_BarSetValueTile(benchmark::State& state) {
  runBars(state, true);
  everyCounter(state, COUNTERS);
}
void BM_BarSetValueBlit(benchmark::State& state) {
  runBars(state, false);
  everyCounter(state, COUNTERS);
}

BENCHMARK(BM_ButtonsUnderMovingMouse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ButtonsUnderRestingMouse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarSetValueTile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarSetValueBlit)->Unit(benchmark::kMicrosecond);

}  // namespace
