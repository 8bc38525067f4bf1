/*
 * Tracks, for each bonus level, a list of feats with a goal, a stored value and an achieved flag.
 * A reset builds the lists from the hub's bonus definitions, a save or another record is laid over
 * them, and doBonusAchievement then applies results as they come in. Feats are known by position,
 * so their order must stay that of the definition's reward_feats and rewards_earned. The hub index
 * has to be loaded before the reset, or no entries exist and later updates do nothing. Flags
 * changed after a reset reach rewards_earned only when synchBonusData is called.
 */
#include "vexil/progress/BonusProgress.h"

#include <algorithm>

#include "vellum/core/Ascii.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/StructIntIntPair.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

namespace {

// Looks the hub up afresh on every call and gives null when the hub or its index is absent, so
// callers test the result. The returned shared pointer keeps the list alive while they loop over
// it.
std::shared_ptr<IndexData::Bonuses> bonusesOf(bool plus) {
  auto hub = OmniData::OMNI;
  if (!hub || !hub->index) return nullptr;
  return plus ? hub->index->_bonuses_plus : hub->index->_bonuses;
}

int32_t integerOf(const std::string& text) { return vellum::core::Num::parseInt(text); }

// The feat takes part: its kind is `type` and, when a goal is asked for, its goal is that one.
bool matches(const Ref<BonusAchievement>& feat, const std::string& type,
             const std::string& criteria) {
  // The goal is compared as text, not as a number: "10" does not match "010". An empty criteria
  // matches every feat of the type.
  return feat && feat->type == type && (criteria.empty() || feat->criteria == criteria);
}

// Makes new feat objects, so later updates to the copy leave the source alone. Null feats are
// dropped, which moves the ones behind them up a position.
Ref<BonusProgressEntry> copyEntry(const BonusProgressEntry& from, bool keepAchieved) {
  auto entry = make<BonusProgressEntry>(from.level_id);
  if (from.achievements)
    for (const auto& feat : *from.achievements) {
      if (!feat) continue;
      auto copy = make<BonusAchievement>(feat->type, feat->criteria, feat->value,
                                         keepAchieved && feat->achieved);
      copy->title = feat->title;
      entry->achievements->push_back(copy);
    }
  return entry;
}

}  // namespace

void BonusAchievement::init(std::string type_, std::string criteria_, std::string value_,
                            bool achieved_) {
  type = std::move(type_);
  criteria = std::move(criteria_);
  value = std::move(value_);
  achieved = achieved_;
}

void BonusProgressEntry::init(std::string level_id_, std::shared_ptr<Achievements> achievements_) {
  level_id = std::move(level_id_);
  // A list passed in is shared with the caller, not copied. Null becomes an empty list, which lets
  // copyEntry and the reset append without a check.
  achievements = achievements_ ? std::move(achievements_) : std::make_shared<Achievements>();
}

// Empties the list in place, so another holder of the same list sees it empty too.
void BonusProgressEntry::destroy() {
  if (achievements)
    while (!achievements->empty()) achievements->pop_back();
}

// Keeps the values but clears the achieved flags, unlike the copies fromObject makes.
Ref<BonusProgressEntry> BonusProgressEntry::copy() { return copyEntry(*this, false); }

void BonusProgress::init(bool plus) {
  _plus = plus;
  resetBonusAchievements();
}

// Leaves list_index as it is; destructBonusAchievements is what releases it.
void BonusProgress::destroy() {}

void BonusProgress::fromObject(const vellum::core::Dynamic& obj) {
  using vellum::core::Dynamic;
  // Entries are gathered before anything is changed, so input of the wrong shape returns with the
  // current progress untouched.
  std::vector<std::pair<std::string, Ref<BonusProgressEntry>>> given;
  if (obj.kind() == Dynamic::Kind::Object) {
    auto record = vellum::core::cast<BonusProgress>(obj.asObject());
    if (!record || !record->list_index) return;
    for (const auto& [name, entry] : *record->list_index) given.emplace_back(name, entry);
  } else if (obj.kind() == Dynamic::Kind::Map) {
    const Dynamic index = obj.asMap()->get("list_index");
    if (index.kind() != Dynamic::Kind::Map) return;
    for (const auto& [name, value] : index.asMap()->entries())
      given.emplace_back(name, value.kind() == Dynamic::Kind::Object
                                   ? vellum::core::cast<BonusProgressEntry>(value.asObject())
                                   : nullptr);
  } else {
    return;
  }
  // Merges by level: a given entry replaces the one of the same name, levels not given stay, and
  // null entries are skipped.
  if (!list_index) list_index = std::make_shared<Index>();
  for (const auto& [name, entry] : given)
    if (entry) (*list_index)[name] = copyEntry(*entry, true);
}

