/*
 * Keeps achievement records and the stats that measure them, computes the stats from the loaded
 * save, and unlocks a record once its stat's value reaches its max. init turns the shared
 * definitions into two maps by id, and a record finds its stat through the stat id it carries. A
 * full pass is updateStats, which refreshes the stats through the checkStat evaluators, then
 * updateAchievements, which copies them into the records; the other way round the records would
 * take the previous values. Saved progress comes in through synchAchievementsFromXML and the merge
 * behind it. The store hooks here do nothing, and saving is handed to IStoryHost.
 */
#include "vexil/progress/AchievementChecker.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Quote.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/data/PearlData.h"
#include "vexil/enums/ItemClass.h"
#include "vexil/items/Inventory.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillTree.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/IStoryHost.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::Ascii;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// A function-local static is built at its first use, so code running during static initialisation
// can reach it whatever the order of the source files. It is handed out by reference because init
// and resetDefinitions assign to it.
XmlElement& shared() {
  static XmlElement root;
  return root;
}

// The constant exists for its initialiser, which registers resetDefinitions while the statics are
// set up; nothing reads its value.
const bool definitionsReset = kite::KtG::addStartReset(&AchievementChecker::resetDefinitions);

// Lets callers hand over either a document or its root. An empty element comes back as it is, for
// the caller to test.
XmlElement rootOf(const XmlElement& element) {
  return element && element.isDocument() ? element.firstElement() : element;
}

// An absent attribute and an empty one read the same; code that must tell them apart asks the
// element itself.
std::string text(const XmlElement& e, const char* name) {
  return e.optionalAttribute(name).value_or("");
}

// NaN never reaches anything, whichever side it is on.
bool reached(double value, double max) {
  return value >= max;
}

// Without a hub or its options the answer is false, so an unlock still takes place but shows no
// banner.
bool popupsOn() {
  return OmniData::OMNI && OmniData::OMNI->options &&
         OmniData::OMNI->options->getBool("achievements.popup");
}

// A hand-edited value that is no number the game keeps (the stored rule, Num::storedFloat) is
// told by file and element, once: each save merges the file again. The first lines tell the
// player enough; a file of thousands is not echoed whole.
constexpr size_t MAX_TOLD = 32;

void tellLeftOut(std::set<std::string>& told, const XmlElement& e, const std::string& value) {
  if (told.size() >= MAX_TOLD) return;
  const std::string line = e.source() + ": achievement \"" +
                           vellum::core::Quote::bytes(text(e, "id")) + "\" value=\"" +
                           vellum::core::Quote::bytes(value) +
                           "\" is no finite number; it is left out";
  // The whole line is the key: merging the same file again stays silent, while a different refused
  // value for the same achievement is told as a new line, up to the cap.
  if (told.insert(line).second) vellum::core::Trace::trace(vellum::core::Dynamic(line));
}

Ref<AchievementData> readAchievement(const XmlElement& e) {
  auto r = make<AchievementData>();
  r->id = text(e, "id");
  // Split at every "-": the first two parts are the range, further ones are ignored; one
  // part alone is no range at all and gives 0 to 1.
  const std::string range = text(e, "range");
  // For "0-50" the dash is at 1 and there is no second one, so min is 0 and max 50. For "0-50-9"
  // the second dash is at 4, the length is 4 - 1 - 1 = 2, and the upper part is again "50".
  const size_t dash = range.find('-');
  if (dash != std::string::npos) {
    const size_t next = range.find('-', dash + 1);
    const std::string low = range.substr(0, dash);
    const std::string high =
        range.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
    r->min = Num::parseFloat(low);
    r->max = Num::parseFloat(high);
  }
  r->stat = text(e, "stat");
  r->title = text(e, "title");
  r->desc = text(e, "desc");
  r->diff = text(e, "difficulty");
  r->sort = Num::parseInt(text(e, "sort"));
  return r;
}

}  // namespace

