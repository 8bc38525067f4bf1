/*
 * Paints an arrow from two end points, a head size and one or two line styles. A change to either
 * point goes through updatePoint, which works out the shape size again; like the setters, it only
 * marks the shape dirty. A redraw sizes or clears the canvas, places the head with its own matrix,
 * paints shaft and head once per style, then calls fixBoundaries to fit the hit box to the points'
 * span.
 */
#include "kite/addons/display/shapes/KtShapeArrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::display::shapes {

using kite::math::KtCallbackPoint;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

void copyInto(const Ref<KtCallbackPoint>& into, const Ref<KtPoint>& from) {
  const double fx = from->x, fy = from->y;
  into->set_x(fx);
  into->set_y(fy);
  // Released last: a weak source must not be read after this, so init takes the coordinates from
  // its own copies from here on.
  from->putWeak();
}

// The engine's vector angle: 0 for a vector too short to have a direction.
double angleOf(double x, double y) {
  if (std::abs(x) < 1e-7 && std::abs(y) < 1e-7) return 0;
  return std::atan2(y, x);
}

}  // namespace

void KtShapeArrow::init(double x, double y, const Ref<KtPoint>& point1, const Ref<KtPoint>& p2,
                        double size, const LineStyle& style, const LineStyle& outline) {
  // The hooks of the base's first sizing read these, so they come first.
  arrowSize = size;
  outlineStyle = outline;
  shapeDirty = true;
  // Both points exist before either is filled, because the change callback ends in updatePoint,
  // which reads both.
  point = make<KtCallbackPoint>(KtCallbackPoint::Callback::bind(this, &KtShapeArrow::onSetPoint));
  point2 = make<KtCallbackPoint>(KtCallbackPoint::Callback::bind(this, &KtShapeArrow::onSetPoint));
  copyInto(point, point1);
  copyInto(point2, p2);
  // Not raised to 1: an axis-parallel arrow starts with a size of 0 on that axis.
  KtShape::init(x, y, 0, 0, style, 0, std::abs(point->x - point2->x),
                std::abs(point->y - point2->y));
  lineStyle = style;
  shapeDirty = true;
  shape_id = KtShapeType::ARROW;
}

// Which point changed does not matter: the size is computed from both.
void KtShapeArrow::onSetPoint(KtPoint&) { updatePoint(); }

void KtShapeArrow::updatePoint() {
  shapeWidth = std::abs(point->x - point2->x);
  shapeHeight = std::abs(point->y - point2->y);
  // Keeps the size at 1 or more, so points that share an x or y still give a usable box.
  if (shapeWidth <= 0) shapeWidth = 1;
  if (shapeHeight <= 0) shapeHeight = 1;
  shapeDirty = true;
}

// The hit box does not depend on the head; the canvas takes the new size at the next redraw.
double KtShapeArrow::set_arrowSize(double value) {
  arrowSize = value;
  shapeDirty = true;
  return value;
}

KtShape::LineStyle KtShapeArrow::set_outlineStyle(const LineStyle& value) {
  outlineStyle = value;
  shapeDirty = true;
  return value;
}

void KtShapeArrow::destroy() {
  for (Ref<KtCallbackPoint>* p : {&point, &point2}) {
    // The null test covers points that were never made or are already cleared.
    if (*p) (*p)->destroy();
    *p = nullptr;
  }
  _matrix2.reset();
  _strokeMatrix.identity();
  outlineStyle = nullptr;
  shapeDirty = true;
  KtShape::destroy();
}

// A thickness of 2 gives a margin of 6, offsets of 1 and a drawing shift of 2.
double KtShapeArrow::get_strokeBuffer() { return 3 * lineThickness(); }
double KtShapeArrow::getStrokeOffsetX() { return get_strokeBuffer() / 6; }
double KtShapeArrow::getStrokeOffsetY() { return get_strokeBuffer() / 6; }

kite::math::KtMatrix& KtShapeArrow::getStrokeOffsetMatrix(kite::math::KtMatrix& matrix) {
  matrix.identity();
  const double d = get_strokeBuffer() / 3;
  matrix.translate(d, d);
  return matrix;
}

void KtShapeArrow::drawSpecificShape(const kite::math::KtMatrix* matrix) {
  using kite::util::KtSpriteUtil;
  if (!_matrix2) _matrix2 = std::make_unique<kite::math::KtMatrix>();
  const double s = arrowSize, t = lineThickness(), buffer = get_strokeBuffer();
  // The tip is the origin and the base lies at y = -s, so rotating about the origin keeps the tip
  // in place.
  const std::vector<Ref<KtPoint>> head = {make<KtPoint>(0.0, -s), make<KtPoint>(-s, -s),
                                          make<KtPoint>(0.0, 0.0), make<KtPoint>(s, -s),
                                          make<KtPoint>(0.0, -s)};
  const double px = point->x, py = point->y, qx = point2->x, qy = point2->y;
  // Points from the tip back to the start: an arrow from (0, 0) to (100, 0) gives pi, and the
  // added quarter turn swings the head's base to the left of the tip.
  const double theta = angleOf(px - qx, py - qy);
  const double w = shapeWidth, h = shapeHeight;
  const int32_t cw = Num::toInt(std::max(w, 2 * s) + buffer);
  const int32_t ch = Num::toInt(std::max(h, 2 * s) + buffer);
  const auto canvas = get_pixels();
  if (!canvas || canvas->width() != cw || canvas->height() != ch) {
    makeGraphic(cw, ch, 0x00000000, true);
  } else {
    canvas->fillRect(canvas->rect(), 0);
    dirty = true;
  }
  _matrix2->identity();
  _matrix2->rotate(theta + std::numbers::pi / 2);
  _matrix2->translate(qx + t, qy + t);
  // A head wider than the span is centred: the shaft moves with it when it is drawn shifted.
  const double ox = std::max(0.0, (2 * s - w) / 2), oy = std::max(0.0, (2 * s - h) / 2);
  // The shift adds to whatever _strokeMatrix holds, so it relies on getStrokeOffsetMatrix starting
  // from identity for each redraw.
  if (matrix) _strokeMatrix.translate(ox, oy);
  _matrix2->translate(ox, oy);
  const kite::math::KtMatrix* shaft = matrix ? &_strokeMatrix : nullptr;
  for (const LineStyle* style : {&outlineStyle, &lineStyle}) {
    // The outline comes first so that the line style covers its middle; without an outline style
    // that pass is skipped.
    if (!*style) continue;
    KtSpriteUtil::drawLine(self(), px, py, qx, qy, *style, matrixStyle(shaft));
    KtSpriteUtil::drawPolygon(self(), head, colorOf(*style), *style, matrixStyle(_matrix2.get()));
  }
  fixBoundaries(std::abs(px - qx), std::abs(py - qy));
}

void KtShapeArrow::fixBoundaries(double tw, double th) {
  const auto canvas = get_pixels();
  if (!canvas) vellum::core::raiseNullReference("BitmapData");
  const double pw = canvas->width(), ph = canvas->height();
  width = tw;
  height = th;
  double ox = pw - tw, oy = ph - th;
  if (width <= 0) {
    width = 1;
    ox -= 1;
  }
  if (height <= 0) {
    height = 1;
    oy -= 1;
  }
  // For a span of 100 by 0 on a canvas of 106 by 26, the height becomes 1 and the offset (3,
  // 12.5), which centres the box.
  offset->set(ox * 0.5, oy * 0.5);
  shapeDirty = true;
}

}  // namespace kite::addons::display::shapes
