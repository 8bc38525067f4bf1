// The credits at 1920 x 1080, frame by frame at the game's own pace (1/60 s a frame), in every
// shape of a mod's credits the game-drive table rolls: the game started to its title on a fresh
// temporary user folder, then the credits screen over the shape's credits. Each shape's frames
// are timed where work falls: its opening, a stretch of the roll, and the fades from a few
// seconds before they start until they have all run (the seconds between are passed at 60
// times the pace, untimed). Reports the opening frame's CPU ms ("open_ms"), the most the live
// heap held over the title's while the credits ran ("live_mib": read in each timed frame and
// every 600 untimed ones), the worst frame's CPU ms ("worst_ms", also the manual time)
// and when it fell ("worst_at_s", seconds from the start of the fades), the frames timed and
// those over 1/60 s ("over"), and "answer_ms" of a Skip pressed once they have run. The last
// benchmarks are the credits at their caps (65,536 credits fading at once, a heading and a line
// each), where Skip is pressed a second and a half into the fades, then long rolling credits
// (BM_CreditsLongRoll: 20,000 and 60,000 lines and the cap; no Skip, "answer_ms" 0). "answer_ms" is, in every other
// row, the CPU time from the press to the end of
// the frame after it, which starts the way back to the save screen; a press waits at most for
// the frame under way, so Skip answers within "worst_ms" + "answer_ms".
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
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
  std::optional<std::string> creditsText() override { return text; }
};

// CI's brief pass (EV_BENCH_BRIEF=1), which runs every row once to see that none aborts and reads
// no figure: the paced stretches a tenth as long, and the untimed seconds passed at a hundred
// times the pace until the last two hundred before a stretch and at ten times until the last
// twenty, so each row still runs all of its parts.
bool brief() {
  static const bool on = [] {
    const char* v = std::getenv("EV_BENCH_BRIEF");
    return v && *v && std::string(v) != "0";
  }();
  return on;
}
int paced(int frames) { return brief() ? frames / 10 : frames; }

// The live heap's MiB (what the credits hold, not pages the allocator keeps).
double liveMiB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

