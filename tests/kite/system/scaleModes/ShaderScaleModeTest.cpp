/*
 * Checks a scale mode that enlarges the game through a shader filter while the game itself stays
 * at scale one. Setters pass scale and strength to the mode's filter at once, but the shader gets
 * them when a drawn frame fires postDraw, to which activate() adds a listener. So the later tests
 * activate the mode, step frames with frame(17) and then read the uniforms, the display's change
 * mark or the composed pixels. The earlier ones need no frame and read the pointer multiplier,
 * sizes and offsets directly.
 */
#include "kite/system/scaleModes/ShaderScaleMode.h"

#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/math/KtPoint.h"
#include "kite/system/scaleModes/shaders/Bilinear.h"
#include "kite/system/scaleModes/shaders/Nearest.h"
#include "kite/system/scaleModes/shaders/ScaleShaderFilter.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/Shader.h"
#include "vellum/render/Compositor.h"

namespace kite::testing {
namespace {

using kite::system::scaleModes::ShaderScaleMode;
using kite::system::scaleModes::shaders::Bilinear;
using kite::system::scaleModes::shaders::Nearest;
using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

class ShaderScaleModeTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start(&LoggingState::staticClass());
  }
  // The signal may already have listeners of the running game, so tests compare this count before
  // and after instead of expecting a fixed number.
  size_t postDrawListeners() const { return KtG::signals->postDraw->handlers->size(); }
};

TEST_F(ShaderScaleModeTest, ConstructionAndSelectors) {
  auto mode = make<ShaderScaleMode>(1);
  EXPECT_EQ(mode->scaleX, 1);
  EXPECT_EQ(mode->scaleY, 1);
  EXPECT_EQ(mode->strength, 1);
  ASSERT_NE(mode->filter, nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Bilinear>(mode->filter->shader), nullptr);
  EXPECT_EQ(mode->filter->scaleX, 1);
  EXPECT_EQ(mode->filter->scaleY, 1);
  EXPECT_EQ(mode->filter->strength, 1);
  EXPECT_EQ(mode->filter->resolution, nullptr);
  EXPECT_TRUE(mode->filters->empty());
  EXPECT_EQ(mode->pointerMultiplier->x, 1);
  EXPECT_EQ(mode->pointerMultiplier->y, 1);

  // Cleared first, so that the check below proves the constructor itself switches filters back on.
  game->filtersEnabled = false;
  auto nearest = make<ShaderScaleMode>(0.0, 3, 2);  // a whole number as a float counts
  EXPECT_TRUE(game->filtersEnabled);
  EXPECT_NE(std::dynamic_pointer_cast<Nearest>(nearest->filter->shader), nullptr);
  EXPECT_EQ(nearest->filter->scaleX, 3);
  // A shader object is taken as it is: the filter holds the same pointer, not a copy.
  auto own = make<vellum::display::Shader>();
  EXPECT_EQ(make<ShaderScaleMode>(own)->filter->shader, own);

  // None of these is a whole number or a shader, and each must fail with the same cast error
  // instead of being converted: "1" does not pass for 1, nor true for 1.
  for (const Dynamic& bad : {Dynamic(1.5), Dynamic("1"), Dynamic(), Dynamic(true),
                             Dynamic(make<kite::math::KtPoint>())}) {
    SCOPED_TRACE(bad.toString());
    try {
      make<ShaderScaleMode>(bad);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "Invalid Cast");
    }
  }
  // 0 and 1 pick the built-in shaders. 2 is a whole number as well, but it picks none and throws.
  EXPECT_THROW(make<ShaderScaleMode>(2), Error);
  // The constructor needs a live game. This comes last because no mode can be built once the
  // pointer is cleared.
  KtG::game = nullptr;
  EXPECT_THROW(make<ShaderScaleMode>(1), vellum::core::NullReferenceError);
}

