#include "vellum/filters/ShaderFilter.h"

#include <gtest/gtest.h>

#include <memory>

#include "vellum/display/Bitmap.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/render/Compositor.h"
#include "vellum/render/RenderTestUtil.h"
#include "vellum/render/ScaleShading.h"

using namespace rendertest;
using vellum::core::make;
using vellum::display::Bitmap;
using vellum::display::PixelRect;
using vellum::display::Shader;
using vellum::display::Sprite;
using vellum::display::Stage;
using vellum::filters::FilterList;
using vellum::filters::ShaderFilter;

namespace {

constexpr uint32_t BACK = 0xFF102030u;

// Doubles the picture from its top-left corner, as the scaling shaders do.
class Magnify : public Shader {
 public:
  void runPass(const BitmapData& image, const PixelRect& area, BitmapData& target, int32_t dx,
               int32_t dy) const override {
    vellum::render::ScaleShading::nearest(image, area, target, dx, dy, 2, 2);
  }
  bool stretchesToEdges() const override { return true; }
};

// The bilinear program at 4/3. Drawing `over`, it says what it samples and draws its pass
// straight over the frame, as the scaling shaders do; otherwise the compositor's layer takes
// the pass and is then blended in.
class Smooth : public Shader {
 public:
  void runPass(const BitmapData& image, const PixelRect& area, BitmapData& target, int32_t dx,
               int32_t dy) const override {
    vellum::render::ScaleShading::bilinear(image, area, target, dx, dy, S, S, 1);
  }
  bool stretchesToEdges() const override { return true; }
  PixelRect sampled(const PixelRect& area) const override {
    return over ? vellum::render::ScaleShading::sampled(area, S, S, 1) : area;
  }
  bool runPassOver(const BitmapData& image, const PixelRect& area, BitmapData& target, int32_t dx,
                   int32_t dy, const PixelRect& clip) const override {
    if (!over) return false;
    ++drawnOver;
    vellum::render::ScaleShading::bilinear(image, area, target, dx, dy, S, S, 1, &clip);
    return true;
  }

  static constexpr double S = 4.0 / 3;
  bool over = false;
  mutable int drawnOver = 0;
};

Ref<BitmapData> picture(int w, int h) {
  auto b = bitmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->setPixel32(x, y, 0xFF000000u | (x * 60 + 10) << 16 | y * 80);
  return b;
}

struct ShaderFilterTest : ::testing::Test {
  Ref<Stage> stage = make<Stage>(8, 6);
  Ref<BitmapData> frame = bitmap(8, 6, 0, false);
  Ref<BitmapData> pic = picture(4, 3);
  Ref<Sprite> holder = make<Sprite>();
  vellum::render::Compositor compositor;

  ShaderFilterTest() {
    stage->set_color(BACK & 0xFFFFFF);
    holder->addChild(make<Bitmap>(pic));
    stage->addChild(holder);
  }
  void filterWith(const Ref<Shader>& shader) {
    auto list = std::make_shared<FilterList>();
    list->push_back(make<ShaderFilter>(shader));
    holder->set_filters(list);
  }
  uint32_t at(int x, int y) const { return frame->getPixel32(x, y); }
};

}  // namespace

TEST_F(ShaderFilterTest, AMagnifyingPassFillsTheFrameFromThePicturesCorner) {
  filterWith(make<Magnify>());
  compositor.renderStage(*stage, *frame);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(at(x, y), pic->getPixel32(x / 2, y / 2)) << x << "," << y;

  // Moved right by 2: the image runs from there to the frame's edge, 6 wide.
  holder->set_x(2);
  compositor.renderStage(*stage, *frame);
  for (int y = 0; y < 6; ++y) {
    EXPECT_EQ(at(0, y), BACK);
    EXPECT_EQ(at(1, y), BACK);
    for (int x = 2; x < 8; ++x) ASSERT_EQ(at(x, y), pic->getPixel32((x - 2) / 2, y / 2));
  }

  // Partly above the frame: what lies above is magnified in.
  holder->set_x(0);
  holder->set_y(-1);
  compositor.renderStage(*stage, *frame);
  for (int y = 0; y < 5; ++y) ASSERT_EQ(at(0, y), pic->getPixel32(0, (y + 1) / 2)) << y;
}

