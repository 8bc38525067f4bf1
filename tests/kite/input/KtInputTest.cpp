/*
 * Checks the four-state input machine, in which press and release change the current state at once
 * and update, run once per step, ages the just states. A table lists start state, operation and
 * expected result, and one parameterised test runs each row and compares the read-outs with the
 * state reached. Two further tests chain the operations to show what a step sees of a long press,
 * a short tap and a repeated press.
 */
#include "kite/input/KtInput.h"

#include <gtest/gtest.h>

#include <ostream>

#include "vellum/core/Object.h"

namespace kite::input {
namespace {

using vellum::core::make;
using S = KtInputState;

// The values index the name array in the stream operator below, so both must keep the same order.
enum class Op { PRESS, RELEASE, UPDATE, RESET };

struct Transition {
  S last;
  S current;
  Op op;
  // The expected pair is given current first, the reverse of the starting pair above, where last
  // comes first. Swapping them in a row still compiles, because both have the same type.
  S expectedCurrent;
  S expectedLast;
};

// GoogleTest finds this operator by argument-dependent lookup and uses it to describe a failing
// row; without it the parameter would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const Transition& t) {
  static const char* OPS[] = {"press", "release", "update", "reset"};
  return out << OPS[static_cast<int>(t.op)] << " from last " << static_cast<int>(t.last)
             << " current " << static_cast<int>(t.current);
}

// Every row of the press/release table and of the update table, and reset from each state.
const Transition TABLE[] = {
    // press: last takes current; up states become just pressed, down states pressed.
    {S::RELEASED, S::JUST_RELEASED, Op::PRESS, S::JUST_PRESSED, S::JUST_RELEASED},
    {S::RELEASED, S::RELEASED, Op::PRESS, S::JUST_PRESSED, S::RELEASED},
    {S::PRESSED, S::PRESSED, Op::PRESS, S::PRESSED, S::PRESSED},
    {S::RELEASED, S::JUST_PRESSED, Op::PRESS, S::PRESSED, S::JUST_PRESSED},
    // release
    {S::PRESSED, S::JUST_RELEASED, Op::RELEASE, S::RELEASED, S::JUST_RELEASED},
    {S::RELEASED, S::RELEASED, Op::RELEASE, S::RELEASED, S::RELEASED},
    {S::PRESSED, S::PRESSED, Op::RELEASE, S::JUST_RELEASED, S::PRESSED},
    {S::RELEASED, S::JUST_PRESSED, Op::RELEASE, S::JUST_RELEASED, S::JUST_PRESSED},
    // update, last JUST_RELEASED
    {S::JUST_RELEASED, S::JUST_RELEASED, Op::UPDATE, S::RELEASED, S::RELEASED},
    {S::JUST_RELEASED, S::RELEASED, Op::UPDATE, S::RELEASED, S::RELEASED},
    {S::JUST_RELEASED, S::PRESSED, Op::UPDATE, S::PRESSED, S::PRESSED},
    {S::JUST_RELEASED, S::JUST_PRESSED, Op::UPDATE, S::JUST_PRESSED, S::JUST_PRESSED},
    // update, last JUST_PRESSED
    {S::JUST_PRESSED, S::JUST_RELEASED, Op::UPDATE, S::JUST_RELEASED, S::JUST_RELEASED},
    {S::JUST_PRESSED, S::RELEASED, Op::UPDATE, S::RELEASED, S::RELEASED},
    {S::JUST_PRESSED, S::PRESSED, Op::UPDATE, S::PRESSED, S::PRESSED},
    {S::JUST_PRESSED, S::JUST_PRESSED, Op::UPDATE, S::PRESSED, S::PRESSED},
    // update, last RELEASED or PRESSED: nothing decays
    {S::RELEASED, S::JUST_RELEASED, Op::UPDATE, S::JUST_RELEASED, S::JUST_RELEASED},
    {S::PRESSED, S::RELEASED, Op::UPDATE, S::RELEASED, S::RELEASED},
    {S::RELEASED, S::PRESSED, Op::UPDATE, S::PRESSED, S::PRESSED},
    {S::PRESSED, S::JUST_PRESSED, Op::UPDATE, S::JUST_PRESSED, S::JUST_PRESSED},
    {S::RELEASED, S::JUST_PRESSED, Op::UPDATE, S::JUST_PRESSED, S::JUST_PRESSED},
    {S::PRESSED, S::JUST_RELEASED, Op::UPDATE, S::JUST_RELEASED, S::JUST_RELEASED},
    // reset: no just-released step in between
    {S::JUST_PRESSED, S::JUST_PRESSED, Op::RESET, S::RELEASED, S::RELEASED},
    {S::PRESSED, S::PRESSED, Op::RESET, S::RELEASED, S::RELEASED},
    {S::PRESSED, S::JUST_RELEASED, Op::RESET, S::RELEASED, S::RELEASED},
};

class KtInputTransitionTest : public ::testing::TestWithParam<Transition> {};

TEST_P(KtInputTransitionTest, FollowsTheTablesAndTheReadOutsFollowTheState) {
  const Transition& t = GetParam();
  auto input = make<KtInput>(7);
  // The start state is written straight into the fields, so a row can begin from pairs that would
  // otherwise take several calls to reach.
  input->last = t.last;
  input->current = t.current;
  switch (t.op) {
    case Op::PRESS:
      input->press();
      break;
    case Op::RELEASE:
      input->release();
      break;
    case Op::UPDATE:
      input->update();
      break;
    case Op::RESET:
      input->reset();
      break;
  }
  EXPECT_EQ(input->current, t.expectedCurrent);
  EXPECT_EQ(input->last, t.expectedLast);
  EXPECT_EQ(input->ID, 7);

  // The read-outs and hasState answer for the state reached.
  S now = t.expectedCurrent;
  // Released and pressed are wide read-outs that include their just states: at JUST_PRESSED both
  // get_pressed and get_justPressed are true. Exactly one of released and pressed holds in each
  // state.
  bool up = now == S::RELEASED || now == S::JUST_RELEASED;
  EXPECT_EQ(input->get_justReleased(), now == S::JUST_RELEASED);
  EXPECT_EQ(input->get_released(), up);
  EXPECT_EQ(input->get_pressed(), !up);
  EXPECT_EQ(input->get_justPressed(), now == S::JUST_PRESSED);
  EXPECT_EQ(input->hasState(S::JUST_RELEASED), input->get_justReleased());
  EXPECT_EQ(input->hasState(S::RELEASED), input->get_released());
  EXPECT_EQ(input->hasState(S::PRESSED), input->get_pressed());
  EXPECT_EQ(input->hasState(S::JUST_PRESSED), input->get_justPressed());
}

INSTANTIATE_TEST_SUITE_P(FourStates, KtInputTransitionTest, ::testing::ValuesIn(TABLE));

TEST(KtInputTest, AStepCycleSeesEachJustStateForExactlyOneStep) {
  auto input = make<KtInput>(65);
  EXPECT_TRUE(input->get_released());
  EXPECT_FALSE(input->get_pressed() || input->get_justPressed() || input->get_justReleased());

  // Press leaves last at RELEASED, so the first update does not age the state and only copies
  // JUST_PRESSED into last. The second update finds both fields at JUST_PRESSED and moves on to
  // PRESSED. Release runs through the same two updates.
  input->press();  // between step k-1 and k
  input->update();
  EXPECT_TRUE(input->get_justPressed());
  input->update();
  EXPECT_TRUE(input->get_pressed());
  EXPECT_FALSE(input->get_justPressed());
  input->release();
  input->update();
  EXPECT_TRUE(input->get_justReleased());
  input->update();
  EXPECT_EQ(input->current, S::RELEASED);
  EXPECT_FALSE(input->get_justReleased());
}

TEST(KtInputTest, ATapShorterThanAStepIsSeenOnlyAsJustReleased) {
  auto input = make<KtInput>();
  input->press();
  // Release overwrites JUST_PRESSED before an update has run, and only last still holds it. As
  // last is not JUST_RELEASED, the next update keeps the just-released state for one step.
  input->release();
  EXPECT_EQ(input->current, S::JUST_RELEASED);
  EXPECT_EQ(input->last, S::JUST_PRESSED);
  input->update();
  EXPECT_TRUE(input->get_justReleased());
  input->update();
  EXPECT_EQ(input->current, S::RELEASED);

  // Two key-downs within one step: the step sees pressed, never just pressed.
  input->press();
  // The second press finds the key already down and turns JUST_PRESSED into PRESSED before the
  // step can look.
  input->press();
  input->update();
  EXPECT_TRUE(input->get_pressed());
  EXPECT_FALSE(input->get_justPressed());
}

}  // namespace
}  // namespace kite::input
