#include "vexil/progress/SaveLoad.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/Inventory.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/IStoryHost.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace fs = std::filesystem;
using vellum::core::Dynamic;
using vellum::core::make;

namespace {

constexpr size_t SAVE_OBJECT_COUNT = 8;

bool hasVersion(const vellum::xml::XmlElement& data) {
  if (!data || !data.hasElement("version")) return false;
  return !data.element("version").optionalAttribute("number").value_or("").empty();
}

// The stored-number lines told this run; a new run tells them again.
std::set<std::string>& toldLines() {
  static std::set<std::string> told;
  return told;
}
const bool toldReset = kite::KtG::addStartReset([] { toldLines().clear(); });

// A number of a save that the stored rule refuses ("12abc", "1e999", ten thousand ones) is
// replaced by its reader's default and told on stderr by the file and element, once a run: the
// save menu reads each slot again and again. The rest of the save is played.
class StoredNumbers {
 public:
  using Hook = vellum::core::Callable<void(const std::string&)>;
  StoredNumbers() : _before(kite::addons::ui::U::onStoredNumber) {
    kite::addons::ui::U::onStoredNumber =
        Hook([this](const std::string& line) { _lines.push_back(line); });
  }
  ~StoredNumbers() {
    kite::addons::ui::U::onStoredNumber = _before;
    for (const auto& line : _lines)
      if (toldLines().insert(line).second) vellum::core::Trace::trace(Dynamic(line));
  }
  StoredNumbers(const StoredNumbers&) = delete;
  StoredNumbers& operator=(const StoredNumbers&) = delete;

 private:
  Hook _before;
  std::vector<std::string> _lines;
};

}  // namespace

std::shared_ptr<SaveLoad::SaveObjects> SaveLoad::getSaveFromXML(
    const vellum::xml::XmlElement& root) {
  const std::string& source = root.source();
  // The bonus records keep the hub's earned flags in step with them; those of the game in
  // play are put back once the read is over, whatever its end.
  std::vector<std::pair<std::shared_ptr<std::vector<int32_t>>, std::vector<int32_t>>> earned;
  if (OmniData::OMNI && OmniData::OMNI->index)
    for (const auto& bonuses :
         {OmniData::OMNI->index->_bonuses, OmniData::OMNI->index->_bonuses_plus})
      if (bonuses)
        for (const auto& b : *bonuses)
          if (b && b->rewards_earned) earned.emplace_back(b->rewards_earned, *b->rewards_earned);
  struct Restore {
    decltype(earned)& flags;
    ~Restore() {
      for (auto& [list, values] : flags) *list = values;
    }
  } restore{earned};
  const StoredNumbers stored;
  try {
    auto party = make<PartySaveData>();
    auto progress = make<GameProgress>();
    auto bonus = make<BonusProgress>();
    auto journal = make<JournalProgress>();
    auto plusProgress = make<GameProgress>();
    auto plusBonus = make<BonusProgress>(true);
    auto plusJournal = make<JournalProgress>();
    auto layout = make<BattleLayout>();
    const vellum::xml::XmlElement data = UU::fixImportXML(root);
    if (party->fromXML(data, true)) return nullptr;
    if (party->inventory->fromXML(data)) return nullptr;
    if (progress->fromXML(data, "")) return nullptr;
    if (bonus->fromXML(data, "")) return nullptr;
    if (journal->fromXML(data, false)) return nullptr;
    if (plusProgress->fromXML(data, "_plus")) return nullptr;
    if (plusBonus->fromXML(data, "_plus")) return nullptr;
    if (plusJournal->fromXML(data, true)) return nullptr;
    if (layout->fromXML(data)) return nullptr;
    return std::make_shared<SaveObjects>(
        SaveObjects{party, progress, bonus, journal, plusProgress, plusBonus, plusJournal, layout});
  } catch (const vellum::core::Error& e) {
    const std::string& message = e.message();
    if (source.empty() || message.rfind(source + ": ", 0) == 0) throw;
    throw vellum::core::Error(source + ": " + message);
  }
}

SaveLoad::SaveObjects SaveLoad::readSlot(int32_t slot, const std::string& fileId,
                                         std::string& why) {
  SaveObjects objects(SAVE_OBJECT_COUNT);
  why.clear();
  const auto data = IStoryHost::get().readSaveFile(slot, fileId);
  if (!data) {
    if (fileId.empty()) {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(IStoryHost::get().slotFile(std::to_string(slot)), ec)))
        why = "not a save";
    }
    return objects;
  }
  if (!hasVersion(data)) {
    why = "no version";
    return objects;
  }
  std::shared_ptr<SaveObjects> read;
  try {
    read = getSaveFromXML(data);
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

SaveLoad::SaveObjects SaveLoad::readSaveObjects(int32_t slot, bool /*fix*/,
                                                const std::string& fileId) {
  std::string why;
  return readSlot(slot, fileId, why);
}

std::string SaveLoad::scrubTxtErrors(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\b' && c != '\x7f') out.push_back(c);
  return out;
}

}  // namespace com::corvanta::vexil
