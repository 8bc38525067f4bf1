#include "vexil/screens/State_TutorialHaver.h"

#include "kite/math/KtPoint.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/util/Conventions.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/tutorials/TutorialBucket.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

void State_TutorialHaver::init(const Ref<kite::addons::transition::TransitionData>& transIn,
                               const Ref<kite::addons::transition::TransitionData>& transOut) {
  VEXILState::init(transIn, transOut);
}

void State_TutorialHaver::create() {
  VEXILState::create();
}

void State_TutorialHaver::destroy() {
  list_tuts.clear();
  list_delayed_tuts.clear();
  delayed_tuts = 0;
  rootTutorialPoint = nullptr;
  VEXILState::destroy();
}

void State_TutorialHaver::update(double e) {
  VEXILState::update(e);
  if (get_destroyed()) return;
  updateTutorial(e);
}

void State_TutorialHaver::setTutList(const std::vector<Ref<TutorialBucket>>& buckets) {
  list_tuts.clear();
  list_tuts.reserve(buckets.size());
  for (const auto& b : buckets)
    if (b) list_tuts.push_back(b->copy());
}

bool State_TutorialHaver::tutTrigger(const std::string& trigger,
                                     const std::vector<std::string>& values, bool delayed,
                                     double delay) {
  if (delayed) {
    list_delayed_tuts.push_back(DelayedTrigger{trigger, delay, values});
    ++delayed_tuts;
    for (const auto& b : list_tuts)
      if (!b->shownYet && b->trigger == trigger) return true;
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

void State_TutorialHaver::updateTutorial(double e) {
  if (tut_waiting) {
    tut_wait += e;
    if (tut_wait > 0.1) {
      tut_waiting = false;
      startTutorial();
      if (get_destroyed()) return;
    }
  }
  if (delayed_tuts <= 0) return;
  // Triggers queued while this pass runs are first counted down on the next step.
  size_t n = list_delayed_tuts.size();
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
    } else {
      ++p;
    }
  }
}

void State_TutorialHaver::startTutorial() {
  tutTrigger("start", {}, false);
  onStartTut();
}

namespace {
bool optionFlag(const std::string& key, bool showByDefault) {
  auto hub = Main::OMNI;
  std::string value = hub && hub->options ? hub->options->getString(key) : std::string();
  if (value == "never") return false;
  if (value == "default") return showByDefault;
  return true;
}
}  // namespace

void State_TutorialHaver::showTutorialBucket(const Ref<TutorialBucket>& bucket,
                                             bool showByDefault) {
  if (!bucket) return;
  bool tutorials = optionFlag("gameplay.show_tutorials", showByDefault);
  bool dialogue = optionFlag("gameplay.show_dialogue", showByDefault);
  if (!tutorials && !dialogue && !bucket->always_show) return;
  bucket->shownYet = true;
  if (!bucket->unlocks.empty())
    for (const auto& b : list_tuts)
      if (b->id == bucket->unlocks && b->locked) {
        b->locked = false;
        b->shownYet = false;
      }
  onShowTutorialBucket(bucket);
}

bool State_TutorialHaver::checkDontShow(const Ref<TutorialBucket>& bucket) {
  if (bucket->locked) return true;
  for (const auto& pair : bucket->dont_show_conds)
    if (pair && checkDontShowCondition(pair->a.value_or(""), pair->b.value_or(""))) return true;
  return false;
}

bool State_TutorialHaver::checkHave(const std::string& condition) {
  auto parts = Conventions::split(condition, ':');
  parts.resize(std::max<size_t>(parts.size(), 3));
  int32_t count = Conventions::toInt(countThing(parts[0]));
  int32_t value = Conventions::toInt(vellum::core::Num::parseFloat(parts[2]));
  return haveCondition(count, parts[1], value);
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

double State_TutorialHaver::countThing(const std::string&) { return 0; }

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
