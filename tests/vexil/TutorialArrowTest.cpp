// The tutorials' pointer (placed by direction or against a rectangle, bouncing in whole
// pixels, every show bouncing) and the dimming background with its soft hole.
#include "vexil/tutorials/TutorialArrow.h"

#include <gtest/gtest.h>

#include "kite/animation/KtAnimationController.h"
#include "kite/tweens/KtTween.h"
#include "vexil/ScreenFixture.h"
#include "vexil/tutorials/TutorialBackground.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::geom::Rectangle;

class TutorialArrowTest : public testing::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // A four-frame strip of 48-pixel frames: 24 pixels on a 600-pixel-tall screen.
    auto strip = make<vellum::display::BitmapData>(192, 48, true, 0xFFF0C040u);
    _library->entries["assets/gfx/_hd/ui/doodads/tutorial_arrow.png"] = {
        "IMAGE", strip->encode(strip->rect()), ""};
    open(make<VEXILState>());
  }
  // Steps the game by `seconds` in 1/60 s frames.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame(17);
  }
};

TEST_F(TutorialArrowTest, ShowPlacesTheTipAndBouncesAwayAndBackInWholePixels) {
  auto arrow = make<TutorialArrow>(0.0, 0.0);
  ASSERT_EQ(arrow->get_width(), 24);
  struct Case {
    const char* dir;
    double restX, restY;  // top-left at rest
    int32_t h, v;         // away from the target
    int32_t frame;
  };
  const Case cases[] = {{"up", 88, 200, 0, 1, 0},
                        {"down", 88, 176, 0, -1, 1},
                        {"left", 100, 188, 1, 0, 2},
                        {"right", 76, 188, -1, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    arrow->hide();
    arrow->show(100, 200, c.dir);
    EXPECT_TRUE(arrow->visible);
    EXPECT_TRUE(arrow->bouncing);
    EXPECT_EQ(arrow->base_x, c.restX);
    EXPECT_EQ(arrow->base_y, c.restY);
    EXPECT_EQ(arrow->h, c.h);
    EXPECT_EQ(arrow->v, c.v);
    EXPECT_EQ(arrow->animation->frameIndex, c.frame);
    // Starts 20 pixels away (800 x 600) on the side opposite the pointing direction.
    EXPECT_EQ(arrow->x, c.restX + 20 * c.h);
    EXPECT_EQ(arrow->y, c.restY + 20 * c.v);
    ASSERT_TRUE(arrow->curr_tween);
  }
  // Half a second later it rests against the target, then swings back out.
  run(0.5);
  EXPECT_EQ(arrow->x, 76);
  EXPECT_EQ(arrow->y, 188);
  run(0.25);
  EXPECT_LT(arrow->x, 76);
  EXPECT_GT(arrow->x, 56);
  EXPECT_EQ(arrow->x, std::trunc(arrow->x));
  arrow->destroy();
}

TEST_F(TutorialArrowTest, AgainstARectangleTheArrowStandsAtItsSideWhateverThePoint) {
  auto arrow = make<TutorialArrow>(0.0, 0.0);
  const Rectangle r(300, 100, 60, 40);
  struct Case {
    const char* dir;
    double x, y;
  };
  // "right" ends at the left edge, "up" hangs below, "down" stands above, "left" to the right.
  const Case cases[] = {{"right", 276, 108}, {"up", 318, 140}, {"down", 318, 76}, {"left", 360, 108}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    arrow->show(5, 5, c.dir, r);
    EXPECT_EQ(arrow->base_x, c.x);
    EXPECT_EQ(arrow->base_y, c.y);
  }
  arrow->destroy();
}

TEST_F(TutorialArrowTest, AnUnknownDirectionLeavesARunningBounceAlone) {
  auto arrow = make<TutorialArrow>(0.0, 0.0);
  arrow->show(100, 200, "up");
  const auto tween = arrow->curr_tween;
  run(0.1);
  for (const char* dir : {"Up", "sideways", ""}) {
    SCOPED_TRACE(dir);
    const double x = arrow->x, y = arrow->y;
    arrow->show(400, 400, dir);
    EXPECT_EQ(arrow->curr_tween, tween);
    EXPECT_EQ(arrow->x, x);
    EXPECT_EQ(arrow->y, y);
    EXPECT_EQ(arrow->base_y, 200);
  }
  run(0.1);
  EXPECT_LT(arrow->y, 220);  // still moving towards the rest position
  // A hidden arrow shown with a wrong word stays hidden.
  arrow->hide();
  arrow->show(100, 200, "UP");
  EXPECT_FALSE(arrow->visible);
  EXPECT_FALSE(arrow->bouncing);
  arrow->destroy();
}

TEST_F(TutorialArrowTest, WholePixelPropertiesTruncateTowardZero) {
  auto arrow = make<TutorialArrow>(-1.5, 2.9);
  EXPECT_EQ(arrow->x, -1);
  EXPECT_EQ(arrow->y, 2);
  arrow->set_x_int(-1.5);
  arrow->set_y_int(7.99);
  EXPECT_EQ(arrow->x, -1);
  EXPECT_EQ(arrow->get_x_int(), -1);
  EXPECT_EQ(arrow->y, 7);
  arrow->destroy();
}

TEST_F(TutorialArrowTest, HideWithoutATweenOnlyHidesAndResets) {
  auto arrow = make<TutorialArrow>(10.0, 20.0);
  arrow->flip = false;
  arrow->h = 1;
  arrow->hide();
  EXPECT_FALSE(arrow->visible);
  EXPECT_TRUE(arrow->flip);
  EXPECT_EQ(arrow->h, 0);
  EXPECT_EQ(arrow->v, 0);
  EXPECT_FALSE(arrow->curr_tween);
  EXPECT_EQ(arrow->x, 10);
  EXPECT_EQ(arrow->y, 20);
  arrow->destroy();
}

TEST_F(TutorialArrowTest, TwoShowsInARowBothBounceAndHideStopsTheTween) {
  auto arrow = make<TutorialArrow>(0.0, 0.0);
  arrow->show(100, 200, "up");
  arrow->show(300, 300, "left");
  // The second show starts 20 pixels out as well: it does not stand still.
  EXPECT_EQ(arrow->x, 320);
  EXPECT_EQ(arrow->y, 288);
  run(0.25);
  EXPECT_LT(arrow->x, 320);
  EXPECT_GT(arrow->x, 300);
  auto tween = arrow->curr_tween;
  arrow->hide();
  const double x = arrow->x;
  run(0.25);
  EXPECT_EQ(arrow->x, x);
  EXPECT_FALSE(arrow->curr_tween);
  arrow->destroy();
}

// ---- the background

class TutorialBackgroundTest : public testing::ScreenFixture {};

std::vector<Rectangle> pieces(const TutorialBackground& b) {
  std::vector<Rectangle> out;
  for (const auto& c : b.children) out.push_back(c->rect);
  return out;
}

TEST_F(TutorialBackgroundTest, AColourAloneCoversTheScreenFlat) {
  auto b = make<TutorialBackground>(0xff000000u);
  EXPECT_EQ(b->rect, Rectangle(0, 0, 800, 600));
  EXPECT_FALSE(b->hasHole());
  ASSERT_TRUE(b->sprite);
  // The shared 1 x 1 graphic stretched over the rectangle.
  EXPECT_EQ(b->sprite->get_pixels()->width(), 1);
  EXPECT_EQ(b->sprite->get_width(), 800);
  EXPECT_EQ(b->sprite->get_height(), 600);
  b->destroy();
}

TEST_F(TutorialBackgroundTest, HolesSubdivideIntoTheClampedPiecesInOrder) {
  struct Case {
    const char* name;
    Rectangle hole;
    std::vector<Rectangle> want;  // top, bottom, left, right, hole; dropped ones absent
  };
  const std::vector<Case> cases = {
      {"inside",
       Rectangle(100, 100, 50, 40),
       {Rectangle(0, 0, 800, 100), Rectangle(0, 140, 800, 460), Rectangle(0, 100, 100, 40),
        Rectangle(150, 100, 650, 40), Rectangle(100, 100, 50, 40)}},
      {"past the top left",
       Rectangle(-10, -10, 50, 40),
       {Rectangle(0, 30, 800, 570), Rectangle(40, 0, 760, 30), Rectangle(0, 0, 40, 30)}},
      {"past the right edge",
       Rectangle(780, 100, 50, 40),
       {Rectangle(0, 0, 800, 100), Rectangle(0, 140, 800, 460), Rectangle(0, 100, 780, 40),
        Rectangle(780, 100, 20, 40)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = make<TutorialBackground>(0xff000000u);
    b->punchHole(c.hole);
    EXPECT_TRUE(b->hasHole());
    EXPECT_EQ(pieces(*b), c.want);
    EXPECT_FALSE(b->sprite);
    ASSERT_FALSE(b->children.empty());
    // Only the last piece is soft; the flat ones each keep their fill.
    for (size_t i = 0; i + 1 < b->children.size(); ++i) EXPECT_TRUE(b->children[i]->sprite);
    EXPECT_TRUE(b->children.back()->soft);
    EXPECT_EQ(b->get_members()->size(), b->children.size());
    b->destroy();
  }
}

TEST_F(TutorialBackgroundTest, TheSoftPieceIsClearInTheMiddleAndOpaqueAtItsRim) {
  auto rect = make<vellum::display::BitmapData>(64, 64, true, 0u);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const bool middle = x >= 16 && x < 48 && y >= 16 && y < 48;
      rect->setPixel32(x, y, middle ? 0xFFFFFFFFu : 0x00FFFFFFu);
    }
  _library->entries["assets/gfx/_hd/ui/doodads/white_rectangle_soft.png"] = {
      "IMAGE", rect->encode(rect->rect()), ""};
  auto b = make<TutorialBackground>(0xff102030u, Rectangle(100, 100, 100, 80), true);
  ASSERT_EQ(b->get_members()->size(), 1u);
  auto piece = vellum::core::cast<kite::KtSprite>((*b->get_members())[0]);
  ASSERT_TRUE(piece);
  const auto& px = piece->get_pixels();
  ASSERT_TRUE(px);
  EXPECT_EQ(px->width(), 100);
  EXPECT_EQ(px->height(), 80);
  EXPECT_EQ(px->getPixel32(50, 40), 0x00102030u);
  EXPECT_EQ(px->getPixel32(0, 0), 0xff102030u);
  EXPECT_FALSE(b->sprite);
  b->destroy();
}

TEST_F(TutorialBackgroundTest, ALaterHoleGoesToThePieceThatHoldsItOrNowhere) {
  auto b = make<TutorialBackground>(0xff000000u);
  b->punchHole(Rectangle(300, 200, 100, 100));
  const auto first = pieces(*b);
  // Wholly inside the left piece (0, 200, 300, 100): only that piece subdivides.
  b->punchHole(Rectangle(50, 220, 40, 20));
  EXPECT_EQ(pieces(*b), first);
  EXPECT_TRUE(b->children[2]->hasHole());
  EXPECT_EQ(pieces(*b->children[2]).size(), 5u);
  // Across the left piece and the hole piece: nothing changes.
  b->punchHole(Rectangle(280, 220, 40, 20));
  for (size_t i = 0; i < b->children.size(); ++i) {
    if (i != 2) {
      EXPECT_FALSE(b->children[i]->hasHole());
    }
  }
  // Inside the soft hole piece: a soft piece is never cut again.
  b->punchHole(Rectangle(320, 220, 20, 20));
  EXPECT_FALSE(b->children[4]->hasHole());
  EXPECT_EQ(b->children[4]->get_members()->size(), 1u);
  b->destroy();
  EXPECT_TRUE(b->children.empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
