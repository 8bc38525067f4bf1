// Frames of the cutscene screen in the HD art at 800 x 600, 1280 x 720 and 1920 x 1080, drawn
// as the game draws them: tile batches composed into a frame buffer of the window's size, the
// 600-row design magnified to the window's height. The scene is the sample town waiting for a
// click, with three lit portraits (the left one talking, its frame built from the mouth file)
// and the speech bubble's composite group shown. Rows, each at the three sizes:
//   BM_FullFrameBlendFloor     one frame of pixels blended over another by a plain loop: the
//                              least a frame that changes everywhere can cost, the floor the
//                              other rows are measured against
//   BM_CutsceneFrameSteady     frames in which nothing changes (none composes); the target is
//                              no allocation at all
//   BM_CutsceneFrameRedraw     the bubble group redrawn every frame, as a new line does
//   BM_CutsceneTransition      the screen's opening transition, the game's black slide over
//                              the scene, every frame of it composed; "worst_ms" its dearest
//   BM_CutsceneFirstLine       the scene as it plays from its opening: the speaker slides in
//                              with her light, the other one appears and the first line is
//                              shown, to two frames after it; "worst_ms" the dearest frame
//                              (the one the line appears in), the time that of all its frames
// Each scene's pictures are decoded ahead, as the fade before the screen decodes them.
// Reports µs a frame, allocations a frame and "ratio_to_floor", the frame's time over the
// floor row's at the same size (0 for the floor itself and when it has not run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BenchBattle.h"
#include "BenchCounters.h"
#include "BenchGame.h"
#include "CountingAllocator.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/addons/transition/TransitionStatus.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Dynamic.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/Stage.h"
#include "vellum/render/Compositor.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_Cutscene.h"

namespace {

using namespace com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

const std::vector<const char*> COUNTERS = {"allocs_per_frame", "ratio_to_floor", "worst_ms"};

// Seconds a frame of the floor row, by window width.
std::map<int64_t, double> floorSeconds;

double secondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Scene {
  // `staged`: the portraits and the bubble set up by hand and warmed; else the scene as its
  // script opens it, three frames in.
  Scene(int32_t windowW, int32_t windowH, bool staged = true) {
    vellum::Lib::reset();
    vellum::Lib::setTimerSource([this] { return clock.millis(); });
    stage = vellum::Lib::get_stage();
    stage->setStageSize(windowW, windowH);
    // The game keeps its design's 600 rows and magnifies them to the window's height.
    const double zoom = windowH / 600.0;
    const auto gameW = static_cast<int32_t>(std::lround(windowW / zoom));
    game = make<kite::KtGame>(gameW, 600, &kite::KtState::staticClass(), zoom, 60, 60, true, false);
    vellum::Lib::get_current()->addChild(game);
    // A hardware window's mode, the one the game runs in.
    kite::KtG::renderTile = true;
    kite::KtG::renderBlit = false;
    kite::KtG::cameras->reset();
    window = make<vellum::display::BitmapData>(windowW, windowH, false, 0xFF000000u);
    loom::Assets::initialize();
    bench::startBattleData(1);
    OmniData::OMNI->options->set("video.graphics.cutscenes", vellum::core::Dynamic("hd"));
    Main::activeSaveSlot = 0;
    screen = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
    // As the game's fade before the screen decodes them: the opening finds them decoded.
    vellum::Assets::decodeAhead(screen->picturesAhead());
    vellum::Assets::settleDecodesAhead();
    kite::KtG::switchState(screen);
    for (int i = 0; i < 3; ++i) frame();
    if (!staged) return;
    const double w = kite::KtG::width, h = kite::KtG::height;
    const struct {
      Ref<kite::KtSprite> portrait, light;
      const char* image;
      const char* lit;
      double x;
    } sides[] = {{screen->leftSprite, screen->leftSpriteLight, "wren_talk", "lamp_wren", 0},
                 {screen->midSprite, screen->midSpriteLight, "brannoc", "fire_brannoc", w * 0.27},
                 {screen->rightSprite, screen->rightSpriteLight, "wren", "lamp_wren", w * 0.53}};
    for (const auto& s : sides) {
      // Sized and smoothed as the screen shows a speaker.
      State_Cutscene::loadSource(s.portrait, screen->getCutsceneImage(screen->DIR_CHARS, s.image));
      screen->scalifySprite(s.portrait, screen->CHAR_SCALE_VALUE);
      s.portrait->x = s.x;
      s.portrait->y = h - s.portrait->get_height();
      State_Cutscene::loadSource(s.light, screen->getCutsceneImage(screen->DIR_CHARS_LIGHT, s.lit));
      screen->scalifySprite(s.light, screen->CHAR_SCALE_VALUE);
      s.light->x = s.portrait->x;
      s.light->y = s.portrait->y;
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
  // A frame as the loop runs one: the step and draw, then the compose when something drawn
  // changed.
  void frame() {
    clock.advance();
    stage->broadcastEnterFrame();
    if (vellum::display::DisplayChange::marked()) {
      compositor.renderStage(*stage, *window);
      vellum::display::DisplayChange::clear();
    }
  }
  bench::FakeClock clock;
  Ref<vellum::display::Stage> stage;
  Ref<kite::KtGame> game;
  Ref<State_Cutscene> screen;
  Ref<vellum::display::BitmapData> window;
  vellum::render::Compositor compositor;
};

void finish(benchmark::State& state, uint64_t allocations, double frameSeconds, double worstMs) {
  everyCounter(state, COUNTERS);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  const auto floor = floorSeconds.find(state.range(0));
  if (floor != floorSeconds.end() && floor->second > 0)
    state.counters["ratio_to_floor"] = benchmark::Counter(frameSeconds / floor->second);
  state.counters["worst_ms"] = benchmark::Counter(worstMs);
}

void run(benchmark::State& state, bool redraw) {
  Scene scene(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  const uint64_t before = countingAllocator::allocations.load();
  double total = 0, worst = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (redraw) scene.screen->group_speech_bubble->refresh();
    scene.frame();
    const double s = secondsSince(t0);
    state.SetIterationTime(s);
    total += s;
    worst = std::max(worst, s);
  }
  finish(state, countingAllocator::allocations.load() - before,
         total / static_cast<double>(state.iterations()), worst * 1e3);
}

void BM_FullFrameBlendFloor(benchmark::State& state) {
  const auto w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint32_t> dst(n, 0xFF406080u), src(n);
  for (size_t i = 0; i < n; ++i) src[i] = static_cast<uint32_t>(i % 255) << 24 | 0x00C08040u;
  double total = 0, worst = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // Straight alpha over an opaque frame, channel by channel.
    for (size_t i = 0; i < n; ++i) {
      const uint32_t s = src[i], d = dst[i], a = s >> 24, k = 255 - a;
      uint32_t out = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * k + 127) / 255;
        out |= c << shift;
      }
      dst[i] = out;
    }
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
    const double s = secondsSince(t0);
    state.SetIterationTime(s);
    total += s;
    worst = std::max(worst, s);
  }
  floorSeconds[state.range(0)] = total / static_cast<double>(state.iterations());
  finish(state, 0, 0, worst * 1e3);
}

