// Saving of UU: safe writes, the game's save and its XML.
#include <filesystem>

#include <unistd.h>

#include "kite/KtG.h"
#include "vellum/core/DurableFile.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/BonusData.h"
#include "vexil/items/Inventory.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/progress/PartySaveData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

namespace fs = std::filesystem;

// ---- saving

bool UU::safeWrite(const std::string& path, const std::string& text) {
  try {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
      fs::create_directories(parent, ec);
      if (ec) return false;
    }
    vellum::core::DurableFile::write(path, text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::shared_ptr<UU::SaveObjects> UU::getSaveFromXML(const vellum::xml::XmlElement& root) {
  const std::string& source = root.source();
  // The bonus records keep the hub's earned flags in step with them; those of the game in
  // play are put back once the read is over, whatever its end.
  std::vector<std::pair<std::shared_ptr<std::vector<int32_t>>, std::vector<int32_t>>> earned;
  if (Main::OMNI && Main::OMNI->index)
    for (const auto& bonuses : {Main::OMNI->index->_bonuses, Main::OMNI->index->_bonuses_plus})
      if (bonuses)
        for (const auto& b : *bonuses)
          if (b && b->rewards_earned) earned.emplace_back(b->rewards_earned, *b->rewards_earned);
  struct Restore {
    decltype(earned)& flags;
    ~Restore() {
      for (auto& [list, values] : flags) *list = values;
    }
  } restore{earned};
  try {
    auto party = make<PartySaveData>();
    auto progress = make<GameProgress>();
    auto bonus = make<BonusProgress>();
    auto journal = make<JournalProgress>();
    auto plusProgress = make<GameProgress>();
    auto plusBonus = make<BonusProgress>(true);
    auto plusJournal = make<JournalProgress>();
    auto layout = make<BattleLayout>();
    const vellum::xml::XmlElement data = fixImportXML(root);
    if (party->fromXML(data, true)) return nullptr;
    if (party->inventory->fromXML(data)) return nullptr;
    if (progress->fromXML(data, "")) return nullptr;
    if (bonus->fromXML(data, "")) return nullptr;
    if (journal->fromXML(data, false)) return nullptr;
    if (plusProgress->fromXML(data, "_plus")) return nullptr;
    if (plusBonus->fromXML(data, "_plus")) return nullptr;
    if (plusJournal->fromXML(data, true)) return nullptr;
    if (layout->fromXML(data)) return nullptr;
    return std::make_shared<SaveObjects>(SaveObjects{party, progress, bonus, journal, plusProgress,
                                                     plusBonus, plusJournal, layout});
  } catch (const vellum::core::Error& e) {
    const std::string& message = e.message();
    if (source.empty() || message.rfind(source + ": ", 0) == 0) throw;
    throw vellum::core::Error(source + ": " + message);
  }
}

void UU::trySaveGame() {
  // The module of the screen or dialog on top saves, so its dialog opens over that one.
  Ref<VEXILStateModule> module;
  for (Ref<kite::KtState> s = kite::KtG::get_state(); s; s = s->subState) {
    if (auto popup = vellum::core::cast<VEXILPopUp>(s)) {
      if (popup->module) module = popup->module;
    } else if (auto screen = vellum::core::cast<VEXILState>(s)) {
      if (screen->module) module = screen->module;
    }
  }
  if (module) {
    module->trySaveGame();
    return;
  }
  (void)Main::saveGame();
}

std::string UU::getPathsFile() {
  return fixSlashes(uCombine({getAppDataDir(), getSlash(), std::string("paths.xml")}));
}

vellum::xml::XmlElement UU::generateSaveXML(
    const vellum::core::Ref<PartySaveData>&, const vellum::core::Ref<GameProgress>&,
    const vellum::core::Ref<BonusProgress>&, const vellum::core::Ref<JournalProgress>&,
    vellum::core::Ref<GameProgress> plusProgress, vellum::core::Ref<BonusProgress> plusBonus,
    vellum::core::Ref<JournalProgress> plusJournal, const vellum::core::Ref<BattleLayout>& layout) {
  if (!plusProgress) plusProgress = vellum::core::make<GameProgress>();
  if (!plusBonus) plusBonus = vellum::core::make<BonusProgress>(true);
  if (!plusJournal) plusJournal = vellum::core::make<JournalProgress>();
  using vellum::xml::XmlElement;
  std::string text = "<data><engine name=\"evig1\" version=\"2.0.5\"/><game name=\"" +
                     XmlElement::escape(std::string(Main::GAME_ACRONYM) +
                                        std::to_string(Main::GAME_NUMBER)) +
                     "\"/><version number=\"" + XmlElement::escape(Main::VERSION_STRING) +
                     "\"/></data>";
  // A document of its own, sharing nothing with the records.
  XmlElement doc = XmlElement::parse(text, "save document");
  // The battle layout's element comes last.
  if (layout) doc.firstElement().insertCopy(layout->toXML(), SIZE_MAX);
  return doc;
}

}  // namespace com::corvanta::vexil
