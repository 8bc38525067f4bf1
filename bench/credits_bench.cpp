// The credits at 1920 x 1080, frame by frame at the game's own pace (1/60 s a frame), in every
// shape of a mod's credits the game-drive table rolls: the game started to its title on a fresh
// temporary user folder, then the credits screen over the shape's credits. Each shape's frames
// are timed where work falls: its opening, a stretch of the roll, and the fades from a few
// seconds before they start until they have all run (the seconds between are passed at 60
// times the pace, untimed). Reports the worst frame's CPU ms ("worst_ms", also the manual time)
// and when it fell ("worst_at_s", seconds from the start of the fades), the frames timed and
// those over 1/60 s ("over"), and "answer_ms" of a Skip pressed once they have run. The last
// benchmark is the credits at their caps (65,536 credits fading at once, a heading and a line
// each), where Skip is pressed a second and a half into the fades: "answer_ms" is, in every
// row, the CPU time from the press to the end of
// the frame after it, which starts the way back to the save screen; a press waits at most for
// the frame under way, so Skip answers within "worst_ms" + "answer_ms".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchTitle.h"
#include "evig1/CreditShapes.h"
#include "kite/KtG.h"
#include "kite/KtState.h"
#include "vellum/core/Dynamic.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/screens/State_Credits.h"
#include "vexil/screens/State_SaveMenu.h"

namespace {

using com::corvanta::vexil::State_Credits;
using vellum::core::make;

// The credits of a shape, read from the bench's own text.
class ShapeCredits : public State_Credits {
 public:
  std::string text;

 protected:
  vellum::xml::XmlElement readCredits() override {
    return vellum::xml::XmlElement::parse(text, "mods/shapes/xml/credits.xml").firstElement();
  }
};

struct Timed {
  double worst = 0, worstAt = 0;
  int frames = 0, over = 0;
  // `at`: the frame's seconds of the credits' own time, from the start of the fades.
  void add(double ms, double at) {
    if (ms > worst) worstAt = at;
    worst = std::max(worst, ms);
    ++frames;
    over += ms > 1000.0 / 60;
  }
};

// Presses Skip and runs the frame after it: the CPU ms from the press to that frame's end.
double pressSkip(benchmark::State& state, bench::TitleGame& game,
                 const vellum::core::Ref<State_Credits>& credits) {
  const double pressed = bench::threadCpuMs();
  credits->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                    vellum::core::Dynamic::array({vellum::core::Dynamic("skip")}));
  game.bare.frame();
  const double ms = bench::threadCpuMs() - pressed;
  if (!vellum::core::cast<com::corvanta::vexil::State_SaveMenu>(game.main->_requestedState) &&
      kite::KtG::get_state() == credits && !credits->subState)
    state.SkipWithError("skip did not start the way back");
  return ms;
}

void BM_CreditsFrames(benchmark::State& state) {
  static const std::vector<creditShapes::Shape> shapes = creditShapes::all(300, 4000);
  const creditShapes::Shape& shape = shapes[static_cast<size_t>(state.range(0))];
  bench::TitleGame game(state, "evig-credits-bench", "1920x1080");
  Timed timed;
  double skip = 0;
  for (auto _ : state) {
    auto credits = make<ShapeCredits>();
    credits->text = "<credits>" + creditShapes::credits(shape) + "</credits>";
    kite::KtG::switchState(credits);
    const auto frames = [&](int n, bool time) {
      for (int i = 0; i < n; ++i) {
        const double start = bench::threadCpuMs();
        game.bare.frame();
        if (time) timed.add(bench::threadCpuMs() - start, credits->time - credits->max_time);
      }
    };
    // The opening and its first seconds; a stretch of the roll, a third of the way in.
    kite::KtG::timeScale = 1;
    frames(300, true);
    kite::KtG::timeScale = 60;
    while (credits->time < credits->max_time / 3) frames(1, false);
    kite::KtG::timeScale = 1;
    frames(300, true);
    // The fades, from two seconds before they start until they have all run (all has shown
    // at the shape's seconds; a fade-out may follow): past their first minute at 60 times the
    // pace.
    kite::KtG::timeScale = 60;
    while (credits->time < credits->max_time - 2) frames(1, false);
    kite::KtG::timeScale = 1;
    while (credits->time < shape.seconds + 15 && !credits->fade_finished) {
      if (credits->time > credits->max_time + 60) kite::KtG::timeScale = 60;
      frames(1, kite::KtG::timeScale == 1);
    }
    kite::KtG::timeScale = 1;
    state.SetIterationTime(timed.worst / 1000);
    skip = pressSkip(state, game, credits);
    kite::KtG::switchState(make<kite::KtState>());
    frames(3, false);
  }
  state.counters["worst_ms"] = timed.worst;
  state.counters["worst_at_s"] = timed.worstAt;
  state.counters["frames"] = timed.frames;
  state.counters["over"] = timed.over;
  state.counters["answer_ms"] = skip;
  state.SetLabel(shape.what);
}
BENCHMARK(BM_CreditsFrames)
    ->DenseRange(0, 10)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CreditsSkipAtTheCaps(benchmark::State& state) {
  bench::TitleGame game(state, "evig-credits-bench", "1920x1080");
  const creditShapes::Shape caps = {"at the caps", static_cast<int>(State_Credits::MAX_CREDITS), 1,
                                    " end_fade=\"true\" time=\"1\" wait_out=\"10\" time_out=\"1\"",
                                    23};
  const std::string text = "<credits>" + creditShapes::credits(caps) + "</credits>";
  Timed timed;
  double skip = 0;
  for (auto _ : state) {
    auto credits = make<ShapeCredits>();
    credits->text = text;
    // Opened from the save screen, skip goes back to it.
    kite::KtG::switchState(credits);
    game.bare.frame();
    kite::KtG::timeScale = 60;
    while (credits->time < credits->max_time - 1) game.bare.frame();
    kite::KtG::timeScale = 1;
    for (int i = 0; i < 150; ++i) {
      const double start = bench::threadCpuMs();
      game.bare.frame();
      timed.add(bench::threadCpuMs() - start, credits->time - credits->max_time);
    }
    skip = pressSkip(state, game, credits);
    state.SetIterationTime(skip / 1000);
    kite::KtG::switchState(make<kite::KtState>());
    for (int i = 0; i < 60; ++i) game.bare.frame();
  }
  // Every row holds the same counters (the CSV form refuses a row with a counter of its own).
  state.counters["worst_ms"] = timed.worst;
  state.counters["worst_at_s"] = timed.worstAt;
  state.counters["frames"] = timed.frames;
  state.counters["over"] = timed.over;
  state.counters["answer_ms"] = skip;
  state.SetLabel(caps.what);
}
BENCHMARK(BM_CreditsSkipAtTheCaps)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