// A document passed while one is already kept is ignored, but the records are rebuilt on every
// call that does not throw.
void AchievementChecker::init(const XmlElement& definitions_) {
  if (!shared()) {
    XmlElement root = rootOf(definitions_);
    if (!root) throw vellum::core::Error(std::string(DATA_FILE) + ": achievement data not found");
    // The check comes before the assignment because it throws: a refused document must not stay in
    // the shared slot, where the next init would take it as loaded.
    checkDefinitions(root);
    shared() = root;
  }
  resetAchievements();
}

void AchievementChecker::checkDefinitions(const XmlElement& root) {
  size_t place = 0;
  for (pugi::xml_node n = root.node().first_child(); n; n = n.next_sibling()) {
    // Comments and text between the elements are not counted, so the place in the error is the
    // element's position among elements, starting at 1. Element 10000 still passes and element
    // 10001 is refused.
    if (n.type() != pugi::node_element) continue;
    if (++place > MAX_DEFINITION_ELEMENTS)
      throw vellum::core::Error(root.source() + ": more than " +
                                std::to_string(MAX_DEFINITION_ELEMENTS) + " elements");
    // Without its range an achievement would unlock at the first look: refused, not guessed.
    if (std::string_view(n.name()) == "achievement" && !n.attribute("range"))
      throw vellum::core::Error(root.source() + ": element " + std::to_string(place) +
                                ", achievement \"" + n.attribute("id").value() +
                                "\", has no range");
  }
}

bool AchievementChecker::hasDefinitions() {
  return static_cast<bool>(shared());
}

const XmlElement& AchievementChecker::definitions() {
  return shared();
}

// An empty element tests false, so hasDefinitions turns false and the next init takes a new
// document. The slot is static: this holds for all checkers at once, while records already built
// stay in their maps.
void AchievementChecker::resetDefinitions() {
  shared() = XmlElement();
}

// ---- store hooks

bool AchievementChecker::allowSteam() {
  return false;
}

bool AchievementChecker::allowGOG() {
  return false;
}

void AchievementChecker::API_resetAchievements() {
  for (const auto& [id, record] : achievements) API_clearAchievement(record->id, true);
}

void AchievementChecker::API_clearAchievement(const std::string&, bool) {}

// With false as the answer, processNextAchievement calls API_setAchievement for each record at its
// max on every pass, also for those unlocked earlier.
bool AchievementChecker::API_getAchievement(const std::string&) {
  return false;
}

void AchievementChecker::API_setAchievement(const std::string&) {}

double AchievementChecker::API_getStatFloat(const std::string&) {
  return 0.0;
}

int32_t AchievementChecker::API_getStatInt(const std::string&) {
  return 0;
}

void AchievementChecker::API_setStatFloat(const std::string&, double) {}

void AchievementChecker::API_setStatInt(const std::string&, int32_t) {}

void AchievementChecker::API_storeStats() {}

// ---- records and the user file

void AchievementChecker::resetAchievements() {
  // Cleared before the definitions are looked at, so both maps end up empty when no document is
  // kept.
  achievements.clear();
  achievementStats.clear();
  const XmlElement& root = shared();
  if (!root) return;
  for (const auto& e : root.elements("achievement")) {
    auto record = readAchievement(e);
    // A later element with the same id replaces the earlier record; the stats below follow the
    // same rule.
    achievements[record->id] = record;
  }
  for (const auto& e : root.elements("stat")) {
    auto stat = make<AchievementStatData>();
    // The stat holds on to its element because the evaluators read their filters from it at each
    // updateStats.
    stat->data = e;
    stat->isFloat = text(e, "float") == "true";
    achievementStats[text(e, "id")] = stat;
  }
}

// The maps are walked in key order, so the same progress gives the same text whatever order the
// definitions had.
std::string AchievementChecker::saveAchievementsToXMLStr() {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
  if (achievements.empty() && achievementStats.empty()) return out + "<data/>\n";
  out += "<data>\n";
  for (const auto& [key, r] : achievements)
    out += "\t<achievement id=\"" + XmlElement::escape(r->id) + "\" achieved=\"" +
           (r->achieved ? "true" : "false") + "\" value=\"" + Num::storedText(r->value) +
           "\"/>\n";
  for (const auto& [key, s] : achievementStats)
    out += "\t<stat id=\"" + XmlElement::escape(key) + "\" value=\"" +
           Num::storedText(getStatValue(s)) + "\"/>\n";
  return out + "</data>\n";
}

