#include "vellum/render/Compositor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vellum/display/Bitmap.h"
#include "vellum/display/Blend.h"
#include "vellum/display/Shape.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/display/Tilesheet.h"
#include "vellum/filters/GlowFilter.h"
#include "vellum/render/RenderTestUtil.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFieldAutoSize.h"
#include "vellum/text/TextFormat.h"

using namespace vellum::render;
using namespace rendertest;
using vellum::core::make;
using vellum::display::Bitmap;
using vellum::display::Blend;
using vellum::display::BlendMode;
using vellum::display::DisplayObject;
using vellum::display::PixelSnapping;
using vellum::display::Shape;
using vellum::display::Sprite;
using vellum::display::Stage;
using vellum::display::Tilesheet;
using vellum::geom::ColorTransform;
using vellum::geom::Matrix;
using vellum::geom::Rectangle;

namespace {

constexpr uint32_t STAGE = 0x102030;
constexpr uint32_t BACK = 0xFF000000u | STAGE;

// Every pixel differs: x in red, y in green.
Ref<BitmapData> picture(int w, int h) {
  auto b = bitmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->setPixel32(x, y, 0xFF000000u | (x * 40 + 10) << 16 | (y * 40 + 10) << 8 | 0x99);
  return b;
}

Ref<Shape> box(double x, double y, double w, double h, uint32_t rgb, double alpha = 1) {
  auto s = make<Shape>();
  s->get_graphics()->beginFill(rgb, alpha);
  s->get_graphics()->drawRect(x, y, w, h);
  s->get_graphics()->endFill();
  return s;
}

struct CompositorTest : ::testing::Test {
  Ref<Stage> stage = make<Stage>(40, 30);
  Ref<BitmapData> frame = bitmap(40, 30, 0, false);
  Compositor compositor;

  CompositorTest() { stage->set_color(STAGE); }
  void render() { compositor.renderStage(*stage, *frame); }
  uint32_t at(int x, int y) const { return frame->getPixel32(x, y); }
  // The pixels outside [x0, x1) × [y0, y1) still show the stage.
  void expectStageOutside(int x0, int y0, int x1, int y1) {
    for (int y = 0; y < frame->height(); ++y)
      for (int x = 0; x < frame->width(); ++x)
        if (x < x0 || x >= x1 || y < y0 || y >= y1) {
          ASSERT_EQ(at(x, y), BACK) << x << "," << y;
        }
  }
};

TEST_F(CompositorTest, FilledRectanglesLandExactly) {
  auto s = make<Sprite>();
  s->get_graphics()->beginFill(0xFF8000);
  s->get_graphics()->drawRect(0, 0, 10, 8);
  s->set_x(5);
  s->set_y(6);
  stage->addChild(s);
  render();
  for (int y = 6; y < 14; ++y)
    for (int x = 5; x < 15; ++x) ASSERT_EQ(at(x, y), 0xFFFF8000u);
  expectStageOutside(5, 6, 15, 14);
  // Children draw over their parent's own drawing, in index order; invisible ones not at all.
  s->addChild(box(2, 2, 4, 4, 0x0000FF));
  s->addChild(box(4, 4, 4, 4, 0x00FF00));
  auto hidden = box(0, 0, 10, 8, 0xFFFFFF);
  hidden->set_visible(false);
  s->addChild(hidden);
  render();
  EXPECT_EQ(at(7, 8), 0xFF0000FFu);
  EXPECT_EQ(at(9, 10), 0xFF00FF00u);
  EXPECT_EQ(at(5, 6), 0xFFFF8000u);
}

// A bitmap under a turned and scaled parent: every pixel shows the texel its centre maps to.
TEST_F(CompositorTest, BitmapsFollowTheirParentsMatrix) {
  auto pic = picture(4, 3);
  auto parent = make<Sprite>();
  parent->set_x(20);
  parent->set_y(2);
  parent->set_rotation(90);
  auto child = make<Bitmap>(pic);
  child->set_x(1);
  child->set_y(2);
  child->set_scaleX(2);
  parent->addChild(child);
  stage->addChild(parent);
  render();
  Matrix inv = child->concatenatedMatrix();
  inv.invert();
  int shown = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const auto p = inv.transformPoint({x + 0.5, y + 0.5});
      const bool in = p.x >= 0 && p.x < 4 && p.y >= 0 && p.y < 3;
      ASSERT_EQ(at(x, y), in ? pic->getPixel32(int(p.x), int(p.y)) : BACK) << x << "," << y;
      shown += in;
    }
  EXPECT_EQ(shown, 24);  // 8 × 3 pixels, turned
}

