/*
 * Moves two points into the coordinates of their own box, flipping negative spans, and builds the
 * bolt there.
 */
#include "vexil/effects/DrawMeA.h"

#include <cmath>

namespace com::corvanta::vexil {

using vellum::core::make;

vellum::core::Ref<VEXILLightning> DrawMeA::Lightning(
    const vellum::core::Ref<kite::math::KtPoint>& pointA,
    const vellum::core::Ref<kite::math::KtPoint>& pointB,
    const kite::addons::display::shapes::KtShapeLightning::Style& style, bool useFilter,
    bool halfSize) {
  double x0 = pointA->x, y0 = pointA->y;
  pointA->set(0, 0);
  pointB->set(pointB->x - x0, pointB->y - y0);
  const double w = std::abs(pointB->x), h = std::abs(pointB->y);
  // From (100, 50) to (40, 90) the second point is now (-60, 40); the box then starts at (40, 50)
  // and holds the points (60, 0) and (0, 40).
  if (pointB->x < 0) {
    pointA->x = w;
    pointB->x = 0;
    x0 -= w;
  }
  if (pointB->y < 0) {
    pointA->y = h;
    pointB->y = 0;
    y0 -= h;
  }
  if (!halfSize) return make<VEXILLightning>(x0, y0, pointA, pointB, style, useFilter);
  pointA->set(pointA->x * 0.5, pointA->y * 0.5);
  pointB->set(pointB->x * 0.5, pointB->y * 0.5);
  if (style) style->set("thickness", style->get("thickness").asFloat() * 0.5);
  auto bolt = make<VEXILLightning>(x0, y0, pointA, pointB, style, useFilter);
  bolt->scale->set(2, 2);
  bolt->set_antialiasing(true);
  // w is still the full width: a bolt 100 wide is built 50 wide, and doubled about its middle it
  // would start 25 too far left.
  bolt->set_x(bolt->x + w * 0.25);
  bolt->set_y(bolt->y + h * 0.25);
  return bolt;
}

}  // namespace com::corvanta::vexil
