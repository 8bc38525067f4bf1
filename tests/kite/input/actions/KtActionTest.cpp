// The per-frame check of actions: one evaluation per frame stamp, inputs walked last to first
// without stopping, destroyed inputs dropped unvisited, and the callback only on the
// evaluating check.
#include "kite/input/actions/KtAction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/input/actions/KtActionAnalog.h"
#include "kite/input/actions/KtActionDigital.h"

namespace kite::input::actions {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Strings = std::vector<std::string>;

// A digital input whose result is set by the test and whose reads are logged.
class ScriptedDigital : public KtActionInputDigital {
 public:
  // The log is borrowed, not owned, so the test's list must outlive the input. The base init must
  // run too, as it sets the device, ID and trigger.
  void init(const std::string& name_, Strings* log_, bool met_ = true) {
    KtActionInputDigital::init(KtInputDevice::UNKNOWN, 0, 1);
    name = name_;
    log = log_;
    met = met_;
  }
  // The "u" and "c" prefixes keep updates and checks apart in one log, so a test can see that an
  // input is updated right before it is checked.
  void update() override { log->push_back("u " + name); }
  bool check(KtAction*) override {
    log->push_back("c " + name);
    return met;
  }
  std::string name;
  // Null until init has run; update and check both write through it without testing it.
  Strings* log = nullptr;
  bool met = true;
};

// An analog input that moves by the given values on every update; with the pressed trigger
// it is met while a value is not 0.
class ScriptedAnalog : public KtActionInputAnalog {
 public:
  void init(double vx_, double vy_) {
    KtActionInputAnalog::init(KtInputDevice::UNKNOWN, 0, 1);
    vx = vx_;
    vy = vy_;
  }
  // Hands over the same values each time, so what an action reads depends only on which input it
  // picked.
  void update() override { updateVals(vx, vy); }
  double vx = 0;
  double vy = 0;
};

class KtActionTest : public kite::testing::GameFixture {
 protected:
  // Runs one frame after the start, since at stamp 0 the actions would not read their inputs.
  void SetUp() override {
    GameFixture::SetUp();
    start();
    frame(17);
  }
  // All inputs made here write to the fixture's one log, which therefore shows the order across
  // inputs.
  Ref<ScriptedDigital> input(const std::string& name, bool met = true) {
    return make<ScriptedDigital>(name, &log, met);
  }
  Strings log;
};

TEST_F(KtActionTest, InputsAreWalkedLastToFirstAllOfThemAndDestroyedOnesDroppedUnvisited) {
  int calls = 0;
  auto action =
      make<KtActionDigital>("go", KtActionDigital::Callback([&](KtActionDigital&) { ++calls; }));
  auto a = input("a", false), b = input("b"), c = input("c"), d = input("d", false);
  action->addInput(a).addInput(b).addInput(c).addInput(d);
  // Destroyed while still on the action's list; nothing removes it until the next check walks past
  // it.
  c->destroy();
  EXPECT_TRUE(action->check());
  // The walk starts at d, which is not met, drops c, finds b met and still goes on to a. Stopping
  // at b would leave a without its update for this frame.
  EXPECT_EQ(log, (Strings{"u d", "c d", "u b", "c b", "u a", "c a"}))
      << "no stop at the first met input, the destroyed one neither updated nor checked";
  // Four inputs were added, and the walk itself took the destroyed one off the list.
  EXPECT_EQ(action->inputs->size(), 3u);
  EXPECT_TRUE(action->fire);
  EXPECT_EQ(calls, 1) << "two inputs met, one call";
}

TEST_F(KtActionTest, ARepeatedCheckInAFrameRepeatsTheResultWithoutReadingOrCallingBack) {
  Strings fired;
  // Reads x inside the callback, where the values of the evaluating check are still present.
  auto action = make<KtActionAnalog>("look", KtActionAnalog::Callback([&](KtActionAnalog& a) {
                                       fired.push_back(std::to_string(a.get_x()));
                                     }));
  action->addInput(make<ScriptedAnalog>(2, 3));
  EXPECT_TRUE(action->check());
  EXPECT_EQ(action->get_x(), 2);
  EXPECT_EQ(action->get_y(), 3);
  // The same frame: one stored result and no second call, so one press never acts twice.
  EXPECT_TRUE(action->check());
  EXPECT_TRUE(action->fire);
  // Only the values are cleared by the repeat, while the result stays true. Code that needs x or y
  // has to read them after the first check of a frame; an absent value reads as 0 but prints as
  // null.
  EXPECT_EQ(action->get_x(), 0) << "a repeated check leaves the values absent";
  EXPECT_EQ(action->toString(), "KtAction(ANALOG) name:look x/y:null,null");
  // std::to_string writes six decimals, and the single entry shows that the second check did not
  // call back.
  EXPECT_EQ(fired, Strings{"2.000000"});
  // A frame event with the same millisecond stamp is the same frame.
  frame(0);
  action->check();
  EXPECT_EQ(fired.size(), 1u);
  // Now the stamp differs, so the next check evaluates again and calls back a second time.
  frame(17);
  action->check();
  EXPECT_EQ(fired.size(), 2u);
}

// Has no SetUp of its own, so the test can act between the start and the first frame.
class KtActionStartTest : public kite::testing::GameFixture {};

TEST_F(KtActionStartTest, ACheckAtTheStartingStampZeroReadsNoInput) {
  start();
  // Everything below depends on the stamp being 0, so the test stops here if it is not.
  ASSERT_EQ(KtG::game->_total, 0);
  Strings log;
  auto action = make<KtActionDigital>("go");
  action->addInput(make<ScriptedDigital>("a", &log));
  EXPECT_FALSE(action->check());
  EXPECT_TRUE(log.empty());
  // Any move off 0 is enough: after 5 ms the same action reads its input normally.
  frame(5);
  EXPECT_TRUE(action->check());
  EXPECT_EQ(log, (Strings{"u a", "c a"}));
}

TEST_F(KtActionTest, WithoutInputsAnActionIsOffAndItsValuesReadZero) {
  int calls = 0;
  auto digital =
      make<KtActionDigital>("d", KtActionDigital::Callback([&](KtActionDigital&) { ++calls; }));
  auto analog = make<KtActionAnalog>("a");
  EXPECT_FALSE(digital->check());
  EXPECT_FALSE(digital->fire);
  EXPECT_FALSE(analog->check());
  EXPECT_EQ(analog->get_x(), 0);
  EXPECT_EQ(analog->get_y(), 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(KtActionTest, TheAnalogValueComesFromTheMetInputNearestTheListEnd) {
  struct Case {
    std::vector<std::pair<double, double>> inputs;  // first to last
    double x, y;
  };
  // In the last case the walk passes {0,0} as not met, then takes {0,6}, since one value other
  // than 0 suffices. {5,0} is met too, but as a later find it does not replace the values, so the
  // result is 0, 6 and not 5, 0 or 5, 6.
  const Case cases[] = {
      {{{1, 2}, {3, 4}}, 3, 4},
      {{{1, 2}, {0, 0}}, 1, 2},  // the last one is not met
      {{{0, 0}, {0, 0}}, 0, 0},
      {{{5, 0}, {0, 6}, {0, 0}}, 0, 6},
  };
  for (const Case& c : cases) {
    auto action = make<KtActionAnalog>("look");
    for (auto [vx, vy] : c.inputs) action->addInput(make<ScriptedAnalog>(vx, vy));
    // Gives each case a new frame stamp before its action is evaluated.
    frame(17);
    action->update();
    EXPECT_EQ(action->get_x(), c.x) << c.inputs.size();
    EXPECT_EQ(action->get_y(), c.y) << c.inputs.size();
  }
}

TEST_F(KtActionTest, InputsAreHeldOnceAndRemovingMayDestroyAnInputNotHeld) {
  auto action = make<KtActionDigital>("go");
  auto a = input("a"), b = input("b");
  // Adding a twice leaves one entry, so with b the list has two.
  action->addInput(a).addInput(a).addInput(b);
  EXPECT_EQ(action->inputs->size(), 2u);
  EXPECT_TRUE(action->checkExists(a));
  // A different input with the same name is not found, as the comparison is by identity.
  EXPECT_FALSE(action->checkExists(input("a")));
  // Unlike removal from an action set, this does not destroy unless asked to.
  action->removeInput(a);
  EXPECT_EQ(action->inputs->size(), 1u);
  EXPECT_FALSE(a->destroyed);
  auto stranger = input("s");
  // The destroy flag applies even to an input that is not on the list: the list keeps its one
  // entry, yet the stranger is destroyed.
  action->removeInput(stranger, true);
  EXPECT_EQ(action->inputs->size(), 1u);
  EXPECT_TRUE(stranger->destroyed);
  // Takes the inputs still held down with it and lets go of the callback, along with anything it
  // captured.
  action->destroy();
  EXPECT_FALSE(action->inputs);
  EXPECT_TRUE(b->destroyed);
  EXPECT_FALSE(action->callback);
}

TEST(KtAction, MatchesByNameAndSteamHandleAndPrintsItsKind) {
  auto digital = make<KtActionDigital>("go");
  auto analog = make<KtActionAnalog>("go");
  // The kind plays no part in a match: a digital and an analog action with equal names and handles
  // are a pair.
  EXPECT_TRUE(digital->match(*analog));
  analog->steamHandle = 4;
  // The names are still equal, but handle 4 against the default -1 is enough to fail.
  EXPECT_FALSE(digital->match(*analog));
  EXPECT_FALSE(digital->match(*make<KtActionDigital>("Go")));
  EXPECT_EQ(digital->toString(), "KtAction(DIGITAL) name:go");
  // Only x is set, so the text shows 1.5 beside null: each value is absent or present on its own.
  analog->_x = 1.5;
  EXPECT_EQ(analog->toString(), "KtAction(ANALOG) name:go x/y:1.5,null");
}

}  // namespace
}  // namespace kite::input::actions
