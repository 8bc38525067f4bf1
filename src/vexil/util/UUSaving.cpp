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
