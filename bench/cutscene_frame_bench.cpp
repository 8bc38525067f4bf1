// One frame of the cutscene screen at 1280 x 720 in the HD art: the sample town scene waiting
// for a click, with three lit portraits (the left one talking, its frame built from the mouth
// file) and the speech bubble's composite group shown. BM_CutsceneFrameSteady runs frames in
// which nothing changes: the target is no allocation at all. BM_CutsceneFrameRedraw asks the
// bubble group to redraw in every frame, as a new line does. Reports µs and allocations a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "BenchBattle.h"
#include "BenchGame.h"
#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "vellum/Lib.h"
#include "vellum/core/Dynamic.h"
#include "vellum/display/Stage.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_Cutscene.h"

namespace {

using namespace com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

struct Scene {
  Scene() {
    vellum::Lib::reset();
    vellum::Lib::setTimerSource([this] { return clock.millis(); });
    stage = vellum::Lib::get_stage();
    stage->setStageSize(1280, 720);
    game = make<kite::KtGame>(0, 0, &kite::KtState::staticClass(), 1.0, 60, 60, true, false);
    vellum::Lib::get_current()->addChild(game);
    loom::Assets::initialize();
    bench::startBattleData(1);
    OmniData::OMNI->options->set("video.graphics.cutscenes", vellum::core::Dynamic("hd"));
    Main::activeSaveSlot = 0;
    screen = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
    kite::KtG::switchState(screen);
    for (int i = 0; i < 3; ++i) frame();
    const struct {
      Ref<kite::KtSprite> portrait, light;
      const char* image;
      const char* lit;
      double x;
    } sides[] = {{screen->leftSprite, screen->leftSpriteLight, "wren_talk", "lamp_wren", 0},
                 {screen->midSprite, screen->midSpriteLight, "brannoc", "fire_brannoc", 340},
                 {screen->rightSprite, screen->rightSpriteLight, "wren", "lamp_wren", 680}};
    for (const auto& s : sides) {
      State_Cutscene::loadSource(s.portrait, screen->getCutsceneImage(screen->DIR_CHARS, s.image));
      s.portrait->x = s.x;
      s.portrait->y = 720 - s.portrait->get_height();
      State_Cutscene::loadSource(s.light, screen->getCutsceneImage(screen->DIR_CHARS_LIGHT, s.lit));
      s.light->set_visible(true);
    }
    screen->leftSpriteLight_maxAlpha = screen->midSpriteLight_maxAlpha =
        screen->rightSpriteLight_maxAlpha = 0.6;
    screen->group_speech_bubble->set_visible(true);
    screen->group_speech_bubble->refresh();
    // Warm up: the first frames grow the reusable buffers.
    for (int i = 0; i < 120; ++i) frame();
  }
  ~Scene() {
    kite::KtG::switchState(make<kite::KtState>());
    frame();
    vellum::Lib::get_current()->removeChild(game);
    screen = nullptr;
    game = nullptr;
    kite::KtG::resetToStart();
    OmniData::OMNI = nullptr;
    vellum::Lib::setTimerSource(nullptr);
    vellum::Lib::reset();
  }
  void frame() {
    clock.advance();
    stage->broadcastEnterFrame();
  }
  bench::FakeClock clock;
  Ref<vellum::display::Stage> stage;
  Ref<kite::KtGame> game;
  Ref<State_Cutscene> screen;
};

void run(benchmark::State& state, bool redraw) {
  Scene scene;
  const uint64_t before = countingAllocator::allocations.load();
  for (auto _ : state) {
    if (redraw) scene.screen->group_speech_bubble->refresh();
    scene.frame();
  }
  const uint64_t allocations = countingAllocator::allocations.load() - before;
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
}

void BM_CutsceneFrameSteady(benchmark::State& state) { run(state, false); }
void BM_CutsceneFrameRedraw(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_CutsceneFrameSteady)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutsceneFrameRedraw)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
