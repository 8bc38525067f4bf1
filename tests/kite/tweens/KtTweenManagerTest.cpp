/*
 * Pins down how the tween manager walks its list, above all when callbacks change that list or
 * destroy things in mid-walk. A step first updates the tweens in list order and notes those that
 * ended, then finishes them in a second pass, where onComplete runs. The tests record callbacks in
 * the fixture's log and compare its exact order, so they fix both the sequence and the absence of
 * calls. Later tests let a callback destroy its tween, its sprite or the manager itself.
 */
#include "kite/tweens/KtTweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingAllocatorCount.h"
#include "TweenFixture.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/tweens/misc/NumTween.h"
#include "kite/tweens/misc/VarTween.h"
#include "kite/tweens/motion/LinearMotion.h"

namespace kite::tweens {
namespace {

using misc::NumTween;
using testing::TweenFixture;
using vellum::core::make;
using vellum::core::Ref;

class KtTweenManagerTest : public TweenFixture {
 protected:
  // A tween of `duration` whose every update notes "<name> <value>".
  Ref<NumTween> noted(const std::string& name, double duration = 1,
                      const Ref<TweenOptions>& options = nullptr) {
    // Running from 0 to duration over duration seconds makes the value equal the time run so far.
    // std::to_string prints six decimals, hence entries such as "a 0.250000".
    return KtTween::num(0, duration, duration, options,
                        [this, name](double v) { log.push_back(name + " " + std::to_string(v)); });
  }
};

TEST_F(KtTweenManagerTest, FinishesAfterTheWalkInTheOrderTweensEnded) {
  noted("a", 0.25, noting("a"));
  noted("b", 0.25, noting("b"));
  step();
  // Neither tween logs an update of its own, since 0.25 s is the whole run and onUpdate is skipped
  // on a completing step.
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a 0.250000", "b start", "b 0.250000",
                                           "a complete", "b complete"}));
  EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(KtTweenManagerTest, TweensMadeDuringTheWalkAreUpdatedInTheSameStep) {
  auto fromUpdate = make<TweenOptions>();
  // onUpdate runs again on later steps; without this guard each of them would add another tween.
  bool made = false;
  fromUpdate->onUpdate = [&](const Ref<KtTween>&) {
    if (made) return;
    made = true;
    noted("new");
  };
  KtTween::num(0, 1, 1, fromUpdate);
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"new 0.250000"})) << "with the whole elapsed time";

  log.clear();
  auto fromComplete = make<TweenOptions>();
  // onComplete runs after the walk, so a tween made here is too late for this step's updates,
  // unlike one made in onUpdate.
  fromComplete->onComplete = [&](const Ref<KtTween>&) { noted("late"); };
  KtTween::num(0, 1, 0.25, fromComplete);
  step();
  for (const auto& e : log) EXPECT_EQ(e.rfind("late", 0), std::string::npos) << "next step";
  log.clear();
  step();
  // The log is searched, not compared whole, because the "new" tween from the first half is still
  // running and writing to it.
  EXPECT_NE(std::find(log.begin(), log.end(), "late 0.250000"), log.end());
}

TEST_F(KtTweenManagerTest, ACancelDuringTheWalkMovesTheLastTweenIntoItsPlace) {
  auto o = make<TweenOptions>();
  // Removal fills the gap with the last entry. The list [first, second, last] becomes [last,
  // second] while the walk stands at index 0, so it goes on to index 1 and passes over last in
  // this step.
  o->onUpdate = [](const Ref<KtTween>& t) { t->cancel(); };
  auto first = KtTween::num(0, 1, 1, o);
  auto second = noted("second");
  auto last = noted("last");
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"second 0.250000"})) << "the moved tween misses a step";
  ASSERT_EQ(manager->tweens().size(), 2u);
  EXPECT_EQ(manager->tweens()[0], last);
  EXPECT_EQ(manager->tweens()[1], second);
  EXPECT_EQ(first->executions, 1) << "cancelled, so finished after the walk: flags only";
  EXPECT_FALSE(first->active);
}

