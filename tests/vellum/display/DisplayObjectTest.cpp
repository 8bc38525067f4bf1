/*
 * Checks how display objects turn their settings into geometry, and how they receive frame events
 * and answer access by name. The geometry tests build small trees of sprites and shapes, set
 * position, scale, rotation or a whole matrix, then compare the resulting matrices, sizes, bounds
 * and converted points with figures worked out by hand. Where stage coordinates or frame events
 * matter, the tree hangs from an 800 × 600 stage. No test uses another's objects, but within a
 * test the order of the setters matters, because later checks build on the values left by earlier
 * ones.
 */
#include <gtest/gtest.h>

#include "vellum/filters/BlurFilter.h"

#include <cmath>
#include <vector>

#include "vellum/core/Enum.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/Shape.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/geom/Transform.h"

using namespace vellum;
using display::Shape;
using display::Sprite;
using display::Stage;
using events::Event;
using events::Listener;
using geom::Point;
using geom::Rectangle;

namespace {

// Absolute tolerance for results that pass through sines, products and sums; values expected to be
// exact are compared with EXPECT_EQ instead.
constexpr double EPS = 1e-9;

// Compares the four parts separately, so a failure tells which one is off. The reported line is
// the one in this helper, not the caller's.
void expectRect(const Rectangle& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, EPS);
  EXPECT_NEAR(r.y, y, EPS);
  EXPECT_NEAR(r.width, w, EPS);
  EXPECT_NEAR(r.height, h, EPS);
}

// The rectangle starts at the shape's own origin, so scaling and turning leave its top left corner
// in place and the expected bounds are easy to work out.
core::Ref<Shape> box(double w, double h) {
  auto s = core::make<Shape>();
  s->get_graphics()->beginFill(0xFF0000);
  s->get_graphics()->drawRect(0, 0, w, h);
  return s;
}

}  // namespace

TEST(DisplayObject, MatrixFollowsPositionScaleAndRotation) {
  auto s = core::make<Sprite>();
  s->set_x(5);
  s->set_y(7);
  s->set_scaleX(2);
  s->set_scaleY(3);
  s->set_rotation(90);
  // Quarter turns are exact: (1, 0) goes to (0, 2) before the offset.
  EXPECT_EQ(s->matrix(), geom::Matrix(0, 2, -3, 0, 5, 7));
  // The matrix has already been read once, so this also checks that a later setter shows in the
  // next read.
  s->set_x(-1);
  EXPECT_EQ(s->matrix().tx, -1);
}

// Whole turns are taken off or added: 270 − 360 = −90 and −190 + 360 = 170. Both ends of the range
// stay as they are, so 180 and −180 remain distinct although they look the same.
TEST(DisplayObject, RotationIsKeptBetweenMinus180And180) {
  struct Case {
    double in, out;
  };
  for (const Case& c : {Case{270, -90}, Case{-190, 170}, Case{540, 180}, Case{-180, -180},
                        Case{45, 45}, Case{720, 0}}) {
    auto s = core::make<Sprite>();
    // The setter returns the wrapped angle, not its argument, and the getter must agree with it.
    EXPECT_DOUBLE_EQ(s->set_rotation(c.in), c.out) << c.in;
    EXPECT_DOUBLE_EQ(s->get_rotation(), c.out) << c.in;
  }
}

TEST(DisplayObject, AlphaIsClampedAndIsTheColourTransformsAlpha) {
  auto s = core::make<Sprite>();
  // The setter returns the value after clamping to the range 0 to 1.
  EXPECT_EQ(s->set_alpha(1.5), 1);
  EXPECT_EQ(s->set_alpha(-1), 0);
  s->set_alpha(0.25);
  EXPECT_EQ(s->colorTransform().alphaMultiplier, 0.25);

  // Read, change, assign back: the camera's way of tinting keeps the alpha.
  auto t = s->get_transform();
  auto ct = t->get_colorTransform();
  ct.redMultiplier = 0.5;
  EXPECT_EQ(s->colorTransform().redMultiplier, 1);  // the copy is not live
  t->set_colorTransform(ct);
  EXPECT_EQ(s->colorTransform().redMultiplier, 0.5);
  // The copy carried the alpha along as its alphaMultiplier, so assigning it back writes the same
  // 0.25 again.
  EXPECT_EQ(s->get_alpha(), 0.25);
}

