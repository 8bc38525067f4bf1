// The puppet show file over any text: every show of it (the first eight) is read as the
// screen reads it and its time line run headless for five seconds of 1/60 s steps, with the
// lines' handlers on no game (no puppets, sounds or flashing). It must end with the show or
// a vellum::core::Error, within the caps, and end each show at most once.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/screens/State_PuppetShow.h"

namespace {

using com::corvanta::vexil::State_PuppetShow;

// Reads the fuzzed root and ends without saving or switching: there is no game.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  const std::string file = "assets/xml/scenes/puppet_shows.xml";
  const auto oldSound = Main::sound_mgr;
  const auto oldOmni = Main::OMNI;
  Main::sound_mgr = nullptr;
  Main::OMNI = nullptr;
  vellum::xml::XmlElement root;
  try {
    root = State_PuppetShow::parseShows(fuzz::text(data, size), file);
  } catch (const vellum::core::Error& e) {
    if (e.message().find(file) == std::string::npos) fuzz::broken("a parse error that names no file");
    Main::sound_mgr = oldSound;
    Main::OMNI = oldOmni;
    return 0;
  }
  size_t shows = 0;
  for (const auto& show : root ? root.elements("show") : std::vector<vellum::xml::XmlElement>()) {
    if (++shows > 8) break;
    auto s = vellum::core::make<HeadlessShow>(show.optionalAttribute("name").value_or(""));
    s->root = root;
    try {
      s->startShow();
      for (int step = 0; step < 300 && !s->finished; ++step) s->advance(1.0 / 60);
    } catch (const vellum::core::Error&) {
      continue;
    }
    if (s->ends > 1) fuzz::broken("a show ended twice");
    if (s->timeline.size() > State_PuppetShow::MAX_LINES) fuzz::broken("more lines than the cap");
    if (s->curr_index > s->timeline.size()) fuzz::broken("the time line read past its end");
  }
  Main::sound_mgr = oldSound;
  Main::OMNI = oldOmni;
  return 0;
}
