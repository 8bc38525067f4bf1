/*
 * Pins down the dispatcher's listener list: its order, what counts as the same listener, and what
 * a listener's own changes do to the dispatch that is running. The fixture supplies a dispatcher
 * and a recorder; listeners append names or bump counters, fire sends an event, and the test
 * compares the recorded sequence. A removal takes effect at once, while an addition is first heard
 * by a dispatch started after it, even one nested in the running one. Other tests follow the event
 * itself: its target, its cloning when dispatched again, and the result of preventDefault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/core/Reflect.h"
#include "vellum/events/EventDispatcher.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/events/MouseEvent.h"

using namespace vellum;
using events::Event;
using events::EventDispatcher;
using events::Listener;

namespace {

struct Recorder {
  std::vector<std::string> calls;
  Listener make(const std::string& name) {
    // The closure keeps a pointer to this recorder, which must therefore outlive any dispatch that
    // can reach it. Each call of make yields a new identity, so a test that wants to remove the
    // listener later has to keep the returned value.
    return Listener([this, name](Event&) { calls.push_back(name); });
  }
};

class Counter : public core::Object {
 public:
  void onEvent(Event&) { ++count; }
  int count = 0;
};

int g_staticCalls = 0;
void staticListener(Event&) {
  ++g_staticCalls;
}

class EventDispatcherTest : public ::testing::Test {
 protected:
  core::Ref<EventDispatcher> d = core::make<EventDispatcher>();
  Recorder rec;
  // A new event for every call, so no target or stop flag carries over from an earlier dispatch.
  void fire(const std::string& type = "ping") { d->dispatchEvent(core::make<Event>(type)); }
};

}  // namespace

TEST_F(EventDispatcherTest, HigherPriorityFirstThenInsertionOrder) {
  d->addEventListener("ping", rec.make("a0"));
  d->addEventListener("ping", rec.make("b5"), false, 5);
  d->addEventListener("ping", rec.make("c0"));
  d->addEventListener("ping", rec.make("d-1"), false, -1);
  d->addEventListener("ping", rec.make("e5"), false, 5);
  fire();
  // Listeners added without a priority rank between 5 and -1, and equal priorities keep the order
  // in which they were added.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"b5", "e5", "a0", "c0", "d-1"}));
}

TEST_F(EventDispatcherTest, OnlyListenersOfTheTypeRun) {
  d->addEventListener("ping", rec.make("ping"));
  d->addEventListener("pong", rec.make("pong"));
  fire("pong");
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"pong"}));
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalledLater) {
  Listener second = rec.make("second");
  // The closure captures "second" by reference, so the removal names the very listener registered
  // below.
  d->addEventListener("ping", Listener([&](Event&) {
                        rec.calls.push_back("first");
                        d->removeEventListener("ping", second);
                      }));
  d->addEventListener("ping", second);
  fire();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"first"}));
  EXPECT_EQ(d->listeners("ping").size(), 1u);
}

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchWaitsForTheNextOne) {
  Listener late = rec.make("late");
  d->addEventListener("ping", Listener([&](Event&) {
                        rec.calls.push_back("adder");
                        // Priority 100 would place it ahead of the running listener. The first
                        // dispatch must still not call it, and the second must call it first.
                        d->addEventListener("ping", late, false, 100);
                      }));
  fire();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"adder"}));
  rec.calls.clear();
  fire();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"late", "adder"}));
}

TEST_F(EventDispatcherTest, ListenerRemovingItselfAndReaddingRunsOncePerDispatch) {
  // Declared before it is assigned because the closure refers to itself: the reference capture
  // sees the finished listener by the time it runs, where a copy would have captured the empty
  // one.
  Listener self;
  self = Listener([&](Event&) {
    rec.calls.push_back("self");
    d->removeEventListener("ping", self);
    d->addEventListener("ping", self);
  });
  d->addEventListener("ping", self);
  fire();
  fire();
  // One call for each fire. If the fresh registration joined the running dispatch, the listener
  // would keep calling itself back in.
  EXPECT_EQ(rec.calls.size(), 2u);
}

TEST_F(EventDispatcherTest, RemovalIsByIdentity) {
  auto body = [&](Event&) { rec.calls.push_back("closure"); };
  // Two listeners built from the same closure are still distinct, so both are registered and both
  // run.
  Listener one(body), two(body);
  d->addEventListener("ping", one);
  d->addEventListener("ping", two);
  d->removeEventListener("ping", Listener(body));  // a third closure: equal to neither
  fire();
  EXPECT_EQ(rec.calls.size(), 2u);
  d->removeEventListener("ping", one);
  rec.calls.clear();
  fire();
  EXPECT_EQ(rec.calls.size(), 1u);

  auto counter = core::make<Counter>();
  // Unlike closures, bound methods compare by object and method, and plain functions by address. A
  // listener built anew for the removal therefore matches the registered one.
  d->addEventListener("ping", Listener::bind(counter, &Counter::onEvent));
  d->removeEventListener("ping", Listener::bind(counter, &Counter::onEvent));
  // The counter is a global, so it is reset here to be independent of other tests.
  g_staticCalls = 0;
  d->addEventListener("ping", &staticListener);
  d->removeEventListener("ping", Listener(&staticListener));
  fire();
  EXPECT_EQ(counter->count, 0);
  EXPECT_EQ(g_staticCalls, 0);
}

TEST_F(EventDispatcherTest, SameListenerIsRegisteredOncePerPhase) {
  auto counter = core::make<Counter>();
  d->addEventListener("ping", Listener::bind(counter, &Counter::onEvent), false, 0);
  // Adding a listener that is already registered changes nothing, not even its priority: it stays
  // at 0 and is called once.
  d->addEventListener("ping", Listener::bind(counter, &Counter::onEvent), false, 10);
  fire();
  EXPECT_EQ(counter->count, 1);
  EXPECT_EQ(d->listeners("ping").at(0).priority, 0);
  // Removing the capture registration leaves the other.
  d->removeEventListener("ping", Listener::bind(counter, &Counter::onEvent), true);
  EXPECT_TRUE(d->hasEventListener("ping"));
}

TEST_F(EventDispatcherTest, StopImmediatePropagationSkipsTheRemainingListeners) {
  d->addEventListener("ping", Listener([&](Event& e) {
                        rec.calls.push_back("stopper");
                        e.stopImmediatePropagation();
                      }));
  d->addEventListener("ping", rec.make("after"));
  fire();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"stopper"}));
}

TEST_F(EventDispatcherTest, AnErrorInAListenerLeavesTheDispatcherUsable) {
  d->addEventListener("ping", Listener([](Event&) { throw core::Error("boom"); }));
  // The error passes through dispatchEvent to the caller, yet the dispatcher must leave its
  // dispatching state on the way out.
  EXPECT_THROW(fire(), core::Error);
  EXPECT_FALSE(d->isDispatching("ping"));
  // The throwing closure was never stored, so the listener is fetched from the view. Left in
  // place, it would throw again before "ok" is reached.
  d->removeEventListener("ping", d->listeners("ping").at(0).listener);
  d->addEventListener("ping", rec.make("ok"));
  fire();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"ok"}));
}

TEST_F(EventDispatcherTest, EmptyListenerIsRefused) {
  EXPECT_THROW(d->addEventListener("ping", Listener()), core::Error);
}

TEST_F(EventDispatcherTest, TargetAndPhaseAreSetDuringDispatchOnly) {
  auto e = core::make<Event>("ping");
  EventDispatcher* seenTarget = nullptr;
  EventDispatcher* seenCurrent = nullptr;
  events::EventPhase seenPhase = events::EventPhase::NONE;
  d->addEventListener("ping", Listener([&](Event& ev) {
                        seenTarget = ev.target();
                        seenCurrent = ev.currentTarget();
                        seenPhase = ev.eventPhase();
                      }));
  d->dispatchEvent(e);
  EXPECT_EQ(seenTarget, d.get());
  EXPECT_EQ(seenCurrent, d.get());
  EXPECT_EQ(seenPhase, events::EventPhase::AT_TARGET);
  // The target stays readable after the dispatch, whereas the current target is cleared.
  EXPECT_EQ(e->target(), d.get());
  EXPECT_EQ(e->currentTarget(), nullptr);
}

TEST_F(EventDispatcherTest, TargetReadsNullOnceTheDispatcherIsGone) {
  auto e = core::make<Event>("ping");
  d->dispatchEvent(e);
  // This is the only strong reference to the dispatcher. The event does not keep it alive, and its
  // target turns null instead of dangling.
  d = nullptr;
  EXPECT_EQ(e->target(), nullptr);
}

TEST_F(EventDispatcherTest, ADispatchedEventIsClonedWithItsFields) {
  auto first =
      core::make<events::MouseEvent>(events::MouseEvent::MOUSE_WHEEL, true, false, 3.0, 4.0);
  first->delta = -2;
  auto other = core::make<EventDispatcher>();
  // This gives the event a target, which is what makes the next dispatcher work on a clone.
  other->dispatchEvent(first);

  Event* received = nullptr;
  int32_t delta = 0;
  d->addEventListener(events::MouseEvent::MOUSE_WHEEL, Listener([&](Event& e) {
                        received = &e;
                        delta = e.as<events::MouseEvent>().delta;
                      }));
  d->dispatchEvent(first);
  // Only the address is compared, since the clone may already be gone. The original keeps the
  // target of its first dispatch.
  EXPECT_NE(received, first.get());
  EXPECT_EQ(delta, -2);
  EXPECT_EQ(first->target(), other.get());
}

TEST_F(EventDispatcherTest, PreventDefaultNeedsACancelableEvent) {
  d->addEventListener("ping", Listener([](Event& e) { e.preventDefault(); }));
  // The same listener runs both times; dispatchEvent returns false only where the third argument
  // made the event cancelable.
  EXPECT_TRUE(d->dispatchEvent(core::make<Event>("ping", false, false)));
  EXPECT_FALSE(d->dispatchEvent(core::make<Event>("ping", false, true)));
}

TEST_F(EventDispatcherTest, ListenerViewsShowTypesInOrderAndThePendingList) {
  d->addEventListener("b", rec.make("b"));
  d->addEventListener("a", rec.make("a"));
  d->addEventListener("c", rec.make("c"));
  d->removeEventListener("c", d->listeners("c").at(0).listener);
  // Types are listed in the order they were first heard, not alphabetically, and "c" drops out
  // with its last listener.
  EXPECT_EQ(d->listenerTypes(), (std::vector<std::string>{"b", "a"}));

  size_t duringDispatch = 0;
  bool dispatching = false;
  d->addEventListener("b", Listener([&](Event&) {
                        d->addEventListener("b", rec.make("b2"));
                        dispatching = d->isDispatching("b");
                        duringDispatch = d->listeners("b").size();
                      }));
  fire("b");
  EXPECT_TRUE(dispatching);
  // The original "b", this closure and the pending "b2": the view already counts an addition that
  // the running dispatch will not call.
  EXPECT_EQ(duringDispatch, 3u);
  EXPECT_FALSE(d->isDispatching("b"));
}

// A removal during a dispatch only marks the entry until the dispatches end: every view must
// already leave it out, nested dispatches must skip it, and adding it again must register it.
TEST_F(EventDispatcherTest, AListenerRemovedMidDispatchIsGoneFromEveryViewAtOnce) {
  Listener second = rec.make("second");
  bool heardAfterRemoval = true;
  size_t listed = 9;
  int depth = 0;
  d->addEventListener("ping", Listener([&](Event&) {
                        rec.calls.push_back("first");
                        // The outer call sees depth 0 and goes on; the nested one sees 1, records
                        // itself and returns, which ends the recursion.
                        if (depth++ > 0) return;
                        d->removeEventListener("ping", second);
                        heardAfterRemoval = d->hasEventListener("ping");
                        listed = d->listeners("ping").size();
                        fire();  // nested: "second" stays silent
                        d->removeEventListener("ping", second);  // a second removal: no-op
                      }));
  d->addEventListener("ping", second);
  fire();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"first", "first"}));
  EXPECT_TRUE(heardAfterRemoval) << "the first listener is still there";
  EXPECT_EQ(listed, 1u);
  EXPECT_EQ(d->listeners("ping").size(), 1u);

  // Removed and added again in one dispatch: registered once, first heard by the next one.
  rec.calls.clear();
  // Any depth above 0 makes the first listener record its name and nothing else.
  depth = 1;
  Listener readd([&](Event&) {
    d->removeEventListener("ping", second);
    d->addEventListener("ping", second);
    d->addEventListener("ping", second);
  });
  d->addEventListener("ping", second);
  // Priority 10 runs this before "second" gets its turn, so the old entry is already removed when
  // the dispatch reaches it, and the new one has to wait.
  d->addEventListener("ping", readd, false, 10);
  fire();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"first"}));
  EXPECT_EQ(d->listeners("ping").size(), 3u);
  // If it stayed, it would remove and add "second" in every dispatch and so keep it silent for
  // good.
  d->removeEventListener("ping", readd);
  rec.calls.clear();
  fire();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"first", "second"}));

  // The only listener of a type removed mid-dispatch: the type reads as unheard at once.
  bool pongHeard = true;
  std::vector<std::string> typesDuring;
  Listener only;
  only = Listener([&](Event&) {
    d->removeEventListener("pong", only);
    pongHeard = d->hasEventListener("pong");
    typesDuring = d->listenerTypes();
  });
  d->addEventListener("pong", only);
  fire("pong");
  EXPECT_FALSE(pongHeard);
  EXPECT_EQ(typesDuring, (std::vector<std::string>{"ping"}));
  EXPECT_FALSE(d->hasEventListener("pong"));
}

// A method of an object bound again and again (an engine sound's completion) reuses the
// entry of its last registration; the entry must still call the right object, and one left
// over from an object that is gone must not be taken for a new object at the same address.
TEST_F(EventDispatcherTest, ReRegisteringABoundMethodCallsTheObjectOfTheNewRegistration) {
  auto a = core::make<Counter>();
  Listener onA = Listener::bind(a, &Counter::onEvent);
  for (int i = 0; i < 3; ++i) {
    d->addEventListener("ping", onA);
    fire();
    d->removeEventListener("ping", onA);
  }
  // Each pass removes its registration, so none of these is left for the count of one listener at
  // the end.
  EXPECT_EQ(a->count, 3);
  a = nullptr;
  auto b = core::make<Counter>();
  d->addEventListener("ping", Listener::bind(b, &Counter::onEvent));
  fire();
  EXPECT_EQ(b->count, 1);
  EXPECT_EQ(d->listeners("ping").size(), 1u);
}

TEST(EventTypes, ConstantsAndReflection) {
  EXPECT_STREQ(Event::ENTER_FRAME, "enterFrame");
  EXPECT_STREQ(Event::ADDED_TO_STAGE, "addedToStage");
  EXPECT_STREQ(events::MouseEvent::MIDDLE_MOUSE_DOWN, "middleMouseDown");
  EXPECT_STREQ(events::KeyboardEvent::KEY_DOWN, "keyDown");

  // The synthetic Alt+Enter key event is made by name.
  auto obj = core::Reflect::createInstance("vellum.events.KeyboardEvent",
                                           {"keyDown", true, false, 13, 13, 0, false, true, false});
  // Arguments go by position: 13 is both charCode and keyCode, 0 the key location, and the last
  // three are ctrl, alt and shift.
  auto key = core::cast<events::KeyboardEvent>(obj);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->type(), "keyDown");
  EXPECT_EQ(key->keyCode, 13);
  EXPECT_TRUE(key->altKey);
  EXPECT_THROW(key->as<events::MouseEvent>(), core::Error);
}

// A listener removing itself and adding itself again in one dispatch (a looped sound's
// completion) comes back where a new registration goes: after the live listeners of its
// priority or higher, never heard twice in that dispatch, and heard by a dispatch nested after.
TEST_F(EventDispatcherTest, AListenerReAddedInTheDispatchThatRemovedItTakesANewRegistrationsPlace) {
  // "first" is what is heard while "a" replaces itself, nested calls included; "second" is the
  // order of the following dispatch. In the nested case the outer dispatch calls c and a, the
  // inner one c, b and the returned a, and then the outer one finishes with b.
  const struct {
    const char* name;
    int32_t again;        // the priority it comes back with
    bool removeB;         // it removes "b" too, before coming back
    bool nested;          // it dispatches again once back
    std::vector<std::string> first, second;
  } cases[] = {
      {"alone after it", 0, false, false, {"c", "a", "b"}, {"c", "b", "a"}},
      {"a higher priority", 7, false, false, {"c", "a", "b"}, {"a", "c", "b"}},
      {"what stood after it removed", 0, true, false, {"c", "a"}, {"c", "a"}},
      {"a nested dispatch", 0, false, true, {"c", "a", "c", "b", "a", "b"}, {"c", "b", "a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    d = core::make<EventDispatcher>();
    rec.calls.clear();
    Listener a, b = rec.make("b");
    bool once = false;
    a = Listener([&](Event&) {
      rec.calls.push_back("a");
      // Only the first call makes changes. Without this guard the nested case would dispatch
      // without end, and the second fire would reorder the list again.
      if (once) return;
      once = true;
      d->removeEventListener("ping", a);
      if (c.removeB) d->removeEventListener("ping", b);
      d->addEventListener("ping", a, false, c.again);
      if (c.nested) fire();
    });
    d->addEventListener("ping", rec.make("c"), false, 1);
    d->addEventListener("ping", a);
    d->addEventListener("ping", b);
    fire();
    EXPECT_EQ(rec.calls, c.first);
    rec.calls.clear();
    fire();
    EXPECT_EQ(rec.calls, c.second);
    EXPECT_EQ(d->listeners("ping").size(), c.removeB ? 2u : 3u);
  }
}
