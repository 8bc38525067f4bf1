/*
 * Checks the plain number tween, which eases from one value to another and passes each result to
 * an optional function. The manager is stepped directly with update(), so every expected value
 * follows from the elapsed time.
 */
#include "kite/tweens/misc/NumTween.h"

#include <gtest/gtest.h>

#include <vector>

#include "kite/tweens/KtEase.h"
#include "kite/tweens/KtTweenManager.h"

namespace kite::tweens::misc {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class NumTweenTest : public ::testing::Test {
 protected:
  void SetUp() override { KtTween::manager = manager; }
  void TearDown() override {
    manager->destroy();
    KtTween::manager = nullptr;
  }
  Ref<KtTweenManager> manager = make<KtTweenManager>();
};

TEST_F(NumTweenTest, HandsEachEasedValueToTheFunction) {
  std::vector<double> values;
  auto options = make<TweenOptions>();
  options->ease = &KtEase::quadOut;
  int done = 0;
  options->onComplete = [&](const Ref<KtTween>&) { ++done; };
  auto t = KtTween::num(10, 20, 1, options, [&](double v) { values.push_back(v); });
  EXPECT_TRUE(values.empty()) << "not called at the start";
  EXPECT_EQ(t->value, 10);
  ASSERT_EQ(manager->tweens().size(), 1u);
  for (int i = 0; i < 4; ++i) manager->update(0.25);
  // quadOut maps t to 1 - (1 - t)^2, so t = 0.25 gives 0.4375 and 10 + 10 * 0.4375 = 14.375.
  EXPECT_EQ(values, (std::vector<double>{14.375, 17.5, 19.375, 20}));
  EXPECT_EQ(t->value, 20);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(NumTweenTest, WithoutAFunctionOnlyTheValueMoves) {
  auto t = KtTween::num(0, -4, 2);
  manager->update(0.5);
  EXPECT_EQ(t->value, -1);
}

TEST_F(NumTweenTest, TheFunctionMayCancelItsTween) {
  // Declared before the tween is made because the lambda captures it by reference. It is assigned
  // by the time the first update calls the function; a call during creation would find it null.
  Ref<NumTween> t;
  int calls = 0;
  t = KtTween::num(0, 1, 1, nullptr, [&](double) {
    ++calls;
    t->cancel();
  });
  manager->update(0.25);
  manager->update(0.25);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(manager->tweens().empty());
}

}  // namespace
}  // namespace kite::tweens::misc
