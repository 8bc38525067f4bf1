#pragma once

#include <map>
#include <string>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

// Checks the player's achievements against their definitions. The definitions are one
// document for the whole run: the first one given is kept. The achievement list and its
// checks come with the achievements screen.
class AchievementChecker : public vellum::core::Object {
  VELLUM_CLASS(AchievementChecker)
 public:
  // Keeps `definitions` when none is kept yet; "achievement data not found" when there is
  // still none.
  void init(const vellum::xml::XmlElement& definitions = vellum::xml::XmlElement());

  // Where the definitions are read from (OmniData::resetAchievements), named in the error.
  static constexpr const char* DATA_FILE = "assets/xml/achievements.xml";

  // True once a definition document is kept.
  static bool hasDefinitions();
  static const vellum::xml::XmlElement& definitions();
  // Forgets the kept document (tests; a new run).
  static void resetDefinitions();

  // Merges the state stored in the user's achievements file into this checker.
  virtual void synchAchievementsFromXML(const vellum::xml::XmlElement& document,
                                        bool unlockOnly = false);
  // Starts every achievement afresh from the definitions.
  virtual void resetAchievements();
  // Marks the defined achievement of that id (or of its lower-case form, as the user file
  // stores them) as reached; an id the definitions lack is ignored.
  virtual void unlockAchievement(const std::string& name);

  // The user file's text: declaration line, then "data" with one "achievement" (id, achieved,
  // value) per record and one "stat" (id, value) per stat, each on a tab-indented line.
  virtual std::string saveAchievementsToXMLStr();

  struct Record {
    bool achieved = false;
    double value = 0;
  };
  // By id: the definitions' achievements and stats, with the player's state.
  std::map<std::string, Record> achievements;
  std::map<std::string, double> stats;

  // How many user documents were merged.
  int32_t synchCount = 0;
};

}  // namespace com::corvanta::vexil
