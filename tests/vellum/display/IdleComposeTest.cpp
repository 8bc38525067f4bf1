// The loop composes and presents only in frames in which something drawn changed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "loom/ui/Window.h"
#include "vellum/Lib.h"
#include "vellum/display/Application.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Shader.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/filters/BlurFilter.h"
#include "vellum/text/TextField.h"

using namespace vellum;
using core::make;
using core::Ref;

namespace {

class IdleComposeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Lib::reset();
    Lib::setTimerSource([] { return 0; });
    loom::app::Config config;
    config.fps = 60;
    loom::app::WindowConfig w;
    w.background = 0x336699;
    w.width = 64;
    w.height = 48;
    config.windows.push_back(w);
    app = make<display::Application>();
    app->create(config);
    stage = Lib::get_stage();
    box = make<display::Sprite>();
    box->get_graphics()->beginFill(0xFF0000);
    box->get_graphics()->drawRect(0, 0, 10, 10);
    stage->addChild(box);
    pixels = make<display::BitmapData>(4, 4, false, 0xFF00FF00u);
    bitmap = make<display::Bitmap>(pixels);
    bitmap->set_x(30);
    stage->addChild(bitmap);
    label = make<text::TextField>();
    label->set_text("a");
    label->set_y(20);
    stage->addChild(label);
    app->runFrames(1);
  }
  void TearDown() override {
    box = nullptr;
    bitmap = nullptr;
    pixels = nullptr;
    label = nullptr;
    app = nullptr;
    stage = nullptr;
    Lib::reset();
    Lib::setTimerSource(nullptr);
  }

  // Composes over `frames` frames.
  uint64_t composesOver(int frames) {
    uint64_t before = app->get_composedFrames();
    app->runFrames(frames);
    return app->get_composedFrames() - before;
  }
  uint32_t shown(int x, int y) { return app->get_window()->frameBuffer()->getPixel32(x, y); }

 public:
  // Public: the change table's functions take the fixture.
  Ref<display::Application> app;
  Ref<display::Stage> stage;
  Ref<display::Sprite> box;
  Ref<display::BitmapData> pixels;
  Ref<display::Bitmap> bitmap;
  Ref<text::TextField> label;
};

TEST_F(IdleComposeTest, AStillStageComposesOnlyItsFirstFrame) {
  EXPECT_EQ(composesOver(60), 0u);
  // What the skipped frames would have shown is on screen still.
  EXPECT_EQ(shown(5, 5), 0xFFFF0000u);
  EXPECT_EQ(shown(31, 1), 0xFF00FF00u);
  EXPECT_EQ(shown(50, 5), 0xFF336699u);
}

// A frame asked to hold its picture shows what is shown and leaves the change to the next; asked
// every frame, the loop still composes one frame after each two held.
TEST_F(IdleComposeTest, AHeldFrameLeavesItsChangeToTheNextAndNeverMoreThanTwoInARow) {
  box->set_x(20);
  app->holdPicture();
  EXPECT_EQ(composesOver(1), 0u);
  EXPECT_EQ(shown(5, 5), 0xFFFF0000u);
  EXPECT_EQ(composesOver(1), 1u);
  EXPECT_EQ(shown(5, 5), 0xFF336699u);
  EXPECT_EQ(shown(25, 5), 0xFFFF0000u);
  std::string composed;
  for (int i = 0; i < 6; ++i) {
    box->set_x(box->get_x() + 1);
    app->holdPicture();
    composed += composesOver(1) ? '+' : '-';
  }
  EXPECT_EQ(composed, "--+--+");
}

