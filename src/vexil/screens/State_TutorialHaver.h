#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/app/VEXILState.h"
#include "vexil/screens/IState_Tut.h"
#include "vexil/util/GameClock.h"

namespace kite::math {
class KtPoint;
}

namespace com::corvanta::vexil {

class TutorialBucket;

// A game screen with tutorials. It keeps its own copies of the screen's buckets, queues
// raised triggers (counted down on the time passed to `updateTutorial`) and offered buckets
// (counted down on the game clock, `GameClock::elapsed`), raises "start" just over 0.1 s
// after it begins, retires buckets whose don't-show test holds, shows the buckets a trigger
// fits (their actions, unlocking, the pages the player's options keep) and asks for the
// tutorial popup. Everything runs on the screen's clock and draws no random number. The
// hooks (`checkTrigger`, `checkDontShowCondition`, `doTutAct`, `getTutTargetObject`, the
// notifications) are the screens' to override.
class State_TutorialHaver : public VEXILState, public IState_Tut {
  VELLUM_CLASS(State_TutorialHaver)
 public:
  // One raised trigger waiting for its delay, with the caller's values.
  struct DelayedTrigger {
    std::string trigger;
    double delay = 0;
    std::vector<std::string> values;
  };
  // One offered bucket waiting for its delay.
  struct DelayedBucket {
    double delay = 0;
    vellum::core::Ref<TutorialBucket> bucket;
  };

  void init(const vellum::core::Ref<kite::addons::transition::TransitionData>& transIn = nullptr,
            const vellum::core::Ref<kite::addons::transition::TransitionData>& transOut = nullptr);

  // The start delay is running: "start" has not been raised yet.
  bool tut_waiting = true;
  double tut_wait = 0;
  std::vector<vellum::core::Ref<TutorialBucket>> list_tuts;
  // Oldest first.
  std::vector<DelayedTrigger> list_delayed_tuts;
  // Entries that fell due, kept with their storage for the next queued trigger: enemies near
  // the end raise one every few steps.
  std::vector<DelayedTrigger> _spare_delayed_tuts;
  std::vector<DelayedBucket> list_delayed_auto_tuts;
  int32_t delayed_tuts = 0;
  int32_t delayed_auto_tuts = 0;
  // A click sent through to the screen, cleared by the next step unless overridden.
  bool pending_mouse = false;
  vellum::core::Ref<kite::math::KtPoint> pending_click;
  bool override_pending_mouse = false;
  bool isBattleState = false;
  // Where tutorial popups are anchored; none centres them on the screen.
  vellum::core::Ref<kite::math::KtPoint> rootTutorialPoint;
  // The bucket whose popup was asked for last. Of several shown in one update only the last
  // request opens, as with the engine's sub-state requests.
  vellum::core::Ref<TutorialBucket> requestedTutorialPopup;

  void create() override;
  void destroy() override;
  // The base screen's step, then the tutorials'.
  void update(double elapsed) override;
  // While a sub-state is open the screen is not stepped, so a click the tutorial popup sends
  // through (`generateMouseClick`) gets one step of the screen's widgets: they see the press,
  // and the release that follows reaches them.
  void tryUpdate(double elapsed) override;

  // The screen's buckets, as copies: showing one never marks the hub's lists.
  virtual void setTutList(const std::vector<vellum::core::Ref<TutorialBucket>>& buckets);
  void generateMouseClick(double x, double y) override;
  // After the popup has closed: books its bucket as seen with the pass in play, then offers
  // each waiting bucket to `checkTriggerReady`.
  void onCloseTutorial() override;
  // Whether a tutorial booked as seen is saved at once; a screen whose game stands half
  // played (a battle, rewards being handed out) leaves it to the save that follows.
  virtual bool savesTutorialBooking() { return true; }
  virtual void checkNextIsReady();
  // Marks a battle screen; the numbers are not used.
  virtual void makeTutorialMenu(std::optional<double> a = std::nullopt,
                                std::optional<double> b = std::nullopt,
                                std::optional<double> c = std::nullopt);
  // Shows the bucket, its options allowing: its actions run, it counts as shown, the bucket
  // it names is unlocked, the pages the options hide are dropped, and the popup is asked for
  // when pages remain. `showByDefault` is what an option of "default" means.
  virtual void showTutorialBucket(const vellum::core::Ref<TutorialBucket>& bucket,
                                  bool showByDefault = true);
  // Offers one bucket without trigger matching, queued on the game clock or now.
  virtual void autoTrigger(const vellum::core::Ref<TutorialBucket>& bucket, bool delayed = true,
                           double delay = 0.25);
  // Delayed: queues the trigger and answers whether an unshown bucket listens for it.
  // Immediate: retires the buckets whose don't-show test holds, shows every other one whose
  // trigger is the name and whose values fit, and answers false.
  virtual bool tutTrigger(const std::string& trigger, const std::vector<std::string>& values,
                          bool delayed = true, double delay = 0.1);
  virtual void updateTutorial(double elapsed);
  // Locked, or one of its don't-show conditions holds.
  virtual bool checkDontShow(const vellum::core::Ref<TutorialBucket>& bucket);
  // A count over the party ("characters", "class_<id>", "herolevel_<id>|notmcguffin", ...);
  // 0 for anything unknown or missing.
  virtual double countThing(const std::string& thing);
  // "thing:comparison:number": the count against the number, both truncated; false without
  // three parts or without a number.
  virtual bool checkHave(const std::string& condition);
  virtual bool haveCondition(int32_t count, const std::string& comparison, int32_t value);
  virtual void startTutorial();

  // --- hooks ---
  virtual void checkTriggerReady(const vellum::core::Ref<TutorialBucket>&) {}
  virtual void testTutorial() {}
  virtual void doTutAct(const std::string& id, const std::vector<std::string>& params);
  virtual void onShowTutorialBucket(const vellum::core::Ref<TutorialBucket>& bucket);
  // The rectangle, in screen pixels, of the thing a tutorial page points at; none here.
  virtual std::optional<vellum::geom::Rectangle> getTutTargetObject(const std::string& type,
                                                                    const std::string& value);
  virtual void activate(std::optional<bool> = std::nullopt) {}
  virtual bool checkDontShowCondition(const std::string& condition, const std::string& value);
  virtual bool checkTrigger(const vellum::core::Ref<TutorialBucket>& bucket,
                            const std::vector<std::string>& values);
  virtual void onStartTut() {}
};

}  // namespace com::corvanta::vexil