TEST_F(KtTweenManagerTest, AddAndRemove) {
  // The type is spelled out because it cannot be deduced from nullptr.
  EXPECT_EQ(manager->add<KtTween>(nullptr), nullptr);
  EXPECT_EQ(manager->remove(nullptr), nullptr);
  EXPECT_TRUE(manager->tweens().empty());

  auto twice = noted("t", 4);
  // num has already listed the tween, and add does not look for duplicates. Two updates of 0.25 s
  // in one step therefore bring it to 0.5.
  manager->add(twice);
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"t 0.250000", "t 0.500000"})) << "updated twice";

  auto kept = noted("kept", 1, noting("kept"));
  auto chained = noted("chained");
  kept->then(chained);
  // Passing false takes the tween out of the list and deactivates it, but leaves its callbacks and
  // chain in place for later use.
  manager->remove(kept, false);
  EXPECT_FALSE(kept->active);
  EXPECT_TRUE(kept->onComplete) << "not destroyed";
  EXPECT_TRUE(kept->get_chainedTweens());
  manager->remove(kept);
  EXPECT_FALSE(kept->onComplete) << "a tween not in the list is still destroyed";

  auto started = make<NumTween>();
  started->duration = 1;
  // The second argument starts the tween on adding; one built with make, unlike one from num, has
  // not been started.
  manager->add(started, true);
  EXPECT_TRUE(started->active);
}

TEST_F(KtTweenManagerTest, ClearAndStateSwitchesDestroyWithoutOnComplete) {
  manager->clear();
  // A looping tween does not leave the list by itself, so its absence later must come from the
  // state switch.
  auto a = noted("a", 1, noting("a", KtTween::LOOPING));
  auto b = noted("b", 0, noting("b"));
  EXPECT_EQ(manager->tweens().size(), 2u) << "a tween of 0 s stays in the list";
  step();
  log.clear();
  KtG::signals->stateSwitched->dispatch();
  EXPECT_TRUE(manager->tweens().empty());
  EXPECT_TRUE(log.empty());
  for (const auto& t : {Ref<KtTween>(a), Ref<KtTween>(b)}) {
    EXPECT_FALSE(t->active);
    EXPECT_FALSE(t->onComplete);
  }
}

TEST_F(KtTweenManagerTest, ACallbackMayDestroyItsOwnTween) {
  // The closure captures enough to live on the heap: destroying the tween must not free it
  // while it runs.
  std::string longName(64, 'n');
  std::string seen;
  Ref<NumTween> t;
  // t is captured by reference because it is assigned after num returns, while longName is copied
  // into the closure. Reading that copy after destroy() shows that the closure outlives the call.
  t = KtTween::num(0, 1, 1, nullptr, [&, longName](double) {
    t->destroy();
    seen = longName;
  });
  auto sprite = make<KtSprite>();
  auto o = make<TweenOptions>();
  o->onUpdate = [](const Ref<KtTween>& self) { self->destroy(); };
  auto slide = KtTween::tween(sprite, {{"x", 100.0}}, 1, o);
  // Six steps make 1.5 s, past the end of both 1 s runs, so a tween that lived on would have moved
  // the sprite to 100.
  step(6);
  EXPECT_EQ(seen, longName);
  EXPECT_EQ(sprite->x, 0) << "a destroyed tween writes nothing";
}

TEST_F(KtTweenManagerTest, ACallbackMayDestroyTheManager) {
  auto o = make<TweenOptions>();
  o->onUpdate = [this](const Ref<KtTween>&) {
    manager->destroy();
    KtTween::manager = nullptr;
    manager = nullptr;
  };
  KtTween::num(0, 1, 1, o);
  auto later = noted("later", 1, noting("later"));
  auto ending = noted("ending", 0.25, noting("ending"));
  // The callback drops both other references to the manager, so this one must keep it alive until
  // update returns.
  Ref<KtTweenManager> walking = KtTween::manager;
  walking->update(0.25);
  EXPECT_TRUE(log.empty()) << "the walk stops with the manager";
  walking = nullptr;  // the last reference: freed here, not during its walk
}