TEST(DisplayObject, TransformMatrixDecomposesAndKeepsSkew) {
  auto s = core::make<Sprite>();
  // The x axis goes to (0, −2), which has length 2 and points to −90 degrees; the y axis goes to
  // (2, 0), also of length 2.
  s->get_transform()->set_matrix(geom::Matrix(0, -2, 2, 0, 10, 20));
  EXPECT_DOUBLE_EQ(s->get_x(), 10);
  EXPECT_DOUBLE_EQ(s->get_scaleX(), 2);
  EXPECT_DOUBLE_EQ(s->get_scaleY(), 2);
  EXPECT_DOUBLE_EQ(s->get_rotation(), -90);

  s->get_transform()->set_matrix(geom::Matrix(1, 0, 0.5, 1, 0, 0));  // a shear
  // Scale and rotation alone cannot express a shear, so the object has to keep the matrix entry
  // itself.
  EXPECT_EQ(s->matrix().c, 0.5);
  s->set_x(3);  // position alone keeps it
  EXPECT_EQ(s->matrix(), geom::Matrix(1, 0, 0.5, 1, 3, 0));

  s->get_transform()->set_matrix(geom::Matrix(-1, 0, 0, 1, 0, 0));  // a mirror
  // A mirror can be read as scaleX −1, or as scaleY −1 with a half turn. Only the product is
  // checked, so either reading passes.
  EXPECT_EQ(s->get_scaleX() * s->get_scaleY(), -1);
}

TEST(DisplayObject, TransformOfAGoneObjectRaises) {
  core::Ref<geom::Transform> t;
  {
    auto s = core::make<Sprite>();
    // The transform outlives the block but does not keep the sprite alive, so using it afterwards
    // must raise an error rather than read a dead object.
    t = s->get_transform();
  }
  EXPECT_THROW(t->get_matrix(), core::NullReferenceError);
}

TEST(DisplayObject, BoundsOfATransformedChild) {
  auto parent = core::make<Sprite>();
  auto child = parent->addChild(box(10, 20));
  child->set_scaleX(2);
  child->set_scaleY(2);
  child->set_rotation(90);
  child->set_x(5);
  child->set_y(5);
  // 20 × 40 after scaling, turned clockwise: x from −40 to 0, y from 0 to 20, then moved.
  expectRect(child->getBounds(parent), -35, 5, 40, 20);
  EXPECT_DOUBLE_EQ(child->get_width(), 40);
  EXPECT_DOUBLE_EQ(child->get_height(), 20);
  // In its own space the child's scale, rotation and position do not count, and a null target
  // gives the same result.
  expectRect(child->getBounds(child), 0, 0, 10, 20);
  expectRect(child->getBounds(nullptr), 0, 0, 10, 20);

  // Moving the parent must not change bounds measured in the parent's own space.
  parent->set_x(100);
  parent->get_graphics()->drawRect(0, 0, 1, 1);
  // The child covers x −35 to 5 and y 5 to 25, the parent's own square 0 to 1 both ways. Together
  // they span −35 to 5 and 0 to 25.
  expectRect(parent->getBounds(parent), -35, 0, 40, 25);
  // Child bounds in a sibling's space go through the common root.
  auto sibling = parent->addChild(core::make<Sprite>());
  sibling->set_x(-35);
  sibling->set_y(5);
  expectRect(child->getBounds(sibling), 0, 0, 40, 20);

  child->set_rotation(30);
  double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  // The corner (0, 40) turns to (−40s, 40c) and sets the left edge: 5 − 20 = −15. The corner (20,
  // 0) turns to (20c, 20s) and sets the right one.
  expectRect(child->getBounds(parent), 5 - 40 * s, 5, 20 * c + 40 * s, 20 * s + 40 * c);
}

TEST(DisplayObject, EmptyAndInvisibleContent) {
  auto empty = core::make<Sprite>();
  empty->set_x(3);
  auto parent = core::make<Sprite>();
  parent->addChild(empty);
  EXPECT_EQ(empty->get_width(), 0);
  // Without content the bounds shrink to a point at the object's position, and the parent's size
  // ignores that point.
  expectRect(empty->getBounds(parent), 3, 0, 0, 0);
  EXPECT_EQ(parent->get_width(), 0);

  // A horizontal line has no height but still spans its width.
  auto line = parent->addChild(core::make<Shape>());
  line->get_graphics()->moveTo(0, 10);
  line->get_graphics()->lineTo(50, 10);
  // If the empty sprite at (3, 0) counted, the box would start at y 0 and be 10 high.
  expectRect(parent->getBounds(parent), 0, 10, 50, 0);

  // Hidden children still count towards the size.
  line->set_visible(false);
  EXPECT_EQ(parent->get_width(), 50);
}

