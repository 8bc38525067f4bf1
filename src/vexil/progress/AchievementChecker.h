#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/progress/AchievementData.h"
#include "vexil/progress/AchievementStatData.h"

namespace com::corvanta::vexil {

// The player's achievements and the stats that drive them. One checker lives for the whole
// run (OmniData::achievementChecker): achievements are the player's, not a save slot's, and
// their progress lives in the save folder's "achievements.xml". The definitions are one
// document for the whole run: the first one given is kept until destroy.
//
// Three things change an achievement: the world map's evaluation pass (updateStats, then
// updateAchievements), a game event's unlockAchievement by id, and the options page's
// clearAchievement. Every unlock that may have changed something ends in
// Main::saveAchievements, which merges the file on disk first, so an earlier run's progress is
// never lost.
//
// The API_ hooks and allowSteam/allowGOG stand for an outside achievement store. The game has
// none: they answer "no store" and send nothing anywhere.
class AchievementChecker : public vellum::core::Object {
  VELLUM_CLASS(AchievementChecker)
 public:
  using Record = vellum::core::Ref<AchievementData>;
  using Stat = vellum::core::Ref<AchievementStatData>;

  // One achievement and one stat as the user file stores them.
  struct Entry {
    std::string id;
    double value = 0;
    bool achieved = false;
  };
  struct StatEntry {
    std::string id;
    double value = 0;
  };

  // Keeps `definitions` (the root element, or its document) when none is kept yet, after
  // checking it (checkDefinitions); "achievement data not found" when there is still none.
  // Then builds the records afresh.
  void init(const vellum::xml::XmlElement& definitions = vellum::xml::XmlElement());

  // Where the definitions are read from (OmniData::resetAchievements), named in the error.
  static constexpr const char* DATA_ID = "achievements";
  static constexpr const char* DATA_FILE = "assets/xml/achievements.xml";
  // The definitions are refused by their size before they are read, and past this many
  // elements under the root.
  static constexpr size_t MAX_DEFINITION_BYTES = size_t{2} << 20;
  static constexpr size_t MAX_DEFINITION_ELEMENTS = 10000;

  // The system's error naming the file for definitions past MAX_DEFINITION_ELEMENTS, and
  // naming the element's place and id for an achievement without a range.
  static void checkDefinitions(const vellum::xml::XmlElement& root);

  // True once a definition document is kept.
  static bool hasDefinitions();
  static const vellum::xml::XmlElement& definitions();
  // Forgets the kept document (destroy; the hub reset; tests).
  static void resetDefinitions();

  // --- The store hooks: no store is there. ---
  virtual bool allowSteam();
  virtual bool allowGOG();
  // API_clearAchievement of every record, with store.
  virtual void API_resetAchievements();
  virtual void API_clearAchievement(const std::string& id, bool store = false);
  virtual bool API_getAchievement(const std::string& id);
  virtual void API_setAchievement(const std::string& id);
  virtual double API_getStatFloat(const std::string& id);
  virtual int32_t API_getStatInt(const std::string& id);
  virtual void API_setStatFloat(const std::string& id, double value);
  virtual void API_setStatInt(const std::string& id, int32_t value);
  virtual void API_storeStats();

  // --- Records and the user file ---

  // Rebuilds both maps from the definitions; progress held in the old records is lost.
  virtual void resetAchievements();
  // The user file's text: the declaration line, then "data" with one tab-indented line per
  // "achievement" (id, achieved, value) and then per "stat" (id, value); numbers as "%.15g".
  virtual std::string saveAchievementsToXMLStr();
  // Merges the user file's "achievement" elements (its "stat" elements are not read back).
  // An entry's id is its "name" when not empty, else its "id", in lower case. A value that is
  // not wholly one decimal number is read as far as it goes (NaN when not at all) and traced
  // by the root's source and the element's id, once while the checker lives (the first few).
  virtual void synchAchievementsFromXML(const vellum::xml::XmlElement& root, bool store = false);
  // Only raises: an entry unlocks its record (ids matched in lower case) when it is achieved
  // or its value reaches the record's max, and the value keeps the larger (NaN when either is
  // NaN). Stat entries set their stat. With store, Main::saveAchievements afterwards.
  virtual void synchAchievements(const std::vector<Entry>& entries,
                                 const std::vector<StatEntry>& stats, bool store = false);

