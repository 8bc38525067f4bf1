#include <gtest/gtest.h>

#include <string>

#include "kite/util/KtSignal0.h"
#include "kite/util/KtSignal1.h"
#include "kite/util/KtSignal2.h"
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
  EXPECT_EQ(signal->handlers.size(), 2u);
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
  signal->remove(Listener::bind(r, &Receiver::hear));
  EXPECT_FALSE(signal->has(Listener::bind(r, &Receiver::hear)));
  EXPECT_FALSE(signal->has(nullptr));
}

TEST_F(KtSignalTest, AddOnceRunsForOneDispatch) {
  auto a = say('a');
  signal->addOnce(a);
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
  EXPECT_EQ(signal->handlers.size(), 2u);
}

TEST_F(KtSignalTest, NullListenersAreIgnored) {
  signal->add(nullptr);
  signal->addOnce(nullptr);
  signal->remove(nullptr);
  EXPECT_TRUE(signal->handlers.empty());
  signal->dispatch();  // no listeners: nothing
}

TEST_F(KtSignalTest, RemovalDuringADispatchWaitsForItsEnd) {
  auto b = say('b');
  bool first = true;
  signal->add(Listener([&] {
    log += 'a';
    if (!first) return;
    first = false;
    signal->remove(b);
    EXPECT_TRUE(signal->has(b));  // only recorded
  }));
  signal->add(b);
  signal->dispatch();
  EXPECT_EQ(log, "ab");
  EXPECT_FALSE(signal->has(b));
  signal->dispatch();
  EXPECT_EQ(log, "aba");
  EXPECT_TRUE(signal->pendingRemove.empty());
}

TEST_F(KtSignalTest, AListenerAddedDuringADispatchRunsInIt) {
  auto c = say('c');
  signal->add(Listener([&] {
    log += 'a';
    signal->add(c);
  }));
  signal->dispatch();
  EXPECT_EQ(log, "ac");
}

TEST_F(KtSignalTest, RemovingAndAddingItselfDuringADispatchEndsRemoved) {
  Listener self;
  self = Listener([&] {
    log += 's';
    signal->remove(self);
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
  EXPECT_EQ(log, "a");
  EXPECT_TRUE(signal->handlers.empty());
}

TEST_F(KtSignalTest, AClosureThatRemovesItselfStaysIntactWhileRunning) {
  auto text = std::make_shared<std::string>("alive");
  signal->add(Listener([this, text] {
    signal->removeAll();
    log += *text;  // its captures must still be there
  }));
  text.reset();
  signal->dispatch();
  EXPECT_EQ(log, "alive");
}

TEST_F(KtSignalTest, ASignalDroppedByItsListenerFinishesTheDispatch) {
  Ref<KtSignal0> owned = make<KtSignal0>();
  auto* raw = owned.get();
  raw->add(Listener([&] {
    log += 'a';
    owned.reset();
  }));
  raw->add(say('b'));
  raw->dispatch();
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
  EXPECT_EQ(log, "");
  EXPECT_TRUE(signal->has(b));  // still recorded
  fail = false;
  signal->dispatch();
  EXPECT_EQ(log, "b");
  EXPECT_FALSE(signal->has(b));
  auto c = say('c');
  signal->add(c);
  signal->remove(c);  // outside any dispatch: at once
  EXPECT_FALSE(signal->has(c));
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
  EXPECT_EQ(got, "1x");
}

TEST(KtSignalArgs, ABoundListenerOfAGoneObjectIsSkipped) {
  auto one = make<KtSignal1<int>>();
  auto r = make<Receiver>();
  one->add(vellum::core::Callable<void(int)>::bind(r, &Receiver::take));
  r.reset();
  one->dispatch(1);  // harmless
  SUCCEED();
}