void AchievementChecker::synchAchievementsFromXML(const XmlElement& document, bool store) {
  const XmlElement root = rootOf(document);
  if (!root) return;
  std::vector<Entry> entries;
  for (const auto& e : root.elements("achievement")) {
    Entry entry;
    std::string id = text(e, "name");
    if (id.empty()) id = text(e, "id");
    entry.id = Ascii::lower(id);
    // A value the stored rule refuses is none (NaN), which the merge leaves out: the progress
    // held stays, and nothing is written back that the next start could not read.
    auto value = e.optionalAttribute("value");
    // An absent attribute counts as 0 and is not told. Text that is present but refused is the one
    // case that leaves read empty, which is why the message below may use *value.
    const std::optional<double> read = value ? Num::storedFloat(*value) : 0.0;
    entry.value = read.value_or(std::nan(""));
    if (!read) tellLeftOut(_toldValues, e, *value);
    const std::string achieved = Ascii::lower(text(e, "achieved"));
    // The flag is read apart from the value: an entry whose value was refused still unlocks its
    // record when it says achieved.
    entry.achieved = achieved == "true" || achieved == "1";
    entries.push_back(std::move(entry));
  }
  synchAchievements(entries, {}, store);
}

void AchievementChecker::synchAchievements(const std::vector<Entry>& entries,
                                           const std::vector<StatEntry>& stats, bool store) {
  // Entries by their lower-case id, each list in the given order: a file of many entries
  // costs one look-up a record, not a walk of the file.
  std::unordered_map<std::string, std::vector<const Entry*>> byId;
  // The map points into the caller's vector, which must stay unchanged until the merge is done;
  // the const reference keeps this function from altering it.
  for (const auto& e : entries) byId[Ascii::lower(e.id)].push_back(&e);
  for (const auto& [key, r] : achievements) {
    auto found = byId.find(Ascii::lower(r->id));
    if (found == byId.end()) continue;
    for (const Entry* e : found->second) {
      // An entry of no number (NaN) leaves the progress held as it is.
      if (!std::isnan(e->value))
        r->value = std::isnan(r->value) ? e->value : std::max(e->value, r->value);
      // The value tested is the merged one, not the entry's own. With max 10 and 4 held, an entry
      // of 7 raises the value to 7 and leaves the record locked; a second entry of 12 makes it 12
      // and unlocks it. No branch here locks a record again.
      if (e->achieved || reached(r->value, r->max)) {
        r->achieved = true;
        API_setAchievement(r->id);
      }
    }
  }
  std::unordered_map<std::string, std::vector<const StatEntry*>> statsById;
  for (const auto& e : stats) statsById[Ascii::lower(e.id)].push_back(&e);
  for (const auto& [key, s] : achievementStats) {
    auto found = statsById.find(Ascii::lower(key));
    if (found == statsById.end()) continue;
    for (const StatEntry* e : found->second) {
      // Unlike a record's value, a stat is overwritten and may go down; with several entries for
      // one id the last one given stays.
      setStatValue(s, e->value);
      if (s->isFloat)
        API_setStatFloat(key, s->value_float);
      else
        API_setStatInt(key, s->value_int);
    }
  }
  if (store) IStoryHost::get().saveAchievements();
}

// Every 32-bit integer fits a double exactly, so both fields hold the same number and no
// conversion rule is needed, unlike in setStatValue.
void AchievementChecker::setStatInt(const Stat& stat, int32_t value) {
  if (!stat) return;
  stat->value_float = value;
  stat->value_int = value;
}

