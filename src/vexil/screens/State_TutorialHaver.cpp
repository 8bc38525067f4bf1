#include "vexil/screens/State_TutorialHaver.h"

#include <algorithm>

#include "kite/math/KtPoint.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/tutorials/TutorialAction.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/tutorials/TutorialEntry.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {

namespace {
// Made at start-up: too long to be kept inside a string, and asked at every kill.
const std::string TUTORIALS_KEY = "gameplay.show_tutorials";
const std::string DIALOGUE_KEY = "gameplay.show_dialogue";

// A tutorial the player closed, as the campaign record of the pass in play keeps it: the
// trigger "tutorial_<id>" = "seen".
const std::string SEEN = "seen";
std::string seenTrigger(const std::string& id) { return "tutorial_" + id; }

vellum::core::Ref<GameProgress> passInPlay() {
  return OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
}
}  // namespace


using vellum::core::make;
using vellum::core::Ref;

void State_TutorialHaver::init(const Ref<kite::addons::transition::TransitionData>& transIn,
                               const Ref<kite::addons::transition::TransitionData>& transOut) {
  pending_click = kite::math::KtPoint::get(0, 0);
  VEXILState::init(transIn, transOut);
}

void State_TutorialHaver::create() {
  VEXILState::create();
}

void State_TutorialHaver::destroy() {
  VEXILState::destroy();
  for (const auto& b : list_tuts)
    if (b) b->destroy();
  list_tuts.clear();
  list_delayed_tuts.clear();
  _spare_delayed_tuts.clear();
  list_delayed_auto_tuts.clear();
  delayed_tuts = 0;
  delayed_auto_tuts = 0;
  pending_click = nullptr;
  rootTutorialPoint = nullptr;
  requestedTutorialPopup = nullptr;
}

void State_TutorialHaver::update(double e) {
  VEXILState::update(e);
  if (get_destroyed()) return;
  updateTutorial(e);
}

void State_TutorialHaver::tryUpdate(double e) {
  if (subState && !persistentUpdate && pending_mouse) {
    if (!override_pending_mouse) pending_mouse = false;
    if (_ui && _ui->exists && _ui->active) _ui->update(e);
    if (get_destroyed()) return;
  }
  VEXILState::tryUpdate(e);
}

void State_TutorialHaver::setTutList(const std::vector<Ref<TutorialBucket>>& buckets) {
  list_tuts.clear();
  list_tuts.reserve(buckets.size());
  for (const auto& b : buckets)
    if (b) list_tuts.push_back(b->copy());
  // The lists are copied afresh with each screen: the pages of one the player has closed
  // before stay closed, while its rule actions still run on its trigger, so a battle tried
  // again plays as its first try. A bucket without an id has no name to be booked by and
  // waits on every screen.
  if (auto progress = passInPlay())
    for (const auto& b : list_tuts)
      if (!b->id.empty() && progress->getGenericTrigger(seenTrigger(b->id)) == SEEN)
        b->pagesSeen = true;
}

void State_TutorialHaver::generateMouseClick(double x, double y) {
  pending_mouse = true;
  if (!pending_click) pending_click = kite::math::KtPoint::get(x, y);
  pending_click->set(x, y);
}

void State_TutorialHaver::onCloseTutorial() {
  const Ref<TutorialBucket> closed = requestedTutorialPopup;
  auto progress = passInPlay();
  if (closed && !closed->id.empty() && progress &&
      progress->getGenericTrigger(seenTrigger(closed->id)) != SEEN) {
    progress->setGenericTrigger(seenTrigger(closed->id), SEEN);
    if (savesTutorialBooking()) (void)Main::saveGame();
  }
  checkNextIsReady();
}

void State_TutorialHaver::checkNextIsReady() {
  for (size_t i = 0; i < list_tuts.size(); ++i) {
    Ref<TutorialBucket> b = list_tuts[i];
    if (!b->shownYet && !b->locked) checkTriggerReady(b);
  }
}

void State_TutorialHaver::makeTutorialMenu(std::optional<double>, std::optional<double>,
                                           std::optional<double>) {
  if (dynamic_cast<State_Battle*>(this)) isBattleState = true;
}