// Pixel snapping: automatic snapping puts an unscaled, unturned bitmap on whole pixels; never
// leaves it where its centres fall.
TEST_F(CompositorTest, PixelSnapping) {
  auto pic = picture(3, 3);
  auto b = make<Bitmap>(pic, PixelSnapping::AUTO);
  b->set_x(4.6);
  b->set_y(5.2);
  stage->addChild(b);
  render();
  EXPECT_EQ(at(5, 5), pic->getPixel32(0, 0));  // 4.6 rounds to 5, 5.2 to 5
  expectStageOutside(5, 5, 8, 8);
  b->set_pixelSnapping(PixelSnapping::NEVER);
  b->set_x(4.4);
  render();
  // Centres 4.5 and 5.5 map to 0.1 and 0.3: pixel (4, 5) shows texel (0, 0).
  EXPECT_EQ(at(4, 5), pic->getPixel32(0, 0));
  EXPECT_EQ(at(6, 7), pic->getPixel32(2, 2));
  b->set_pixelSnapping(PixelSnapping::ALWAYS);
  b->set_scaleX(2);
  b->set_x(4.6);
  render();
  EXPECT_EQ(at(5, 5), pic->getPixel32(0, 0));
  EXPECT_EQ(at(6, 5), pic->getPixel32(0, 0));
  EXPECT_EQ(at(7, 5), pic->getPixel32(1, 0));
}

// Alpha and colour transforms concatenate down the tree and apply to the colour drawn.
TEST_F(CompositorTest, AlphaAndColourTransformsConcatenate) {
  auto parent = make<Sprite>();
  parent->setColorTransform(ColorTransform(0.5, 1, 1, 1, 0, 40, 0, 0));
  auto child = box(0, 0, 10, 10, 0xFF8000);
  child->set_alpha(0.5);
  parent->addChild(child);
  stage->addChild(parent);
  render();
  ColorTransform ct = child->colorTransform();
  ct.concat(parent->colorTransform());
  const uint32_t expect = Blend::pixel(BlendMode::Normal, BACK, ct.apply(0xFFFF8000u), true);
  EXPECT_TRUE(near(at(3, 3), expect, 1)) << std::hex << at(3, 3) << " " << expect;
  // Without a group, overlapping children each show through at the alpha they inherit.
  parent->setColorTransform(ColorTransform());
  parent->set_alpha(0.5);
  child->set_alpha(1);
  auto over = box(5, 5, 10, 10, 0x00FF00);
  parent->addChild(over);
  render();
  const uint32_t first = Blend::pixel(BlendMode::Normal, BACK, 0x80FF8000u, true);
  EXPECT_TRUE(near(at(7, 7), Blend::pixel(BlendMode::Normal, first, 0x8000FF00u, true), 1));
  // In layer mode the group is composed first, then drawn at its alpha.
  parent->set_blendMode(BlendMode::Layer);
  render();
  EXPECT_TRUE(near(at(7, 7), Blend::pixel(BlendMode::Normal, BACK, 0x8000FF00u, true), 1));
  EXPECT_TRUE(near(at(2, 2), first, 1));
  // Fully clear objects are not drawn at all.
  parent->set_alpha(0);
  render();
  expectStageOutside(0, 0, 0, 0);
}

// A scroll rectangle shows the part of the content it frames, at the object's position.
TEST_F(CompositorTest, ScrollRectClipsAndShifts) {
  auto pic = picture(6, 6);
  auto view = make<Sprite>();
  view->set_x(5);
  view->set_y(4);
  view->addChild(make<Bitmap>(pic));
  view->set_scrollRect(Rectangle(2, 1, 3, 4));
  stage->addChild(view);
  render();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) ASSERT_EQ(at(5 + x, 4 + y), pic->getPixel32(2 + x, 1 + y));
  expectStageOutside(5, 4, 8, 8);

  // Under a quarter-turned parent the framed part turns with it, and nothing else shows.
  auto turn = make<Sprite>();
  turn->set_rotation(90);
  turn->set_x(30);
  stage->removeChild(view);
  view->set_x(0);
  view->set_y(0);
  turn->addChild(view);
  stage->addChild(turn);
  render();
  // Content (2 + x, 1 + y) appears at (29 − y, 0 + x).
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) ASSERT_EQ(at(29 - y, x), pic->getPixel32(2 + x, 1 + y));
  expectStageOutside(26, 0, 30, 3);
}

