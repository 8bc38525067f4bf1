/*
 * Checks how a display tree of stage, sprites and shapes routes events and keeps its parent, child
 * and stage links in step as objects are added, moved and removed. A fixture rebuilds a four-level
 * chain for each test. Its recorders append to one shared log, so a test compares the exact order
 * in which listeners ran. A second helper records only the tree events aimed at one object, in a
 * list owned by the test. Since listeners of equal priority run in the order they were added,
 * several tests depend on whether they attach their own listener before or after the recorders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/display/Shape.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/events/Event.h"

using namespace vellum;
using display::DisplayObject;
using display::DisplayObjectContainer;
using display::Shape;
using display::Sprite;
using display::Stage;
using events::Event;
using events::EventPhase;
using events::Listener;

namespace {

// stage > root > parent > child, every object named.
class DisplayTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Built from the top down, so each object is already on the stage when the next is added to
    // it.
    stage = core::make<Stage>(800, 600);
    root = stage->addChild(core::make<Sprite>());
    parent = root->addChild(core::make<Sprite>());
    child = parent->addChild(core::make<Sprite>());
    stage->set_name("stage");
    root->set_name("root");
    parent->set_name("parent");
    child->set_name("child");
  }

  // Records "name:phase" for every listener that runs.
  void listenEverywhere(const std::string& type) {
    for (DisplayObject* o :
         {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(root.get()),
          static_cast<DisplayObject*>(parent.get()), static_cast<DisplayObject*>(child.get())}) {
      // Two recorders per object, one for each side of the dispatch. At the target only the
      // non-capture one is expected to run, which is why the logs show "child:target" and no
      // "child:target(c)".
      for (bool capture : {true, false}) {
        o->addEventListener(type, Listener([this, o, capture](Event& e) {
                              static const char* phases[] = {"none", "capture", "target", "bubble"};
                              // The phase's number indexes the table, so the names must stay in
                              // the order of EventPhase's values: 1 capture, 2 target, 3 bubble.
                              log.push_back(o->get_name() + ":" +
                                            phases[static_cast<int>(e.eventPhase())] +
                                            (capture ? "(c)" : ""));
                            }),
                            capture);
      }
    }
  }

  core::Ref<Stage> stage;
  // These references own the objects apart from the tree, so a test can take one out and still
  // query it. A test about lifetime must clear the member as well.
  core::Ref<Sprite> root, parent, child;
  std::vector<std::string> log;
};

// Records the tree events that `o` receives as their target. The listener holds `o` raw:
// an owning capture would keep it alive for ever.
void eventsSeen(const core::Ref<DisplayObject>& o, std::vector<std::string>& into) {
  DisplayObject* raw = o.get();
  for (const char* type :
       {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
    std::string t = type;
    // The list is captured by reference and must outlive every dispatch to `o`. The type is copied
    // into the listener.
    o->addEventListener(t, Listener([&into, raw, t](Event& e) {
                          // Events of descendants bubble through `o` too; comparing the target
                          // keeps them out of its record.
                          if (e.target() == raw) into.push_back(raw->get_name() + ":" + t);
                        }));
  }
}

}  // namespace

TEST_F(DisplayTree, BubblingEventGoesDownInCaptureAndBackUp) {
  listenEverywhere("poke");
  child->dispatchEvent(core::make<Event>("poke", true, false));
  EXPECT_EQ(log, (std::vector<std::string>{"stage:capture(c)", "root:capture(c)",
                                           "parent:capture(c)", "child:target", "parent:bubble",
                                           "root:bubble", "stage:bubble"}));
}

TEST_F(DisplayTree, NonBubblingEventStillHasACapturePhase) {
  listenEverywhere("poke");
  child->dispatchEvent(core::make<Event>("poke", false, false));
  EXPECT_EQ(log, (std::vector<std::string>{"stage:capture(c)", "root:capture(c)",
                                           "parent:capture(c)", "child:target"}));
}

TEST_F(DisplayTree, StopPropagationFinishesTheCurrentObjectOnly) {
  listenEverywhere("poke");
  parent->addEventListener("poke", Listener([](Event& e) { e.stopPropagation(); }));
  child->dispatchEvent(core::make<Event>("poke", true, false));
  // The parent's recorder ran before the stopper; nothing above the parent runs.
  EXPECT_EQ(log.back(), "parent:bubble");
  // Three captures, the child at target, then the parent's bubble: 3 + 1 + 1 = 5.
  EXPECT_EQ(log.size(), 5u);

  log.clear();
  // Priority 100 runs this stopper ahead of the root's recorder, yet the recorder still logs,
  // since stopPropagation lets the current object finish. The stopper left on the parent plays no
  // part here, as the event never gets that far.
  root->addEventListener("poke", Listener([](Event& e) { e.stopPropagation(); }), true, 100);
  child->dispatchEvent(core::make<Event>("poke", true, false));
  // Capture on the root still runs its other capture listener, then the event stops.
  EXPECT_EQ(log, (std::vector<std::string>{"stage:capture(c)", "root:capture(c)"}));
}

TEST_F(DisplayTree, StopImmediatePropagationSkipsTheObjectsOtherListeners) {
  // With the higher priority the stopper runs before the child's recorder, so the target leaves no
  // entry and the log ends with the three captures.
  child->addEventListener("poke", Listener([](Event& e) { e.stopImmediatePropagation(); }), false,
                          1);
  listenEverywhere("poke");
  child->dispatchEvent(core::make<Event>("poke", true, false));
  EXPECT_EQ(log,
            (std::vector<std::string>{"stage:capture(c)", "root:capture(c)", "parent:capture(c)"}));
}

TEST_F(DisplayTree, PathIsFixedWhenTheDispatchStarts) {
  listenEverywhere("poke");
  // The parent is detached while the event is at its target. The bubble phase still visits parent,
  // root and stage, because it follows the path taken at the start and not the current links.
  child->addEventListener("poke", Listener([this](Event&) { root->removeChild(parent); }));
  child->dispatchEvent(core::make<Event>("poke", true, false));
  EXPECT_EQ(log.back(), "stage:bubble");
  EXPECT_EQ(parent->get_parent(), nullptr);
}

TEST_F(DisplayTree, ListenerMayDropTheLastOwnerOfTheTarget) {
  std::weak_ptr<Sprite> watch = child;
  // Captures the fixture and not the child's reference: a listener owning its own target would
  // form a cycle, and the weak pointer would never expire.
  child->addEventListener("poke", Listener([this](Event&) {
                            parent->removeChild(child);
                            child = nullptr;
                          }));
  bool bubbled = false;
  parent->addEventListener("poke", Listener([&](Event&) { bubbled = true; }));
  // The temporary from lock() lives until the end of this statement, so it holds the child through
  // the whole dispatch. Once it is gone no owner is left, which the expiry check below confirms.
  watch.lock()->dispatchEvent(core::make<Event>("poke", true, false));
  EXPECT_TRUE(bubbled);
  EXPECT_TRUE(watch.expired());
}

TEST_F(DisplayTree, AddingToTheStageNotifiesTheWholeSubtreeOnce) {
  auto branch = core::make<Sprite>();
  auto leaf = branch->addChild(core::make<Shape>());
  branch->set_name("branch");
  leaf->set_name("leaf");
  std::vector<std::string> seen;
  eventsSeen(branch, seen);
  eventsSeen(leaf, seen);
  // A listener that adds more during addedToStage: the newcomer is told once, by its own add.
  auto late = core::make<Shape>();
  late->set_name("late");
  eventsSeen(late, seen);
  // Added after the recorder, so "branch:addedToStage" is logged before the nested add begins.
  // That add sends both of late's events at once, and the walk then goes on to leaf without
  // telling late again.
  branch->addEventListener(Event::ADDED_TO_STAGE,
                           Listener([&](Event&) { branch->addChild(late); }));

  parent->addChild(branch);
  // The leaf has no "added" entry: it joined the branch before its recorder was attached, and
  // adding the branch does not change the leaf's parent.
  EXPECT_EQ(seen, (std::vector<std::string>{"branch:added", "branch:addedToStage", "late:added",
                                            "late:addedToStage", "leaf:addedToStage"}));
  EXPECT_EQ(late->get_stage(), stage.get());
}

TEST_F(DisplayTree, OffStageAddSendsOnlyAdded) {
  auto loose = core::make<Sprite>();
  auto item = core::make<Sprite>();
  item->set_name("item");
  std::vector<std::string> seen;
  eventsSeen(item, seen);
  loose->addChild(item);
  EXPECT_EQ(seen, (std::vector<std::string>{"item:added"}));
  EXPECT_EQ(item->get_stage(), nullptr);
}

TEST_F(DisplayTree, RemovalEventsArriveWhileStillOnStage) {
  Stage* seenStage = nullptr;
  DisplayObjectContainer* seenParent = nullptr;
  // Reads the links in the middle of the removal, since afterwards the stage can no longer be
  // reached from the child.
  child->addEventListener(Event::REMOVED_FROM_STAGE, Listener([&](Event&) {
                            seenStage = child->get_stage();
                            seenParent = child->get_parent();
                          }));
  std::vector<std::string> seen;
  eventsSeen(child, seen);
  root->removeChild(parent);
  // The child is not removed itself, but leaves the stage with its parent.
  EXPECT_EQ(seen, (std::vector<std::string>{"child:removedFromStage"}));
  EXPECT_EQ(seenStage, stage.get());
  // Only the link between root and parent is cut, so the child keeps its parent throughout.
  EXPECT_EQ(seenParent, parent.get());
  EXPECT_EQ(child->get_stage(), nullptr);
}

TEST_F(DisplayTree, ReparentingRemovesFromTheOldParentFirst) {
  std::vector<std::string> seen;
  eventsSeen(child, seen);
  int removedAtOldParent = 0;
  // Counts the child's own event as it bubbles. It can reach the old parent only if it is sent
  // before the child is unlinked.
  parent->addEventListener(Event::REMOVED, Listener([&](Event&) { ++removedAtOldParent; }));
  root->addChildAt(child, 0);
  EXPECT_EQ(parent->get_numChildren(), 0);
  EXPECT_EQ(root->getChildIndex(child), 0);
  EXPECT_EQ(child->get_parent(), root.get());
  EXPECT_EQ(removedAtOldParent, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"child:removed", "child:removedFromStage",
                                            "child:added", "child:addedToStage"}));
}

TEST_F(DisplayTree, AddingAnExistingChildOnlyMovesIt) {
  auto a = core::make<Shape>(), b = core::make<Shape>(), c = core::make<Shape>();
  auto box = core::make<Sprite>();
  box->addChild(a);
  box->addChild(b);
  box->addChild(c);
  std::vector<std::string> seen;
  eventsSeen(a, seen);
  // The order goes from a, b, c to b, c, a: the child is taken out before the end is reckoned, so
  // its index is 2 and not 3.
  box->addChild(a);
  EXPECT_EQ(box->getChildIndex(a), 2);
  EXPECT_TRUE(seen.empty());
  box->setChildIndex(a, 0);
  EXPECT_EQ(box->getChildAt(0), a);
  EXPECT_EQ(box->getChildAt(1), b);
  // Setting index 0 restored a, b, c; swapping the ends gives c, b, a.
  box->swapChildrenAt(0, 2);
  EXPECT_EQ(box->getChildAt(0), c);
  EXPECT_EQ(box->getChildAt(2), a);
}

TEST_F(DisplayTree, BadIndicesAndChildrenRaiseClearErrors) {
  auto stranger = core::make<Sprite>();
  struct Case {
    const char* what;
    std::function<void()> call;
    int errorID;
    const char* text;
  };
  // The parent has one child, so an insertion may use index 0 or 1 and fails at 2, while reading,
  // removing or moving a child allows only 0. Adding the root to the child would close a loop in
  // the tree.
  const Case cases[] = {
      {"addChildAt past the end", [&] { parent->addChildAt(stranger, 2); }, 2006, "out of bounds"},
      {"addChildAt negative", [&] { parent->addChildAt(stranger, -1); }, 2006, "out of bounds"},
      {"getChildAt past the end", [&] { parent->getChildAt(1); }, 2006, "out of bounds"},
      {"removeChildAt past the end", [&] { parent->removeChildAt(1); }, 2006, "out of bounds"},
      {"setChildIndex past the end", [&] { parent->setChildIndex(child, 1); }, 2006,
       "out of bounds"},
      {"removeChildren bad range", [&] { parent->removeChildren(1, 0); }, 2006, "out of bounds"},
      {"removeChild of a stranger", [&] { parent->removeChild(stranger); }, 2025,
       "must be a child of the caller"},
      {"getChildIndex of a stranger", [&] { parent->getChildIndex(stranger); }, 2025,
       "must be a child of the caller"},
      {"null child", [&] { parent->addChild(core::Ref<Sprite>()); }, 2007, "non-null"},
      {"itself", [&] { parent->addChild(parent); }, 2024, "child of itself"},
      {"an ancestor", [&] { child->addChild(root); }, 2150, "its own descendants"},
      {"the stage", [&] { child->addChild(stage); }, 2024, "stage cannot be added"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      // Reached only when the call returns normally, so a case that stops raising its error fails
      // by name.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const core::Error& e) {
      EXPECT_EQ(e.errorID(), c.errorID) << c.what;
      // Only a fragment of the message is compared, so its other wording may change.
      EXPECT_NE(e.message().find(c.text), std::string::npos) << c.what << ": " << e.message();
    }
  }
  // A failed add leaves the tree as it was.
  EXPECT_EQ(root->get_numChildren(), 1);
  EXPECT_EQ(child->get_parent(), parent.get());
  EXPECT_EQ(stranger->get_parent(), nullptr);
}

TEST_F(DisplayTree, RemoveChildrenTakesAnInclusiveRange) {
  auto box = core::make<Sprite>();
  std::vector<core::Ref<Shape>> shapes;
  for (int i = 0; i < 5; ++i) shapes.push_back(box->addChild(core::make<Shape>()));
  // Takes out indices 1 and 2, both ends included. Shapes 0, 3 and 4 remain, which puts shape 3 at
  // index 1.
  box->removeChildren(1, 2);
  ASSERT_EQ(box->get_numChildren(), 3);
  EXPECT_EQ(box->getChildAt(1), shapes[3]);
  EXPECT_EQ(shapes[1]->get_parent(), nullptr);
  box->removeChildren();
  EXPECT_EQ(box->get_numChildren(), 0);
  box->removeChildren();  // nothing to remove is no error
}

TEST_F(DisplayTree, ContainsCountsItselfAndDescendants) {
  EXPECT_TRUE(root->contains(root));
  EXPECT_TRUE(root->contains(child));
  EXPECT_FALSE(child->contains(root));
  // Null is answered with false and raises no error, unlike adding a null child.
  EXPECT_FALSE(root->contains(static_cast<DisplayObject*>(nullptr)));
}

TEST_F(DisplayTree, ChildrenOutliveTheirParentSafely) {
  std::weak_ptr<Sprite> watch = parent;
  root->removeChild(parent);
  parent = nullptr;
  // Expiry shows that the child, still held by the fixture, does not own its parent.
  ASSERT_TRUE(watch.expired());
  // The parent's end must clear this link, or the child would be left pointing at a destroyed
  // object.
  EXPECT_EQ(child->get_parent(), nullptr);
  EXPECT_EQ(child->get_stage(), nullptr);
  // With no parent and no transform of its own, the child's local coordinates are already the
  // global ones.
  EXPECT_EQ(child->localToGlobal({1, 2}), geom::Point(1, 2));
}
