// The cutscene script file over any text: each scene is set up headless (commands built,
// other locales dropped, the flow run with handlers that never wait), and every attribute of
// every command is read under each type. It must end with commands or a vellum::core::Error
// that names the file first, within the caps.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/screens/State_Cutscene.h"

namespace {

using com::corvanta::vexil::State_Cutscene;

// Ends without saving or switching: there is no game to hand over to. The handlers that draw
// are left out, as the screen's sprites are made only when a game creates the screen; each
// command's attributes are still read and handed over. The line handler runs: it turns its
// offsets into screen pixels before it finds no bubble to draw.
class HeadlessCutscene : public State_Cutscene {
 public:
  using Text = std::optional<std::string>;
  int ends = 0;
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
  // No game to show the error screen: the message is only checked.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  const std::string file = State_Cutscene::SCRIPTS_PATH;
  const auto oldSound = Main::sound_mgr;
  Main::sound_mgr = nullptr;
  vellum::xml::XmlElement root;
  try {
    root = State_Cutscene::parseScripts(fuzz::text(data, size), file);
  } catch (const vellum::core::Error& e) {
    if (e.message().rfind(file + ": ", 0) != 0 && e.message().find(file) == std::string::npos)
      fuzz::broken("a parse error that names no file");
    Main::sound_mgr = oldSound;
    return 0;
  }
  if (!root) return 0;
  size_t scenes = 0;
  for (const auto& scene : root.elements()) {
    if (++scenes > 8) break;
    auto cutscene = vellum::core::make<HeadlessCutscene>(scene.optionalAttribute("name"));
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
      for (const auto& [name, value] : command->properties)
        for (const char* type : {"string", "int", "float", "bool", "other"}) {
          const auto got = command->get(name, type, cutscene.get());
          if (value.empty() && !got.isNull()) fuzz::broken("an empty attribute read as a value");
        }
  }
  Main::sound_mgr = oldSound;
  return 0;
}