int32_t BonusProgress::getHighScore(const std::string& level_id, int32_t index) {
  auto entry = getBonusProgressEntry(level_id);
  if (!entry || !entry->achievements) return 0;
  const auto& feats = *entry->achievements;
  // Index -1 asks for the highest value among the level's feats, never below 0. Any other index is
  // a feat's position, and one out of range gives 0.
  if (index == -1) {
    int32_t best = 0;
    for (const auto& feat : feats)
      if (feat) best = std::max(best, integerOf(feat->value));
    return best;
  }
  if (index < 0 || static_cast<size_t>(index) >= feats.size() || !feats[static_cast<size_t>(index)])
    return 0;
  return integerOf(feats[static_cast<size_t>(index)]->value);
}

// Hands out the live entry, so changing it changes the progress. An unknown level gives null.
Ref<BonusProgressEntry> BonusProgress::getBonusProgressEntry(const std::string& level_id) {
  if (!list_index) return nullptr;
  auto it = list_index->find(level_id);
  return it == list_index->end() ? nullptr : it->second;
}

void BonusProgress::destructBonusAchievements() {
  if (!list_index) return;
  for (auto& [id, entry] : *list_index) entry = nullptr;
  list_index = nullptr;
}

bool BonusProgress::fromXML(const vellum::xml::XmlElement& xml, const std::string& suffix) {
  // Set before the reset, which picks the normal or plus definitions by it.
  _plus = suffix == "_plus";
  resetBonusAchievements();
  const char* section = _plus ? "bonus_progress_plus" : "bonus_progress";
  // The reset has already run, so a save without this section leaves fresh progress, not the
  // former one.
  if (!xml || !xml.hasElement(section)) return false;
  using vellum::core::Ascii;
  for (const auto& entry : xml.element(section).elements("entry")) {
    const std::string level = entry.attribute("level_id");
    for (const auto& feat : entry.elements("achievement")) {
      const bool achieved = feat.attribute("achieved") == "true";
      const std::string type = Ascii::lower(feat.attribute("type"));
      const std::string value = Ascii::lower(feat.attribute("value"));
      const std::string criteria = Ascii::lower(feat.attribute("criteria"));
      // Only feats present in the definitions are updated; saved levels or feats that no longer
      // exist are ignored. Type and criteria arrive in lower case and must equal the definition's
      // text exactly.
      setBonusAchievement(level, type, vellum::core::Dynamic(value), criteria, achieved ? 1 : 0);
    }
  }
  return false;
}

BonusProgress::Outcomes BonusProgress::doBonusAchievement(const std::string& level_id,
                                                          const std::string& type,
                                                          const vellum::core::Dynamic& value,
                                                          const std::string& criteria) {
  Outcomes out;
  auto entry = getBonusProgressEntry(level_id);
  if (!entry || !entry->achievements) return out;
  const std::string text = value.asString();
  const auto& feats = *entry->achievements;
  for (size_t i = 0; i < feats.size(); ++i) {
    if (!matches(feats[i], type, criteria)) continue;
    const int32_t result = updateBonusAchievement(feats[i], text);
    // Pairs the feat's position with its result code. A 0 is reported as well; only -1 is left
    // out.
    if (result != -1) out.push_back(make<StructIntIntPair>(static_cast<int32_t>(i), result));
  }
  return out;
}

void BonusProgress::setBonusAchievement(const std::string& level_id, const std::string& type,
                                        const vellum::core::Dynamic& value,
                                        const std::string& criteria, int32_t achieved) {
  auto entry = getBonusProgressEntry(level_id);
  if (!entry || !entry->achievements) return;
  for (const auto& feat : *entry->achievements) {
    if (!matches(feat, type, criteria)) continue;
    feat->value = value.asString();
    // 1 sets the flag, -1 leaves it alone and any other number clears it. The value above is
    // overwritten without comparing it to the old one.
    if (achieved != -1) feat->achieved = achieved == 1;
  }
}

// Returns 1 when the feat is newly achieved, 2 when an achieved wave feat is bettered, 0 when it
// is met again without gain, and -1 when there is nothing to report.
int32_t BonusProgress::updateBonusAchievement(const Ref<BonusAchievement>& achievement,
                                              const std::string& value) {
  if (!achievement) return -1;
  auto& feat = *achievement;
  const int32_t n = integerOf(value);
  if (feat.type == KILL_WAVE || feat.type == REACH_WAVE) {
    const int32_t goal = integerOf(feat.criteria);
    const int32_t best = integerOf(feat.value);
    // With a goal of 10 and a stored value of 0: 8 is stored and gives -1, 12 achieves the feat
    // and gives 1, 15 then gives 2, and a later 12 gives 0 with 15 kept.
    if (n >= goal) {
      if (!feat.achieved) {
        feat.achieved = true;
        feat.value = value;
        return 1;
      }
      if (best < n) {
        feat.value = value;
        return 2;
      }
      return 0;
    }
    if (best < n) feat.value = value;
    return -1;
  }
  // These have no numeric goal: any value above 0 achieves them. Once achieved, the stored value
  // stays, and only a repeat of exactly 1 gives 0.
  if (feat.type == PASS || feat.type == PERFECT) {
    if (!feat.achieved && n > 0) {
      feat.achieved = true;
      feat.value = value;
      return 1;
    }
    return feat.achieved && n == 1 ? 0 : -1;
  }
  return -1;
}

