// The game progression data over arbitrary bytes: the text read as the bake reads it (an
// asset under the data cap), kept in the hub and parsed back by UU::bakeGameProgression,
// walked, then run as the story against a fixture party: every chain of steps must end. A
// document or a vellum::core::Error, nothing else (a step asking for a screen meets no game
// object, which is that error).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/UU.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  static vellum::core::Ref<OmniData> hub = [] {
    GameInfo::GAME_NUMBER = 1;
    auto omni = vellum::core::make<OmniData>();
    omni->list_classes = std::make_shared<std::vector<vellum::core::Ref<CharacterClass>>>(
        std::vector<vellum::core::Ref<CharacterClass>>{
            vellum::core::make<CharacterClass>(std::string("berserker"))});
    return omni;
  }();
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots.push_back("/nonexistent-fuzz-root");
  library->entries["assets/xml/game_progression.xml"] = {
      "TEXT", std::vector<uint8_t>(data, data + size), ""};
  loom::Assets::registerLibrary("default", library);
  auto previous = OmniData::OMNI;
  OmniData::OMNI = hub;
  try {
    // A fresh party and records each run, so one input's steps do not change the next one's.
    auto party = vellum::core::make<PartyData>();
    party->gold = 150;
    hub->party_data = party;
    hub->journalProgress_normal = vellum::core::make<JournalProgress>();
    hub->xml_game_progression_str = UU::bakeGameProgressionStr();
    vellum::xml::XmlElement root = UU::bakeGameProgression();
    std::function<void(const vellum::xml::XmlElement&, int)> walk =
        [&](const vellum::xml::XmlElement& e, int depth) {
          if (!e || depth > 8) return;
          (void)e.name();
          for (const auto& child : e.elements()) walk(child, depth + 1);
        };
    walk(root, 0);
    if (root) {
      auto progress = vellum::core::make<GameProgress>();
      hub->gameProgress_normal = progress;
      (void)progress->checkForCompletion(root);
    }
  } catch (const vellum::core::Error&) {
  }
  hub->xml_game_progression_str = std::nullopt;
  hub->gameProgress_normal = nullptr;
  OmniData::OMNI = previous;
  loom::Assets::unregisterLibrary("default");
  return 0;
}
