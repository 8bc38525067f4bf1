#include "vexil/progress/AchievementChecker.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "kite/KtG.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Ascii;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

XmlElement& shared() {
  static XmlElement root;
  return root;
}

const bool definitionsReset = kite::KtG::addStartReset(&AchievementChecker::resetDefinitions);

XmlElement rootOf(const XmlElement& element) {
  return element && element.isDocument() ? element.firstElement() : element;
}

std::string text(const XmlElement& e, const char* name) {
  return e.optionalAttribute(name).value_or("");
}

// NaN never reaches anything, whichever side it is on.
bool reached(double value, double max) { return value >= max; }

bool popupsOn() {
  return Main::OMNI && Main::OMNI->options && Main::OMNI->options->getBool("achievements.popup");
}

Ref<AchievementData> readAchievement(const XmlElement& e) {
  auto r = make<AchievementData>();
  r->id = text(e, "id");
  // Split at every "-": the first two parts are the range, further ones are ignored; one
  // part alone is no range at all and gives 0 to 1.
  const std::string range = text(e, "range");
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

void AchievementChecker::init(const XmlElement& definitions_) {
  if (!shared()) {
    XmlElement root = rootOf(definitions_);
    if (!root) throw vellum::core::Error(std::string(DATA_FILE) + ": achievement data not found");
    checkDefinitions(root);
    shared() = root;
  }
  resetAchievements();
}

void AchievementChecker::checkDefinitions(const XmlElement& root) {
  size_t place = 0;
  for (pugi::xml_node n = root.node().first_child(); n; n = n.next_sibling()) {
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

bool AchievementChecker::hasDefinitions() { return static_cast<bool>(shared()); }

const XmlElement& AchievementChecker::definitions() { return shared(); }

void AchievementChecker::resetDefinitions() { shared() = XmlElement(); }

// ---- store hooks

bool AchievementChecker::allowSteam() { return false; }

bool AchievementChecker::allowGOG() { return false; }

void AchievementChecker::API_resetAchievements() {
  for (const auto& [id, record] : achievements) API_clearAchievement(record->id, true);
}

void AchievementChecker::API_clearAchievement(const std::string&, bool) {}

bool AchievementChecker::API_getAchievement(const std::string&) { return false; }

void AchievementChecker::API_setAchievement(const std::string&) {}

double AchievementChecker::API_getStatFloat(const std::string&) { return 0.0; }

int32_t AchievementChecker::API_getStatInt(const std::string&) { return 0; }

void AchievementChecker::API_setStatFloat(const std::string&, double) {}

void AchievementChecker::API_setStatInt(const std::string&, int32_t) {}

void AchievementChecker::API_storeStats() {}

// ---- records and the user file

void AchievementChecker::resetAchievements() {
  achievements.clear();
  achievementStats.clear();
  const XmlElement& root = shared();
  if (!root) return;
  for (const auto& e : root.elements("achievement")) {
    auto record = readAchievement(e);
    achievements[record->id] = record;
  }
  for (const auto& e : root.elements("stat")) {
    auto stat = make<AchievementStatData>();
    stat->data = e;
    stat->isFloat = text(e, "float") == "true";
    achievementStats[text(e, "id")] = stat;
  }
}

std::string AchievementChecker::saveAchievementsToXMLStr() {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
  if (achievements.empty() && achievementStats.empty()) return out + "<data/>\n";
  out += "<data>\n";
  for (const auto& [key, r] : achievements)
    out += "\t<achievement id=\"" + XmlElement::escape(r->id) + "\" achieved=\"" +
           (r->achieved ? "true" : "false") + "\" value=\"" + Num::toText(r->value) + "\"/>\n";
  for (const auto& [key, s] : achievementStats)
    out += "\t<stat id=\"" + XmlElement::escape(key) + "\" value=\"" +
           Num::toText(getStatValue(s)) + "\"/>\n";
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
    auto value = e.optionalAttribute("value");
    entry.value = value ? Num::parseFloat(*value) : 0;
    const std::string achieved = Ascii::lower(text(e, "achieved"));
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
  for (const auto& e : entries) byId[Ascii::lower(e.id)].push_back(&e);
  for (const auto& [key, r] : achievements) {
    auto found = byId.find(Ascii::lower(r->id));
    if (found == byId.end()) continue;
    for (const Entry* e : found->second) {
      r->value = std::isnan(e->value) || std::isnan(r->value) ? std::nan("")
                                                              : std::max(e->value, r->value);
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
      setStatValue(s, e->value);
      if (s->isFloat)
        API_setStatFloat(key, s->value_float);
      else
        API_setStatInt(key, s->value_int);
    }
  }
  if (store) Main::saveAchievements();
}

void AchievementChecker::setStatInt(const Stat& stat, int32_t value) {
  if (!stat) return;
  stat->value_float = value;
  stat->value_int = value;
}

bool AchievementChecker::clearAchievement(const std::string& id, bool clearStore,
                                          bool resetLocal, bool store) {
  Record r = getAchievement(id);
  if (!r) return false;
  bool result = false;
  if (resetLocal && r->achieved) {
    r->achieved = false;
    r->value = r->min;
    result = true;
  }
  if (clearStore) {
    API_clearAchievement(id, store);
    result = true;
  }
  return result;
}

bool AchievementChecker::setAchievement(const std::string& id, bool noPopup) {
  Record r = getAchievement(id);
  if (!r || r->achieved) return false;
  r->achieved = true;
  API_setAchievement(id);
  if (!noPopup && popupsOn()) Main::showAchievementPopup(r);
  return true;
}

void AchievementChecker::storeStats() {
  if (Main::MOD_IS_ACTIVE) return;
  API_storeStats();
}

AchievementChecker::Record AchievementChecker::getAchievement(const std::string& id) {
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
  if (!achievements.empty())
    for (const auto& [key, s] : achievementStats) s->data = XmlElement();
  achievements.clear();
  processAchievements.clear();
  resetDefinitions();
}

// ---- evaluation

void AchievementChecker::updateAchievements() {
  processAchievements.clear();
  for (const auto& r : getAchievements_unsafe()) processAchievements.push_back(r);
  processNextAchievement();
  Main::saveAchievements();
}

void AchievementChecker::processNextAchievement(bool noPopup) {
  // A loop where the order is what counts: the front first, every record once.
  bool quiet = noPopup;
  while (!processAchievements.empty()) {
    Record r = processAchievements.front();
    processAchievements.pop_front();
    if (Stat stat = r ? getAchievementStat(r) : nullptr) {
      r->value = getStatValue(stat);
      if (reached(r->value, r->max)) {
        if (!r->achieved) {
          r->achieved = true;
          if (!quiet && popupsOn()) Main::showAchievementPopup(r);
        }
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

void AchievementChecker::checkStat_skill(const Stat&) {}
void AchievementChecker::checkStat_beat_game(const Stat&) {}
void AchievementChecker::checkStat_battle(const Stat&) {}
void AchievementChecker::checkStat_bonus(const Stat&) {}
void AchievementChecker::checkStat_item(const Stat&) {}
void AchievementChecker::checkStat_stars(const Stat&) {}
void AchievementChecker::checkStat_classes(const Stat&) {}
void AchievementChecker::checkStat_char_stat(const Stat&) {}

void AchievementChecker::unlockAchievement(const std::string& id) {
  Record r = getAchievement(id);
  if (!r) return;
  Stat stat = getAchievementStat(r);
  const bool wasLocked = !r->achieved;
  bool raised = false;
  if (stat) {
    if (stat->isFloat) {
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
  API_setAchievement(id);
  if (raised || wasLocked) Main::saveAchievements();
}

void AchievementChecker::setStatValue(const Stat& stat, double value) {
  if (!stat) return;
  stat->value_float = value;
  stat->value_int = Num::toInt(value, 0);
}

double AchievementChecker::getStatValue(const Stat& stat) {
  if (!stat) return 0;
  return stat->isFloat ? stat->value_float : stat->value_int;
}

AchievementChecker::Stat AchievementChecker::getAchievementStat(const Record& record) {
  return record ? getStat(record->stat) : nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::AchievementChecker,
                    "com.corvanta.vexil.AchievementChecker", vellum::core::Object) {}