void BM_CutsceneFrameSteady(benchmark::State& state) { run(state, false); }
void BM_CutsceneFrameRedraw(benchmark::State& state) { run(state, true); }

// Each iteration is one whole opening transition over the scene: its frames' time a frame.
void BM_CutsceneTransition(benchmark::State& state) {
  using namespace kite::addons::transition;
  Scene scene(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  const uint64_t before = countingAllocator::allocations.load();
  double total = 0, worst = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    // The game's opening: the black cover slides on to the right in a quarter of a second.
    auto data = make<TransitionData>("fade", 0xFF000000u, 0.25, make<kite::math::KtPoint>(-1, 0),
                                     vellum::core::Dynamic(), nullptr);
    auto cover = make<Transition>(data);
    bool done = false;
    cover->set_finishCallback(vellum::core::Callable<void()>([&done] { done = true; }));
    scene.screen->openSubState(cover);
    cover->setStatus(TransitionStatus::FULL);
    cover->start(TransitionStatus::OUT);
    double run = 0;
    int64_t count = 0;
    for (int i = 0; i < 120 && !done; ++i, ++count) {
      const auto t0 = std::chrono::steady_clock::now();
      scene.frame();
      const double s = secondsSince(t0);
      run += s;
      worst = std::max(worst, s);
    }
    if (!done) {
      state.SkipWithError("the transition did not finish in 120 frames");
      break;
    }
    scene.screen->closeSubState();
    scene.frame();
    state.SetIterationTime(run / static_cast<double>(count));
    total += run;
    frames += count;
  }
  finish(state, countingAllocator::allocations.load() - before,
         frames > 0 ? total / static_cast<double>(frames) : 0, worst * 1e3);
}

// Each iteration opens the scene afresh (not timed) and plays it to its first line.
void BM_CutsceneFirstLine(benchmark::State& state) {
  const auto w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
  uint64_t allocations = 0;
  double total = 0, worst = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    std::optional<Scene> scene;
    scene.emplace(w, h, false);
    const uint64_t before = countingAllocator::allocations.load();
    double run = 0;
    int64_t count = 0, after = -1;
    for (int i = 0; i < 600 && after < 2; ++i, ++count) {
      const auto t0 = std::chrono::steady_clock::now();
      scene->frame();
      const double s = secondsSince(t0);
      run += s;
      worst = std::max(worst, s);
      if (after >= 0 || scene->screen->waitTarget == State_Cutscene::WaitTarget::USER_CLICK) ++after;
    }
    allocations += countingAllocator::allocations.load() - before;
    if (after < 2) {
      state.SkipWithError("the first line did not come in 600 frames");
      break;
    }
    state.SetIterationTime(run / static_cast<double>(count));
    total += run;
    frames += count;
    scene.reset();
  }
  finish(state, allocations, frames > 0 ? total / static_cast<double>(frames) : 0, worst * 1e3);
  // Allocations a frame of the play, not an opening.
  if (frames > 0)
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Args({800, 600})->Args({1280, 720})->Args({1920, 1080});
  b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// The floor first: the rows after it give their ratios to it.
BENCHMARK(BM_FullFrameBlendFloor)->Apply(sizes)->Iterations(30);
BENCHMARK(BM_CutsceneFrameSteady)->Apply(sizes)->Iterations(600);
BENCHMARK(BM_CutsceneFrameRedraw)->Apply(sizes)->Iterations(300);
BENCHMARK(BM_CutsceneTransition)->Apply(sizes)->Iterations(8);
BENCHMARK(BM_CutsceneFirstLine)->Apply(sizes)->Iterations(6);

}  // namespace
