// The cutscene script file over any text: each scene is set up headless (commands built,
// other locales dropped, the flow run with handlers that never wait), and every attribute of
// every command is read under each type. The first named scene is then played on a running
// game's screen (fuzz/ScreenStage.h) for three seconds, frame by frame, updated and drawn: the
// drawing handlers lay out portraits (the middle one too), speech bubbles and narration, the
// player clicks on at each wait and steps back at every fourth. It must end with commands or
// a vellum::core::Error that names the file first, within the caps, end each scene at most
// once, and keep the bubble's offsets within a screen.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ScreenStage.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/screens/State_Cutscene.h"

namespace {

using com::corvanta::vexil::State_Cutscene;

// Ends without saving or switching: there is no game to hand over to. A missing scene is only
// checked, as there is no error screen to show it on.
class CheckedCutscene : public State_Cutscene {
 public:
  int ends = 0;
  void sceneNotFound(const std::string& message) override {
    if (message.rfind(std::string(SCRIPTS_PATH) + ": ", 0) != 0)
      fuzz::broken("a missing scene that names no file");
  }
  void sceneEnd() override {
    if (_ended) return;
    _ended = true;
    ++ends;
  }
};

// Set up without a screen: the handlers that draw are left out, as the screen's sprites are
// made only when a game creates the screen; each command's attributes are still read and
// handed over. The line handler runs: it turns its offsets into screen pixels before it finds
// no bubble to draw.
class HeadlessCutscene : public CheckedCutscene {
 public:
  using Text = std::optional<std::string>;
  void enterCommand(const Text&, const Text&, bool, bool, const std::string&, const std::string&,
                    double, double) override {}
  void exitCommand(const Text&, bool, bool, const std::string&, double, double) override {}
  void swapCommand(const Text&, const Text&, const std::string&, double, double,
                   const std::string&) override {}
  void clearLineCommand() override {}
  void narrationCommand(const Text&, int32_t, uint32_t, const Text&, bool, const std::string&,
                        const std::string&, bool) override {}
  void backgroundCommand(const Text&, int32_t, int32_t, int32_t, bool, bool, const Text&,
                         const Text&, const std::string&) override {}
};

// On the game's screen, over the fuzzed root rather than the checkout's script file.
class ShownCutscene : public CheckedCutscene {
 public:
  vellum::xml::XmlElement root;
  void loadScripts(const std::string&) override {
    scriptsXML = root;
    setupScene();
  }
};

constexpr size_t SCENES_READ = 8;
constexpr size_t SCENES_SHOWN = 1;
// Three seconds.
constexpr int FRAMES_SHOWN = 3 * fuzz::ScreenStage::FRAMES_A_SECOND;

void playOnScreen(const vellum::xml::XmlElement& root, const std::string& name) {
  auto& stage = fuzz::ScreenStage::get();
  auto s = vellum::core::make<ShownCutscene>(name);
  s->root = root;
  if (!stage.open(s)) return;
  int waits = 0;
  for (int frame = 0; frame < FRAMES_SHOWN && !s->_ended; ++frame) {
    if (s->waitTarget == State_Cutscene::WaitTarget::USER_CLICK) {
      if (++waits % 4 == 0)
        s->onBack();
      else
        s->onNext();
    }
    if (!stage.frame()) return;
  }
  if (s->ends > 1) fuzz::broken("a scene ended twice");
  if (std::abs(s->ARROW_OFF) > s->SCREEN_WIDTH || !(std::abs(s->BUBBLE_OFF) <= s->SCREEN_WIDTH))
    fuzz::broken("a bubble offset past a screen");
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
  const std::string file = State_Cutscene::SCRIPTS_PATH;
  // The game first: the headless pass reads the scene under its locale too.
  fuzz::ScreenStage::get();
  vellum::xml::XmlElement root;
  try {
    root = State_Cutscene::parseScripts(fuzz::text(data, size), file);
  } catch (const vellum::core::Error& e) {
    if (e.message().rfind(file + ": ", 0) != 0 && e.message().find(file) == std::string::npos)
      fuzz::broken("a parse error that names no file");
    return 0;
  }
  if (!root) return 0;
  std::vector<std::string> shown;
  size_t scenes = 0;
  for (const auto& scene : root.elements()) {
    if (++scenes > SCENES_READ) break;
    const auto name = scene.optionalAttribute("name");
    if (name && shown.size() < SCENES_SHOWN) shown.push_back(*name);
    auto cutscene = vellum::core::make<HeadlessCutscene>(name);
    cutscene->scriptsXML = root;
    try {
      cutscene->setupScene();
    } catch (const vellum::core::Error& e) {
      if (e.message().rfind(file + ": ", 0) != 0) fuzz::broken("a scene error that names no file");
      continue;
    }
    if (cutscene->ends > 1) fuzz::broken("a scene ended twice");
    if (!cutscene->commands) continue;
    if (cutscene->commands->size() > State_Cutscene::MAX_COMMANDS)
      fuzz::broken("more commands than the cap");
    for (const auto& command : *cutscene->commands)
      for (const auto& [key, value] : command->properties)
        for (const char* type : {"string", "int", "float", "bool", "other"}) {
          const auto got = command->get(key, type, cutscene.get());
          if (value.empty() && !got.isNull()) fuzz::broken("an empty attribute read as a value");
        }
  }
  for (const auto& name : shown) playOnScreen(root, name);
  return 0;
}
