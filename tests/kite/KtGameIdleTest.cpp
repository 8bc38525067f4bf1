// Idle frames of a running game must not touch the heap. Including CountingAllocator.h here
// replaces the global operator new and delete of the whole test binary; the count is read
// around the frames measured.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "../../tools/display-demo/ButtonsScene.h"
#include "CountingAllocator.h"
#include "kite/GameFixture.h"

namespace kite::testing {
namespace {

class KtGameIdleTest : public GameFixture {
 protected:
  // One update period a frame: 17, 17, 16 ms, so each frame runs one step and one draw.
  void idleFrame() {
    static const int64_t periods[] = {17, 17, 16};
    frame(periods[_frame++ % 3]);
  }
  uint64_t countOver(int frames) {
    countingAllocator::allocations = 0;
    countingAllocator::enabled = true;
    for (int i = 0; i < frames; ++i) idleFrame();
    countingAllocator::enabled = false;
    return countingAllocator::allocations.load();
  }

 private:
  int _frame = 0;
};

TEST_F(KtGameIdleTest, IdleFramesAllocateNothing) {
  start(&KtState::staticClass());
  // The first frames grow the reusable buffers.
  for (int i = 0; i < 120; ++i) idleFrame();
  EXPECT_EQ(countOver(100), 0u);
}

// The buttons scene with its bars filling every frame and the mouse resting on a button, in
// both render modes.
TEST_F(KtGameIdleTest, TheButtonsSceneAllocatesNothingInAFrame) {
  for (bool tile : {true, false}) {
    SCOPED_TRACE(tile ? "tile" : "blit");
    game = vellum::core::make<KtGame>(0, 0, &displayDemo::ButtonsState::staticClass(), 1.0, 60,
                                      60, true, false);
    KtG::renderTile = tile;
    KtG::renderBlit = !tile;
    vellum::Lib::get_current()->addChild(game);
    stage->setPointerPosition(60, 30);
    for (int i = 0; i < 120; ++i) idleFrame();
    auto scene = std::dynamic_pointer_cast<displayDemo::ButtonsState>(KtG::get_state());
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->bars.size(), 11u);
    const double before = scene->bars[0]->value;
    EXPECT_EQ(countOver(100), 0u);
    EXPECT_NE(scene->bars[0]->value, before) << "the bars moved meanwhile";
    game->get_parent()->removeChild(game);
    game = nullptr;
    resetHub();
  }
}

TEST_F(KtGameIdleTest, TheCounterSeesAllocations) {
  countingAllocator::allocations = 0;
  countingAllocator::enabled = true;
  auto* p = new int(1);
  countingAllocator::enabled = false;
  delete p;
  EXPECT_EQ(countingAllocator::allocations.load(), 1u);
}

}  // namespace
}  // namespace kite::testing