TEST(DisplayObject, SettingTheSizeScales) {
  auto s = box(10, 4);
  s->set_width(30);
  EXPECT_DOUBLE_EQ(s->get_scaleX(), 3);
  s->set_scaleY(-1);
  s->set_height(8);
  EXPECT_DOUBLE_EQ(s->get_scaleY(), -2);  // a mirrored object stays mirrored
  auto empty = core::make<Sprite>();
  // With a natural width of 0 no scale can reach 30, so the scale stays at 1.
  empty->set_width(30);
  EXPECT_EQ(empty->get_scaleX(), 1);
}

TEST(DisplayObject, ScrollRectShiftsClipsAndSizes) {
  auto stage = core::make<Stage>(800, 600);
  auto view = stage->addChild(core::make<Sprite>());
  auto content = view->addChild(box(500, 500));
  view->set_scrollRect(Rectangle(100, 50, 200, 100));
  view->set_x(10);
  EXPECT_DOUBLE_EQ(view->get_width(), 200);
  EXPECT_DOUBLE_EQ(view->get_height(), 100);
  // The scroll origin is subtracted first, (100, 50) → (0, 0), and then the view's x of 10 is
  // added.
  EXPECT_EQ(content->localToGlobal({100, 50}), Point(10, 0));
  EXPECT_EQ(view->globalToLocal({10, 0}), Point(100, 50));

  // Read, change, assign back.
  auto r = *view->get_scrollRect();
  // Only the copy changes here; the view stays 200 wide until the rectangle is assigned back.
  r.width = 300;
  EXPECT_DOUBLE_EQ(view->get_width(), 200);
  view->set_scrollRect(r);
  EXPECT_DOUBLE_EQ(view->get_width(), 300);
  view->set_scrollRect(std::nullopt);
  EXPECT_DOUBLE_EQ(view->get_width(), 500);
}

TEST(DisplayObject, LocalAndGlobalConversionsAreInverse) {
  auto stage = core::make<Stage>(800, 600);
  auto outer = stage->addChild(core::make<Sprite>());
  auto inner = outer->addChild(core::make<Sprite>());
  outer->set_x(100);
  outer->set_y(50);
  outer->set_rotation(90);
  inner->set_scaleX(2);
  // Unequal scales under a quarter turn make the order of the steps matter: applying the outer
  // transform first would give another point.
  inner->set_scaleY(0.5);
  inner->set_x(10);

  Point g = inner->localToGlobal({3, 4});
  // inner: (3, 4) → (16, 2); outer turns (x, y) into (−y, x): (−2, 16); then the offset.
  EXPECT_NEAR(g.x, 98, EPS);
  EXPECT_NEAR(g.y, 66, EPS);
  for (Point p : {Point(0, 0), Point(-7.5, 12), Point(300, -1)}) {
    Point back = inner->globalToLocal(inner->localToGlobal(p));
    EXPECT_NEAR(back.x, p.x, EPS);
    EXPECT_NEAR(back.y, p.y, EPS);
  }

  // The pointer is read through the same conversion.
  stage->setPointerPosition(98, 66);
  EXPECT_NEAR(inner->get_mouseX(), 3, EPS);
  EXPECT_NEAR(inner->get_mouseY(), 4, EPS);
  EXPECT_EQ(stage->get_mouseX(), 98);
  // Once detached, the object has no stage to read a pointer from and reports 0 instead of its
  // last position.
  outer->removeChild(inner);
  EXPECT_EQ(inner->get_mouseX(), 0);  // off the stage
}

TEST(DisplayObject, HitTestUsesTheStageSpaceBounds) {
  auto stage = core::make<Stage>(800, 600);
  auto s = stage->addChild(box(10, 10));
  s->set_x(20);
  // The left and top edges belong to the box and the right edge does not: x from 20 up to, but not
  // including, 30.
  EXPECT_TRUE(s->hitTestPoint(20, 0));
  EXPECT_TRUE(s->hitTestPoint(29.5, 9.5));
  EXPECT_FALSE(s->hitTestPoint(30, 5));
  EXPECT_FALSE(core::make<Sprite>()->hitTestPoint(0, 0));
}