// A blend mode on a leaf blends its drawing; on a container it blends the group, whose
// children first combine normally.
TEST_F(CompositorTest, BlendModesOnLeavesAndGroups) {
  auto below = box(0, 0, 20, 20, 0x80C0FF);
  stage->addChild(below);
  auto leaf = box(2, 2, 4, 4, 0xFF8040);
  leaf->set_blendMode(BlendMode::Multiply);
  stage->addChild(leaf);
  auto group = make<Sprite>();
  group->set_blendMode(BlendMode::Add);
  group->addChild(box(10, 10, 6, 6, 0x404040));
  group->addChild(box(12, 12, 10, 10, 0x202020));
  stage->addChild(group);
  render();
  EXPECT_EQ(at(3, 3), Blend::pixel(BlendMode::Multiply, 0xFF80C0FFu, 0xFFFF8040u, true));
  // Where the children overlap only the upper one adds.
  EXPECT_EQ(at(13, 13), Blend::pixel(BlendMode::Add, 0xFF80C0FFu, 0xFF202020u, true));
  EXPECT_EQ(at(11, 11), Blend::pixel(BlendMode::Add, 0xFF80C0FFu, 0xFF404040u, true));
  EXPECT_EQ(at(19, 19), Blend::pixel(BlendMode::Add, 0xFF80C0FFu, 0xFF202020u, true));
  EXPECT_EQ(at(21, 21), Blend::pixel(BlendMode::Add, BACK, 0xFF202020u, true));
}

// A filter works on the object drawn alone, beyond its own bounds, before it is blended back.
TEST_F(CompositorTest, FiltersApplyToTheObjectsLayer) {
  auto glow = vellum::core::make<vellum::filters::GlowFilter>(0x00FF00, 1, 6, 6, 2, 1);
  auto filters = std::make_shared<vellum::filters::FilterList>();
  filters->push_back(glow);
  auto s = box(15, 10, 8, 8, 0xFFFFFF);
  s->set_filters(filters);
  s->set_alpha(0.8);
  stage->addChild(s);
  render();
  // The same by hand: the object into a clear layer, the filter, the layer over the stage.
  auto layer = bitmap(40, 30);
  auto alone = box(15, 10, 8, 8, 0xFFFFFF);
  layer->draw(*alone);
  layer->applyFilter(*layer, layer->rect(), {0, 0}, *glow);
  auto expect = bitmap(40, 30, BACK, false);
  const ColorTransform ct(1, 1, 1, 0.8);
  expect->draw(*layer, nullptr, &ct);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(at(x, y), expect->getPixel32(x, y)) << x << "," << y;
  EXPECT_GT(greenOf(at(13, 14)), greenOf(BACK) + 20);  // the halo left of the box
  // The halo of an object just off the stage still reaches in.
  s->set_x(-25);
  render();
  EXPECT_GT(greenOf(at(0, 14)), greenOf(BACK));
  // Inside a group drawn through its own layer, a child's halo is not cut at the child's bounds.
  s->set_x(0);
  s->set_alpha(1);
  stage->removeChild(s);
  auto group = make<Sprite>();
  group->set_blendMode(BlendMode::Screen);
  group->addChild(s);
  stage->addChild(group);
  render();
  EXPECT_GT(greenOf(at(12, 14)), greenOf(BACK) + 20);
}

