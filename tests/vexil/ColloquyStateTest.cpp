#include "vexil/app/ColloquyState.h"

#include <gtest/gtest.h>

namespace com::corvanta::vexil {
namespace {

class CountingController : public colloquy::Controller {
 public:
  colloquy::TreeState run() override {
    ++runs;
    return colloquy::TreeState::PAUSED;
  }
  int runs = 0;
};

TEST(ColloquyStateTest, ProgressShowsOnlyInAnOpenProgressPopup) {
  auto state = vellum::core::make<ColloquyState>();
  auto controller = vellum::core::make<CountingController>();
  state->mc = controller;
  state->updateProgress("Music", 1, 3, 1.0 / 3);
  EXPECT_EQ(state->progressPopup.text, "") << "no popup open: nothing shows";
  state->progressPopup.open = true;
  struct Case {
    int32_t done, total;
    double fraction;
    const char* percent;
  };
  const Case cases[] = {
      {1, 3, 1.0 / 3, "33%"}, {2, 3, 2.0 / 3, "66%"}, {0, 0, 0, "0%"}, {4, 4, 1, "100%"}};
  for (const auto& c : cases) {
    state->updateProgress("Music", c.done, c.total, c.fraction);
    EXPECT_EQ(state->progressPopup.percent, c.percent);
    EXPECT_EQ(state->progressPopup.text,
              "Music\n" + std::to_string(c.done) + " / " + std::to_string(c.total));
    EXPECT_EQ(state->progressPopup.bar, c.fraction);
  }
  state->proceed();
  EXPECT_EQ(controller->runs, 1);
  state->finishProgress();
  EXPECT_FALSE(state->progressPopup.open);
  EXPECT_EQ(controller->runs, 2);
}

}  // namespace
}  // namespace com::corvanta::vexil
