// The shape sprite's canvas and stroke rules and the closed shapes' pictures, sampled away from
// anti-aliased edges.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "kite/addons/display/shapes/KtShape.h"
#include "kite/addons/display/shapes/KtShapeBox.h"
#include "kite/addons/display/shapes/KtShapeCircle.h"
#include "kite/addons/display/shapes/KtShapeDonut.h"
#include "kite/addons/display/shapes/KtShapeDoubleCircle.h"
#include "kite/addons/display/shapes/KtShapeSquareDonut.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::display::shapes {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Opaque red and opaque blue, so that one sampled pixel tells fill from outline.
constexpr uint32_t FILL = 0xFFFF0000u, LINE = 0xFF0000FFu;

// Counts redraws and keeps the matrix each one was handed.
class ProbeShape : public KtShape {
 public:
  int redraws = 0;
  // Empty when the last redraw was handed no matrix, which differs from a matrix whose shift is 0.
  std::optional<double> matrixShift;
  // draw() ends up here when the shape is marked, so the counter shows whether a draw did any
  // work. Copying the shift keeps the probe independent of how long the matrix lives.
  void drawSpecificShape(const kite::math::KtMatrix* matrix) override {
    ++redraws;
    matrixShift = matrix ? std::optional<double>(matrix->tx) : std::nullopt;
  }
};

// Without a value the key is left out altogether, which is how the tests reach the default
// thickness. The colour goes in as a signed number with the same 32 bits.
KtShape::LineStyle line(std::optional<double> thickness) {
  auto style = Dynamic::map();
  if (thickness) style->set("thickness", *thickness);
  style->set("color", static_cast<int32_t>(LINE));
  return style;
}

class KtShapeTest : public kite::test::CacheTest {};

TEST_F(KtShapeTest, TheCanvasIsTheShapePlusTheStrokeBufferAndTheHitBoxTheShape) {
  struct Case {
    const char* what;
    std::function<Ref<KtShape>()> build;
    int canvasW, canvasH;
    double hitW, hitH, offsetX;
  };
  // The first two sizes after the position are an explicit canvas, the last two the shape. An
  // explicit canvas wins and becomes the hit box: 45.9 is cut to 45, and 30 stands although the
  // shape is 40. With no canvas given, the base adds twice the thickness (40 + 6 = 46) and the
  // circular shapes add it once (40 + 3 = 43); the offset is half the thickness in both, 1.5.
  // Nothing at all still gives a 1 x 1 canvas.
  const Case cases[] = {
      {"nothing sized", [] { return make<KtShape>(0.0, 0.0, 0.0, 0.0, line(3), 0u, 0.0, 0.0); },
       1, 1, 1, 1, 0},
      {"base rules, 2t", [] { return make<KtShape>(0.0, 0.0, 0.0, 0.0, line(3), 0u, 40.0, 20.0); },
       46, 26, 40, 20, 1.5},
      {"circular rules, t",
       [] { return Ref<KtShape>(make<KtShapeDonut>(0.0, 0.0, 20.0, 0.0, line(3), FILL)); }, 43,
       43, 40, 40, 1.5},
      {"a fractional canvas",
       [] { return make<KtShape>(0.0, 0.0, 45.9, 45.9, line(3), 0u, 0.0, 0.0); }, 45, 45, 45,
       45, 0},
      {"a canvas not above the shape",
       [] { return make<KtShape>(0.0, 0.0, 30.0, 30.0, line(3), 0u, 40.0, 40.0); }, 30, 30, 30,
       30, 0},
      {"no thickness", [] { return make<KtShape>(0.0, 0.0, 0.0, 0.0, line({}), 0u, 40.0, 20.0); },
       40, 20, 40, 20, 0},
  };
  for (const Case& c : cases) {
    const Ref<KtShape> shape = c.build();
    EXPECT_EQ(shape->get_pixels()->width(), c.canvasW) << c.what;
    EXPECT_EQ(shape->get_pixels()->height(), c.canvasH) << c.what;
    EXPECT_EQ(shape->width, c.hitW) << c.what;
    EXPECT_EQ(shape->height, c.hitH) << c.what;
    EXPECT_EQ(shape->offset->x, c.offsetX) << c.what;
    EXPECT_EQ(shape->offset->y, c.offsetX) << c.what;
    // Construction makes the canvas but leaves the picture to the first draw().
    EXPECT_TRUE(shape->shapeDirty) << c.what;
  }
}

