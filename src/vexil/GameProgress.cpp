/*
 * Records what the player has started, each id once through addOnce. init stamps the save time
 * with the current clock, and destroy empties the pearl progress, unlock and trigger lists.
 */
#include "vexil/GameProgress.h"

#include <algorithm>

#include "vellum/core/Reflect.h"
#include "vexil/StructIntIntPair.h"
#include "vexil/StructStringStringPair.h"

namespace com::corvanta::vexil {

namespace {

// Ids stay in the order of their first start, and a repeated one changes nothing. The search walks
// the list, so its cost grows with the number of ids.
void addOnce(std::vector<std::string>& list, const std::string& id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

}  // namespace

void GameProgress::init() {
  timeLastSaved = std::time(nullptr);
}

void GameProgress::destroy() {
  // The five lists must share one type, or this braced list of pointers does not compile.
  for (auto* list : {&pearlCasualProgress, &pearlEasyProgress, &pearlMedProgress,
                     &pearlHardProgress, &pearlConnections})
    list->clear();
  list_town_cutscenes_unlocked.clear();
  list_yougot_started.clear();
  list_generic_triggers.clear();
}

void GameProgress::startedPearl(const std::string& levelId) {
  addOnce(pearlsStarted, levelId);
}

void GameProgress::startedPuppetShow(const std::string& id) {
  addOnce(list_puppets_started, id);
}

void GameProgress::startedCutscene(const std::string& id) {
  addOnce(list_cutscenes_started, id);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::GameProgress, "com.corvanta.vexil.GameProgress",
                    vellum::core::Object) {
  c.field("secPlayed", &GameProgress::secPlayed)
      .field("currPos", &GameProgress::currPos)
      .field("progressPercent", &GameProgress::progressPercent)
      .constructor();
}
