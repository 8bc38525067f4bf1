#include <filesystem>
#include <string>

#include "kite/KtG.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/util/KeptFiles.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace fs = std::filesystem;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;

namespace {

constexpr size_t SAVE_OBJECT_COUNT = 8;

double number(const vellum::core::Ref<vellum::core::DynamicMap>& map, const std::string& key) {
  if (!map || !map->exists(key)) return 0;
  const Dynamic v = map->get(key);
  return v.isNumber() ? v.as<double>() : 0;
}

bool hasVersion(const vellum::xml::XmlElement& data) {
  if (!data || !data.hasElement("version")) return false;
  return !data.element("version").optionalAttribute("number").value_or("").empty();
}

// The slot read once; `why` says why a file that is there gave no save ("" when it did, or
// when there is no file).
UU::SaveObjects readSlot(int32_t slot, const std::string& fileId, std::string& why) {
  UU::SaveObjects objects(SAVE_OBJECT_COUNT);
  why.clear();
  const auto data = Main::readSaveFile(slot, fileId);
  if (!data) {
    if (fileId.empty()) {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(Main::slotFile(std::to_string(slot)), ec)))
        why = "not a save";
    }
    return objects;
  }
  if (!hasVersion(data)) {
    why = "no version";
    return objects;
  }
  std::shared_ptr<UU::SaveObjects> read;
  try {
    read = UU::getSaveFromXML(data);
  } catch (const vellum::core::Error& e) {
    // An element the reader requires is missing or wrong: the slot reads as no save, for its
    // caller to show empty or keep aside, and the line names the file and the element.
    why = e.message();
    vellum::core::Trace::trace(Dynamic("save slot " + std::to_string(slot) + ": " + why));
    return objects;
  }
  if (!read || read->size() != SAVE_OBJECT_COUNT) {
    why = "the party does not read";
    return objects;
  }
  return *read;
}

}  // namespace

UU::SaveObjects UU::readSaveObjects(int32_t slot, bool /*fix*/, const std::string& fileId) {
  std::string why;
  return readSlot(slot, fileId, why);
}

void UU::loadGame(int32_t slot, bool realGame, bool plus, const Dynamic& settings) {
  OmniData* hub = OmniData::OMNI.get();
  if (!hub) throw vellum::core::Error("a game needs the data hub to load into");
  // Read whole before anything changes: a reader's error leaves the game in play as it was.
  std::string why;
  const SaveObjects objects = readSlot(slot, std::string(), why);
  // A player's file that reads as no save is moved aside now, before the new game saves over
  // it; one that cannot be moved stops the load here.
  if (!why.empty()) KeptFiles::keepUnreadable(Main::slotFile(std::to_string(slot)), why);

  Main::activeSaveSlot = slot;
  hub->PLAY_PLUS = plus;
  Main::resetTimeSinceLoaded();
  if (hub->battleLayout) hub->battleLayout->clear();
  const auto party = cast<PartySaveData>(objects[0]);
  hub->gameProgress_normal = party ? cast<GameProgress>(objects[1]) : nullptr;
  hub->bonusProgress = party ? cast<BonusProgress>(objects[2]) : nullptr;
  hub->journalProgress_normal = party ? cast<JournalProgress>(objects[3]) : nullptr;
  hub->gameProgress_plus = party ? cast<GameProgress>(objects[4]) : nullptr;
  hub->bonusProgress_plus = party ? cast<BonusProgress>(objects[5]) : nullptr;
  hub->journalProgress_plus = party ? cast<JournalProgress>(objects[6]) : nullptr;
  hub->battleLayout = party ? cast<BattleLayout>(objects[7]) : nullptr;
  if (!hub->gameProgress_normal) {
    hub->gameProgress_normal = make<GameProgress>();
    hub->gameProgress_plus = make<GameProgress>();
    hub->bonusProgress_plus = make<BonusProgress>(true);
    hub->journalProgress_plus = make<JournalProgress>();
  }
  if (!hub->bonusProgress) hub->bonusProgress = make<BonusProgress>();
  if (!hub->journalProgress_normal) hub->journalProgress_normal = make<JournalProgress>();
  if (!hub->gameProgress_plus) hub->gameProgress_plus = make<GameProgress>();
  if (!hub->bonusProgress_plus) hub->bonusProgress_plus = make<BonusProgress>(true);
  if (!hub->journalProgress_plus) hub->journalProgress_plus = make<JournalProgress>();
  // The read put the hub's earned flags back as they were: they follow the new records now.
  hub->bonusProgress->synchBonusData();
  hub->bonusProgress_plus->synchBonusData();
  hub->party_data = party ? make<PartyData>(vellum::core::Callable<void()>(), party, false)
                          : make<PartyData>(vellum::core::Callable<void()>(), nullptr, !realGame);
  if (settings.kind() == Dynamic::Kind::Map) {
    auto map = settings.asMap();
    auto& live = *hub->party_data;
    live.xpMult = number(map, "xpMult");
    live.goldMult = number(map, "goldMult");
    live.failPenalty = number(map, "failPenalty");
    live.heroMode = map->exists("heroMode") && map->get("heroMode").kind() == Dynamic::Kind::Bool &&
                    map->get("heroMode").as<bool>();
  }
  kite::KtG::switchState(make<State_Transition>());
}

std::string UU::scrubTxtErrors(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\b' && c != '\x7f') out.push_back(c);
  return out;
}

}  // namespace com::corvanta::vexil