TEST_F(ShaderScaleModeTest, ScaleMovesThePointerAndTheFilter) {
  auto mode = make<ShaderScaleMode>(1);
  // Keeping the old point alive stops a new one from getting the same address, so the inequality
  // below really proves a replacement. Code that holds on to the old point does not see a new
  // scale.
  const auto before = mode->pointerMultiplier;
  mode->setScale(2, 4);
  EXPECT_NE(mode->pointerMultiplier, before) << "a new point";
  // The multiplier is the inverse of the scale, 1/2 and 1/4, while the filter takes the scale
  // itself.
  EXPECT_EQ(mode->pointerMultiplier->x, 0.5);
  EXPECT_EQ(mode->pointerMultiplier->y, 0.25);
  EXPECT_EQ(mode->filter->scaleX, 2);
  EXPECT_EQ(mode->filter->scaleY, 4);
  mode->setStrength(0.5);
  EXPECT_EQ(mode->strength, 0.5);
  EXPECT_EQ(mode->filter->strength, 0.5);
}

TEST_F(ShaderScaleModeTest, MeasureKeepsTheGameAtScaleOne) {
  KtG::initialWidth = 1920;
  KtG::initialHeight = 1080;
  KtG::initialZoom = 1;
  // 1440 / 1080 is 4/3, the factor from the 1920 x 1080 game to the 2560 x 1440 window. gameSize
  // still ends at the initial size and scale at 1, because the enlarging is left to the filter.
  auto mode = make<ShaderScaleMode>(1, 1440.0 / 1080, 1440.0 / 1080);
  // A stray position, to show that measuring puts the game back at 0.
  game->set_x(33);
  mode->onMeasure(2560, 1440);
  EXPECT_EQ(mode->gameSize->x, 1920);
  EXPECT_EQ(mode->gameSize->y, 1080);
  EXPECT_EQ(mode->deviceSize->x, 2560);
  EXPECT_EQ(mode->deviceSize->y, 1440);
  EXPECT_EQ(mode->scale->x, 1);
  EXPECT_EQ(mode->scale->y, 1);
  EXPECT_EQ(game->get_x(), 0);
  EXPECT_EQ(game->get_y(), 0);
}

TEST_F(ShaderScaleModeTest, VerticalOffsetFollowsTheHighestChild) {
  auto mode = make<ShaderScaleMode>(1, 1, 2);
  // The smallest y sits in the middle of the list, so taking the first or the last child would
  // fail.
  for (double y : {0.0, -10.0, -4.0}) {
    auto child = make<vellum::display::Sprite>();
    child->set_y(y);
    game->addChild(child);
  }
  mode->updateOffsetY();
  // offset takes the child's -10 unchanged; the pointer's share is reduced by the vertical scale,
  // -10 / 2 = -5.
  EXPECT_EQ(mode->pointerOffset->y, -5);
  EXPECT_EQ(mode->offset->y, -10);
  // The game's position follows offset, not pointerOffset.
  mode->updateGamePosition();
  EXPECT_EQ(game->get_y(), -10);

  // The scale step leaves both offsets alone.
  mode->updateScaleOffset();
  EXPECT_EQ(mode->pointerOffset->y, -5);
  EXPECT_EQ(mode->offset->y, -10);

  while (game->get_numChildren() > 0) game->removeChildAt(0);
  // Without children there is no highest one, so the offsets return to 0. setScale() refreshes
  // them by itself; updateOffsetY() is not called again here.
  mode->setScale(7, 3);
  EXPECT_EQ(mode->pointerOffset->y, 0);
  EXPECT_EQ(mode->offset->y, 0);
  EXPECT_EQ(mode->offset->x, 0);
}

TEST_F(ShaderScaleModeTest, ActivateAndDeactivate) {
  auto mode = make<ShaderScaleMode>(1);
  const size_t listeners = postDrawListeners();
  // Never activated: the list stays, the game gets an empty one, no listener to remove.
  mode->deactivate();
  EXPECT_TRUE(mode->filters->empty());
  EXPECT_EQ(postDrawListeners(), listeners);

  mode->activate();
  // A repeated call is not ignored: the list ends up with two entries, yet the listener is added
  // only once.
  mode->activate();
  ASSERT_EQ(mode->filters->size(), 2u);
  EXPECT_EQ((*mode->filters)[1], mode->filter);
  EXPECT_EQ(postDrawListeners(), listeners + 1);
  frame(17);
  EXPECT_EQ(game->get_filters(), mode->filters) << "the list itself, after a step";

  mode->deactivate();
  mode->deactivate();
  EXPECT_TRUE(mode->filters->empty());
  EXPECT_EQ(postDrawListeners(), listeners);
  // After a step the game has an empty list that is neither null nor the mode's own, so filling
  // the mode's list would not show up in it.
  frame(17);
  ASSERT_NE(game->get_filters(), nullptr);
  EXPECT_NE(game->get_filters(), mode->filters);
  EXPECT_TRUE(game->get_filters()->empty());
}

