/*
 * Lays out nineteen shapes on a grid, one after another, through the local function place(), which
 * draws a frame, centres the shape in it and moves on to the next cell. The order of the place()
 * calls is therefore the order on the screen, and inserting a shape shifts all later ones. The
 * bolts are the shapes that depend on the random seed.
 */
#include "ShapesScene.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/display/shapes/KtShapeArrow.h"
#include "kite/addons/display/shapes/KtShapeBox.h"
#include "kite/addons/display/shapes/KtShapeCircle.h"
#include "kite/addons/display/shapes/KtShapeDonut.h"
#include "kite/addons/display/shapes/KtShapeDoubleCircle.h"
#include "kite/addons/display/shapes/KtShapeLightning.h"
#include "kite/addons/display/shapes/KtShapeLine.h"
#include "kite/addons/display/shapes/KtShapeSquareDonut.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

namespace sh = kite::addons::display::shapes;
using kite::math::KtPoint;
using sh::KtShape;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Six columns of 130 starting at 10 end at x = 790. The nineteen shapes fill three rows and one
// cell of a fourth.
constexpr double CELL = 130, TOP = 10, LEFT = 10;

// A cell's corner on the grid, 6 columns.
double cellX(int i) { return LEFT + (i % 6) * CELL; }
// The integer division picks the row: cell 7 gives 7 / 6 = 1, so y is 140, while 7 % 6 = 1 puts it
// at x = 140. The last cell, 18, starts row 3 at y = 400.
double cellY(int i) { return TOP + (i / 6) * CELL; }

KtShape::LineStyle line(double thickness, uint32_t color) {
  return KtShape::makeLineStyle(thickness, color);
}

Ref<KtPoint> pt(double x, double y) { return make<KtPoint>(x, y); }

}  // namespace

void ShapesState::create() {
  kite::KtG::cameras->set_bgColor(0xFF1C2028);
  // Seeded before any shape is made, so the bolts see the same draws each time.
  kite::KtG::random->set_initialSeed(2026);
  int cell = 0;
  // Each shape is centred in its cell by its hit box, which is its geometry.
  auto place = [&](const Ref<KtShape>& shape) {
    // The size is read from the finished shape, so the caller passes 0, 0 as its position and
    // leaves the placing to this function.
    const double w = shape->width, h = shape->height;
    add(make<sh::KtShapeBox>(cellX(cell) + 1, cellY(cell) + 1, CELL - 6, CELL - 6,
                             line(1, 0x30FFFFFFu), 0u));
    // On whole pixels, so both render modes place it alike.
    shape->set_x(std::floor(cellX(cell) + (CELL - 4 - w) * 0.5));
    // A 90 by 60 hit box in cell 0 goes to x = 10 + (126 - 90) / 2 = 28 and y = 10 + (126 - 60) /
    // 2 = 43. A width of 61 would leave half a pixel, which floor removes.
    shape->set_y(std::floor(cellY(cell) + (CELL - 4 - h) * 0.5));
    add(shape);
    ++cell;
  };
  place(make<sh::KtShapeBox>(0.0, 0.0, 90.0, 60.0, line(4, 0xFFFFD040u), 0x80FF8040u));
  place(make<sh::KtShapeBox>(0.0, 0.0, 60.0, 90.0, line(1, 0xFFFFFFFFu), 0x4040FF40u));
  place(make<sh::KtShapeCircle>(0.0, 0.0, 45.0, line(2, 0xFF60C0FFu), 0x8060C0FFu));
  place(make<sh::KtShapeCircle>(0.0, 0.0, 30.5, line(1, 0xFFFFFFFFu), 0xFFFF4040u));
  place(make<sh::KtShapeDonut>(0.0, 0.0, 50.0, 25.0, line(3, 0xFFFFA040u), 0x80FFA040u));
  // A second radius of 0 leaves no hole.
  place(make<sh::KtShapeDonut>(0.0, 0.0, 50.0, 0.0, line(2, 0xFF80FF80u), 0x4080FF80u));
  // Here the second radius, 45, is larger than the first, 40, which covers the case of a hole
  // bigger than the ring.
  place(make<sh::KtShapeDonut>(0.0, 0.0, 40.0, 45.0, line(4, 0xFFFF60FFu), 0x80FF60FFu));
  place(make<sh::KtShapeDoubleCircle>(0.0, 0.0, 50.0, 25.0, line(2, 0xFFFFD040u), 0x4060C0FFu));
  place(make<sh::KtShapeDoubleCircle>(0.0, 0.0, 40.0, 0.0, line(2, 0xFF60C0FFu), 0x30FFFFFFu));
  place(make<sh::KtShapeSquareDonut>(0.0, 0.0, 50.0, 25.0, line(2, 0xFFFFFFFFu), 0x80FF4040u));
  place(make<sh::KtShapeSquareDonut>(0.0, 0.0, 40.0, 0.0, line(3, 0xFF40FF40u), 0x6040FF40u));
  place(make<sh::KtShapeLine>(0.0, 0.0, pt(0, 0), pt(100, 50), line(2, 0xFFFFFFFFu)));
  // Y grows downwards, so this line climbs to the right while the one before it falls.
  place(make<sh::KtShapeLine>(0.0, 0.0, pt(0, 80), pt(60, 0), line(5, 0xFFFF8040u)));
  place(make<sh::KtShapeArrow>(0.0, 0.0, pt(0, 0), pt(100, 0), 10.0, line(4, 0xFFFFFFFFu),
                               line(8, 0xFF000000u)));
  // The end points are swapped against the arrow before, so the head is on the left; the null
  // style means no outline.
  place(make<sh::KtShapeArrow>(0.0, 0.0, pt(100, 0), pt(0, 0), 10.0, line(4, 0xFF60C0FFu),
                               nullptr));
  place(make<sh::KtShapeArrow>(0.0, 0.0, pt(0, 0), pt(90, 60), 12.0, line(3, 0xFFFFD040u),
                               line(7, 0xFF402000u)));
  place(make<sh::KtShapeArrow>(0.0, 0.0, pt(80, 90), pt(0, 0), 10.0, line(2, 0xFF80FF80u),
                               nullptr));
  auto bolt = [](double thickness, bool halo) {
    auto style = Dynamic::map();
    style->set("thickness", thickness);
    // The signed cast turns opaque white into -1 with the same bits.
    style->set("color", static_cast<int32_t>(0xFFFFFFFFu));
    style->set("displacement", 30);
    style->set("detail", 2);
    // The key is set to an explicit null rather than left out, so the style itself says that there
    // are no halo colours.
    if (!halo) style->set("halo_colors", Dynamic());
    return make<sh::KtShapeLightning>(0.0, 0.0, pt(0, 0), pt(100, 40), style, halo);
  };
  place(bolt(2, true));
  place(bolt(1, false));
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::ShapesState, "displayDemo.ShapesState", kite::KtState) {
  c.constructor();
}
