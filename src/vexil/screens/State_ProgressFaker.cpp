/*
 * Does all its work on entry: init stores the level id and difficulty, then create looks up the
 * site, writes a raised result through the current progress and asks for a new State_Transition.
 */
#include "vexil/screens/State_ProgressFaker.h"

#include <vector>

#include "kite/KtG.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/enums/PearlStatuses.h"
#include "vexil/enums/PearlTypes.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Transition.h"

namespace com::corvanta::vexil {

using enums::PearlStatus;

namespace {

// The difficulties a result at one difficulty is copied down to, easiest first.
std::vector<std::string> easierThan(const std::string& difficulty) {
  if (difficulty == "easy") return {"casual"};
  if (difficulty == "medium") return {"casual", "easy"};
  if (difficulty == "hard") return {"casual", "easy", "medium"};
  // Casual has nothing below it, so the copying loop in create runs zero times.
  return {};
}

}  // namespace

void State_ProgressFaker::init(const std::string& levelId, const std::string& difficulty) {
  KtState::init();
  _level_id = levelId;
  _difficulty = difficulty;
}

void State_ProgressFaker::create() {
  KtState::create();
  auto hub = OmniData::OMNI;
  auto progress = hub ? hub->get_currGameProgress() : nullptr;
  auto site = hub && hub->index ? hub->index->getPearlData(_level_id) : nullptr;
  if (progress && site) {
    if (enums::PearlTypes::fromString(site->type) == enums::PearlType::Place) {
      // A town takes no difficulty and no status; being entered is all that is recorded.
      progress->startedTown(_level_id);
    } else if (progress->resultList(_difficulty)) {
      progress->startedPearl(_level_id);
      const PearlStatus now = progress->getPearlStatus(_level_id, _difficulty);
      // None becomes Passed and any other status becomes Perfect, so two entries take a fresh site
      // to Perfect and a third leaves it there.
      const std::string status = enums::PearlStatuses::toString(
          now == PearlStatus::None ? PearlStatus::Passed : PearlStatus::Perfect);
      progress->setPearlProgress(_level_id, _difficulty, status);
      // Overwritten even where an easier difficulty held better.
      for (const auto& easier : easierThan(_difficulty))
        progress->setPearlProgress(_level_id, easier, status);
    }
  }
  // Sits outside the checks above, so the player is sent on even when the hub, the progress or the
  // site is absent.
  kite::KtG::switchState(vellum::core::make<State_Transition>());
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_ProgressFaker,
                    "com.corvanta.vexil.State_ProgressFaker", kite::KtState) {
  c.field("_level_id", &State_ProgressFaker::_level_id)
      .field("_difficulty", &State_ProgressFaker::_difficulty)
      .constructor();
}