bool AchievementChecker::clearAchievement(const std::string& id, bool clearStore, bool resetLocal,
                                          bool store) {
  Record r = getAchievement(id);
  if (!r) return false;
  bool result = false;
  if (resetLocal && r->achieved) {
    r->achieved = false;
    // The value has to go back with the flag: left at max, it would unlock the record again at the
    // next merge that holds an entry for it. The stat is not touched, so an evaluation pass whose
    // stat still reaches max unlocks the record too.
    r->value = r->min;
    result = true;
  }
  // Independent of the local reset: a record that was locked already still gives true when
  // clearStore is set. An unknown id has returned before the hook is reached.
  if (clearStore) {
    API_clearAchievement(id, store);
    result = true;
  }
  return result;
}

bool AchievementChecker::setAchievement(const std::string& id, bool noPopup) {
  Record r = getAchievement(id);
  // Stopping at an achieved record keeps the banner from showing twice for one unlock.
  if (!r || r->achieved) return false;
  r->achieved = true;
  API_setAchievement(id);
  if (!noPopup && popupsOn()) IStoryHost::get().showAchievementPopup(r);
  return true;
}

void AchievementChecker::storeStats() {
  if (GameInfo::MOD_IS_ACTIVE) return;
  API_storeStats();
}

AchievementChecker::Record AchievementChecker::getAchievement(const std::string& id) {
  // Unlike the merge, which compares in lower case, this look-up needs the id exactly as the
  // definitions write it.
  auto it = achievements.find(id);
  return it == achievements.end() ? nullptr : it->second;
}

AchievementChecker::Stat AchievementChecker::getStat(const std::string& id) {
  auto it = achievementStats.find(id);
  return it == achievementStats.end() ? nullptr : it->second;
}

std::vector<AchievementChecker::Record> AchievementChecker::getAchievements_unsafe() {
  std::vector<Record> out;
  out.reserve(achievements.size());
  for (const auto& [key, r] : achievements) out.push_back(r);
  // The map delivers the records by id and the stable sort keeps that order among equals: b with
  // sort 2, c with sort 1 and a with sort 2 come out as c, a, b.
  std::stable_sort(out.begin(), out.end(),
                   [](const Record& a, const Record& b) { return a->sort < b->sort; });
  return out;
}

std::vector<AchievementChecker::Stat> AchievementChecker::getStats_unsafe() {
  std::vector<Stat> out;
  out.reserve(achievementStats.size());
  for (const auto& [key, s] : achievementStats) out.push_back(s);
  return out;
}

void AchievementChecker::destroy() {
  // A stat that has let go of its element is left unchanged by the evaluators, which return early
  // without one.
  if (!achievements.empty())
    for (const auto& [key, s] : achievementStats) s->data = XmlElement();
  achievements.clear();
  processAchievements.clear();
  resetDefinitions();
}

// ---- evaluation

void AchievementChecker::updateAchievements() {
  // Left-overs of an earlier queue go first, so no record is evaluated twice in this pass.
  processAchievements.clear();
  for (const auto& r : getAchievements_unsafe()) processAchievements.push_back(r);
  processNextAchievement();
  // Saved even when nothing was unlocked, since the pass may have changed the records' values.
  IStoryHost::get().saveAchievements();
}

void AchievementChecker::processNextAchievement(bool noPopup) {
  // A loop where the order is what counts: the front first, every record once.
  bool quiet = noPopup;
  while (!processAchievements.empty()) {
    Record r = processAchievements.front();
    // Taken off before the work, so each turn shortens the queue even when the entry is null or
    // has no stat, and the loop ends.
    processAchievements.pop_front();
    if (Stat stat = r ? getAchievementStat(r) : nullptr) {
      // A plain assignment, so the value can fall here, unlike in the merge. When the stat of an
      // achieved record drops from 10 to 6, the value becomes 6 and the record stays achieved.
      r->value = getStatValue(stat);
      if (reached(r->value, r->max)) {
        if (!r->achieved) {
          r->achieved = true;
          if (!quiet && popupsOn()) IStoryHost::get().showAchievementPopup(r);
        }
        // Outside the test for a fresh unlock, so a record achieved earlier, for instance through
        // a merged file, is reported as well.
        if (!API_getAchievement(r->id)) API_setAchievement(r->id);
      }
    }
    quiet = false;
  }
  API_storeStats();
}