// The old entries are dropped first, so earlier progress is lost. If two bonuses share an id, the
// later one's entry stays.
void BonusProgress::resetBonusAchievements() {
  destructBonusAchievements();
  list_index = std::make_shared<Index>();
  if (auto bonuses = bonusesOf(_plus))
    for (const auto& bonus : *bonuses) {
      if (!bonus) continue;
      auto entry = make<BonusProgressEntry>(bonus->id);
      // A bonus without feats still gets an entry, with an empty list, so looking up its level
      // succeeds.
      if (bonus->reward_feats.elements) {
        const int32_t n = ArrayStringPair::pairLength(bonus->reward_feats);
        for (int32_t i = 0; i < n; ++i)
          entry->achievements->push_back(
              make<BonusAchievement>(ArrayStringPair::a(bonus->reward_feats, i).value_or(""),
                                     ArrayStringPair::b(bonus->reward_feats, i).value_or("")));
      }
      (*list_index)[entry->level_id] = entry;
    }
  // All entries are new here, so this brings the definitions' earned marks in line with the
  // rebuilt list.
  synchBonusData();
}

void BonusProgress::synchBonusData() {
  auto bonuses = bonusesOf(_plus);
  if (!bonuses) return;
  for (const auto& bonus : *bonuses) {
    if (!bonus || !bonus->rewards_earned) continue;
    auto entry = getBonusProgressEntry(bonus->id);
    if (!entry || !entry->achievements) continue;
    auto& earned = *bonus->rewards_earned;
    // Stops at the shorter of the two lists, so a feat without a slot in rewards_earned is passed
    // over and the array is never resized.
    for (size_t i = 0; i < entry->achievements->size() && i < earned.size(); ++i) {
      const auto& feat = (*entry->achievements)[i];
      earned[i] = feat && feat->achieved ? 1 : 0;
    }
  }
}

bool BonusProgress::fromXMLText(const std::string& xml, const std::string& suffix) {
  return fromXML(vellum::xml::XmlElement::parse(xml, "save").firstElement(), suffix);
}

// Wraps each result pair in a dynamic value, for callers that reach the method by name.
Ref<vellum::core::DynamicArray> BonusProgress::doBonusAchievementByName(
    const std::string& level_id, const std::string& type, const vellum::core::Dynamic& value,
    const std::string& criteria) {
  auto out = vellum::core::Dynamic::array();
  for (const auto& pair : doBonusAchievement(level_id, type, value, criteria))
    out->push_back(vellum::core::Dynamic(pair));
  return out;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::BonusAchievement, "com.corvanta.vexil.BonusAchievement",
                    vellum::core::Object) {
  c.field("type", &BonusAchievement::type)
      .field("title", &BonusAchievement::title)
      .field("criteria", &BonusAchievement::criteria)
      .field("value", &BonusAchievement::value)
      .field("achieved", &BonusAchievement::achieved)
      .constructor();
}

VELLUM_DEFINE_CLASS(com::corvanta::vexil::BonusProgressEntry,
                    "com.corvanta.vexil.BonusProgressEntry", vellum::core::Object) {
  c.field("level_id", &BonusProgressEntry::level_id)
      .method("destroy", &BonusProgressEntry::destroy)
      .method("copy", &BonusProgressEntry::copy)
      .constructor();
}

// Methods in the record's slot order.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::BonusProgress, "com.corvanta.vexil.BonusProgress",
                    vellum::core::Object) {
  using B = BonusProgress;
  // By name, fromXML and doBonusAchievement lead to the wrappers, which take XML as text and
  // return a dynamic array; C++ callers use the typed methods.
  c.method("destroy", &B::destroy)
      .method("fromObject", &B::fromObject)
      .method("getHighScore", &B::getHighScore)
      .method("getBonusProgressEntry", &B::getBonusProgressEntry)
      .method("fromXML", &B::fromXMLText)
      .method("doBonusAchievement", &B::doBonusAchievementByName)
      .method("setBonusAchievement", &B::setBonusAchievement)
      .method("updateBonusAchievement", &B::updateBonusAchievement)
      .method("destructBonusAchievements", &B::destructBonusAchievements)
      .method("resetBonusAchievements", &B::resetBonusAchievements)
      .method("synchBonusData", &B::synchBonusData)
      .constructor();
}
