/*
 * Pins the process-wide state of Lib: the current root with its stage, and the clock behind
 * getTimer. The tests end by putting that state back.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "vellum/Lib.h"
#include "vellum/core/Num.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"

using namespace vellum;

TEST(Lib, CurrentIsTheRootOnTheStage) {
  Lib::reset();
  auto current = Lib::get_current();
  ASSERT_NE(current->get_stage(), nullptr);
  EXPECT_EQ(current->get_stage(), Lib::get_stage().get());
  EXPECT_EQ(Lib::get_current(), current);
  Lib::reset();
  EXPECT_NE(Lib::get_current(), current);
  EXPECT_EQ(current->get_stage(), nullptr);
  Lib::reset();
}

TEST(Lib, TimerReadsTheSettableClockAndWraps) {
  int64_t now = 1000;
  Lib::setTimerSource([&now] { return now; });
  int32_t a = Lib::getTimer();
  now += 16;
  EXPECT_EQ(Lib::getTimer() - a, 16);

  // The timer keeps the low 32 bits of a 64-bit clock: 2^32 + 5 reads 5, and 2^31 reads INT32_MIN.
  now = (int64_t{1} << 32) + 5;
  EXPECT_EQ(Lib::getTimer(), 5);
  now = int64_t{1} << 31;
  int32_t before = Lib::getTimer();
  EXPECT_EQ(before, INT32_MIN);
  now += 3;  // the wrapping difference still gives the elapsed time
  EXPECT_EQ(core::Num::wrapSub(Lib::getTimer(), before), 3);

  // The source refers to the local `now`, so it must be dropped before the test returns.
  Lib::setTimerSource(nullptr);
  int32_t t0 = Lib::getTimer();
  EXPECT_GE(t0, 0);
  EXPECT_GE(Lib::getTimer(), t0);
}
