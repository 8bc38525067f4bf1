/*
 * Chooses the screen that follows from a site, a bonus mission, a set of rewards or nothing at
 * all. `init` takes in what was handed over, `create` starts a very short timer, and the timer's
 * callback leads through `onCreateWait` to `checkProgress`, which makes the choice. Unless rewards
 * are held, the game's progress is asked first and may put up a screen of its own. A site held
 * back that way waits in the static `_pendingPearl` until an instance made without parameters or
 * rewards picks it up.
 */
#include "vexil/screens/State_Transition.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/BonusData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/data/IndexData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/PearlParams.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_ProgressFaker.h"
#include "vexil/screens/State_Town.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/util/UU.h"
#include "vexil/enums/PearlTypes.h"

namespace com::corvanta::vexil {

using enums::PearlType;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The value exists so that the reset is registered during static initialisation.
const bool staticsReset = kite::KtG::addStartReset(&State_Transition::resetStatics);

PearlType typeOf(const PearlData& pearl) {
  return enums::PearlTypes::fromString(pearl.type ? std::optional<std::string_view>(*pearl.type)
                                                  : std::nullopt);
}

}  // namespace

void State_Transition::resetStatics() { _pendingPearl = nullptr; }

// Empties the caller's object of its site and bonus, so a `PearlParams` serves one screen; the
// difficulty is copied and stays behind.
void State_Transition::takeOver(PearlParams& params) {
  _pearlData = params.pearl;
  _bonusData = params.bonus;
  _pearlDiff = params.difficulty;
  params.pearl = nullptr;
  params.bonus = nullptr;
}

// Parameters win over rewards, and rewards over a parked site. A parked site stays parked when
// either of the others is given, even if the parameters hold neither site nor bonus.
void State_Transition::init(const Ref<PearlParams>& params, const Ref<RewardParameters>& rewards) {
  set_visible(false);
  if (params) {
    takeOver(*params);
  } else if (rewards) {
    _rewardData = rewards;
  } else if (_pendingPearl) {
    // The static is cleared before use, so a parked site is taken up once.
    auto pending = _pendingPearl;
    _pendingPearl = nullptr;
    takeOver(*pending);
  }
  VEXILState::init();
}

void State_Transition::create() {
  VEXILState::create();
  set_visible(false);
  auto cover = make<kite::KtSprite>(0.0, 0.0);
  cover->makeGraphic(1, 1, 0xFFFF0000u);
  cover->scale->set(kite::KtG::width, kite::KtG::height);
  cover->updateHitbox();
  add(cover);
  kite::addons::transition::KtTransitionableState::skipNextTransOut = true;
  _waitTimer = make<kite::util::KtTimer>();
  // The callback holds a weak reference, so the timer does not keep the screen alive, and a firing
  // after the screen is gone or destroyed does nothing.
  _waitTimer->start(0.01, kite::util::KtTimer::Callback([weak = weak_from_this()](
                                                            const Ref<kite::util::KtTimer>& t) {
    auto me = vellum::core::cast<State_Transition>(Ref<vellum::core::Object>(weak.lock()));
    if (me && !me->get_destroyed()) me->onCreateWait(t);
  }));
}

// Has to foresee the choice `checkProgress` will make, so a new route there needs its pictures
// here. Faked battles ask for none, but a bonus mission does, as `enterBonus` ignores
// `FAKE_BATTLES`.
std::vector<std::string> State_Transition::picturesAhead() const {
  if (_rewardData) return State_Party::picturesFor(_rewardData);
  if (_pearlData) {
    const std::string level = _pearlData->level_id.value_or(std::string());
    if (typeOf(*_pearlData) == PearlType::Place) return State_Town::picturesFor(level);
    if (Main::FAKE_BATTLES) return {};
    return State_Battle::picturesFor(level, _pearlDiff);
  }
  if (_bonusData) return State_Battle::picturesFor(_bonusData->id, _pearlDiff);
  // A pending town is entered; otherwise the hub goes on to the world map, unless a story
  // step takes over: the naming of a hero is foreseen, the rest drop the map's pictures unused.
  if (auto pending = State_Overworld::getPending();
      pending && pending->type == PearlType::Place)
    return State_Town::picturesFor(pending->id);
  std::vector<std::string> ids;
  if (auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr)
    if (const auto named = progress->heroNamedNext(UU::bakeGameProgression()))
      ids = State_YouGot::namingPictures(*named);
  // Naming pictures keep their place at the front and repeats are dropped: a, b followed by b, c
  // gives a, b, c.
  for (std::string& id : State_Overworld::picturesFor())
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
  return ids;
}

