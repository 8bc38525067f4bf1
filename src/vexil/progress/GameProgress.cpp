#include "vexil/progress/GameProgress.h"

#include <algorithm>

#include "vellum/core/Reflect.h"
#include "vexil/party/Character.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/data/IndexData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/PartyData.h"
#include "vexil/data/PearlData.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/enums/PearlTypes.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

namespace {

// The easiest difficulty a site offers: casual before easy; empty for neither.
std::string easiestOffered(const PearlData& p) {
  if (p.hasCasual) return "casual";
  if (p.hasEasy) return "easy";
  return std::string();
}

bool isBattle(const PearlData& p) {
  return p.type && enums::PearlTypes::fromString(*p.type) == enums::PearlType::Battle;
}

void addOnce(std::vector<std::string>& list, const std::string& id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

}  // namespace

void GameProgress::init() {
  timeLastSaved = std::time(nullptr);
}

void GameProgress::destroy() {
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

bool GameProgress::isPearlStarted(const std::string& levelId) {
  return std::find(pearlsStarted.begin(), pearlsStarted.end(), levelId) != pearlsStarted.end();
}

Ref<StructIntIntPair> GameProgress::getPearlProgress(int32_t id, const std::string& difficulty) {
  List<StructIntIntPair>* line = nullptr;
  if (difficulty == "casual") line = &pearlCasualProgress;
  if (difficulty == "easy") line = &pearlEasyProgress;
  if (difficulty == "medium" || difficulty == "med") line = &pearlMedProgress;
  if (difficulty == "hard") line = &pearlHardProgress;
  if (!line) return nullptr;
  for (const auto& r : *line)
    if (r && r->x == id) return r;
  return nullptr;
}

bool GameProgress::checkLevelBeaten(const std::string& levelId, bool skipOptional) {
  if (!Main::OMNI || !Main::OMNI->index || !Main::OMNI->index->pearls) return false;
  for (const auto& p : *Main::OMNI->index->pearls) {
    if (!p || !isBattle(*p) || p->level_id != levelId || (skipOptional && p->optional)) continue;
    auto r = getPearlProgress(p->id, easiestOffered(*p));
    if (r && r->y > 0) return true;
  }
  return false;
}

Ref<kite::math::KtPoint> GameProgress::checkGameBeatenProgress() {
  auto point = vellum::core::make<kite::math::KtPoint>(0.0, 0.0);
  if (!Main::OMNI || !Main::OMNI->index || !Main::OMNI->index->pearls) return point;
  for (const auto& p : *Main::OMNI->index->pearls) {
    if (!p || !isBattle(*p) || p->optional) continue;
    point->y += 1;
    auto r = getPearlProgress(p->id, easiestOffered(*p));
    if (r && r->y > 0) point->x += 1;
  }
  return point;
}

bool GameProgress::checkForCompletion(const vellum::xml::XmlElement&) {
  OmniData* hub = Main::OMNI.get();
  if (!hub || !hub->party_data || !hub->list_heroes) return false;
  const auto& party = hub->party_data;
  for (const auto& h : *hub->list_heroes) {
    if (!h || !h->handle || !h->_class) continue;
    if (party->getCharacter(*h->_class, *h->handle)) continue;
    party->addCharacter(h->makeCharacter());
  }
  return false;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::GameProgress, "com.corvanta.vexil.GameProgress",
                    vellum::core::Object) {
  c.field("secPlayed", &GameProgress::secPlayed)
      .field("currPos", &GameProgress::currPos)
      .field("progressPercent", &GameProgress::progressPercent)
      .constructor();
}
