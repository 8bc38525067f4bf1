/*
 * Exercises signals that call their listeners in order, above all when a listener changes the
 * signal in the middle of a dispatch. Listeners append letters to a text, so one string shows who
 * ran and in what order. A removal during a dispatch is recorded and carried out when the
 * outermost dispatch ends, while add, removeAll and destroy act at once. Bound listeners hold
 * their object weakly and are skipped once it is gone; closures keep what they capture. Later
 * tests put the same rules to signals with arguments and to the typed handle that wraps them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kite/util/KtSignal0.h"
#include "kite/util/KtSignal1.h"
#include "kite/util/KtSignal2.h"
#include "kite/util/KtSignal3.h"
#include "kite/util/KtSignal4.h"
#include "kite/util/KtTypedSignal.h"
#include "vellum/core/Error.h"

using kite::util::KtSignal0;
using kite::util::KtSignal1;
using kite::util::KtSignal2;
using vellum::core::make;
using vellum::core::Ref;
using Listener = vellum::core::Callable<void()>;

namespace {

struct Receiver : vellum::core::Object {
  void hear() { ++calls; }
  void take(int v) { sum += v; }
  int calls = 0;
  int sum = 0;
};

// A signal and a text that the listeners append to, in call order.
class KtSignalTest : public ::testing::Test {
 protected:
  Listener say(char c) {
    // Each call makes a listener with an identity of its own, so a test that wants to remove or
    // repeat one must keep it in a variable.
    return Listener([this, c] { log += c; });
  }
  Ref<KtSignal0> signal = make<KtSignal0>();
  std::string log;
};

}  // namespace

TEST_F(KtSignalTest, ListenersRunInOrderAndOnceEach) {
  auto a = say('a'), b = say('b');
  signal->add(a);
  signal->add(b);
  signal->add(a);  // already there
  signal->dispatch();
  EXPECT_EQ(log, "ab");
  // The second add of the same listener left no extra entry.
  EXPECT_EQ(signal->handlers->size(), 2u);
}

TEST_F(KtSignalTest, IdentityOfListeners) {
  auto r = make<Receiver>();
  signal->add(Listener::bind(r, &Receiver::hear));
  EXPECT_TRUE(signal->has(Listener::bind(r, &Receiver::hear)));  // taken anew, still the same
  // Two closures made apart are two listeners, even with the same code.
  auto make1 = [this] { return Listener([this] { log += 'x'; }); };
  signal->add(make1());
  signal->add(make1());
  signal->dispatch();
  EXPECT_EQ(r->calls, 1);
  EXPECT_EQ(log, "xx");
  // A freshly bound callable is enough to remove the listener, since object and method decide the
  // identity.
  signal->remove(Listener::bind(r, &Receiver::hear));
  EXPECT_FALSE(signal->has(Listener::bind(r, &Receiver::hear)));
  EXPECT_FALSE(signal->has(nullptr));
}

TEST_F(KtSignalTest, ListenersOfObjectsThatAreGoneLeaveAtTheNextDispatch) {
  auto gone = make<Receiver>(), kept = make<Receiver>();
  std::weak_ptr<Receiver> watch = gone;
  signal->add(say('a'));
  signal->add(Listener::bind(gone, &Receiver::hear));
  signal->add(Listener::bind(kept, &Receiver::hear));
  signal->add(say('b'));
  gone = nullptr;
  // The signal held no owning reference, or the object would still be alive.
  ASSERT_TRUE(watch.expired());
  EXPECT_EQ(signal->handlers->size(), 4u) << "nothing changes until a dispatch";
  signal->dispatch();
  EXPECT_EQ(log, "ab");
  EXPECT_EQ(kept->calls, 1);
  // Four entries less the dead one: the two closures and the receiver that was kept.
  EXPECT_EQ(signal->handlers->size(), 3u);

  // Inside a dispatch the walk is left alone: the outermost next dispatch cleans up.
  auto inner = make<Receiver>();
  signal->add(Listener::bind(inner, &Receiver::hear));
  bool nested = false;
  signal->add(Listener([&] {
    // The nested dispatch calls this closure again, and without the guard it would recurse without
    // end.
    if (nested) return;
    nested = true;
    inner = nullptr;
    signal->dispatch();
    EXPECT_EQ(signal->handlers->size(), 5u);
  }));
  signal->dispatch();
  // The first dispatch gave "ab". The outer walk of the second adds "ab", then the nested one it
  // starts from the last listener adds another "ab".
  EXPECT_EQ(log, "ababab");
  signal->dispatch();
  // Five entries less the inner receiver, dropped at the start of a dispatch that is not nested.
  EXPECT_EQ(signal->handlers->size(), 4u);
}

TEST_F(KtSignalTest, AddOnceRunsForOneDispatch) {
  auto a = say('a');
  signal->addOnce(a);
  // The repeat is ignored, as with add, so one dispatch gives one "a".
  signal->addOnce(a);
  signal->dispatch();
  EXPECT_FALSE(signal->has(a));
  signal->dispatch();
  EXPECT_EQ(log, "a");
}

TEST_F(KtSignalTest, MixingAddAndAddOnceThrows) {
  const char* text =
      "You cannot addOnce() then add() the same listener without removing the relationship "
      "first.";
  auto a = say('a'), b = say('b');
  signal->add(a);
  signal->addOnce(b);
  // Caught by hand and not with EXPECT_THROW, because the message matters too. Both directions of
  // the mix give the same text.
  try {
    signal->addOnce(a);
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), text);
  }
  try {
    signal->add(b);
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), text);
  }
  // The two refused calls left the list as it was.
  EXPECT_EQ(signal->handlers->size(), 2u);
}

TEST_F(KtSignalTest, NullListenersAreIgnored) {
  signal->add(nullptr);
  signal->addOnce(nullptr);
  signal->remove(nullptr);
  EXPECT_TRUE(signal->handlers->empty());
  signal->dispatch();  // no listeners: nothing
}

TEST_F(KtSignalTest, RemovalDuringADispatchWaitsForItsEnd) {
  auto b = say('b');
  bool first = true;
  signal->add(Listener([&] {
    log += 'a';
    // On the second dispatch b is no longer listed, so the check below would fail without this
    // return.
    if (!first) return;
    first = false;
    signal->remove(b);
    EXPECT_TRUE(signal->has(b));  // only recorded
  }));
  signal->add(b);
  signal->dispatch();
  // Although removed by the first listener, b is still called in this walk.
  EXPECT_EQ(log, "ab");
  EXPECT_FALSE(signal->has(b));
  signal->dispatch();
  EXPECT_EQ(log, "aba");
  EXPECT_TRUE(signal->pendingRemove->empty());
}

TEST_F(KtSignalTest, AListenerAddedDuringADispatchRunsInIt) {
  auto c = say('c');
  signal->add(Listener([&] {
    log += 'a';
    signal->add(c);
  }));
  signal->dispatch();
  // The new entry goes to the end of the list, where the running walk still reaches it.
  EXPECT_EQ(log, "ac");
}

TEST_F(KtSignalTest, RemovingAndAddingItselfDuringADispatchEndsRemoved) {
  // Declared before it is assigned so that the closure can refer to itself by reference.
  Listener self;
  self = Listener([&] {
    log += 's';
    signal->remove(self);
    // The removal is only recorded, so the listener is still listed and this add is ignored as a
    // repeat. The record is then carried out at the end of the dispatch.
    signal->add(self);
  });
  signal->add(self);
  signal->dispatch();
  EXPECT_FALSE(signal->has(self));
}

TEST_F(KtSignalTest, RemoveAllFromAListenerEndsTheDispatch) {
  signal->add(Listener([&] {
    log += 'a';
    signal->removeAll();
  }));
  signal->add(say('b'));
  signal->dispatch();
  // The walk finds the list empty after the first listener and does not reach 'b'.
  EXPECT_EQ(log, "a");
  EXPECT_TRUE(signal->handlers->empty());
}

TEST_F(KtSignalTest, AClosureThatRemovesItselfStaysIntactWhileRunning) {
  auto text = std::make_shared<std::string>("alive");
  signal->add(Listener([this, text] {
    signal->removeAll();
    log += *text;  // its captures must still be there
  }));
  // From here on the string lives only through the closure, so freeing the closure in mid-call
  // would leave it reading a dead string.
  text.reset();
  signal->dispatch();
  EXPECT_EQ(log, "alive");
}

TEST_F(KtSignalTest, ASignalDroppedByItsListenerFinishesTheDispatch) {
  Ref<KtSignal0> owned = make<KtSignal0>();
  // A plain pointer, because the listener clears the owner while the call made through it is still
  // running. It must not be used after that dispatch.
  auto* raw = owned.get();
  raw->add(Listener([&] {
    log += 'a';
    owned.reset();
  }));
  raw->add(say('b'));
  raw->dispatch();
  // Losing the owner does not empty the list, so 'b' is still heard before the signal goes.
  EXPECT_EQ(log, "ab");
}

TEST_F(KtSignalTest, DestroyFromAListenerEndsTheDispatchCleanly) {
  signal->add(Listener([&] {
    log += 'a';
    signal->destroy();
  }));
  signal->add(say('b'));
  signal->dispatch();
  EXPECT_EQ(log, "a");
  // The list is already gone, and a second destroy has to cope with that.
  signal->destroy();
}

TEST_F(KtSignalTest, NestedDispatchesKeepRemovalsUntilTheOutermostEnds) {
  auto c = say('c');
  bool inner = false;
  signal->add(Listener([&] {
    log += 'a';
    if (inner) return;
    inner = true;
    signal->remove(c);
    signal->dispatch();
  }));
  signal->add(say('b'));
  signal->add(c);
  signal->dispatch();
  // The inner dispatch still calls c, and the outer walk is not disturbed by its end.
  EXPECT_EQ(log, "aabcbc");
  EXPECT_FALSE(signal->has(c));
}

TEST_F(KtSignalTest, AnExceptionLeavesTheDispatchAndTheNextOneCleansUp) {
  auto b = say('b');
  bool fail = true;
  signal->add(Listener([&] {
    signal->remove(b);
    if (fail) throw vellum::core::Error("boom");
  }));
  signal->add(b);
  EXPECT_THROW(signal->dispatch(), vellum::core::Error);
  // The throw ended the walk before b had its turn.
  EXPECT_EQ(log, "");
  EXPECT_TRUE(signal->has(b));  // still recorded
  fail = false;
  // The listener records b a second time, and b is still heard once before the end of this
  // dispatch removes it.
  signal->dispatch();
  EXPECT_EQ(log, "b");
  EXPECT_FALSE(signal->has(b));
  auto c = say('c');
  signal->add(c);
  // Removal at once also shows that the exception did not leave the signal believing it is still
  // in a dispatch.
  signal->remove(c);  // outside any dispatch: at once
  EXPECT_FALSE(signal->has(c));
}

// Marks its own end outside itself, so a closure freed while it runs shows in every build.
struct Probe {
  explicit Probe(bool& f) : freed(f) {}
  ~Probe() { freed = true; }
  bool& freed;
};

// One way of tearing down a signal from within its own listener, with the text and the outcome
// expected from it.
struct TearDownCase {
  const char* name;
  // What the listener does to its signal in the middle of its call.
  std::function<void(Ref<KtSignal0>& owner, KtSignal0& s, int depth)> act;
  const char* log;  // the listeners heard, 'a' being the one that acts and 'b' the next
  bool throws;
};
// A row in a test's line: its name, not its bytes.
void PrintTo(const TearDownCase& c, std::ostream* out) { *out << c.name; }

class KtSignalTearDownTest : public ::testing::TestWithParam<TearDownCase> {};

TEST_P(KtSignalTearDownTest, TheRunningClosureStaysIntactAndIsReleasedAfter) {
  const auto& c = GetParam();
  Ref<KtSignal0> owner = make<KtSignal0>();
  KtSignal0* s = owner.get();
  std::string log;
  bool freed = false;
  auto probe = std::make_shared<Probe>(freed);
  int depth = 0;
  // The probe is captured by copy and the rest by reference, so the probe's life follows that of
  // the closure.
  s->add(Listener([&, probe] {
    log += 'a';
    // Counts how deep the listener has nested: 1 in the outer dispatch, 2 in one started from the
    // action.
    ++depth;
    c.act(owner, *s, depth);
    EXPECT_FALSE(freed) << "its captures are gone in the middle of its call";
    // Uses the captured pointer once more after the action, so that the closure's own storage is
    // really read. The throwing row leaves before this point.
    EXPECT_EQ(&probe->freed, &freed);
  }));
  s->add(Listener([&] { log += 'b'; }));
  // Leaves the closure as the holder of the probe; otherwise the flag could not turn true when the
  // closure is released.
  probe.reset();
  if (c.throws)
    EXPECT_THROW(s->dispatch(), vellum::core::Error);
  else
    s->dispatch();
  EXPECT_EQ(log, c.log);
  // The other half of the rule: a closure kept alive for its call must not linger once the
  // dispatch is over, even one left by an exception.
  EXPECT_TRUE(freed) << "kept after the dispatch that let it go";
}

// Rows that empty the list end the walk before 'b'. Dropping the owner alone leaves the list
// intact, so that row hears "ab".
INSTANTIATE_TEST_SUITE_P(
    KtSignal, KtSignalTearDownTest,
    ::testing::Values(
        TearDownCase{"RemoveAll", [](auto&, KtSignal0& s, int) { s.removeAll(); }, "a", false},
        TearDownCase{"Destroy", [](auto&, KtSignal0& s, int) { s.destroy(); }, "a", false},
        TearDownCase{"DropTheLastOwner", [](Ref<KtSignal0>& o, auto&, int) { o.reset(); }, "ab",
                     false},
        TearDownCase{"DropTheLastOwnerAndDestroy",
                     [](Ref<KtSignal0>& o, KtSignal0& s, int) {
                       // This empties the list, so unlike the row that merely drops the owner, 'b'
                       // is not heard.
                       s.destroy();
                       o.reset();
                     },
                     "a", false},
        TearDownCase{"RemoveAllInANestedDispatch",
                     [](auto&, KtSignal0& s, int depth) {
                       // The outer call dispatches again, and the second call of the same listener
                       // tears the signal down. That gives two 'a's, and neither walk has a 'b'
                       // left to reach.
                       if (depth == 1)
                         s.dispatch();
                       else
                         s.removeAll();
                     },
                     "aa", false},
        TearDownCase{"DestroyInANestedDispatch",
                     [](auto&, KtSignal0& s, int depth) {
                       if (depth == 1)
                         s.dispatch();
                       else
                         s.destroy();
                     },
                     "aa", false},
        TearDownCase{"RemoveAllThenThrow",
                     [](auto&, KtSignal0& s, int) {
                       // The closure has already left the list when the exception passes through
                       // it, so its release depends on the unwinding of the dispatch.
                       s.removeAll();
                       throw vellum::core::Error("boom");
                     },
                     "a", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The argument every listener hears is the one dispatched, even when a listener changes the
// caller's variable that it came from.
TEST(KtSignalArgs, EachListenerHearsTheValueAsDispatched) {
  using Signal = KtSignal1<std::string>;
  using Heard = vellum::core::Callable<void(std::string)>;
  // Three ways into the same signal: the bound operation, the method behind it and the typed
  // handle. Each could pass on a reference to the caller's string, so each is tried.
  const std::vector<std::pair<const char*, std::function<void(Signal&, std::string&)>>> entries = {
      {"dispatch", [](Signal& s, std::string& v) { s.dispatch(v); }},
      {"dispatch1", [](Signal& s, std::string& v) { s.dispatch1(v); }},
      {"typed", [](Signal& s, std::string& v) {
         kite::util::KtTypedSignal<void(std::string)>(s.self<Signal>()).dispatch(v);
       }}};
  for (const auto& [name, dispatch] : entries) {
    auto s = make<Signal>();
    std::string text = "first";
    std::vector<std::string> heard;
    s->add(Heard([&](std::string v) {
      heard.push_back(v);
      // Changes the caller's variable, while the next line changes this listener's own copy. The
      // second listener must see neither.
      text = "changed";
      v = "mine";
    }));
    s->add(Heard([&](std::string v) { heard.push_back(v); }));
    dispatch(*s, text);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first"})) << name;
  }
}

TEST(KtSignalArgs, OneAndTwoArguments) {
  auto one = make<KtSignal1<int>>();
  auto r = make<Receiver>();
  one->add(vellum::core::Callable<void(int)>::bind(r, &Receiver::take));
  one->dispatch(3);
  one->dispatch(4);
  EXPECT_EQ(r->sum, 7);

  auto two = make<KtSignal2<int, std::string>>();
  std::string got;
  two->addOnce(vellum::core::Callable<void(int, std::string)>(
      [&](int n, std::string s) { got += std::to_string(n) + s; }));
  two->dispatch(1, "x");
  two->dispatch(2, "y");
  // The addOnce listener left after the first dispatch, so "2y" is missing.
  EXPECT_EQ(got, "1x");
}

// Counts its calls outside itself, so a call after it is gone would still show.
struct CountedReceiver : vellum::core::Object {
  // Points to a counter that outlives the receiver, which the test can read after the object is
  // gone.
  int* calls = nullptr;
  void take(int) { ++*calls; }
};

TEST(KtSignalArgs, ABoundListenerOfAGoneObjectIsSkipped) {
  int calls = 0;
  auto one = make<KtSignal1<int>>();
  auto r = make<CountedReceiver>();
  r->calls = &calls;
  one->add(vellum::core::Callable<void(int)>::bind(r, &CountedReceiver::take));
  one->dispatch(1);
  EXPECT_EQ(calls, 1) << "heard while it lives";
  r.reset();
  one->dispatch(2);
  EXPECT_EQ(calls, 1) << "gone: not called";
}

TEST(KtSignalArgs, ABoundListenerWhoseObjectAnEarlierListenerFreesIsNotCalled) {
  int calls = 0;
  auto one = make<KtSignal1<int>>();
  auto r = make<CountedReceiver>();
  r->calls = &calls;
  // Captures the variable by reference and so drops the last owner during the walk, after the
  // dispatch began with the object alive. The check for a dead object must therefore come right
  // before the call.
  one->add(vellum::core::Callable<void(int)>([&](int) { r.reset(); }));
  one->add(vellum::core::Callable<void(int)>::bind(r, &CountedReceiver::take));
  one->dispatch(1);
  EXPECT_EQ(calls, 0);
  one->dispatch(2);
  EXPECT_EQ(calls, 0);
  // The dead entry was skipped in the first dispatch and cleaned out by the second.
  EXPECT_EQ(one->handlers->size(), 1u) << "it has left";
}

TEST_F(KtSignalTest, AListenerRemovedByAnEarlierOneStillRunsThisTime) {
  auto b = say('b'), c = say('c');
  signal->add(Listener([&] {
    log += 'a';
    signal->remove(c);
  }));
  signal->add(b);
  signal->add(c);
  signal->dispatch();
  signal->dispatch();
  // The first dispatch gives "abc" although c was removed along the way, the second gives "ab".
  // Removing c again when it is no longer listed does nothing.
  EXPECT_EQ(log, "abcab");
}

TEST_F(KtSignalTest, RemoveAllDuringADispatchLeavesRecordedRemovalsHarmless) {
  auto b = say('b');
  signal->add(Listener([&] {
    log += 'a';
    signal->remove(b);  // recorded
    signal->removeAll();
    signal->add(b);  // a new handler, not the recorded one
  }));
  signal->add(b);
  signal->dispatch();
  // The new b stands at the front of the emptied list, behind the walk; the recorded
  // removal found its old handler destroyed and left the new one alone.
  EXPECT_EQ(log, "a");
  EXPECT_TRUE(signal->has(b));
  EXPECT_TRUE(signal->pendingRemove->empty());
  signal->dispatch();
  // The acting closure went with removeAll, so the second dispatch adds just the 'b'.
  EXPECT_EQ(log, "ab");
}

TEST_F(KtSignalTest, DestroyDropsTheListsAndLaterUseRaises) {
  signal->add(say('a'));
  signal->destroy();
  EXPECT_EQ(signal->handlers, nullptr);
  EXPECT_EQ(signal->pendingRemove, nullptr);
  signal->destroy();    // twice: harmless
  // Unlike add and dispatch, removeAll accepts the missing lists without raising.
  signal->removeAll();  // nothing left to release
  EXPECT_THROW(signal->add(say('b')), vellum::core::NullReferenceError);
  EXPECT_THROW(signal->dispatch(), vellum::core::NullReferenceError);
}

TEST_F(KtSignalTest, DestroyFromAnAddOnceListenerWithRecordedRemovals) {
  auto b = say('b');
  signal->add(b);
  signal->addOnce(Listener([&] {
    log += 'a';
    signal->remove(b);
    // After this call the dispatch still has a one-time listener to drop and a recorded removal to
    // settle, and must do neither on the lists that destroy took away.
    signal->destroy();
  }));
  signal->dispatch();
  EXPECT_EQ(log, "ba");
  EXPECT_EQ(signal->handlers, nullptr);
}

TEST_F(KtSignalTest, DispatchIsTheSignalsOwnBoundOperation) {
  signal->add(say('a'));
  signal->dispatch0();
  auto dispatch = signal->get_dispatch();  // a copy of the bound operation
  dispatch();
  EXPECT_EQ(log, "aa");
  // Bound to this very signal: the same method of the same object.
  EXPECT_TRUE(dispatch == Listener::bind(signal.get(), &KtSignal0::dispatch0));
  // Held weakly: once the signal is gone, the copy does nothing.
  signal.reset();
  dispatch();
  EXPECT_EQ(log, "aa");
}

TEST_F(KtSignalTest, ASignalCanBeAListenerOfAnother) {
  auto relay = make<KtSignal0>();
  relay->add(say('r'));
  // The public member is the bound operation itself, so it can be handed to another signal. It
  // equals what get_dispatch returns, which is why either form finds or removes it.
  signal->add(relay->dispatch);
  EXPECT_TRUE(signal->has(relay->get_dispatch()));
  signal->dispatch();
  signal->remove(relay->dispatch);
  signal->dispatch();
  // One 'r': the second dispatch comes after the relay was taken out.
  EXPECT_EQ(log, "r");
}

TEST(KtSignalArgs, ThreeAndFourArguments) {
  std::string got;
  auto three = make<kite::util::KtSignal3<int, std::string, double>>();
  three->add(
      vellum::core::Callable<void(int, std::string, double)>([&](int a, std::string b, double c) {
        got += std::to_string(a) + b + std::to_string(int(c));
      }));
  three->dispatch(1, "b", 3.0);
  three->dispatch3(4, "e", 6.0);
  auto four = make<kite::util::KtSignal4<int, int, int, int>>();
  four->add(vellum::core::Callable<void(int, int, int, int)>(
      [&](int a, int b, int c, int d) { got += std::to_string(a * 1000 + b * 100 + c * 10 + d); }));
  four->dispatch(1, 2, 3, 4);
  // The first two calls give "1b3" and "4e6". The four numbers are placed as thousands to units,
  // so a swapped argument would change "1234".
  EXPECT_EQ(got, "1b34e61234");
}

TEST(KtTypedSignal, MakesASignalOfItsArityAndForwardsToIt) {
  using Two = kite::util::KtTypedSignal<void(int, int)>;
  Two handle;
  using Signal2 = KtSignal2<int, int>;
  // The handle built its own signal, with the number of arguments taken from its function type.
  ASSERT_NE(std::dynamic_pointer_cast<Signal2>(handle.signal), nullptr);
  int sum = 0;
  vellum::core::Callable<void(int, int)> add([&](int a, int b) { sum += a + b; });
  handle.add(add);
  EXPECT_TRUE(handle.has(add));
  handle.dispatch(1, 2);
  handle.get_dispatch()(3, 4);
  handle.remove(add);
  EXPECT_FALSE(handle.has(add));
  handle.addOnce(add);
  handle.dispatch(10, 0);
  handle.dispatch(10, 0);
  // 1 + 2 and 3 + 4 make 10, and the one-time listener adds 10 once. The second dispatch of (10,
  // 0) finds nobody.
  EXPECT_EQ(sum, 20);
  handle.add(add);
  handle.removeAll();
  EXPECT_FALSE(handle.has(add));

  auto zero = kite::util::KtTypedSignal<void()>::toSignal0();
  EXPECT_NE(std::dynamic_pointer_cast<KtSignal0>(zero.signal), nullptr);
  auto one = kite::util::KtTypedSignal<void(std::string)>::toSignal1();
  EXPECT_NE(std::dynamic_pointer_cast<KtSignal1<std::string>>(one.signal), nullptr);
  auto other = kite::util::KtTypedSignal<void()>::toSignal0();
  EXPECT_NE(zero.signal, other.signal);  // each a fresh signal
}

TEST(KtTypedSignal, WrapsAnExistingSignal) {
  auto raw = make<KtSignal1<int>>();
  kite::util::KtTypedSignal<void(int)> handle(raw);
  int got = 0;
  handle.add(vellum::core::Callable<void(int)>([&](int v) { got = v; }));
  // Dispatching on the raw signal reaches a listener added through the handle, so the two share
  // one list.
  raw->dispatch(5);
  EXPECT_EQ(got, 5);
}