void AchievementChecker::updateStats() {
  // The records are copied first: an evaluator may reach the checker again.
  std::vector<Record> records;
  records.reserve(achievements.size());
  for (const auto& [key, r] : achievements) records.push_back(r);
  for (const auto& r : records) {
    Stat stat = getAchievementStat(r);
    if (!stat) continue;
    const std::string id = UU::fastAtt(stat->data, "id").value_or("");
    const std::string type = UU::fastAtt(stat->data, "type").value_or("");
    // A type outside this chain computes nothing: the stat keeps what it held, such as the value
    // unlockAchievement gave it, and is still reported below.
    if (type == "char_stat")
      checkStat_char_stat(stat);
    else if (type == "classes")
      checkStat_classes(stat);
    else if (type == "stars")
      checkStat_stars(stat);
    else if (type == "item")
      checkStat_item(stat);
    else if (type == "bonus")
      checkStat_bonus(stat);
    else if (type == "battle")
      checkStat_battle(stat);
    else if (type == "beat_game")
      checkStat_beat_game(stat);
    else if (type == "skill")
      checkStat_skill(stat);
    if (stat->isFloat)
      API_setStatFloat(id, stat->value_float);
    else
      API_setStatInt(id, stat->value_int);
  }
}

// ---- the evaluators
//
// Each reads its stat's element in one of two ways, attribute by attribute: plain (the text as
// written; integers by the system's rule; a flag only for "true") or through the UI helpers
// (lower-cased only where asked; a flag for "true" or "1" in any case). A stat without its
// element, or a hub without the state an evaluator reads, leaves the stat as it was.

namespace {

std::string plainText(const XmlElement& e, const char* name) {
  return UU::fastAtt(e, name).value_or("");
}

int32_t plainInt(const XmlElement& e, const char* name) {
  return Num::parseInt(plainText(e, name));
}

bool plainFlag(const XmlElement& e, const char* name) {
  return plainText(e, name) == "true";
}

// Absent or empty: no filter. "true": true; any other text: false.
std::optional<bool> tristate(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text == "true";
}

// Pieces of a comma list; the empty text is no list at all.
std::vector<std::string> listOf(const std::string& text) {
  if (text.empty()) return {};
  return Conventions::split(text, ',');
}

bool everything(const std::string& text) {
  return text.empty() || text == "*";
}

// The result list a difficulty's other names also reach; any other text reads the casual one.
GameProgress::List<StructIntIntPair>& listFor(GameProgress& progress, const std::string& d) {
  if (d == "normal" || d == "easy") return progress.pearlEasyProgress;
  if (d == "advanced" || d == "med" || d == "medium") return progress.pearlMedProgress;
  if (d == "extreme" || d == "hard") return progress.pearlHardProgress;
  return progress.pearlCasualProgress;
}

// Text that matches no name, the empty one included, widens the count to any class instead of
// stopping it.
enums::ItemClass itemClassOf(const std::string& text) {
  if (text == "weapon") return enums::ItemClass::Weapon;
  if (text == "armor") return enums::ItemClass::Armor;
  if (text == "accessory") return enums::ItemClass::Accessory;
  if (text == "nonequip") return enums::ItemClass::NonEquip;
  return enums::ItemClass::Any;
}

// Null without a hub or a loaded party, so each evaluator has to test the result before using it.
Ref<PartyData> party() {
  return OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
}

}  // namespace

