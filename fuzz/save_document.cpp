// A save slot over arbitrary bytes, read as loading reads it: the slot's text through
// Main::readSaveText, then UU::getSaveFromXML with the fixture rules of tests/data/saves
// against a small hub (two classes, three map sites, a two-line story). The eight objects,
// none or a vellum::core::Error; any other exception or a crash is a finding. Run from the
// checkout's root, as scripts/fuzz runs it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/app/Main.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/util/StructStringIntPair.h"
#include "vexil/util/UU.h"

namespace {

using namespace com::corvanta::vexil;

std::vector<uint8_t> fixture(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "save_document: %s is missing (run from the checkout's root)\n", path);
    std::abort();
  }
  std::stringstream text;
  text << file.rdbuf();
  const std::string s = text.str();
  return std::vector<uint8_t>(s.begin(), s.end());
}

vellum::core::Ref<OmniData> fixtureHub() {
  Main::GAME_NUMBER = 1;
  auto omni = vellum::core::make<OmniData>();
  omni->list_classes = std::make_shared<std::vector<vellum::core::Ref<CharacterClass>>>(
      std::vector<vellum::core::Ref<CharacterClass>>{
          vellum::core::make<CharacterClass>(std::string("knight")),
          vellum::core::make<CharacterClass>(std::string("mcguffin"))});
  omni->list_map_pearls = std::make_shared<std::vector<vellum::core::Ref<StructStringIntPair>>>();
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
  static const std::vector<uint8_t> rules = fixture("tests/data/saves/rules.xml");
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots.push_back("/nonexistent-fuzz-root");
  library->entries["assets/xml/fix_import.xml"] = {"TEXT", rules, ""};
  loom::Assets::registerLibrary("default", library);
  auto previous = Main::OMNI;
  const bool fresh = Main::need_fresh_pearl_list;
  Main::OMNI = hub;
  Main::need_fresh_pearl_list = false;
  try {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto root = Main::readSaveText(text, "SAVE_SLOT_1.evg");
    if (root) {
      auto objects = UU::getSaveFromXML(root);
      if (objects && objects->size() != 8) std::abort();
    }
  } catch (const vellum::core::Error&) {
  }
  Main::OMNI = previous;
  Main::need_fresh_pearl_list = fresh;
  loom::Assets::unregisterLibrary("default");
  return 0;
}
