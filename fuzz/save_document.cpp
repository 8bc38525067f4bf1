// A save slot over arbitrary bytes, read as loading reads it: the slot's text through
// Main::readSaveText, then SaveLoad::getSaveFromXML with the fixture rules of tests/data/saves
// against a small hub (two classes, three map sites, a two-line story). The eight objects,
// none or a vellum::core::Error; any other exception or a crash is a finding. Run from the
// checkout's root, as scripts/fuzz runs it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SaveFixture.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/app/Main.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/util/StructStringIntPair.h"

namespace {

using namespace com::corvanta::vexil;

// The save hub with three map sites and a two-line story.
vellum::core::Ref<OmniData> fixtureHub() {
  auto omni = fuzz::saveHub();
  for (auto [level, id] : {std::pair{"ford", 0}, {"mill", 2}, {"glade", 5}}) {
    auto entry = vellum::core::make<StructStringIntPair>();
    entry->str = level;
    entry->val = id;
    omni->list_map_pearls->push_back(entry);
  }
  omni->xml_game_progression_str =
      std::string("<game_progression><plotlines><plotline name='main'><element name='start'/>"
                  "</plotline><plotline name='side'><element name='ask'/></plotline>"
                  "</plotlines></game_progression>");
  return omni;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const vellum::core::Ref<OmniData> hub = fixtureHub();
  static const std::string rulesText =
      fuzz::checkoutFile("tests/data/saves/rules.xml", "save_document");
  static const std::vector<uint8_t> rules(rulesText.begin(), rulesText.end());
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots.push_back("/nonexistent-fuzz-root");
  library->entries["assets/xml/fix_import.xml"] = {"TEXT", rules, ""};
  loom::Assets::registerLibrary("default", library);
  auto previous = OmniData::OMNI;
  const bool fresh = Main::need_fresh_pearl_list;
  OmniData::OMNI = hub;
  Main::need_fresh_pearl_list = false;
  try {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto root = Main::readSaveText(text, "SAVE_SLOT_1.evg");
    if (root) {
      auto objects = SaveLoad::getSaveFromXML(root);
      if (objects && objects->size() != 8) std::abort();
    }
  } catch (const vellum::core::Error&) {
  }
  OmniData::OMNI = previous;
  Main::need_fresh_pearl_list = fresh;
  loom::Assets::unregisterLibrary("default");
  return 0;
}