TEST_F(KtShapeTest, AThicknessAboveOneDrawsThroughTheOffsetMatrix) {
  struct Case {
    std::optional<double> thickness;
    std::optional<double> shift;
  };
  // A thickness of exactly 1 still draws without a matrix; above it, the shift equals the
  // thickness. A style without one behaves like 1, the default that drawing fills in.
  for (const Case c : {Case{1, std::nullopt}, Case{1.5, 1.5}, Case{4, 4}, Case{{}, std::nullopt}}) {
    auto shape = make<ProbeShape>(0.0, 0.0, 0.0, 0.0, line(c.thickness), 0u, 40.0, 20.0);
    shape->draw();
    EXPECT_EQ(shape->redraws, 1);
    // The -1 merely labels the row without a thickness in a failure message.
    EXPECT_EQ(shape->matrixShift, c.shift) << c.thickness.value_or(-1);
  }
}

TEST_F(KtShapeTest, ChangesMarkTheShapeAndCostOneRedrawAtTheNextDraw) {
  auto shape = make<ProbeShape>(0.0, 0.0, 0.0, 0.0, line(2), 0u, 40.0, 20.0);
  EXPECT_EQ(shape->shape_id, KtShapeType::UNKNOWN);
  shape->draw();
  EXPECT_FALSE(shape->shapeDirty);
  // Setters return the value they were given, so they can be used inside an expression.
  EXPECT_EQ(shape->set_fillColor(0xFF00FF00u), 0xFF00FF00u);
  EXPECT_EQ(shape->set_shapeWidth(30), 30);
  EXPECT_TRUE(shape->shapeDirty);
  EXPECT_EQ(shape->redraws, 1) << "setters only store";
  // Two changes cost one redraw. The second call finds the mark cleared and must not draw again.
  shape->draw();
  shape->draw();
  EXPECT_EQ(shape->redraws, 2);
  auto other = line(5);
  shape->set_lineStyle(other);
  shape->set_shapeHeight(10);
  shape->draw();
  EXPECT_EQ(shape->redraws, 3);
  EXPECT_EQ(shape->lineStyle, other) << "shared, not copied";
}

TEST_F(KtShapeTest, AResizedShapeGetsItsCanvasOneRedrawLate) {
  // The canvas starts at 2 x 20 + 3 = 43.
  auto circle = make<KtShapeCircle>(0.0, 0.0, 20.0, line(3), FILL);
  EXPECT_EQ(circle->get_pixels()->width(), 43);
  circle->set_radius(30);
  EXPECT_EQ(circle->shapeWidth, 60);
  // This redraw sizes the canvas from the hit box, still 40 wide, and then moves the hit box to
  // 60. The following redraw starts from 60 and arrives at 60 + 3 = 63.
  circle->draw();
  EXPECT_EQ(circle->get_pixels()->width(), 43) << "made from the hit box before the redraw";
  EXPECT_EQ(circle->width, 60);
  // The colour does not change, yet setting it marks the shape again. Without the mark the next
  // draw() would do nothing and the canvas would stay at 43.
  circle->set_fillColor(FILL);
  circle->draw();
  EXPECT_EQ(circle->get_pixels()->width(), 63);
  EXPECT_EQ(circle->width, 60);
}

TEST_F(KtShapeTest, DrawingFillsTheSharedLineStyle) {
  // An empty record, given to both shapes by reference. With no thickness yet the stroke buffer is
  // 0 and the box's canvas is its bare 30 pixels.
  auto style = Dynamic::map();
  auto a = make<KtShapeBox>(0.0, 0.0, 30.0, 20.0, style, FILL);
  auto b = make<KtShapeCircle>(0.0, 0.0, 10.0, style, FILL);
  EXPECT_EQ(a->get_strokeBuffer(), 0);
  EXPECT_EQ(a->get_pixels()->width(), 30);
  // Drawing writes the defaults into the record itself, so drawing one shape also changes the
  // stroke buffer of every other shape that holds it. With thickness 1 the box counts 2 x 1 and
  // the circle 1, though the circle was never drawn.
  a->draw();
  EXPECT_EQ(style->get("thickness").asFloat(), 1);
  EXPECT_FALSE(style->get("pixelHinting").asBool());
  EXPECT_EQ(style->get("miterLimit").asFloat(), 3);
  EXPECT_TRUE(style->get("color").isNull()) << "the colour's default is used, not stored";
  EXPECT_EQ(a->get_strokeBuffer(), 2) << "from now on the thickness counts";
  EXPECT_EQ(b->get_strokeBuffer(), 1) << "the circle shares the record";
}