// A filtered object drawn into a bitmap outside any loop asks for the next frame again, as a
// compose that draws one does; an application made after it composes only its first frame.
TEST_F(IdleComposeTest, ANewApplicationInheritsNoComposeAskedBeforeIt) {
  TearDown();
  auto filtered = make<display::Sprite>();
  filtered->get_graphics()->beginFill(0xFFFFFF);
  filtered->get_graphics()->drawRect(0, 0, 2, 2);
  auto list = make<filters::FilterList>();
  list->push_back(make<filters::BlurFilter>(2, 2, 1));
  filtered->set_filters(list);
  make<display::BitmapData>(4, 4, true, 0u)->draw(*filtered);
  SetUp();
  EXPECT_EQ(app->get_composedFrames(), 1u);
  EXPECT_EQ(composesOver(10), 0u);
}

// Each change composes the frame it comes in, and the frames after it stay idle again.
TEST_F(IdleComposeTest, EveryChangeToWhatIsDrawnComposesItsFrame) {
  struct Case {
    const char* name;
    std::function<void(IdleComposeTest&)> change;
  };
  const std::vector<Case> cases = {
      {"x", [](IdleComposeTest& t) { t.box->set_x(3); }},
      {"y", [](IdleComposeTest& t) { t.box->set_y(3); }},
      {"scale", [](IdleComposeTest& t) { t.box->set_scaleX(2); }},
      {"rotation", [](IdleComposeTest& t) { t.box->set_rotation(10); }},
      {"alpha", [](IdleComposeTest& t) { t.box->set_alpha(0.5); }},
      {"visible", [](IdleComposeTest& t) { t.box->set_visible(false); }},
      {"blend mode", [](IdleComposeTest& t) { t.box->set_blendMode(display::BlendMode::Add); }},
      {"scroll rectangle",
       [](IdleComposeTest& t) { t.box->set_scrollRect(geom::Rectangle(0, 0, 5, 5)); }},
      {"colour transform",
       [](IdleComposeTest& t) {
         geom::ColorTransform ct;
         ct.redMultiplier = 0.5;
         t.box->setColorTransform(ct);
       }},
      {"matrix", [](IdleComposeTest& t) { t.box->setMatrix(geom::Matrix(1, 0, 0, 1, 4, 4)); }},
      {"child added", [](IdleComposeTest& t) { t.stage->addChild(make<display::Sprite>()); }},
      {"child removed", [](IdleComposeTest& t) { t.stage->removeChild(t.box.get()); }},
      {"child order", [](IdleComposeTest& t) { t.stage->setChildIndex(t.box.get(), 2); }},
      {"children swapped", [](IdleComposeTest& t) { t.stage->swapChildrenAt(0, 1); }},
      {"graphics drawn",
       [](IdleComposeTest& t) { t.box->get_graphics()->drawRect(12, 0, 2, 2); }},
      {"graphics cleared", [](IdleComposeTest& t) { t.box->get_graphics()->clear(); }},
      {"pixel set", [](IdleComposeTest& t) { t.pixels->setPixel32(0, 0, 0xFF0000FFu); }},
      {"pixels filled",
       [](IdleComposeTest& t) { t.pixels->fillRect(t.pixels->rect(), 0xFF0000FFu); }},
      {"pixels written and touched",
       [](IdleComposeTest& t) {
         t.pixels->data()[0] = 0xFF0000FFu;
         t.pixels->touch();
       }},
      {"bitmap data replaced",
       [](IdleComposeTest& t) {
         t.bitmap->set_bitmapData(make<display::BitmapData>(2, 2, false, 0xFFFFFFFFu));
       }},
      {"smoothing", [](IdleComposeTest& t) { t.bitmap->set_smoothing(true); }},
      {"text", [](IdleComposeTest& t) { t.label->set_text("b"); }},
      {"text colour", [](IdleComposeTest& t) { t.label->set_textColor(0xFF0000); }},
      {"text background", [](IdleComposeTest& t) { t.label->set_background(true); }},
      {"stage colour", [](IdleComposeTest& t) { t.stage->set_color(0x112233); }},
      {"window resized", [](IdleComposeTest& t) { t.app->get_window()->resize(80, 60); }},
      {"window exposed",
       [](IdleComposeTest&) {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.event = SDL_WINDOWEVENT_EXPOSED;
         ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_EQ(composesOver(3), 0u);
    c.change(*this);
    EXPECT_EQ(composesOver(1), 1u);
    EXPECT_EQ(composesOver(10), 0u);
  }
}

TEST_F(IdleComposeTest, ASetterGivenTheValueItHoldsChangesNothing) {
  box->get_graphics()->clear();
  app->runFrames(1);
  box->set_x(box->get_x());
  box->set_alpha(1);
  box->set_visible(true);
  bitmap->set_bitmapData(pixels);
  stage->setChildIndex(box.get(), stage->getChildIndex(box.get()));
  box->get_graphics()->clear();
  box->get_graphics()->clear();
  EXPECT_EQ(composesOver(5), 0u);
}

TEST_F(IdleComposeTest, TheComposedFrameShowsTheChange) {
  app->runFrames(5);
  box->set_x(20);
  app->runFrames(1);
  EXPECT_EQ(shown(5, 5), 0xFF336699u);
  EXPECT_EQ(shown(25, 5), 0xFFFF0000u);
}

// A filter list and a filter's values are plain data that no setter sees change: a stage
// that draws a filter composes every frame.
TEST_F(IdleComposeTest, AFilteredObjectComposesEveryFrame) {
  auto list = make<filters::FilterList>();
  list->push_back(make<filters::BlurFilter>(2, 2, 1));
  box->set_filters(list);
  EXPECT_EQ(composesOver(10), 10u);
  box->set_filters(nullptr);
  app->runFrames(2);
  EXPECT_EQ(composesOver(10), 0u);
}

// A filter that marks the display changed itself (a scaling pass whose values reach its
// picture only through code that marks) composes only when something changes: the same list
// given again every frame, as the game object's is, changes nothing; the list changed in
// place and given again does.
class MarkingFilter : public filters::BitmapFilter {
 public:
  core::Ref<filters::BitmapFilter> clone() const override { return make<MarkingFilter>(); }
  void apply(const display::BitmapData& source, const display::PixelRect& area,
             display::BitmapData& target, int32_t dx, int32_t dy) const override {
    display::Shader::passThrough(source, area, target, dx, dy);
  }
  bool marksItsChanges() const override { return true; }
};

TEST_F(IdleComposeTest, AFilterThatMarksItsChangesComposesOnlyWhenOneComes) {
  auto list = make<filters::FilterList>();
  list->push_back(make<MarkingFilter>());
  box->set_filters(list);
  EXPECT_EQ(composesOver(1), 1u);
  const auto givenEveryFrame = [&](int frames) {
    uint64_t composed = 0;
    for (int i = 0; i < frames; ++i) {
      box->set_filters(list);
      composed += composesOver(1);
    }
    return composed;
  };
  EXPECT_EQ(givenEveryFrame(10), 0u);
  EXPECT_EQ(shown(5, 5), 0xFFFF0000u);
  list->push_back(make<MarkingFilter>());
  EXPECT_EQ(givenEveryFrame(1), 1u) << "a filter added in place";
  list->clear();
  EXPECT_EQ(givenEveryFrame(1), 1u) << "the list emptied in place";
  EXPECT_EQ(givenEveryFrame(5), 0u);
  // One filter of plain values among them composes every frame again.
  list->push_back(make<MarkingFilter>());
  list->push_back(make<filters::BlurFilter>(2, 2, 1));
  EXPECT_EQ(givenEveryFrame(5), 5u);
}

// A bitmap drawn afresh every frame (a camera's buffer) changes the picture only when its
// pixels end different from those of its last redraw.
TEST_F(IdleComposeTest, ARedrawThatEndsWithTheSamePixelsChangesNothing) {
  auto redraw = [this](uint32_t colour) {
    pixels->beginRedraw();
    pixels->fillRect(pixels->rect(), 0xFF000000u);
    pixels->fillRect(pixels->rect(), colour);
    pixels->endRedraw();
  };
  redraw(0xFF00FF00u);  // the first redraw has nothing to compare with
  EXPECT_EQ(composesOver(1), 1u);
  for (int i = 0; i < 10; ++i) {
    redraw(0xFF00FF00u);
    EXPECT_EQ(composesOver(1), 0u);
  }
  redraw(0xFFFFFF00u);
  EXPECT_EQ(composesOver(1), 1u);
  EXPECT_EQ(shown(31, 1), 0xFFFFFF00u);
  // A write between redraws shows; the redraw that brings the old pixels back shows too.
  pixels->fillRect(pixels->rect(), 0xFF0000FFu);
  EXPECT_EQ(composesOver(1), 1u);
  redraw(0xFFFFFF00u);
  EXPECT_EQ(composesOver(1), 1u);
  EXPECT_EQ(shown(31, 1), 0xFFFFFF00u);
}

// In a frame that something else marked already the redraw compares nothing, and the next
// frame's redraw still knows the picture it left: the same pixels change nothing, others show.
TEST_F(IdleComposeTest, ARedrawInAFrameMarkedAlreadyLeavesThePictureKnownToTheNext) {
  auto redraw = [this](uint32_t colour, bool marked) {
    if (marked) vellum::display::DisplayChange::mark();
    pixels->beginRedraw();
    pixels->fillRect(pixels->rect(), colour);
    pixels->endRedraw();
  };
  redraw(0xFF00FF00u, false);
  EXPECT_EQ(composesOver(1), 1u);
  for (uint32_t colour : {0xFFFF0000u, 0xFF0000FFu, 0xFFFFFF00u}) {
    SCOPED_TRACE(colour);
    redraw(colour, true);
    EXPECT_EQ(composesOver(1), 1u);
    EXPECT_EQ(shown(31, 1), colour);
    redraw(colour, true);
    EXPECT_EQ(composesOver(1), 1u);
    for (int i = 0; i < 3; ++i) {
      redraw(colour, false);
      EXPECT_EQ(composesOver(1), 0u) << "the picture the marked frame left";
    }
    redraw(0xFF00FF00u, true);
    EXPECT_EQ(composesOver(1), 1u);
    redraw(colour, false);
    EXPECT_EQ(composesOver(1), 1u) << "another picture than the marked frame left";
    EXPECT_EQ(shown(31, 1), colour);
  }
}

// The same for a canvas whose commands are cleared and drawn again every frame (a camera's in
// tile mode).
TEST_F(IdleComposeTest, AGraphicsRedrawOfTheSameCommandsChangesNothing) {
  auto graphics = box->get_graphics();
  auto redraw = [&](double width, bool drawBeforeTheClear = false) {
    graphics->beginRedraw();
    if (drawBeforeTheClear) graphics->drawRect(40, 0, 2, 2);
    graphics->clear();
    graphics->beginFill(0xFF0000);
    graphics->drawRect(0, 0, width, 10);
    const double vertices[] = {0, 0, 5, 0, 0, 5};
    graphics->drawTriangles(vertices);
    graphics->endRedraw();
  };
  redraw(10);
  EXPECT_EQ(composesOver(1), 1u);
  for (int i = 0; i < 10; ++i) {
    redraw(10);
    EXPECT_EQ(composesOver(1), 0u);
  }
  redraw(12);
  EXPECT_EQ(composesOver(1), 1u);
  EXPECT_EQ(shown(11, 5), 0xFFFF0000u);
  // A command outside a redraw shows, and the redraw that takes it away again shows too.
  graphics->drawRect(20, 0, 2, 2);
  EXPECT_EQ(composesOver(1), 1u);
  redraw(12);
  EXPECT_EQ(composesOver(1), 1u);
  // Drawn in the redraw before its clear: what the clear took away was never shown.
  redraw(12, true);
  EXPECT_EQ(composesOver(1), 1u);
  redraw(12);
  EXPECT_EQ(composesOver(1), 0u);
}

}  // namespace