// BitmapData.draw of a display object is the compositor drawing it, with the draw's matrix in
// place of the object's own.
TEST_F(CompositorTest, DrawingAnObjectEqualsComposingIt) {
  auto tree = make<Sprite>();
  tree->get_graphics()->beginFill(0x336699);
  tree->get_graphics()->drawCircle(10, 10, 8);
  tree->get_graphics()->endFill();
  auto pic = picture(5, 5);
  auto b = make<Bitmap>(pic);
  b->set_x(20);
  b->set_y(3);
  b->set_rotation(30);
  b->set_alpha(0.7);
  tree->addChild(b);
  auto tiles = make<Sprite>();
  make<Tilesheet>(pic)->drawTiles(*tiles->get_graphics(),
                                  std::vector<double>{25, 15, 0, 0, 5, 5, 0.8, 0.6, -0.6, 0.8, 0.9},
                                  false, 0x38);
  tree->addChild(tiles);
  stage->addChild(tree);
  render();

  auto drawn = bitmap(40, 30, BACK, false);
  tree->set_x(100);  // the object's own matrix does not count in a draw
  tree->set_alpha(0.1);
  drawn->draw(*tree);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(drawn->getPixel32(x, y), at(x, y)) << x << "," << y;

  // A draw's matrix and clip.
  tree->set_x(3);
  tree->set_y(2);
  tree->set_alpha(1);
  render();
  drawn = bitmap(40, 30, BACK, false);
  const Matrix m(1, 0, 0, 1, 3, 2);
  const Rectangle clip(0, 0, 20, 30);
  drawn->draw(*tree, &m, nullptr, BlendMode::Normal, &clip);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(drawn->getPixel32(x, y), x < 20 ? at(x, y) : BACK) << x << "," << y;
  // The stage drawn into a bitmap is its tree, without its colour.
  auto grab = bitmap(40, 30, 0);
  grab->draw(*stage);
  EXPECT_EQ(grab->getPixel32(39, 29), 0u);
  EXPECT_EQ(grab->getPixel32(13, 12), at(13, 12));
}

// Text fields draw through the text renderer: in place when only moved, and otherwise alone
// at their size, then placed with their colour transform like a bitmap.
TEST_F(CompositorTest, TextFieldsDrawThroughTheTextRenderer) {
  auto field = make<vellum::text::TextField>();
  field->set_defaultTextFormat(make<vellum::text::TextFormat>("Kite Sans", 14.0, 0xFFFF00u));
  field->set_autoSize(vellum::text::TextFieldAutoSize::LEFT);
  field->set_text("Ember");
  field->set_x(3);
  field->set_y(4);
  stage->addChild(field);
  render();
  auto expect = bitmap(40, 30, BACK, false);
  field->drawTo(*expect, 3, 4);
  int lit = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      ASSERT_EQ(at(x, y), expect->getPixel32(x, y)) << x << "," << y;
      lit += at(x, y) != BACK;
    }
  EXPECT_GT(lit, 10);

  // At half alpha: the field drawn alone, then over the stage at that alpha.
  field->set_alpha(0.5);
  render();
  const double w = field->get_width(), h = field->get_height();
  auto alone = bitmap(int(std::ceil(w)), int(std::ceil(h)));
  field->drawTo(*alone, 0, 0);
  expect = bitmap(40, 30, BACK, false);
  const Matrix at34(1, 0, 0, 1, 3, 4);
  const ColorTransform half(1, 1, 1, 0.5);
  expect->draw(*alone, &at34, &half);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(at(x, y), expect->getPixel32(x, y)) << x << "," << y;

  // BitmapData.draw of a field with a matrix, as the engine's text sprites take their picture.
  auto picture = bitmap(40, 30, 0);
  const Matrix shift(1, 0, 0, 1, 2, 1);
  picture->draw(*field, &shift);
  auto direct = bitmap(40, 30, 0);
  field->drawTo(*direct, 2, 1);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(picture->getPixel32(x, y), direct->getPixel32(x, y));
}

}  // namespace

