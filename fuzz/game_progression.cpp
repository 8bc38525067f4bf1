// The game progression data over arbitrary bytes: the text read as the bake reads it (an
// asset under the data cap), kept in the hub and parsed back by UU::bakeGameProgression,
// then walked. A document or a vellum::core::Error, nothing else.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/UU.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  static vellum::core::Ref<OmniData> hub = [] {
    Main::GAME_NUMBER = 1;
    return vellum::core::make<OmniData>();
  }();
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots.push_back("/nonexistent-fuzz-root");
  library->entries["assets/xml/game_progression.xml"] = {
      "TEXT", std::vector<uint8_t>(data, data + size), ""};
  loom::Assets::registerLibrary("default", library);
  auto previous = Main::OMNI;
  Main::OMNI = hub;
  try {
    hub->xml_game_progression_str = UU::bakeGameProgressionStr();
    vellum::xml::XmlElement root = UU::bakeGameProgression();
    std::function<void(const vellum::xml::XmlElement&, int)> walk =
        [&](const vellum::xml::XmlElement& e, int depth) {
          if (!e || depth > 8) return;
          (void)e.name();
          for (const auto& child : e.elements()) walk(child, depth + 1);
        };
    walk(root, 0);
  } catch (const vellum::core::Error&) {
  }
  hub->xml_game_progression_str = std::nullopt;
  Main::OMNI = previous;
  loom::Assets::unregisterLibrary("default");
  return 0;
}