void AchievementChecker::checkStat_battle(const Stat& stat) {
  if (!stat || !stat->data || !OmniData::OMNI) return;
  const XmlElement& e = stat->data;
  const std::string levelId = U::xml_str(e, "level_id");
  const std::string difficulty = U::xml_str(e, "difficulty");
  const bool perfectOnly = U::xml_bool(e, "perfect");
  const std::string plus = U::xml_str(e, "plus");
  const std::string battleType = U::xml_str(e, "battle_type");

  std::vector<std::string> difficulties{difficulty};
  // The four names together stand for every difficulty when one site is looked up; each is passed
  // on to getPearlProgressByStr in turn.
  if (everything(difficulty)) difficulties = {"casual", "easy", "medium", "hard"};
  setStatValue(stat, 0);
  std::vector<Ref<GameProgress>> passes;
  // "*" adds both passes together, "true" reads the plus pass, and any other text, the empty one
  // included, reads the normal one.
  if (plus == "*")
    passes = {OmniData::OMNI->gameProgress_normal, OmniData::OMNI->gameProgress_plus};
  else
    passes = {plus == "true" ? OmniData::OMNI->gameProgress_plus
                             : OmniData::OMNI->gameProgress_normal};

  const Ref<IndexData> index = OmniData::OMNI->index;
  // A result whose site the index does not know never matches, even without a type filter, so it
  // is not counted.
  const auto typeMatches = [&](const Ref<PearlData>& site) {
    return site && (everything(battleType) || site->type == battleType);
  };
  // Results with y of 0, 1, 2 and 2 count as 3, or as 2 when only perfect ones are wanted.
  const auto counts = [&](const Ref<StructIntIntPair>& r) {
    return r && (r->y == 2 || (r->y == 1 && !perfectOnly));
  };
  int32_t count = 0;
  for (const auto& progress : passes) {
    if (!progress) continue;
    if (everything(levelId)) {
      // With every difficulty too, each difficulty reads the list that "*" names: the casual
      // one, once for each.
      for (const auto& d : difficulties) {
        // With 3 counting results in the casual list and every difficulty asked for, the list is
        // read four times and gives 12 a pass. With "hard" named, the hard list is read once.
        const std::string named = everything(difficulty) ? difficulty : d;
        for (const auto& r : listFor(*progress, named)) {
          if (!r) continue;
          const auto site = index ? index->getPearlDataByIndex(r->x) : nullptr;
          if (typeMatches(site) && counts(r)) ++count;
        }
      }
    } else {
      // One site gives at most one per difficulty and pass: all four difficulties over both passes
      // make 8, the highest max such a stat can reach.
      for (const auto& d : difficulties) {
        const auto site = index ? index->getPearlData(levelId) : nullptr;
        if (!typeMatches(site)) continue;
        if (counts(progress->getPearlProgressByStr(levelId, d))) ++count;
      }
    }
  }
  setStatValue(stat, count);
}

void AchievementChecker::checkStat_item(const Stat& stat) {
  const Ref<PartyData> members = party();
  if (!stat || !stat->data || !members || !members->_inventory) return;
  const XmlElement& e = stat->data;
  const enums::ItemClass itemClass = itemClassOf(plainText(e, "itemClass"));
  // Without a type there is nothing to count, whether the attribute is empty or absent.
  const std::vector<std::string> types = listOf(plainText(e, "itemType"));
  // A single level takes precedence over the list of levels; with neither, countItem is called
  // with -1.
  std::vector<std::string> levels{"-1"};
  if (const std::string level = plainText(e, "level"); !level.empty())
    levels = {level};
  else if (const std::string list = plainText(e, "levels"); !list.empty())
    levels = listOf(list);
  // Both flags have three states: empty text leaves the filter off, while "false" asks for items
  // without the property.
  const std::optional<bool> unique = tristate(U::xml_str(e, "unique", true));
  const std::optional<bool> special = tristate(U::xml_str(e, "special", true));

  int32_t count = 0;
  for (const auto& text : levels) {
    bool ok = false;
    const int32_t level = text.empty() ? 0 : Num::parseInt(text, &ok);
    // A piece that does not read as a number is skipped; going on would count items of a level
    // nobody asked for.
    if (!ok) continue;
    // One countItem call per pair of level and type, all added up: levels "1,2" with two types
    // make four calls, and a type listed twice is counted twice.
    for (const auto& type : types)
      count += members->_inventory->countItem(itemClass, type, level, unique, special);
  }
  setStatValue(stat, count);
}