// A frame starting with an opaque rectangle over all of it skips filling the stage's colour,
// one over a part of it (a letterboxed camera's view) fills only the bars beside it; every
// other start fills it. Either way the frame's earlier contents never show.
TEST_F(CompositorTest, StageColourUnderAFullFrameBackdrop) {
  struct Case {
    const char* name;
    double x, y, w, h, alpha, scale;
    bool hole, hiddenFirst, multiply, wholeBackdrop;
    // A scroll rectangle on the camera, as an engine camera has (none when vw is 0).
    double vx = 0, vy = 0, vw = 0, vh = 0;
    // The camera's place, and whether the frame's first and last columns show the stage.
    double cx = 0;
    bool bars = false;
  };
  const Case cases[] = {
      {"a pixel past every edge", -1, -1, 42, 32, 1, 1, false, false, false, true},
      {"exactly the frame", 0, 0, 40, 30, 1, 1, false, false, false, true},
      {"half a pixel short", -1, -1, 40.5, 32, 1, 1, false, false, false, false},
      {"translucent", -1, -1, 42, 32, 0.5, 1, false, false, false, false},
      {"scaled to cover", -1, -1, 22, 17, 1, 2, false, false, false, true},
      {"scaled short", 0.25, -1, 21, 17, 1, 2, false, false, false, false},
      {"with a hole", -1, -1, 42, 32, 1, 1, true, false, false, false},
      {"after a hidden object", -1, -1, 42, 32, 1, 1, false, true, false, true},
      {"multiplied", -1, -1, 42, 32, 1, 1, false, false, true, false},
      {"through a view over the frame", 4, 4, 42, 32, 1, 1, false, false, false, true, 5, 5, 40,
       30},
      {"through a view a pixel short", 4, 4, 42, 32, 1, 1, false, false, false, false, 5, 5, 39,
       30},
      {"through a view scaled to cover", -1, -1, 22, 17, 1, 2, false, false, false, true, 0, 0,
       20, 15},
      {"through a letterboxed view", -1, -1, 42, 32, 1, 1, false, false, false, false, 0, 0, 24,
       30, 8, true},
      {"through a letterboxed view scaled", -1, -1, 22, 17, 1, 2, false, false, false, false, 2,
       0, 12, 15, 8.5, true},
      {"a backdrop short of both sides", 10.5, -1, 19, 32, 1, 1, false, false, false, false, 0, 0,
       0, 0, 0, true},
      {"a view outside the frame", -1, -1, 42, 32, 1, 1, false, false, false, false, 0, 0, 10, 30,
       45, true},
      {"translucent through a letterboxed view", -1, -1, 42, 32, 0.5, 1, false, false, false,
       false, 0, 0, 24, 30, 8, true},
  };
  constexpr uint32_t FILL = 0x4080C0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stage = make<Stage>(40, 30);
    stage->set_color(STAGE);
    auto camera = make<Sprite>();
    camera->set_scaleX(c.scale);
    camera->set_scaleY(c.scale);
    camera->set_x(c.cx);
    if (c.vw > 0) camera->set_scrollRect(Rectangle(c.vx, c.vy, c.vw, c.vh));
    if (c.hiddenFirst) {
      auto hidden = box(0, 0, 40, 30, 0xFFFFFF);
      hidden->set_visible(false);
      stage->addChild(hidden);
    }
    stage->addChild(camera);
    auto back = make<Shape>();
    back->get_graphics()->beginFill(FILL, c.alpha);
    back->get_graphics()->drawRect(c.x, c.y, c.w, c.h);
    if (c.hole) back->get_graphics()->drawRect(5, 5, 4, 4);
    back->get_graphics()->endFill();
    if (c.multiply) back->set_blendMode(BlendMode::Multiply);
    camera->addChild(back);
    camera->addChild(box(3, 3, 2, 2, 0xFF0000, 0.5));
    // Two earlier contents: the frames agree only if neither shows.
    std::vector<uint32_t> first;
    for (uint32_t before : {0x12345678u, 0xFFFFFFFFu}) {
      frame->fillRect(frame->rect(), before);
      render();
      std::vector<uint32_t> pixels(frame->data(), frame->data() + 40 * 30);
      if (first.empty()) {
        first = pixels;
      } else {
        ASSERT_EQ(pixels, first);
      }
    }
    if (c.wholeBackdrop) {
      EXPECT_EQ(at(0, 0), 0xFF000000u | FILL);
      EXPECT_EQ(at(39, 29), 0xFF000000u | FILL);
    }
    if (c.hole) {
      EXPECT_EQ(at(6, 6), BACK);
    }
    if (c.bars) {
      EXPECT_EQ(at(0, 0), BACK);
      EXPECT_EQ(at(39, 29), BACK);
    }
    if (c.bars && c.alpha == 1 && c.cx < 20) {
      EXPECT_EQ(at(20, 0), 0xFF000000u | FILL) << "the view's backdrop";
    }
  }
}
