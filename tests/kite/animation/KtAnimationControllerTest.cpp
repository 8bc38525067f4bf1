#include "kite/animation/KtAnimationController.h"

#include <gtest/gtest.h>

#include "kite/KtSprite.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/frames/KtFramesCollection.h"

namespace kite::animation {
namespace {

using vellum::core::make;

class KtAnimationControllerTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    KtG::renderTile = true;
    KtG::renderBlit = false;
  }
};

TEST_F(KtAnimationControllerTest, PrerotatedFramesFollowTheNearestAngle) {
  auto s = make<KtSprite>();
  s->loadRotatedGraphic(graphic(4, 4, "dot"), 36);
  ASSERT_EQ(s->numFrames, 36);
  struct Case {
    double angle;
    int32_t index;
  };
  const Case cases[] = {{14.9, 1}, {-5, 0}, {725, 1}, {355, 0}, {100, 10}, {-90, 27}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    s->set_angle(c.angle);
    EXPECT_EQ(s->animation->frameIndex, c.index);
    EXPECT_EQ(s->frame, s->frames->frames[c.index]);
  }
}

TEST_F(KtAnimationControllerTest, FrameIndexWithoutFramesIsKept) {
  auto s = make<KtSprite>();
  EXPECT_EQ(s->animation->set_frameIndex(3), -1);
  s->animation->destroy();
  s->animation->destroy();
  EXPECT_EQ(s->animation->set_frameIndex(1), -1);
}

}  // namespace
}  // namespace kite::animation
