#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One feat of one battle in the bonus progress: the kind, its goal, the best value so far and
// whether it is achieved.
class BonusAchievement : public vellum::core::Object {
  VELLUM_CLASS(BonusAchievement)
 public:
  void init(std::string type = std::string(), std::string criteria = std::string(),
            std::string value = "0", bool achieved = false);

  std::string type;
  std::string title = "null";
  std::string criteria;
  std::string value = "0";
  bool achieved = false;
};

// The feats of one battle, one per reward of its bonus data, in the same order.
class BonusProgressEntry : public vellum::core::Object {
  VELLUM_CLASS(BonusProgressEntry)
 public:
  using Achievements = std::vector<vellum::core::Ref<BonusAchievement>>;

  void init(std::string level_id = std::string(), std::shared_ptr<Achievements> achievements = nullptr);

  std::string level_id;
  std::shared_ptr<Achievements> achievements;
};

// The bonus missions' feats of one pass, by level id. A new record holds the feats of the
// current bonus data, none achieved.
class BonusProgress : public vellum::core::Object {
  VELLUM_CLASS(BonusProgress)
 public:
  using Index = std::map<std::string, vellum::core::Ref<BonusProgressEntry>>;

  static constexpr const char* REACH_WAVE = "reach_wave";
  static constexpr const char* KILL_WAVE = "kill_wave";
  static constexpr const char* PASS = "pass";
  static constexpr const char* PERFECT = "perfect";

  void init();

  // Null after destructBonusAchievements.
  std::shared_ptr<Index> list_index;

  virtual vellum::core::Ref<BonusProgressEntry> getBonusProgressEntry(const std::string& level_id);
  // Drops the index (the entries are left as they are).
  virtual void destructBonusAchievements();
  // A fresh index from the current pass's bonus data (every feat at "0", not achieved), then
  // synchBonusData.
  virtual void resetBonusAchievements();
  // The bonus data's earned flags follow the achieved feats: element i of a mission's
  // `rewards_earned` is 1 or 0 by its entry's achievement i; missions without an entry, and
  // flags past the entry's feats, keep theirs.
  virtual void synchBonusData();
};

}  // namespace com::corvanta::vexil