TEST(DisplayObject, FilterListIsSharedNotCopied) {
  auto list = std::make_shared<filters::FilterList>();
  auto s = core::make<Sprite>();
  s->set_filters(list);
  // Added after the list was set, yet the sprite sees it, because both hold the same list.
  list->push_back(core::make<filters::BlurFilter>());
  EXPECT_EQ(s->get_filters()->size(), 1u);
  s->set_filters(nullptr);
  EXPECT_EQ(s->get_filters(), nullptr);
}

TEST(DisplayObject, BitmapCoversItsBitmapData) {
  auto b = core::make<display::Bitmap>();
  EXPECT_EQ(b->get_width(), 0);
  EXPECT_EQ(b->get_pixelSnapping(), display::PixelSnapping::AUTO);
  EXPECT_FALSE(b->get_smoothing());
  // With a single pixel as content, the scale factors are directly the width and height.
  b->set_bitmapData(core::make<display::BitmapData>(1, 1));
  b->set_scaleX(300);
  b->set_scaleY(2);
  EXPECT_EQ(b->get_width(), 300);
  EXPECT_EQ(b->get_height(), 2);
}

TEST(DisplayObject, EnterFrameReachesListenersOnAndOffTheStage) {
  auto stage = core::make<Stage>(800, 600);
  auto onStage = stage->addChild(core::make<Sprite>());
  auto offStage = core::make<Sprite>();
  auto parentWithCapture = core::make<Sprite>();
  parentWithCapture->addChild(offStage);
  std::vector<std::string> log;
  stage->addEventListener(Event::ENTER_FRAME, Listener([&](Event&) { log.push_back("stage"); }));
  onStage->addEventListener(Event::ENTER_FRAME, Listener([&](Event& e) {
                              log.push_back(e.target() == onStage.get() ? "on" : "?");
                            }));
  // Kept in a variable because the same listener is needed again to remove it.
  Listener off([&](Event&) { log.push_back("off"); });
  offStage->addEventListener(Event::ENTER_FRAME, off);
  // Frame events go to each listener's object alone, with no capture.
  parentWithCapture->addEventListener(Event::ENTER_FRAME,
                                      Listener([&](Event&) { log.push_back("capture"); }), true);

  stage->broadcastEnterFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"stage", "on", "off"}));

  log.clear();
  offStage->removeEventListener(Event::ENTER_FRAME, off);
  onStage = nullptr;  // the last owner outside the stage goes; the stage still holds it
  // This drops the last reference to the sprite, so its listener must not run in the next
  // broadcast.
  stage->removeChildAt(0);
  stage->broadcastEnterFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"stage"}));
}

TEST(DisplayObject, PropertiesByNameGoThroughTheSetters) {
  auto obj = core::Reflect::createInstance("vellum.display.Sprite");
  ASSERT_TRUE(core::Reflect::is<display::DisplayObject>(obj.get()));
  auto s = core::cast<Sprite>(obj);
  // An integer is accepted for a property that holds a double.
  core::Reflect::setProperty(*s, "x", 5);
  core::Reflect::setProperty(*s, "rotation", 450.0);
  core::Reflect::setProperty(*s, "alpha", 2.0);
  core::Reflect::setProperty(*s, "name", "hud");
  // The values have gone through the setters' rules: x reaches the matrix, 450 degrees wraps to 90
  // and alpha 2 is clamped to 1.
  EXPECT_EQ(s->matrix().tx, 5);
  EXPECT_EQ(s->get_rotation(), 90);
  EXPECT_EQ(s->get_alpha(), 1);
  EXPECT_EQ(core::Reflect::getProperty(*s, "name").asString(), "hud");
  EXPECT_EQ(core::Reflect::getProperty(*s, "visible").asBool(), true);
  EXPECT_EQ(obj->getClass().name(), "vellum.display.Sprite");
}

TEST(BlendMode, NumbersAndNames) {
  using E = core::Enum<display::BlendMode>;
  // With 15 values and Subtract at 14, the numbering has no room after it; a mode inserted earlier
  // would shift the numbers checked here.
  EXPECT_EQ(E::count(), 15u);
  EXPECT_EQ(E::toInt(display::BlendMode::Add), 0);
  EXPECT_EQ(E::toInt(display::BlendMode::Normal), 10);
  EXPECT_EQ(E::toInt(display::BlendMode::Subtract), 14);
  EXPECT_EQ(E::fromString("hardlight"), display::BlendMode::Hardlight);
  EXPECT_EQ(E::toString(display::BlendMode::Shader), "shader");
}
