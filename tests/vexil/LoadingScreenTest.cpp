// The loading overlay on games of two heights: the backdrop over the whole game, the text's
// box and the size it asks for, both scaled to the height.
#include "vexil/ui/LoadingScreen.h"

#include <gtest/gtest.h>

#include "kite/GameFixture.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

class LoadingScreenTest : public kite::testing::GameFixture {};

TEST_F(LoadingScreenTest, TheTextAndBackdropScaleWithTheGamesHeight) {
  struct Case {
    int32_t width, height;
    double y;
    double textY, textWidth;
    int32_t size;
  };
  const Case cases[] = {
      {800, 600, 0, 300, 800, 28}, {1600, 1200, 0, 600, 1600, 56}, {800, 600, 10.6, 310, 800, 28}};
  for (const Case& c : cases) {
    stage->setStageSize(c.width, c.height);
    start();
    frame(0);
    auto overlay = make<LoadingScreen>(0.0, c.y);
    EXPECT_EQ(overlay->dark->x, 0);
    EXPECT_EQ(overlay->dark->y, 0);
    EXPECT_EQ(overlay->dark->get_width(), c.width);
    EXPECT_EQ(overlay->dark->get_height(), c.height);
    EXPECT_EQ(overlay->dark->get_pixels()->getPixel32(0, 0), 0xBB000000u);
    EXPECT_EQ(overlay->text->y, c.textY) << c.height << " " << c.y;
    EXPECT_EQ(overlay->text->get_fieldWidth(), c.textWidth);
    EXPECT_EQ(overlay->text->get_size(), c.size);
    EXPECT_EQ(overlay->text->text, "Loading...");
    EXPECT_TRUE(overlay->text->get_bold());
    ASSERT_EQ(overlay->group->length, 2);
    EXPECT_EQ((*overlay->group->members)[0], overlay->dark) << "the text over the backdrop";
    overlay->destroy();
    game->get_parent()->removeChild(game);
    game = nullptr;
    resetHub();
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