void AchievementChecker::checkStat_stars(const Stat& stat) {
  if (!stat || !stat->data || !OmniData::OMNI) return;
  const XmlElement& e = stat->data;
  const std::string value = U::xml_str(e, "value");
  const std::string plus = U::xml_str(e, "plus");
  if (U::xml_bool(e, "hero_mode")) {
    const Ref<PartyData> members = party();
    // Outside hero mode the stat falls to 0 instead of keeping its value, so stars counted earlier
    // in a hero run do not carry over to another party.
    if (!members || !members->isHeroMode()) {
      setStatValue(stat, 0);
      return;
    }
  }
  double stars = 0, gold = 0;
  // A missing pass adds nothing instead of ending the count. With "both", 12 stars in the normal
  // pass and 5 in the plus pass give 17.
  const auto add = [&](const Ref<GameProgress>& progress) {
    if (!progress) return;
    if (const auto pair = progress->countStarsAchieved()) {
      stars += pair->x;
      gold += pair->y;
    }
  };
  // "both" is accepted here beside "*"; checkStat_battle knows just "*".
  if (plus == "both" || plus == "*") {
    add(OmniData::OMNI->gameProgress_normal);
    add(OmniData::OMNI->gameProgress_plus);
  } else {
    add(plus == "true" ? OmniData::OMNI->gameProgress_plus : OmniData::OMNI->gameProgress_normal);
  }
  setStatValue(stat, value == "gold" ? gold : stars);
}

void AchievementChecker::checkStat_beat_game(const Stat& stat) {
  if (!stat || !stat->data || !OmniData::OMNI) return;
  const XmlElement& e = stat->data;
  const Ref<GameProgress> progress = plainFlag(e, "plus") ? OmniData::OMNI->gameProgress_plus
                                                          : OmniData::OMNI->gameProgress_normal;
  if (!progress) return;
  if (plainFlag(e, "hero_mode")) {
    const Ref<PartyData> members = party();
    if (!members || !members->isHeroMode()) {
      setStatValue(stat, 0);
      return;
    }
  }
  // The stat takes a fraction. setStatValue truncates it for an integer stat, so 0.75 reads as 0
  // there and the stat moves when the fraction reaches 1; a float stat shows the steps between.
  const auto pair = progress->checkGameBeatenProgress();
  // No battle site to beat: no fraction, the stat stays.
  if (pair && pair->y != 0) setStatValue(stat, pair->x / pair->y);
}

void AchievementChecker::checkStat_bonus(const Stat& stat) {
  if (!stat || !stat->data || !OmniData::OMNI) return;
  const XmlElement& e = stat->data;
  const Ref<BonusProgress> bonus = OmniData::OMNI->get_currBonusProgress();
  // A mission without an entry has no feat recorded: 0, as without any bonus progress.
  const auto entry = bonus ? bonus->getBonusProgressEntry(plainText(e, "level_id")) : nullptr;
  if (!entry || !entry->achievements) {
    setStatValue(stat, 0);
    return;
  }
  const std::string feat = plainText(e, "feat");
  // Starting at 0 means that negative and unreadable values can never win: records of 3, -2 and 7
  // for the feat give 7, and no matching record gives 0.
  int32_t best = 0;
  for (const auto& record : *entry->achievements) {
    if (!record || record->type != feat) continue;
    bool ok = false;
    const int32_t value = Num::parseInt(record->value, &ok);
    if (ok && value > best) best = value;
  }
  setStatValue(stat, best);
}

void AchievementChecker::checkStat_classes(const Stat& stat) {
  const Ref<PartyData> members = party();
  if (!stat || !stat->data || !members) return;
  const std::vector<std::string> ignore = listOf(plainText(stat->data, "ignore"));
  int32_t count = 0;
  if (members->_list_classes)
    for (const auto& id : *members->_list_classes) {
      if (std::find(ignore.begin(), ignore.end(), id) != ignore.end()) continue;
      // Classes are counted, not characters: three members of one class add 1.
      if (members->countCharacters(id) > 0) ++count;
    }
  setStatValue(stat, count);
}

