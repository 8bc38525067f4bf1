#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

class StructIntIntPair;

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

  // Removes the feats from the last; the id and the (empty) list stay.
  virtual void destroy();
  // A new entry of the same id and feats (kind, title, goal, value), none achieved.
  virtual vellum::core::Ref<BonusProgressEntry> copy();
};

// The bonus missions' feats of one pass, by level id. A record belongs to its pass: it
// resets from that pass's bonus data (not from the pass in play, which loading a game sets
// before the slot is read) and writes the earned flags into that pass's bonus data.
class BonusProgress : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(BonusProgress)
 public:
  using Index = std::map<std::string, vellum::core::Ref<BonusProgressEntry>>;
  using Outcomes = std::vector<vellum::core::Ref<StructIntIntPair>>;

  static constexpr const char* REACH_WAVE = "reach_wave";
  static constexpr const char* KILL_WAVE = "kill_wave";
  static constexpr const char* PASS = "pass";
  static constexpr const char* PERFECT = "perfect";

  // A fresh record of the pass's feats (resetBonusAchievements).
  void init(bool plus = false);

  // Null after destructBonusAchievements.
  std::shared_ptr<Index> list_index;
  // The pass the record belongs to; fromXML sets it from its suffix.
  bool _plus = false;

  // Does nothing: the index goes with destructBonusAchievements.
  void destroy() override;
  // Takes fresh copies of the entries of a record (or of a map whose "list_index" maps names
  // to entries) under their names, replacing its own of the same names; values that are no
  // entry, and an object without an index, are passed over.
  virtual void fromObject(const vellum::core::Dynamic& obj);
  // With index -1 the best value of the level's feats (0 when none is above 0), else the value
  // of feat `index`; 0 for an index past the end and for a level without an entry.
  virtual int32_t getHighScore(const std::string& level_id, int32_t index = -1);
  virtual vellum::core::Ref<BonusProgressEntry> getBonusProgressEntry(const std::string& level_id);
  // Resets to the pass of the suffix ("_plus" the second, anything else the first), then
  // applies the saved feats of its section (`bonus_progress[_plus]` of the save's root); feats
  // the bonus data does not have are passed over. An entry or feat lacking an attribute raises
  // the reader's missing-attribute error. Always false.
  virtual bool fromXML(const vellum::xml::XmlElement& xml, const std::string& suffix = std::string());
  // Judges `value` (as text) for every feat of the level of that kind and, when `criteria` is
  // not empty, of that goal: the feat's place and result for each result that is not -1 (1 just
  // achieved, 2 a better value, 0 nothing new). A level without an entry gives none.
  virtual Outcomes doBonusAchievement(const std::string& level_id, const std::string& type,
                                      const vellum::core::Dynamic& value,
                                      const std::string& criteria = std::string());
  // Sets the value (as text) of every matching feat and, unless `achieved` is -1, whether it
  // is achieved (1 yes, any other number no).
  virtual void setBonusAchievement(const std::string& level_id, const std::string& type,
                                   const vellum::core::Dynamic& value,
                                   const std::string& criteria = std::string(),
                                   int32_t achieved = -1);
  // Wave feats are reached at the goal's integer and keep the best value (1 achieved, 2
  // better, 0 nothing new, -1 short of the goal); pass and perfect are reached by a value
  // above 0 (1, then 0 for another 1, else -1). Other kinds give -1 and change nothing.
  virtual int32_t updateBonusAchievement(const vellum::core::Ref<BonusAchievement>& achievement,
                                         const std::string& value);
  // Drops the index (the entries are left as they are).
  virtual void destructBonusAchievements();
  // A fresh index from the pass's bonus data (every feat at "0", not achieved), then
  // synchBonusData.
  virtual void resetBonusAchievements();
  // The pass's bonus data's earned flags follow the achieved feats: element i of a mission's
  // `rewards_earned` is 1 or 0 by its entry's achievement i; missions without an entry, and
  // flags past the entry's feats, keep theirs.
  virtual void synchBonusData();

 private:
  // By-name forms: the save's root as XML text; the outcomes as an array of pairs.
  bool fromXMLText(const std::string& xml, const std::string& suffix);
  vellum::core::Ref<vellum::core::DynamicArray> doBonusAchievementByName(
      const std::string& level_id, const std::string& type, const vellum::core::Dynamic& value,
      const std::string& criteria);
};

}  // namespace com::corvanta::vexil