TEST_F(KtShapeTest, AMissingLineStyleIsANullReference) {
  // True only for the library's error with exactly this text. No error, or another text, gives
  // false; an exception of a different type passes through and fails the test.
  auto raises = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const vellum::core::Error& e) {
      return e.message() == "Null Object Reference";
    }
    return false;
  };
  // A shape with a size needs the thickness while it is being built, so the constructor already
  // raises. The unsized one below gets through construction and fails at its first draw.
  EXPECT_TRUE(raises([] { make<KtShapeBox>(0.0, 0.0, 30.0, 20.0, nullptr, FILL); }));
  auto unsized = make<KtShape>(0.0, 0.0, 10.0, 10.0, nullptr, 0u, 0.0, 0.0);
  EXPECT_TRUE(raises([&] { unsized->draw(); }));
  auto box = make<KtShapeBox>(0.0, 0.0, 30.0, 20.0, line(2), FILL);
  box->destroy();
  EXPECT_EQ(box->lineStyle, nullptr);
  EXPECT_TRUE(box->shapeDirty);
}

TEST_F(KtShapeTest, EachShapeSetsItsKind) {
  EXPECT_EQ(make<KtShapeBox>(0.0, 0.0, 4.0, 4.0, line(1), FILL)->shape_id, KtShapeType::BOX);
  EXPECT_EQ(make<KtShapeCircle>(0.0, 0.0, 4.0, line(1), FILL)->shape_id, KtShapeType::CIRCLE);
  EXPECT_EQ(make<KtShapeDonut>(0.0, 0.0, 4.0, 1.0, line(1), FILL)->shape_id, KtShapeType::DONUT);
  EXPECT_EQ(make<KtShapeDoubleCircle>(0.0, 0.0, 4.0, 1.0, line(1), FILL)->shape_id,
            KtShapeType::DOUBLE_CIRCLE);
  EXPECT_EQ(make<KtShapeSquareDonut>(0.0, 0.0, 4.0, 1.0, line(1), FILL)->shape_id,
            KtShapeType::SQUARE_DONUT);
}