TEST_F(ShaderScaleModeTest, EveryDrawnFrameHandsTheUniformsOver) {
  auto mode = make<ShaderScaleMode>(1, 2, 3);
  mode->setStrength(0.25);
  auto shader = std::dynamic_pointer_cast<Bilinear>(mode->filter->shader);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->get_uScaleX(), 0) << "nothing handed over before a frame";
  mode->activate();
  frame(17);
  EXPECT_EQ(shader->get_uScaleX(), 2);
  EXPECT_EQ(shader->get_uScaleY(), 3);
  EXPECT_EQ(shader->get_uStrength(), 0.25);
  ASSERT_NE(mode->filter->resolution, nullptr);
  // Filter and shader share one list; the resolution is passed on by pointer.
  EXPECT_EQ(shader->get_uResolution(), mode->filter->resolution);
  EXPECT_EQ((*mode->filter->resolution)[0], stage->get_width());
  EXPECT_EQ((*mode->filter->resolution)[1], stage->get_height());
  const auto first = mode->filter->resolution;
  frame(17);
  EXPECT_NE(mode->filter->resolution, first) << "a new list every frame";

  // A shader of another kind is taken, but handing it the values fails.
  auto other = make<ShaderScaleMode>(make<vellum::display::Shader>());
  other->activate();
  try {
    // Called by hand instead of through frame(), so the error reaches this catch directly.
    other->postDraw();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Invalid Cast");
  }
  // Takes the failing listener off the signal, since a later postDraw would throw again.
  other->deactivate();
}

// A magnified window's frames compose only when something drawn changed: the steady frame
// marks nothing, a new scale or strength marks the frame it reaches the shader in.
TEST_F(ShaderScaleModeTest, OnlyAChangedValueMarksTheFrameChanged) {
  using vellum::display::DisplayChange;
  game->addChild(make<vellum::display::Bitmap>(make<vellum::display::BitmapData>(4, 3, false)));
  auto mode = make<ShaderScaleMode>(1, 2, 2);
  mode->activate();
  frame(17);
  EXPECT_TRUE(DisplayChange::marked()) << "the first magnified frame";
  // Runs one more frame on each call. The mark is cleared first, because one left over from an
  // earlier frame would read as a change.
  const auto steady = [&] {
    DisplayChange::clear();
    frame(17);
    return DisplayChange::marked();
  };
  EXPECT_FALSE(steady());
  EXPECT_FALSE(steady());
  // A new value costs one marked frame: the frame that carries 3 to the shader is marked, the next
  // one with the same 3 is not.
  mode->setScale(3, 3);
  EXPECT_TRUE(steady());
  EXPECT_FALSE(steady());
  mode->setStrength(0.5);
  EXPECT_TRUE(steady());
  EXPECT_FALSE(steady());
  mode->deactivate();
}

// The game's picture, magnified by the mode's filter when the stage is composed.
TEST_F(ShaderScaleModeTest, TheStageShowsTheGameMagnified) {
  // Twice the picture in both directions, so at scale 2 each source pixel fills a 2 x 2 block:
  // output columns 4 and 5 both show source column 2.
  stage->setStageSize(8, 6);
  auto pic = make<vellum::display::BitmapData>(4, 3, true, 0);
  // Red gives the column and blue the row, so each of the 12 pixels has its own colour and a
  // shifted or swapped lookup shows.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) pic->setPixel32(x, y, 0xFF000000u | (x * 60) << 16 | (y * 90));
  game->addChild(make<vellum::display::Bitmap>(pic));
  // 0 picks Nearest, which copies pixels without blending; that is why the result can be compared
  // exactly.
  auto mode = make<ShaderScaleMode>(0, 2, 2);
  mode->activate();
  frame(17);
  auto out = make<vellum::display::BitmapData>(8, 6, false, 0);
  vellum::render::Compositor compositor;
  compositor.renderStage(*stage, *out);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(out->getPixel32(x, y), pic->getPixel32(x / 2, y / 2)) << x << "," << y;
  mode->deactivate();
}

}  // namespace
}  // namespace kite::testing