bool State_TutorialHaver::tutTrigger(const std::string& trigger,
                                     const std::vector<std::string>& values, bool delayed,
                                     double delay) {
  if (delayed) {
    if (_spare_delayed_tuts.empty()) {
      list_delayed_tuts.push_back(DelayedTrigger{trigger, delay, values});
    } else {
      list_delayed_tuts.push_back(std::move(_spare_delayed_tuts.back()));
      _spare_delayed_tuts.pop_back();
      DelayedTrigger& entry = list_delayed_tuts.back();
      entry.trigger.assign(trigger);
      entry.delay = delay;
      entry.values.assign(values.begin(), values.end());
    }
    ++delayed_tuts;
    for (const auto& b : list_tuts)
      if (!b->shownYet && !b->pagesSeen && b->trigger == trigger) return true;
    return false;
  }
  // By index and held: a shown bucket's hooks may change the list.
  for (size_t i = 0; i < list_tuts.size(); ++i) {
    Ref<TutorialBucket> b = list_tuts[i];
    if (b->shownYet) continue;
    if (checkDontShow(b)) {
      b->shownYet = true;
      continue;
    }
    if (b->trigger == trigger && checkTrigger(b, values)) showTutorialBucket(b, true);
    if (get_destroyed()) break;
  }
  return false;
}

void State_TutorialHaver::autoTrigger(const Ref<TutorialBucket>& bucket, bool delayed,
                                      double delay) {
  if (!bucket) return;
  if (delayed) {
    list_delayed_auto_tuts.push_back(DelayedBucket{delay, bucket});
    ++delayed_auto_tuts;
    return;
  }
  if (bucket->shownYet) return;
  if (checkDontShow(bucket))
    bucket->shownYet = true;
  else
    showTutorialBucket(bucket, true);
}

void State_TutorialHaver::updateTutorial(double e) {
  if (!override_pending_mouse && pending_mouse) pending_mouse = false;
  if (tut_waiting) {
    tut_wait += e;
    if (tut_wait > 0.1) {
      tut_waiting = false;
      startTutorial();
      if (get_destroyed()) return;
    }
  }
  if (delayed_tuts > 0) {
    // Triggers queued while this pass runs are first counted down on the next step.
    const size_t n = list_delayed_tuts.size();
    size_t p = 0;
    for (size_t k = 0; k < n && p < list_delayed_tuts.size(); ++k) {
      auto& entry = list_delayed_tuts[p];
      entry.delay -= e;
      if (entry.delay <= 0) {
        DelayedTrigger due = std::move(entry);
        list_delayed_tuts.erase(list_delayed_tuts.begin() + static_cast<std::ptrdiff_t>(p));
        --delayed_tuts;
        tutTrigger(due.trigger, due.values, false);
        if (get_destroyed()) return;
        _spare_delayed_tuts.push_back(std::move(due));
      } else {
        ++p;
      }
    }
  }
  if (delayed_auto_tuts > 0) {
    // Game time: offered buckets stand still while the game is paused. Buckets offered
    // during this pass are counted down in it too.
    size_t p = 0;
    while (p < list_delayed_auto_tuts.size()) {
      auto& entry = list_delayed_auto_tuts[p];
      entry.delay -= GameClock::elapsed;
      if (entry.delay <= 0) {
        Ref<TutorialBucket> due = std::move(entry.bucket);
        list_delayed_auto_tuts.erase(list_delayed_auto_tuts.begin() +
                                     static_cast<std::ptrdiff_t>(p));
        --delayed_auto_tuts;
        autoTrigger(due, false);
        if (get_destroyed()) return;
      } else {
        ++p;
      }
    }
  }
}

void State_TutorialHaver::startTutorial() {
  tutTrigger("start", {}, false);
  onStartTut();
}

namespace {
std::string option(const std::string& key) {
  auto hub = OmniData::OMNI;
  return hub && hub->options ? hub->options->getString(key) : std::string();
}
bool optionFlag(const std::string& value, bool showByDefault) {
  if (value == "never") return false;
  if (value == "default") return showByDefault;
  return true;
}
}  // namespace

void State_TutorialHaver::showTutorialBucket(const Ref<TutorialBucket>& bucket,
                                             bool showByDefault) {
  if (!bucket) return;
  const std::string tutorialsOption = option(TUTORIALS_KEY);
  const std::string dialogueOption = option(DIALOGUE_KEY);
  bool tutorials = optionFlag(tutorialsOption, showByDefault);
  bool dialogue = optionFlag(dialogueOption, showByDefault);
  // Hidden by the options, the pages are dropped; the bucket still counts as shown once its
  // rules ran, so they do not run again at its next trigger.
  if (!tutorials && !dialogue && bucket->always_show) tutorials = dialogue = true;
  auto& pages = bucket->list_tuts;
  const bool hadPages = !pages.empty();
  if (bucket->pagesSeen)
    pages.clear();
  else
    std::erase_if(pages, [&](const Ref<TutorialEntry>& p) {
      return !p || (p->isSpeech ? !dialogue : !tutorials);
    });
  // The rules run on every try whatever the options; the other actions of a bucket with
  // pages (a pause, a selection) serve the pages and run only with them.
  const bool showsPages = !pages.empty();
  const bool onlyRules = hadPages && !showsPages;
  // Held: an action may replace the list it stands in.
  const auto actions = bucket->list_actions;
  for (const auto& a : actions)
    if (a && (!onlyRules || TutorialAction::isRule(a->id))) doTutAct(a->id, a->params);
  if (get_destroyed()) return;
  bucket->shownYet = true;
  if (!bucket->unlocks.empty())
    for (const auto& b : list_tuts)
      if (b->id == bucket->unlocks && b->locked) {
        b->locked = false;
        b->shownYet = false;
      }
  if (showsPages) {
    requestedTutorialPopup = bucket;
    // A request: of several in one update the last opens.
    openSubState(make<Popup_Tutorial>(rootTutorialPoint, bucket));
  }
  onShowTutorialBucket(bucket);
}

