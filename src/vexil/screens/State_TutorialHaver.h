#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/app/VEXILState.h"

namespace kite::math {
class KtPoint;
}

namespace com::corvanta::vexil {

class TutorialBucket;

// A game screen with tutorials: it keeps its own copies of the screen's tutorial buckets,
// queues raised triggers for their delay and, when one comes due, shows the buckets that
// listen for it. Showing marks a bucket shown and unlocks the one it names; the tutorial
// popup and the bucket's pages and actions come with the tutorial engine, so nothing is put
// on screen yet. The hooks (`checkTrigger`, `checkDontShowCondition`, `doTutAct`,
// `getTutTargetObject`, `countThing`) are the screens' to override.
class State_TutorialHaver : public VEXILState {
  VELLUM_CLASS(State_TutorialHaver)
 public:
  // One raised trigger waiting for its delay; `values` are the caller's.
  struct DelayedTrigger {
    std::string trigger;
    double delay = 0;
    std::vector<std::string> values;
  };

  void init(const vellum::core::Ref<kite::addons::transition::TransitionData>& transIn = nullptr,
            const vellum::core::Ref<kite::addons::transition::TransitionData>& transOut = nullptr);

  // The start delay is running: "start" has not been raised yet.
  bool tut_waiting = true;
  double tut_wait = 0;
  std::vector<vellum::core::Ref<TutorialBucket>> list_tuts;
  // Raised triggers, oldest first.
  std::vector<DelayedTrigger> list_delayed_tuts;
  int32_t delayed_tuts = 0;
  // Where tutorial popups are anchored; none centres them on the screen.
  vellum::core::Ref<kite::math::KtPoint> rootTutorialPoint;

  void create() override;
  void destroy() override;
  // The base screen's step, then the tutorials'.
  void update(double elapsed) override;

  // The screen's buckets, as copies: showing one never marks the shared tables.
  virtual void setTutList(const std::vector<vellum::core::Ref<TutorialBucket>>& buckets);
  // Delayed: queues the trigger and answers whether an unshown bucket listens for it.
  // Immediate: retires the buckets whose don't-show test holds, shows every other one whose
  // trigger is the name and whose values fit, and answers false.
  virtual bool tutTrigger(const std::string& trigger, const std::vector<std::string>& values,
                          bool delayed = true, double delay = 0.1);
  // Raises "start" just over 0.1 s after the screen began, then counts the queue down by
  // `elapsed` and raises each trigger whose delay has run out.
  virtual void updateTutorial(double elapsed);
  virtual void startTutorial();
  virtual void showTutorialBucket(const vellum::core::Ref<TutorialBucket>& bucket,
                                  bool showByDefault = true);
  // Locked, or one of its don't-show conditions holds.
  virtual bool checkDontShow(const vellum::core::Ref<TutorialBucket>& bucket);
  // "thing:operator:number": the count of the thing against the number, both truncated.
  virtual bool checkHave(const std::string& condition);
  virtual bool haveCondition(int32_t count, const std::string& comparison, int32_t value);
  // The base knows no quantities yet: 0.
  virtual double countThing(const std::string& thing);
  virtual void onCloseTutorial() {}

  // --- hooks ---
  virtual bool checkTrigger(const vellum::core::Ref<TutorialBucket>& bucket,
                            const std::vector<std::string>& values);
  virtual bool checkDontShowCondition(const std::string& condition, const std::string& value);
  virtual void doTutAct(const std::string& id, const std::vector<std::string>& params);
  virtual void onShowTutorialBucket(const vellum::core::Ref<TutorialBucket>& bucket);
  virtual void onStartTut() {}
  // The rectangle, in screen pixels, of the thing a tutorial page points at; none here.
  virtual std::optional<vellum::geom::Rectangle> getTutTargetObject(const std::string& type,
                                                                    const std::string& value);
};

}  // namespace com::corvanta::vexil