void AchievementChecker::checkStat_skill(const Stat& stat) {
  const Ref<PartyData> members = party();
  if (!stat || !stat->data || !members) return;
  // The row is matched exactly, so 10 takes the skills whose required level is 10 and not those
  // below or above it.
  const int32_t row = plainInt(stat->data, "lvl_req");
  int32_t total = 0;
  const auto sum = [&](const Ref<Character>& c, const SkillTree::Skills* skills, const char* list) {
    if (!skills) return;
    // Levels are added up, not skills: two characters with 3 and 2 in the same skill give 5. The
    // tree supplies the names and the character its own learned levels.
    for (const auto& skill : *skills)
      if (skill && skill->reqLvl == row) total += c->getSkillLevel(list, skill->name.value_or(""));
  };
  if (members->_list_classes)
    for (const auto& id : *members->_list_classes) {
      const auto roster = members->getCharactersFromClass(id);
      if (!roster) continue;
      for (const auto& c : *roster) {
        // A character without a class or a skill tree adds nothing, and the rest of the roster
        // still counts.
        if (!c || !c->class_ptr || !c->class_ptr->skillTree) continue;
        const auto& tree = *c->class_ptr->skillTree;
        sum(c, tree.attacks.get(), "attack");
        sum(c, tree.passives.get(), "passive");
      }
    }
  setStatValue(stat, total);
}

void AchievementChecker::checkStat_char_stat(const Stat& stat) {
  if (!stat || !stat->data) return;
  const XmlElement& e = stat->data;
  const std::string charClass = plainText(e, "charClass");
  Ref<Character> character;
  // A hero is found by class alone, any other character by class and handle. Without a party the
  // character stays null and the stat becomes 0, where the item, class and skill evaluators leave
  // it as it was.
  if (const Ref<PartyData> members = party())
    character = plainFlag(e, "isHero") ? members->getHero(charClass)
                                       : members->getCharacter(charClass, plainText(e, "handle"));
  int32_t value = 0;
  // "level" is the one name handled; any other gives 0.
  if (character && Ascii::lower(plainText(e, "stat")) == "level") value = character->get_level();
  setStatValue(stat, value);
}

void AchievementChecker::unlockAchievement(const std::string& id) {
  Record r = getAchievement(id);
  if (!r) return;
  Stat stat = getAchievementStat(r);
  // Read before setAchievement changes the flag; afterwards there would be no telling whether the
  // event unlocked anything.
  const bool wasLocked = !r->achieved;
  bool raised = false;
  // The stat is moved along with the record because processNextAchievement copies the stat into
  // the record's value: without this, a stat that no evaluator computes would show the old
  // progress on an unlocked record.
  if (stat) {
    if (stat->isFloat) {
      // Compared before the assignment in both branches, since afterwards the old value is gone
      // and the need to save could not be seen.
      raised = stat->value_float < r->max;
      setStatValue(stat, r->max);
      API_setStatFloat(r->stat, r->max);
    } else {
      raised = stat->value_int < r->max;
      const int32_t top = Num::toInt(r->max, 0);
      setStatInt(stat, top);
      API_setStatInt(r->stat, top);
    }
  }
  setAchievement(id);
  // setAchievement stops early at a record already achieved, so this call is what reports such a
  // record to the store hook.
  API_setAchievement(id);
  // A repeated event that changes neither the stat nor the flag costs no save.
  if (raised || wasLocked) IStoryHost::get().saveAchievements();
}

// Both fields are filled whatever the kind of stat: 2.9 leaves 2.9 in value_float and 2 in
// value_int, and getStatValue picks the one that isFloat names.
void AchievementChecker::setStatValue(const Stat& stat, double value) {
  if (!stat) return;
  stat->value_float = value;
  stat->value_int = Num::toInt(value, 0);
}

double AchievementChecker::getStatValue(const Stat& stat) {
  if (!stat) return 0;
  return stat->isFloat ? stat->value_float : stat->value_int;
}

// A record whose stat id matches no stat gives null and is skipped by both evaluation passes; it
// can still be unlocked by id or through a merged entry.
AchievementChecker::Stat AchievementChecker::getAchievementStat(const Record& record) {
  return record ? getStat(record->stat) : nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::AchievementChecker,
                    "com.corvanta.vexil.AchievementChecker", vellum::core::Object) {}