// Pixels well inside a fill, an outline or a hole.
TEST_F(KtShapeTest, ClosedShapesDrawTheirGeometryInsideTheMargin) {
  // CLEAR means fully transparent, whether outside the shape or inside a hole; FILLED and OUTLINE
  // stand for the two colours above.
  enum What { CLEAR, FILLED, OUTLINE };
  struct Sample {
    int x, y;
    What what;
  };
  struct Case {
    const char* what;
    std::function<Ref<KtShape>()> build;
    int canvasW, canvasH;
    double hitW, hitH, offset;
    std::vector<Sample> samples;
  };
  // Circular canvases are the diameter plus the thickness, 2 x 10.5 + 2 = 23; the box adds the
  // thickness twice, 30 + 8 = 38. In the 20 / 10 ring the centre is 21 and the hole's outline
  // covers distances 9 to 11, so y 30 hits it and y 36 is fill. A hole of 21 reaches the outer
  // outline's far edge, 20 + 1, and clears everything. The box's outline runs along x 2 and x 32
  // and ends at 34, which leaves (37, 27) empty.
  const Case cases[] = {
      {"circle r 10 t 2", [] { return Ref<KtShape>(make<KtShapeCircle>(0.0, 0.0, 10.0, line(2), FILL)); },
       22, 22, 20, 20, 1, {{11, 11, FILLED}, {0, 0, CLEAR}, {1, 11, OUTLINE}, {20, 11, OUTLINE}}},
      {"circle r 10 t 1", [] { return Ref<KtShape>(make<KtShapeCircle>(0.0, 0.0, 10.0, line(1), FILL)); },
       21, 21, 20, 20, 0.5, {{10, 10, FILLED}, {0, 0, CLEAR}, {10, 3, FILLED}}},
      {"circle r 10.5 t 2", [] { return Ref<KtShape>(make<KtShapeCircle>(0.0, 0.0, 10.5, line(2), FILL)); },
       23, 23, 21, 21, 1, {{12, 12, FILLED}, {1, 12, OUTLINE}, {0, 0, CLEAR}}},
      {"ring 20 / 10 t 2", [] { return Ref<KtShape>(make<KtShapeDonut>(0.0, 0.0, 20.0, 10.0, line(2), FILL)); },
       42, 42, 40, 40, 1, {{21, 21, CLEAR}, {21, 36, FILLED}, {21, 30, OUTLINE}, {1, 21, OUTLINE}}},
      {"ring without a hole", [] { return Ref<KtShape>(make<KtShapeDonut>(0.0, 0.0, 20.0, 0.0, line(2), FILL)); },
       42, 42, 40, 40, 1, {{21, 21, FILLED}, {21, 31, FILLED}}},
      {"ring cut past its outline",
       [] { return Ref<KtShape>(make<KtShapeDonut>(0.0, 0.0, 20.0, 21.0, line(2), FILL)); }, 42, 42,
       40, 40, 1, {{21, 21, CLEAR}, {21, 36, CLEAR}, {21, 31, CLEAR}}},
      {"ring of a hole below 1 (half the canvas)",
       [] { return Ref<KtShape>(make<KtShapeDonut>(0.0, 0.0, 20.0, 0.5, line(2), FILL)); }, 42, 42,
       40, 40, 1, {{21, 21, CLEAR}, {21, 36, CLEAR}}},
      {"double circle 20 / 10",
       [] { return Ref<KtShape>(make<KtShapeDoubleCircle>(0.0, 0.0, 20.0, 10.0, line(2), FILL)); }, 42,
       42, 40, 40, 1, {{21, 21, FILLED}, {21, 30, OUTLINE}, {21, 36, FILLED}}},
      {"double circle of inner radius 0 (outline of half the canvas)",
       [] { return Ref<KtShape>(make<KtShapeDoubleCircle>(0.0, 0.0, 20.0, 0.0, line(2), FILL)); }, 42,
       42, 40, 40, 1, {{21, 21, FILLED}, {21, 31, FILLED}}},
      {"square ring 20 / 10 t 2",
       [] { return Ref<KtShape>(make<KtShapeSquareDonut>(0.0, 0.0, 20.0, 10.0, line(2), FILL)); }, 42,
       42, 40, 40, 1, {{21, 21, CLEAR}, {5, 5, FILLED}, {11, 21, OUTLINE}, {1, 21, OUTLINE}, {36, 36, FILLED}}},
      {"square ring without a hole",
       [] { return Ref<KtShape>(make<KtShapeSquareDonut>(0.0, 0.0, 20.0, 0.0, line(2), FILL)); }, 42,
       42, 40, 40, 1, {{10, 10, FILLED}, {30, 30, FILLED}}},
      {"box 30 x 20 t 4", [] { return Ref<KtShape>(make<KtShapeBox>(0.0, 0.0, 30.0, 20.0, line(4), FILL)); },
       38, 28, 30, 20, 2, {{17, 12, FILLED}, {1, 12, OUTLINE}, {33, 12, OUTLINE}, {37, 27, CLEAR}, {17, 1, OUTLINE}}},
  };
  for (const Case& c : cases) {
    const Ref<KtShape> shape = c.build();
    // Must come before the bitmap is fetched, since construction leaves the canvas without a
    // picture.
    shape->draw();
    const auto pixels = shape->get_pixels();
    EXPECT_EQ(pixels->width(), c.canvasW) << c.what;
    EXPECT_EQ(pixels->height(), c.canvasH) << c.what;
    EXPECT_EQ(shape->width, c.hitW) << c.what;
    EXPECT_EQ(shape->height, c.hitH) << c.what;
    EXPECT_EQ(shape->offset->x, c.offset) << c.what;
    EXPECT_EQ(shape->offset->y, c.offset) << c.what;
    for (const Sample& s : c.samples) {
      const uint32_t want = s.what == CLEAR ? 0u : s.what == FILLED ? FILL : LINE;
      const uint32_t got = pixels->getPixel32(s.x, s.y);
      // For an empty pixel only the alpha is compared, as its colour bits have no visible meaning.
      // The other samples must match in all 32 bits, which is why they avoid blended edges.
      if (s.what == CLEAR)
        EXPECT_EQ(got >> 24, 0u) << c.what << " at " << s.x << ", " << s.y;
      else
        EXPECT_EQ(got, want) << c.what << " at " << s.x << ", " << s.y << std::hex << " got " << got;
    }
  }
}

TEST_F(KtShapeTest, RadiusSettersResizeTheShape) {
  auto ring = make<KtShapeDonut>(0.0, 0.0, 20.0, 5.0, line(2), FILL);
  // Drawing clears the mark left by construction, so the later checks prove that the setter itself
  // set it. The same is done before the inner radius changes.
  ring->draw();
  // The outer radius drives the size, 2 x 30 = 60 on both axes. The inner one marks the shape for
  // redrawing and leaves the size alone.
  EXPECT_EQ(ring->set_radius_out(30), 30);
  EXPECT_EQ(ring->shapeWidth, 60);
  EXPECT_EQ(ring->shapeHeight, 60);
  EXPECT_TRUE(ring->shapeDirty);
  ring->draw();
  EXPECT_EQ(ring->set_radius_in(12), 12);
  EXPECT_TRUE(ring->shapeDirty);
  EXPECT_EQ(ring->shapeWidth, 60);
}

}  // namespace
}  // namespace kite::addons::display::shapes
