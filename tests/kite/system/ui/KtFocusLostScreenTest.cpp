/*
 * Checks an overlay that darkens the stage and draws a triangle in its middle, by reading back its
 * drawing commands instead of pixels. The screen draws itself to the stage's size when it is made,
 * so the stage is sized first. A second test covers its starting state and its shift in draw().
 */
#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/math/KtPoint.h"
#include "kite/system/ui/KtFocusLostScreen.h"

namespace kite::testing {
namespace {

using kite::system::ui::KtFocusLostScreen;
using vellum::display::Graphics;

class KtFocusLostScreenTest : public GameFixture {
 protected:
  // The corners of the triangle: the pen moves of the second fill.
  std::vector<std::pair<double, double>> triangle(const KtFocusLostScreen& screen) {
    std::vector<std::pair<double, double>> points;
    // Commands are kept only while this count is exactly 2, which leaves out the first fill and
    // whatever a third one would add.
    int fills = 0;
    for (const auto& c : screen.get_graphics()->commands()) {
      if (std::holds_alternative<Graphics::BeginFill>(c)) ++fills;
      if (fills != 2) continue;
      if (auto* m = std::get_if<Graphics::MoveTo>(&c)) points.emplace_back(m->x, m->y);
      if (auto* l = std::get_if<Graphics::LineTo>(&c)) points.emplace_back(l->x, l->y);
    }
    return points;
  }
};

TEST_F(KtFocusLostScreenTest, TriangleFollowsTheStageSize) {
  using Points = std::vector<std::pair<double, double>>;
  struct Case {
    int32_t w, h;
    Points corners;
  };
  // The corners lie a sixth of the shorter side from the middle: for 300 x 900 that is 50 around
  // (150, 450). The odd 801 x 601 gives the same corners as 800 x 600, so fractions are dropped.
  // The fourth point closes the outline.
  const Case cases[] = {
      {800, 600, {{300, 200}, {500, 300}, {300, 400}, {300, 200}}},
      {801, 601, {{300, 200}, {500, 300}, {300, 400}, {300, 200}}},
      {300, 900, {{100, 400}, {200, 450}, {100, 500}, {100, 400}}},
  };
  for (const auto& c : cases) {
    stage->setStageSize(c.w, c.h);
    auto screen = vellum::core::make<KtFocusLostScreen>();
    EXPECT_EQ(triangle(*screen), c.corners) << c.w << "x" << c.h;
    const Graphics::DrawRect* dark = nullptr;
    for (const auto& cmd : screen->get_graphics()->commands())
      if (!dark) dark = std::get_if<Graphics::DrawRect>(&cmd);
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->x, 0);
    EXPECT_EQ(dark->width, c.w);
    EXPECT_EQ(dark->height, c.h);
  }
}

TEST_F(KtFocusLostScreenTest, StartsHiddenWithTheSmallLogoAndFollowsTheOffset) {
  auto screen = vellum::core::make<KtFocusLostScreen>();
  EXPECT_FALSE(screen->get_visible());
  ASSERT_NE(screen->logo(), nullptr);
  EXPECT_EQ(screen->logo()->get_scaleX(), 0.2);
  EXPECT_EQ(screen->logo()->get_x(), 5);
  EXPECT_NEAR(screen->logo()->get_alpha(), 0.35, 1e-9);
  // draw() applies the negated offset, so 40 puts the screen at -40.
  KtG::scaleMode->offset->set(40, 0);
  screen->draw();
  EXPECT_EQ(screen->get_x(), -40);
  EXPECT_EQ(screen->get_y(), 0);
}

}  // namespace
}  // namespace kite::testing