TEST_F(ShaderFilterTest, WithoutAProgramThePictureStaysAsDrawn) {
  for (const Ref<Shader>& shader : {make<Shader>(), Ref<Shader>()}) {
    filterWith(shader);
    holder->set_x(1);
    compositor.renderStage(*stage, *frame);
    EXPECT_EQ(at(0, 0), BACK);
    EXPECT_EQ(at(1, 0), pic->getPixel32(0, 0));
    EXPECT_EQ(at(4, 2), pic->getPixel32(3, 2));
    EXPECT_EQ(at(5, 2), BACK);
    EXPECT_EQ(at(1, 3), BACK);
  }
  auto shader = make<Shader>();
  auto copy = std::dynamic_pointer_cast<ShaderFilter>(make<ShaderFilter>(shader)->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->shader, shader);
}

TEST_F(ShaderFilterTest, APassDrawnStraightOverTheFrameShowsWhatTheLayerShowed) {
  // A picture with clear and half-clear pixels over the stage's colour, at several places.
  stage = make<Stage>(64, 48);
  stage->set_color(BACK & 0xFFFFFF);
  stage->addChild(holder);
  auto pic40 = bitmap(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint32_t alpha = (x * 3 + y) % 7 == 0 ? 0u : (x + y) % 5 == 0 ? 0x80u : 0xFFu;
      pic40->setPixel32(x, y, alpha << 24 | (x * 6 + 1) << 16 | (y * 8 + 3) << 8 | (x ^ y));
    }
  holder->removeChildren();
  holder->addChild(make<Bitmap>(pic40));
  auto direct = make<Smooth>();
  direct->over = true;
  auto layered = make<Smooth>();
  struct Place {
    double x, y;
  };
  for (const Place at : {Place{0, 0}, Place{3, 2}, Place{-5, -3}, Place{30, 20}, Place{2.5, 1}}) {
    SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
    holder->set_x(at.x);
    holder->set_y(at.y);
    auto viaLayer = bitmap(64, 48, 0, false), straight = bitmap(64, 48, 0, false);
    filterWith(layered);
    compositor.renderStage(*stage, *viaLayer);
    filterWith(direct);
    const int before = direct->drawnOver;
    compositor.renderStage(*stage, *straight);
    EXPECT_EQ(direct->drawnOver, before + 1);
    int differ = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        differ += viaLayer->getPixel32(x, y) != straight->getPixel32(x, y);
    EXPECT_EQ(differ, 0);
  }
  EXPECT_EQ(layered->drawnOver, 0);
}

// A window-sized layer is kept from frame to frame and cleared for the next: a picture moved
// or taken away leaves nothing of itself behind, frame after frame, as a fresh compositor
// draws it.
TEST_F(ShaderFilterTest, AKeptLayerShowsNothingOfTheFrameBefore) {
  stage = make<Stage>(800, 600);
  stage->set_color(BACK & 0xFFFFFF);
  stage->addChild(holder);
  auto pic = bitmap(500, 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 500; ++x)
      pic->setPixel32(x, y, ((x / 9 + y / 7) % 5 == 0 ? 0x60000000u : 0xFF000000u) | (x * 97 + y));
  holder->removeChildren();
  // A clear backdrop holds the drawing's bounds, and so the layer's size, the same.
  holder->addChild(make<Bitmap>(bitmap(800, 600)));
  auto shown = make<Bitmap>(pic);
  holder->addChild(shown);
  auto smooth = make<Smooth>();
  smooth->over = true;
  filterWith(smooth);
  struct Step {
    double x, y;
    bool visible;
  };
  for (const Step step : {Step{0, 0, true}, Step{120, 70, true}, Step{-40, 10, true},
                          Step{0, 0, false}, Step{200, 150, true}}) {
    SCOPED_TRACE(::testing::Message() << step.x << "," << step.y << " " << step.visible);
    shown->set_x(step.x);
    shown->set_y(step.y);
    shown->set_visible(step.visible);
    auto kept = bitmap(800, 600, 0, false), fresh = bitmap(800, 600, 0, false);
    compositor.renderStage(*stage, *kept);
    vellum::render::Compositor().renderStage(*stage, *fresh);
    int differ = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) differ += kept->getPixel32(x, y) != fresh->getPixel32(x, y);
    EXPECT_EQ(differ, 0);
  }
}
