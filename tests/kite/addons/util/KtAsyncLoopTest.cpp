/*
 * Checks a loop that spreads a fixed number of callback calls over the sprite updates that follow
 * its start. The tests count the calls made in each update and compare them with the expected
 * slices. They also cover updates before the start and after the end, a second start and
 * destruction.
 */
#include "kite/addons/util/KtAsyncLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace kite::addons::util {
namespace {

using vellum::core::make;

TEST(KtAsyncLoop, CallsItsSlicesAfterTheStartAndFinishesInTheUpdateOfTheLastCall) {
  struct Case {
    int32_t iterations, perUpdate;
    std::vector<int> calls;  // calls in each update after the start
  };
  // Ten calls at three an update run as 3, 3, 3 and 1. With no iterations, one update is still
  // needed to finish.
  const Case cases[] = {{10, 3, {3, 3, 3, 1}}, {0, 1, {0}}, {3, 1, {1, 1, 1}}, {5, 100, {5}}};
  for (const auto& c : cases) {
    int count = 0;
    auto loop = make<KtAsyncLoop>(c.iterations, vellum::core::Callable<void()>([&] { ++count; }),
                                  c.perUpdate);
    EXPECT_FALSE(loop->visible) << "never drawn";
    loop->update(0.1);
    EXPECT_EQ(count, 0) << "nothing before the start";
    EXPECT_EQ(loop->_curIndex, 0);
    loop->start();
    for (size_t u = 0; u < c.calls.size(); ++u) {
      const int before = count;
      EXPECT_FALSE(loop->finished) << c.iterations << " update " << u;
      loop->update(0.1);
      EXPECT_EQ(count - before, c.calls[u]) << c.iterations << " update " << u;
    }
    EXPECT_TRUE(loop->finished) << c.iterations;
    loop->update(0.1);
    loop->start();
    loop->update(0.1);
    EXPECT_EQ(count, c.iterations) << "a finished loop stays finished";
  }
}

TEST(KtAsyncLoop, AStartWhileRunningKeepsItsPlaceAndDestroyDropsTheCallback) {
  int count = 0;
  auto loop = make<KtAsyncLoop>(4, vellum::core::Callable<void()>([&] { ++count; }), 1);
  loop->start();
  loop->update(0.1);
  loop->update(0.1);
  loop->start();
  // Two updates made two calls, and the second start must not set the index back to 0.
  EXPECT_EQ(loop->_curIndex, 2);
  loop->destroy();
  EXPECT_FALSE(loop->_callback);
  EXPECT_TRUE(loop->started) << "a destroyed loop still reports started";
}

}  // namespace
}  // namespace kite::addons::util