TEST_F(KtTweenManagerTest, ACallbackMayClearTheManagerDuringTheWalk) {
  auto sprite = make<KtSprite>();
  auto o = make<TweenOptions>();
  o->onUpdate = [this](const Ref<KtTween>&) { manager->clear(); };
  auto clearing = KtTween::tween(sprite, {{"x", 100.0}}, 1, o);
  // This tween would also end within the step, so an empty log shows that clear() stops the
  // finishing pass as well as the updates.
  auto ending = noted("ending", 0.25, noting("ending"));
  step();
  EXPECT_TRUE(manager->tweens().empty());
  EXPECT_TRUE(log.empty()) << "the rest were destroyed before their turn";
  EXPECT_EQ(sprite->x, 0) << "the clearing tween was destroyed by its own callback";
  EXPECT_NO_THROW(step(2));
}

TEST_F(KtTweenManagerTest, ACallbackMayDestroyTheTweenedSprite) {
  auto sprite = make<KtSprite>();
  auto o = make<TweenOptions>();
  int updates = 0;
  o->onUpdate = [&](const Ref<KtTween>&) {
    // onUpdate runs before the new value is written. The first step leaves x at 25; the second
    // destroys the sprite first, so 50 is not written.
    if (++updates == 2) sprite->destroy();
  };
  KtTween::tween(sprite, {{"x", 100.0}}, 1, o);
  step(4);
  EXPECT_EQ(sprite->x, 25) << "written before, never after the destroy";

  auto walker = make<KtSprite>();
  auto m = make<TweenOptions>();
  m->onUpdate = [&](const Ref<KtTween>&) { walker->destroy(); };
  // Starting from false makes the last check meaningful: the motion turned the flag on, and ending
  // after the destroy does not turn it back.
  walker->set_immovable(false);
  KtTween::linearMotion(walker, 0, 0, 100, 0, 1, true, m);
  EXPECT_NO_THROW(step(4));
  EXPECT_EQ(walker->x, 0);
  EXPECT_TRUE(walker->immovable) << "left as it was when destroyed";

  // A sprite gone altogether is skipped too.
  auto gone = make<KtSprite>();
  auto fade = KtTween::tween(gone, {{"alpha", 0.0}}, 1);
  step();
  gone = nullptr;
  EXPECT_NO_THROW(step(4));
}

// The list of ended tweens is the manager's own: a finish's callback that adds or removes
// tweens leaves the walk's finishes whole, and a later step's finishes take no new list.
TEST_F(KtTweenManagerTest, CallbacksOfFinishingTweensMayChangeTheTweensAndTheListIsKept) {
  Ref<NumTween> b, c;
  auto o = noting("a");
  // This replaces the onComplete set by noting(), so it has to log its own entry. b and c are
  // captured by reference, and b is assigned before the step that runs this.
  o->onComplete = [&](const Ref<KtTween>&) {
    log.push_back("a complete");
    c = noted("c", 0.25, noting("c"));
    manager->remove(b);
  };
  noted("a", 0.25, o);
  b = noted("b", 0.25, noting("b"));
  auto d = noted("d", 0.25, noting("d"));
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a 0.250000", "b start", "b 0.250000",
                                           "d start", "d 0.250000", "a complete",
                                           "d complete"}))
      << "b removed before its finish, d still finished after it";
  ASSERT_EQ(manager->tweens().size(), 1u);
  EXPECT_EQ(manager->tweens()[0], c);
  log.clear();
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"c start", "c 0.250000", "c complete"}));
  EXPECT_TRUE(manager->tweens().empty());
  // Warm: three tweens ending in one step finish without a new list.
  for (int i = 0; i < 3; ++i) KtTween::num(0, 1, 0.25);
  // a, b and d ended together in the first step, so the manager's list already has room for three.
  // These tweens have no callbacks that could allocate by logging.
  EXPECT_EQ(countingAllocator::countOver(1, [&] { step(); }), 0u);
  EXPECT_TRUE(manager->tweens().empty());
}

}  // namespace
}  // namespace kite::tweens