void State_Transition::destroy() {
  _pearlData = nullptr;
  if (_waitTimer) _waitTimer->cancel();
  _waitTimer = nullptr;
  VEXILState::destroy();
}

// The start is recorded before `checkProgress`, so the completion check already sees the battle as
// started. Towns, empty ids and battles already started are not recorded.
void State_Transition::onCreateWait(const Ref<kite::util::KtTimer>&) {
  std::optional<std::string> id;
  PearlType type = PearlType::Place;
  if (_pearlData) {
    id = _pearlData->level_id;
    type = typeOf(*_pearlData);
  } else if (_bonusData) {
    id = _bonusData->id;
    type = PearlType::Battle;
  }
  auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
  if (id && !id->empty() && progress && !progress->isPearlStarted(*id) &&
      (type == PearlType::Battle || type == PearlType::SideQuest))
    startPearl(*id);
  checkProgress();
}

// Once the completion check returns true, this must not switch screens as well. The method calls
// itself at most once, since the second pass has `_pearlData` set and ends by entering or parking
// the site.
void State_Transition::checkProgress() {
  if (!_rewardData) {
    auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
    if (progress && progress->checkForCompletion(UU::bakeGameProgression())) {
      // Another screen took over: the site waits for the next hub, a bonus mission does not.
      if (_pearlData) _pendingPearl = make<PearlParams>(_pearlData, nullptr, _pearlDiff);
      return;
    }
  }
  if (_pearlData) return enterPearl();
  if (_bonusData) return enterBonus();
  if (_rewardData) return showRewards();
  if (auto pending = State_Overworld::getPending()) {
    // A pending battle is no town: it goes to the world map, which offers it again.
    if (pending->type == PearlType::Place && OmniData::OMNI && OmniData::OMNI->index) {
      _pearlData = OmniData::OMNI->index->getPearlData(pending->id);
      // Cleared even when the lookup found nothing, so an unknown town leads to the world map and
      // is not tried again. Clearing it before the second pass is safe for the visit, because an
      // interruption there parks the site in `_pendingPearl`.
      State_Overworld::setPending("", PearlType::Place);
      if (_pearlData) return checkProgress();
    }
  }
  kite::KtG::switchState(make<State_Overworld>());
}

void State_Transition::startPearl(const std::string& id) {
  if (auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr)
    progress->startedPearl(id);
}

void State_Transition::enterPearl() {
  const std::string level = _pearlData->level_id.value_or(std::string());
  switch (typeOf(*_pearlData)) {
    case PearlType::Battle:
    case PearlType::SideQuest:
      if (Main::FAKE_BATTLES)
        kite::KtG::switchState(make<State_ProgressFaker>(level, _pearlDiff));
      else
        kite::KtG::switchState(make<State_Battle>(level, _pearlDiff));
      break;
    case PearlType::Place:
      kite::KtG::switchState(make<State_Town>(level));
      break;
  }
}

void State_Transition::enterBonus() {
  kite::KtG::switchState(make<State_Battle>(_bonusData->id, _pearlDiff, true));
}

void State_Transition::showRewards() {
  kite::KtG::switchState(make<State_Party>(enums::GameState::Transition, _rewardData));
}

}  // namespace com::corvanta::vexil

// Of what the screen is handed, just the difficulty is registered as a field under its name.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Transition,
                    "com.corvanta.vexil.State_Transition", com::corvanta::vexil::VEXILState) {
  c.field("_pearlDiff", &State_Transition::_pearlDiff).constructor();
}
