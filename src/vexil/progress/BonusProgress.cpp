#include "vexil/progress/BonusProgress.h"

#include "vellum/core/Reflect.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

namespace {

std::shared_ptr<IndexData::Bonuses> currentBonuses() {
  auto hub = Main::OMNI;
  return hub && hub->index ? hub->index->get_bonuses() : nullptr;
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
  achievements = achievements_ ? std::move(achievements_) : std::make_shared<Achievements>();
}

void BonusProgress::init() { resetBonusAchievements(); }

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

void BonusProgress::resetBonusAchievements() {
  destructBonusAchievements();
  list_index = std::make_shared<Index>();
  if (auto bonuses = currentBonuses())
    for (const auto& bonus : *bonuses) {
      if (!bonus) continue;
      auto entry = make<BonusProgressEntry>(bonus->id);
      if (bonus->reward_feats.elements) {
        const int32_t n = ArrayStringPair::pairLength(bonus->reward_feats);
        for (int32_t i = 0; i < n; ++i)
          entry->achievements->push_back(
              make<BonusAchievement>(ArrayStringPair::a(bonus->reward_feats, i).value_or(""),
                                     ArrayStringPair::b(bonus->reward_feats, i).value_or("")));
      }
      (*list_index)[entry->level_id] = entry;
    }
  synchBonusData();
}

void BonusProgress::synchBonusData() {
  auto bonuses = currentBonuses();
  if (!bonuses) return;
  for (const auto& bonus : *bonuses) {
    if (!bonus || !bonus->rewards_earned) continue;
    auto entry = getBonusProgressEntry(bonus->id);
    if (!entry || !entry->achievements) continue;
    auto& earned = *bonus->rewards_earned;
    for (size_t i = 0; i < entry->achievements->size() && i < earned.size(); ++i) {
      const auto& feat = (*entry->achievements)[i];
      earned[i] = feat && feat->achieved ? 1 : 0;
    }
  }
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
  c.field("level_id", &BonusProgressEntry::level_id).constructor();
}

VELLUM_DEFINE_CLASS(com::corvanta::vexil::BonusProgress, "com.corvanta.vexil.BonusProgress",
                    vellum::core::Object) {
  c.constructor();
}
