// The credits at 1920 x 1080, frame by frame at the game's own pace (1/60 s a frame), in every
// shape of a mod's credits the game-drive table rolls: the game started to its title on a fresh
// temporary user folder, then the credits screen over the shape's credits. Each shape's frames
// are timed where work falls: its opening, a stretch of the roll, and the fades from a few
// seconds before they start until they have all run (the seconds between are passed at 60
// times the pace, untimed). Reports the worst frame's CPU ms ("worst_ms", also the manual time),
// the frames timed and those over 1/60 s ("over"). The last benchmark is the credits at their
// caps (65,536 credits fading at once, a heading and a line each), where Skip is pressed a
// second and a half into the fades: "answer_ms" is the CPU time from the press to the end of
// the frame after it, which starts the way back to the save screen; a press waits at most for
// the frame under way, so Skip answers within "worst_ms" + "answer_ms".
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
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
#include "vellum/core/Dynamic.h"
#include "vellum/core/Sys.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_Credits.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/util/SoundManager.h"

namespace {

using com::corvanta::vexil::GameSessionData;
using com::corvanta::vexil::Main;
using com::corvanta::vexil::OmniData;
using com::corvanta::vexil::SoundManager;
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

struct Shape {
  const char* what;
  int credits, lines;
  // "W": 4 seconds a credit before it, "A": 0 and 1 in turn, "E": a millisecond a credit
  // before it.
  std::string attributes;
  // Seconds of the fades, from their start, until all of them have run.
  int fades;
  std::string inner = std::string();
};

const std::vector<Shape>& shapes() {
  static const std::vector<Shape> all = {
      {"rolling", 1, 1000, "", 5},
      {"fading", 1, 1000, " end_fade=\"true\" wait=\"1\" time=\"2\"", 1000 * 22 / 30 + 5},
      {"a fading credit a backer", 300, 1,
       " end_fade=\"true\" wait=\"W\" time=\"1\" wait_out=\"1\" time_out=\"1\"", 4 * 300 + 5},
      {"fading, 30 lines each", 100, 30,
       " end_fade=\"true\" wait=\"W\" time=\"1\" wait_out=\"1\" time_out=\"1\"", 4 * 100 + 30},
      {"fading with no wait", 4000, 1, " end_fade=\"true\"", 5},
      {"fading in at once over a second, shown", 4000, 1,
       " end_fade=\"true\" time=\"1\" wait_out=\"10\" time_out=\"1\"", 13},
      {"fading, 30 lines each, at once", 100, 30, " end_fade=\"true\"", 30},
      {"fading, 30 lines each, on two timings in turn", 100, 30,
       " end_fade=\"true\" wait=\"A\" time=\"1\" wait_out=\"10\" time_out=\"1\"", 40},
      {"fading, each on its own timing", 4000, 1,
       " end_fade=\"true\" wait=\"E\" time=\"1\" wait_out=\"10\" time_out=\"1\"", 17},
      {"fading, an image each, on two timings in turn", 4000, 10,
       " end_fade=\"true\" wait=\"A\" time=\"1\" wait_out=\"10\" time_out=\"1\"", 15,
       "<img value=\"emblem\" folder=\"_hd/ui/credits\" y_off=\"150\"/>"},
      {"fading, a link each, at once", 4000, 1,
       " end_fade=\"true\" time=\"1\" wait_out=\"10\" time_out=\"1\"", 13,
       "<text value=\"\" website=\"example.org\" url=\"https://example.org/\"/>"},
  };
  return all;
}

std::string creditsOf(const Shape& shape) {
  std::ostringstream out;
  out << "<credits>";
  for (int c = 0; c < shape.credits; ++c) {
    std::string attributes = shape.attributes;
    for (const auto& [token, wait] :
         {std::pair<std::string, std::string>{"\"W\"", std::to_string(4 * c)},
          {"\"A\"", std::to_string(c % 2)}, {"\"E\"", std::to_string(c / 1000.0)}})
      if (const size_t w = attributes.find(token); w != std::string::npos)
        attributes.replace(w, 3, "\"" + wait + "\"");
    out << "<credit" << attributes << ">" << shape.inner << "<title value=\"Credit " << c + 1
        << "\"/>";
    for (int l = 1; l <= shape.lines; ++l)
      out << "<text value=\"Line " << l << " of credit " << c + 1 << "\"/>";
    out << "</credit>";
  }
  out << "</credits>";
  return out.str();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

vellum::core::Ref<loom::AssetLibrary> shipped() {
  auto library = make<loom::AssetLibrary>();
  library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
  const std::string face = readFile(std::string(EV_SOURCE_DIR) + "/assets/kite/kite-ui/img/button.png");
  library->entries["kite/kite-ui/img/button.png"] = {
      "IMAGE", std::vector<uint8_t>(face.begin(), face.end()), ""};
  return library;
}

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The game at its title in a 1920 x 1080 window on a screen of that size; gone at the end.
struct TitleAt1080 {
  explicit TitleAt1080(benchmark::State& state) : folder("evig-credits-bench") {
    Main::setScreenSource([] { return vellum::geom::Point{1920, 1080}; });
    loom::Assets::registerLibrary("default", shipped());
    vellum::core::Sys::setArgs(std::vector<std::string>{"-nosplash", "-window", "1920x1080"});
    Main::first_run = false;
    SoundManager::GAME = nullptr;
    main = make<Main>();
    vellum::Lib::get_current()->addChild(main);
    for (int i = 0; i < 600 && !title(); ++i) bare.frame();
    if (!title()) state.SkipWithError("no title after 600 frames");
  }
  ~TitleAt1080() {
    kite::KtG::timeScale = 1;
    vellum::Lib::get_current()->removeChild(main);
    main = nullptr;
    OmniData::OMNI = nullptr;
    GameSessionData::SESSION = nullptr;
    Main::forceWindow = false;
    Main::forceWindowSize = nullptr;
  }
  static bool title() {
    return static_cast<bool>(
        vellum::core::cast<com::corvanta::vexil::State_Title>(kite::KtG::get_state()));
  }
  bench::UserFolder folder;
  bench::Game bare;
  vellum::core::Ref<Main> main;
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

void BM_CreditsFrames(benchmark::State& state) {
  const Shape& shape = shapes()[static_cast<size_t>(state.range(0))];
  TitleAt1080 game(state);
  Timed timed;
  for (auto _ : state) {
    auto credits = make<ShapeCredits>();
    credits->text = creditsOf(shape);
    kite::KtG::switchState(credits);
    const auto frames = [&](int n, bool time) {
      for (int i = 0; i < n; ++i) {
        const double start = cpuMs();
        game.bare.frame();
        if (time) timed.add(cpuMs() - start, credits->time - credits->max_time);
      }
    };
    // The opening and its first seconds; a stretch of the roll, a third of the way in.
    kite::KtG::timeScale = 1;
    frames(300, true);
    kite::KtG::timeScale = 60;
    while (credits->time < credits->max_time / 3) frames(1, false);
    kite::KtG::timeScale = 1;
    frames(300, true);
    // The fades, from two seconds before they start to their end.
    kite::KtG::timeScale = 60;
    while (credits->time < credits->max_time - 2) frames(1, false);
    kite::KtG::timeScale = 1;
    const double end = credits->max_time + shape.fades;
    // Long fades pass at 60 times the pace past their first minute.
    while (credits->time < end && !credits->fade_finished) {
      if (credits->time > credits->max_time + 60) kite::KtG::timeScale = 60;
      frames(1, kite::KtG::timeScale == 1);
    }
    kite::KtG::timeScale = 1;
    state.SetIterationTime(timed.worst / 1000);
    kite::KtG::switchState(make<kite::KtState>());
    frames(3, false);
  }
  state.counters["worst_ms"] = timed.worst;
  state.counters["worst_at_s"] = timed.worstAt;
  state.counters["frames"] = timed.frames;
  state.counters["over"] = timed.over;
  state.SetLabel(shape.what);
}
BENCHMARK(BM_CreditsFrames)
    ->DenseRange(0, 10)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CreditsSkipAtTheCaps(benchmark::State& state) {
  TitleAt1080 game(state);
  const Shape caps = {"at the caps", static_cast<int>(State_Credits::MAX_CREDITS), 1,
                      " end_fade=\"true\" time=\"1\" wait_out=\"10\" time_out=\"1\"", 13};
  const std::string text = creditsOf(caps);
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
    for (int i = 0; i < 90; ++i) {
      const double start = cpuMs();
      game.bare.frame();
      timed.add(cpuMs() - start, credits->time - credits->max_time);
    }
    const double pressed = cpuMs();
    credits->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                      vellum::core::Dynamic::array({vellum::core::Dynamic("skip")}));
    game.bare.frame();
    skip = cpuMs() - pressed;
    if (!vellum::core::cast<com::corvanta::vexil::State_SaveMenu>(game.main->_requestedState) &&
        kite::KtG::get_state() == credits && !credits->subState)
      state.SkipWithError("skip did not start the way back");
    state.SetIterationTime(skip / 1000);
    kite::KtG::switchState(make<kite::KtState>());
    for (int i = 0; i < 60; ++i) game.bare.frame();
  }
  state.counters["worst_ms"] = timed.worst;
  state.counters["over"] = timed.over;
  state.counters["answer_ms"] = skip;
}
BENCHMARK(BM_CreditsSkipAtTheCaps)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
