// Bytes as a file the player imports into slot 1 through the save screen: chosen in a
// recording dialog, read after the screen's delay, checked and, after a "yes" to any version
// warning, read and written into a temporary save folder, with the fixture rules of
// tests/data/saves against a small hub. Each input ends in an error popup with slot 1 unwritten,
// or in a written slot 1 that reads back; anything else, an exception or a crash is a finding.
// Run from the checkout's root, as scripts/fuzz runs it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "loom/ui/FileDialog.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/net/FileReference.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/StructStringIntPair.h"

namespace {

using namespace com::corvanta::vexil;
namespace fs = std::filesystem;

std::vector<uint8_t> fixture(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "save_import: %s is missing (run from the checkout's root)\n", path);
    std::abort();
  }
  std::stringstream text;
  text << file.rdbuf();
  const std::string s = text.str();
  return std::vector<uint8_t>(s.begin(), s.end());
}

class Menu : public State_SaveMenu {
 public:
  void rebuildScreen() override { ++rebuilt; }
  vellum::core::Ref<Popup_Confirmation> popup() const {
    return std::dynamic_pointer_cast<Popup_Confirmation>(shownPopup());
  }
  int rebuilt = 0;
};

struct World {
  fs::path folder;
  fs::path saves;
  fs::path file;
  vellum::core::Ref<OmniData> hub;
};

World& world() {
  static World w = [] {
    World made;
    made.folder = fs::temp_directory_path() / ("save_import-" + std::to_string(::getpid()));
    made.saves = made.folder / "saves";
    made.file = made.folder / "chosen.evg";
    fs::create_directories(made.saves);
    // Kept apart from the world, which is gone by the time exit handlers run.
    static const std::string* leftover = new std::string(made.folder.string());
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(*leftover, ec);
    });
    setenv("XDG_DATA_HOME", (made.folder / "data").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (made.folder / "docs").c_str(), 1);
    GameInfo::GAME_NUMBER = 1;
    GameInfo::VERSION_STRING = "1.4.0";
    made.hub = vellum::core::make<OmniData>();
    made.hub->list_classes = std::make_shared<std::vector<vellum::core::Ref<CharacterClass>>>(
        std::vector<vellum::core::Ref<CharacterClass>>{
            vellum::core::make<CharacterClass>(std::string("knight")),
            vellum::core::make<CharacterClass>(std::string("mcguffin"))});
    made.hub->list_map_pearls =
        std::make_shared<std::vector<vellum::core::Ref<StructStringIntPair>>>();
    for (auto [level, id] : {std::pair{"ford", 0}, {"mill", 2}, {"glade", 5}}) {
      auto entry = vellum::core::make<StructStringIntPair>();
      entry->str = level;
      entry->val = id;
      made.hub->list_map_pearls->push_back(entry);
    }
    made.hub->xml_game_progression_str =
        std::string("<game_progression><plotlines><plotline name='main'><element name='start'/>"
                    "</plotline></plotlines></game_progression>");
    auto tree = vellum::core::Dynamic::map();
    tree->set("save", made.saves.string() + "/");
    tree->set("mods", std::string());
    made.hub->paths = vellum::core::make<OptionsData>(vellum::core::Dynamic(tree));
    kite::util::KtTimer::manager = vellum::core::make<kite::util::KtTimerManager>();
    const std::string chosen = made.file.string();
    loom::ui::FileDialog::setChooser(
        [chosen](loom::ui::FileDialogType, const std::string&, const std::string&,
                 const std::string&) -> std::optional<std::string> { return chosen; });
    return made;
  }();
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  static const std::vector<uint8_t> rules = fixture("tests/data/saves/rules.xml");
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots.push_back("/nonexistent-fuzz-root");
  library->entries["assets/xml/fix_import.xml"] = {"TEXT", rules, ""};
  loom::Assets::registerLibrary("default", library);
  OmniData::OMNI = w.hub;
  Main::need_fresh_pearl_list = false;
  std::error_code ec;
  fs::remove(Main::slotFile("1"), ec);
  {
    std::ofstream out(w.file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto menu = vellum::core::make<Menu>();
  menu->onImport(1);
  vellum::net::FileReference::dispatchPending();
  kite::util::KtTimer::manager->update(0.2);
  vellum::net::FileReference::dispatchPending();
  auto popup = menu->popup();
  if (popup && popup->_event_code == State_SaveMenu::IMPORT_EVENT) {
    menu->openSubState(nullptr);
    menu->getEvent(State_SaveMenu::IMPORT_EVENT, nullptr, vellum::core::Dynamic(std::string("yes")),
                   nullptr);
    popup = menu->popup();
  }
  const bool written = fs::exists(Main::slotFile("1"), ec);
  if (popup) {
    // Refused: said by name, nothing written.
    if (popup->_event_code != State_SaveMenu::IMPORT_ERROR_EVENT || written || menu->rebuilt)
      std::abort();
  } else {
    // Imported: the screen is rebuilt over a slot that reads back.
    if (!written || menu->rebuilt != 1) std::abort();
    auto objects = SaveLoad::readSaveObjects(1);
    if (objects.size() != 8 || !objects[0]) std::abort();
  }
  loom::Assets::unregisterLibrary("default");
  return 0;
}
