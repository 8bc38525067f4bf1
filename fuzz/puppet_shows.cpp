// The puppet show file over any text: every show of it (the first eight) is read as the
// screen reads it and its time line run for five seconds of 1/60 s steps with the lines'
// handlers on no game (no puppets, sounds or flashing). The first show that starts is
// then played on a running game's screen (fuzz/ScreenStage.h) for three seconds, frame by
// frame, updated and drawn: the sample puppets are placed, moved, tweened and dissolved where
// the lines say, the screen flashes and shakes. It must end with the show or a
// vellum::core::Error, within the caps, end each show at most once, and keep every puppet at
// a number on the stage.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ScreenStage.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_PuppetShow.h"

namespace {

using com::corvanta::vexil::State_PuppetShow;

// Reads the fuzzed root and ends without saving or switching: the game has no slot to save to
// and no screen to hand over to.
class HeadlessShow : public State_PuppetShow {
 public:
  vellum::xml::XmlElement root;
  int ends = 0;
  vellum::xml::XmlElement readShows() override { return root; }
  void finishScene() override {
    if (finished) return;
    finished = true;
    ++ends;
  }
};

constexpr size_t SHOWS_READ = 8;
constexpr size_t SHOWS_SHOWN = 1;
// Three seconds.
constexpr int FRAMES_SHOWN = 3 * fuzz::ScreenStage::FRAMES_A_SECOND;

void checkEnd(const HeadlessShow& s) {
  if (s.ends > 1) fuzz::broken("a show ended twice");
  if (s.timeline.size() > State_PuppetShow::MAX_LINES) fuzz::broken("more lines than the cap");
  if (s.curr_index > s.timeline.size()) fuzz::broken("the time line read past its end");
}

// The show on the game's screen, its puppets drawn each frame.
void playOnScreen(const vellum::xml::XmlElement& root, const std::string& name) {
  auto& stage = fuzz::ScreenStage::get();
  auto s = vellum::core::make<HeadlessShow>(name);
  s->root = root;
  if (!stage.open(s)) return;
  for (int frame = 0; frame < FRAMES_SHOWN && !s->finished; ++frame)
    if (!stage.frame()) return;
  checkEnd(*s);
  for (const auto& [puppet, sprite] : s->sprites)
    if (!std::isfinite(sprite->x) || !std::isfinite(sprite->y))
      fuzz::broken("a puppet stands at no number");
  stage.close();
}

}  // namespace

// The game is made before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ScreenStage::get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  const std::string file = "assets/xml/scenes/puppet_shows.xml";
  auto& stage = fuzz::ScreenStage::get();
  vellum::xml::XmlElement root;
  try {
    root = State_PuppetShow::parseShows(fuzz::text(data, size), file);
  } catch (const vellum::core::Error& e) {
    if (e.message().find(file) == std::string::npos)
      fuzz::broken("a parse error that names no file");
    return 0;
  }
  std::vector<std::string> started;
  size_t shows = 0;
  OmniData::OMNI = nullptr;
  for (const auto& show : root ? root.elements("show") : std::vector<vellum::xml::XmlElement>()) {
    if (++shows > SHOWS_READ) break;
    const std::string name = show.optionalAttribute("name").value_or("");
    auto s = vellum::core::make<HeadlessShow>(name);
    s->root = root;
    try {
      s->startShow();
      if (!s->finished && started.size() < SHOWS_SHOWN) started.push_back(name);
      for (int step = 0; step < 300 && !s->finished; ++step) s->advance(1.0 / 60);
    } catch (const vellum::core::Error&) {
      continue;
    }
    checkEnd(*s);
  }
  OmniData::OMNI = stage.hub;
  for (const auto& name : started) playOnScreen(root, name);
  return 0;
}
