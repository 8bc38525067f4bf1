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