bool State_TutorialHaver::checkDontShow(const Ref<TutorialBucket>& bucket) {
  if (bucket->locked) return true;
  // Read in place: every trigger asks each bucket, and a copied condition is an allocation.
  static const std::string none;
  for (const auto& pair : bucket->dont_show_conds)
    if (pair && checkDontShowCondition(pair->a ? *pair->a : none, pair->b ? *pair->b : none))
      return true;
  return false;
}

double State_TutorialHaver::countThing(const std::string& thing) {
  auto party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
  if (!party) return 0;
  auto parts = Conventions::split(thing, '_');
  parts.resize(std::max<size_t>(parts.size(), 4));
  const std::string& key = parts[0];
  if (key == "class") return party->countCharacters(parts[1]);
  if (key == "characters") return party->countCharacters("all");
  if (key == "classes") return party->_list_classes ? party->_list_classes->size() : 0;
  if (key == "skilllevel") {
    auto who = party->getCharacter(parts[1], std::nullopt, vellum::core::Num::parseInt(parts[2]));
    if (!who || !who->class_ptr) return 0;
    auto skill = who->class_ptr->getSkill(parts[3]);
    // A class without that skill has no level in it.
    if (!skill) return 0;
    return who->getSkillLevel(skill->skillClass.value_or(""), skill->name.value_or(""));
  }
  if (key == "herolevel") {
    if (parts[1] == "notmcguffin") {
      int32_t best = 0;
      bool any = false;
      if (party->_list_classes)
        for (const auto& id : *party->_list_classes) {
          if (id == "mcguffin") continue;
          auto hero = party->getHero(id);
          if (!hero) continue;
          best = any ? std::max(best, hero->get_level()) : hero->get_level();
          any = true;
        }
      return best;
    }
    // A class without a hero in the party counts no level.
    auto hero = party->getHero(parts[1]);
    return hero ? hero->get_level() : 0;
  }
  if (key == "money" || key == "gold" || key == "scrap") return party->gold;
  if (key == "levels") return party->level_ups;
  if (key == "spent") {
    if (parts[1] == "points") return party->points_spent;
    if (parts[1] == "money" || parts[1] == "gold" || parts[1] == "scrap") return party->gold_spent;
  }
  return 0;
}

bool State_TutorialHaver::checkHave(const std::string& condition) {
  const auto parts = Conventions::split(condition, ':');
  // Without a comparison and a number there is nothing to hold.
  if (parts.size() < 3) return false;
  size_t used = 0;
  const double number = vellum::core::Num::parseFloat(parts[2], &used);
  if (used == 0) return false;
  const int32_t count = Conventions::toInt(countThing(parts[0]));
  return haveCondition(count, parts[1], Conventions::toInt(number));
}

bool State_TutorialHaver::haveCondition(int32_t count, const std::string& comparison,
                                        int32_t value) {
  if (comparison == "gr") return count > value;
  if (comparison == "ls") return count < value;
  if (comparison == "eq") return count == value;
  if (comparison == "gr_eq") return count >= value;
  if (comparison == "ls_eq") return count <= value;
  return false;
}

bool State_TutorialHaver::checkTrigger(const Ref<TutorialBucket>&,
                                       const std::vector<std::string>&) {
  return false;
}

bool State_TutorialHaver::checkDontShowCondition(const std::string&, const std::string&) {
  return false;
}

void State_TutorialHaver::doTutAct(const std::string&, const std::vector<std::string>&) {}

void State_TutorialHaver::onShowTutorialBucket(const Ref<TutorialBucket>&) {}

std::optional<vellum::geom::Rectangle> State_TutorialHaver::getTutTargetObject(
    const std::string&, const std::string&) {
  return std::nullopt;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_TutorialHaver,
                    "com.corvanta.vexil.State_TutorialHaver", com::corvanta::vexil::VEXILState) {
  c.constructor();
}