  // Both the integer and the fractional value become `value`.
  virtual void setStatInt(const Stat& stat, int32_t value);
  // Locks the record again (value back to min) when resetLocal and it is achieved; clears it
  // at the store when clearStore. True when it did either. Saves nothing: the options page
  // saves without merging, or the file's old state would unlock it again.
  virtual bool clearAchievement(const std::string& id, bool clearStore, bool resetLocal,
                                bool store = false);
  // Marks a locked record achieved, with its banner unless noPopup; false for an unknown id or
  // a record already achieved. Saves nothing.
  virtual bool setAchievement(const std::string& id, bool noPopup = false);
  // API_storeStats, never while a mod is active.
  virtual void storeStats();
  // Exact ids; null when there is no such record.
  virtual Record getAchievement(const std::string& id);
  virtual Stat getStat(const std::string& id);
  // The live records (not copies), by sort ascending.
  virtual std::vector<Record> getAchievements_unsafe();
  virtual std::vector<Stat> getStats_unsafe();
  // Drops the records and the queue and forgets the definitions, so the next checker reads
  // the file again.
  virtual void destroy();

  // --- Evaluation ---

  // Queues every record by sort (stable), evaluates the queue, then Main::saveAchievements.
  virtual void updateAchievements();
  // Evaluates the queue from its front: a record takes its stat's value and unlocks when the
  // value reaches its max (a NaN value or max never does), with a banner when the option
  // "achievements.popup" is on; noPopup holds for the first record only. API_storeStats once
  // when the queue runs dry.
  virtual void processNextAchievement(bool noPopup = false);
  // Recomputes the stat of every record that has one, by the stat element's "type", and
  // reports it to the store hooks; a stat shared by several records is computed for each.
  virtual void updateStats();
  // The evaluators of the computed stat types, over the loaded save through the hub; each
  // stores its result with setStatValue and never fails. battle: results that count (a win,
  // or only perfect ones), of one site at each difficulty listed or of every site in one
  // difficulty's list; level_id and difficulty both every one count the casual list once per
  // difficulty. item: inventory items by class, types, levels, unique and special (no
  // itemType: 0). stars: stars or gold stars of one pass or both. beat_game: the fraction of
  // required battle sites beaten (no sites: unchanged). bonus: a feat's best value on one
  // mission (no entry: 0). classes: classes with members, less those ignored. skill: levels
  // of one tree row's skills over the party. char_stat: one character's level.
  virtual void checkStat_skill(const Stat& stat);
  virtual void checkStat_beat_game(const Stat& stat);
  virtual void checkStat_battle(const Stat& stat);
  virtual void checkStat_bonus(const Stat& stat);
  virtual void checkStat_item(const Stat& stat);
  virtual void checkStat_stars(const Stat& stat);
  virtual void checkStat_classes(const Stat& stat);
  virtual void checkStat_char_stat(const Stat& stat);

  // A game event's unlock by exact id (an unknown id does nothing): the stat goes to the
  // record's max (truncated on an integer stat), the record is set achieved, and the user file
  // is saved when the stat rose or the record was locked.
  virtual void unlockAchievement(const std::string& id);
  // The fractional value becomes `value`, the integer one `value` truncated toward zero.
  virtual void setStatValue(const Stat& stat, double value);
  // value_float for a fractional stat, value_int otherwise.
  virtual double getStatValue(const Stat& stat);
  // The stat the record names, exactly; null when there is none.
  virtual Stat getAchievementStat(const Record& record);

  // By the ids as the definitions write them.
  std::map<std::string, Record> achievements;
  std::map<std::string, Stat> achievementStats;
  // The evaluation queue; empty outside a pass.
  std::deque<Record> processAchievements;

 private:
  // The user file's values told as no number, so each is told once while the checker lives.
  std::set<std::string> _toldValues;
};

}  // namespace com::corvanta::vexil