struct Timed {
  double worst = 0, worstAt = 0;
  int frames = 0, over = 0;
  // The opening frame's ms; the most MiB the live heap held over the title's while the
  // credits ran (read in every timed frame, and every 600 untimed ones).
  double open = -1, live = 0, title = 0;
  // `at`: the frame's seconds of the credits' own time, from the start of the fades.
  void add(double ms, double at) {
    if (open < 0) open = ms;
    if (ms > worst) worstAt = at;
    worst = std::max(worst, ms);
    ++frames;
    over += ms > 1000.0 / 60;
    heap();
  }
  void heap() { live = std::max(live, liveMiB() - title); }
  // Runs n frames of the game: timed ones at the credits' seconds `at()` gives, the untimed
  // reading the live heap every 600.
  template <class At>
  void run(bench::TitleGame& game, int n, bool time, const At& at) {
    for (int i = 0; i < n; ++i) {
      const double start = bench::threadCpuMs();
      game.bare.frame();
      if (time)
        add(bench::threadCpuMs() - start, at());
      else if (++untimed % 600 == 0)
        heap();
    }
  }
  // Untimed frames at 60 times the pace (briefly, faster) until the credits' `time()` reaches
  // `until`.
  template <class Time>
  void pass(bench::TitleGame& game, double until, const Time& time) {
    while (time() < until) {
      const double left = until - time();
      kite::KtG::timeScale = !brief() ? 60 : left > 200 ? 6000 : left > 20 ? 600 : 60;
      run(game, 1, false, time);
    }
  }
  int untimed = 0;
  // Every row holds the same counters (the CSV form refuses a row with a counter of its own).
  void report(benchmark::State& state, double answerMs, const std::string& label) const {
    state.counters["worst_ms"] = worst;
    state.counters["worst_at_s"] = worstAt;
    state.counters["frames"] = frames;
    state.counters["over"] = over;
    state.counters["answer_ms"] = answerMs;
    state.counters["open_ms"] = std::max(open, 0.0);
    state.counters["live_mib"] = live;
    state.SetLabel(label);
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
    timed.title = liveMiB();
    auto credits = make<ShapeCredits>();
    credits->text = "<credits>" + creditShapes::credits(shape) + "</credits>";
    kite::KtG::switchState(credits);
    const auto frames = [&](int n, bool time) {
      timed.run(game, n, time, [&] { return credits->time - credits->max_time; });
    };
    // The opening and its first seconds; a stretch of the roll, a third of the way in.
    const auto time = [&] { return credits->time; };
    kite::KtG::timeScale = 1;
    frames(paced(300), true);
    timed.pass(game, credits->max_time / 3, time);
    kite::KtG::timeScale = 1;
    frames(paced(300), true);
    // The fades, from two seconds before they start until they have all run (all has shown
    // at the shape's seconds; a fade-out may follow): past their first minute at 60 times the
    // pace (briefly, past six seconds at 600 times).
    timed.pass(game, credits->max_time - 2, time);
    kite::KtG::timeScale = 1;
    while (credits->time < shape.seconds + 15 && !credits->fade_finished) {
      if (credits->time > credits->max_time + (brief() ? 6 : 60))
        kite::KtG::timeScale = brief() ? 600 : 60;
      frames(1, kite::KtG::timeScale == 1);
    }
    kite::KtG::timeScale = 1;
    state.SetIterationTime(timed.worst / 1000);
    skip = pressSkip(state, game, credits);
    kite::KtG::switchState(make<kite::KtState>());
    frames(3, false);
  }
  timed.report(state, skip, shape.what);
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
    timed.title = liveMiB();
    auto credits = make<ShapeCredits>();
    credits->text = text;
    // Opened from the save screen, skip goes back to it.
    kite::KtG::switchState(credits);
    timed.run(game, 1, true, [&] { return credits->time - credits->max_time; });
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
  timed.report(state, skip, caps.what);
}
BENCHMARK(BM_CreditsSkipAtTheCaps)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A rolling credit of many lines (20,000, 60,000 and the cap's 65,536): its opening and first
// seconds timed, then its whole roll at 60 times the pace, with a stretch at the pace two
// thirds of the way in.
void BM_CreditsLongRoll(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  bench::TitleGame game(state, "evig-credits-bench", "1920x1080");
  const creditShapes::Shape shape = {"rolling", 1, lines, "", (600 + 35 + lines * 22) / 30 + 5};
  const std::string text = "<credits>" + creditShapes::credits(shape) + "</credits>";
  Timed timed;
  for (auto _ : state) {
    timed.title = liveMiB();
    auto credits = make<ShapeCredits>();
    credits->text = text;
    kite::KtG::switchState(credits);
    const auto frames = [&](int n, bool time) {
      timed.run(game, n, time, [&] { return credits->time; });
    };
    const auto time = [&] { return credits->time; };
    kite::KtG::timeScale = 1;
    frames(paced(300), true);
    // The whole roll at 60 times the pace, a stretch two thirds of the way in at the pace.
    timed.pass(game, credits->max_time * 2 / 3, time);
    kite::KtG::timeScale = 1;
    frames(paced(300), true);
    timed.pass(game, credits->max_time, time);
    timed.heap();
    kite::KtG::timeScale = 1;
    state.SetIterationTime(timed.worst / 1000);
    kite::KtG::switchState(make<kite::KtState>());
    for (int i = 0; i < 3; ++i) game.bare.frame();
  }
  timed.report(state, 0, std::to_string(lines) + " rolling lines");
}
BENCHMARK(BM_CreditsLongRoll)
    ->Arg(20000)
    ->Arg(60000)
    ->Arg(static_cast<int64_t>(State_Credits::MAX_LINES))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
