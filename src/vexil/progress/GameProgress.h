#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "kite/math/KtPoint.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

class StructIntIntPair;
class StructStringStringPair;

// The campaign's state of one pass through the story. Its least form: the record's fields and
// the "started" bookkeeping; reading and writing the save's progress section and the story's
// steps come with the campaign progress.
class GameProgress : public vellum::core::Object {
  VELLUM_CLASS(GameProgress)
 public:
  template <typename T>
  using List = std::vector<vellum::core::Ref<T>>;

  void init();

  double secPlayed = 0;
  // Seconds since the epoch.
  std::time_t timeLastSaved = 0;
  double progressPercent = 0;
  std::vector<std::string> plotLines;
  std::vector<bool> ignoreList;
  std::vector<std::string> plotProgressions;
  int32_t currPos = 0;
  List<StructIntIntPair> pearlConnections;
  std::vector<int32_t> visiblePearls;
  std::vector<std::string> pearlsStarted;
  std::vector<std::string> pearlsDisabled;
  std::vector<std::string> townsStarted;
  List<StructIntIntPair> pearlCasualProgress;
  List<StructIntIntPair> pearlEasyProgress;
  List<StructIntIntPair> pearlMedProgress;
  List<StructIntIntPair> pearlHardProgress;
  std::vector<std::string> list_cutscenes;
  List<StructStringStringPair> list_town_cutscenes_unlocked;
  std::vector<std::string> list_cutscenes_started;
  std::vector<std::string> list_puppets;
  std::vector<std::string> list_puppets_started;
  List<StructStringStringPair> list_yougot_started;
  std::vector<std::string> list_features_hidden;
  std::vector<std::string> list_features_shown;
  List<StructStringStringPair> list_generic_triggers;

  virtual void destroy();
  // Each adds the id unless it is there already.
  virtual void startedPearl(const std::string& levelId);
  virtual void startedPuppetShow(const std::string& id);
  virtual void startedCutscene(const std::string& id);

  // --- site queries and the campaign's advance ---
  virtual bool isPearlStarted(const std::string& levelId);
  // The site's result in the line of that difficulty ("medium" and "med" share one); none
  // without one or for another name.
  virtual vellum::core::Ref<StructIntIntPair> getPearlProgress(int32_t id,
                                                               const std::string& difficulty);
  // Whether a battle site of that level id is passed at its easiest offered difficulty.
  virtual bool checkLevelBeaten(const std::string& levelId, bool skipOptional = true);
  // x: the map's required battle sites passed, y: all of them.
  virtual vellum::core::Ref<kite::math::KtPoint> checkGameBeatenProgress();
  // Advances the campaign by the progression table; true when a step opened another screen.
  // Until the story's plot lines exist it gives a game the story heroes it lacks, silently
  // and with their own names, and answers false.
  virtual bool checkForCompletion(const vellum::xml::XmlElement& progression);
};

}  // namespace com::corvanta::vexil
