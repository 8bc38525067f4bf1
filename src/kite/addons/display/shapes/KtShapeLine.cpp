/*
 * Keeps a line shape in step with its two end points. Setting a coordinate of either one runs the
 * callback, which ends in updatePoint and leaves the drawing to a later drawSpecificShape.
 */
#include "kite/addons/display/shapes/KtShapeLine.h"

#include <cmath>

namespace kite::addons::display::shapes {

using kite::math::KtCallbackPoint;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

void KtShapeLine::init(double x, double y, const Ref<KtPoint>& a, const Ref<KtPoint>& b,
                       const LineStyle& style) {
  KtShape::init(x, y, 0, 0, style, 0, std::abs(a->x - b->x), std::abs(a->y - b->y));
  // Both points must exist before the first copy, because setting a coordinate runs updatePoint,
  // which reads the two of them.
  makePoints();
  copyPoint(point, a);
  copyPoint(point2, b);
  shape_id = KtShapeType::LINE;
}

void KtShapeLine::makePoints() {
  point = make<KtCallbackPoint>(KtCallbackPoint::Callback::bind(this, &KtShapeLine::onSetPoint));
  point2 = make<KtCallbackPoint>(KtCallbackPoint::Callback::bind(this, &KtShapeLine::onSetPoint));
}

void KtShapeLine::copyPoint(const Ref<KtCallbackPoint>& into, const Ref<KtPoint>& from) {
  // Both coordinates are read before the callbacks run and before the point is released.
  const double fx = from->x, fy = from->y;
  into->set_x(fx);
  into->set_y(fy);
  from->putWeak();
}

void KtShapeLine::onSetPoint(KtPoint&) { updatePoint(); }

void KtShapeLine::updatePoint() {
  shapeWidth = std::abs(point->x - point2->x);
  shapeHeight = std::abs(point->y - point2->y);
  // A level line from (0, 5) to (10, 5) spans 10 by 0 and is given the size 10 by 1.
  if (shapeWidth <= 0) shapeWidth = 1;
  if (shapeHeight <= 0) shapeHeight = 1;
  shapeDirty = true;
}

void KtShapeLine::destroy() {
  for (Ref<KtCallbackPoint>* p : {&point, &point2}) {
    // A point that is already null is passed over, so destroy may run twice or before init.
    if (*p) (*p)->destroy();
    *p = nullptr;
  }
  KtShape::destroy();
}

void KtShapeLine::drawSpecificShape(const kite::math::KtMatrix* matrix) {
  kite::util::KtSpriteUtil::drawLine(self(), point->x, point->y, point2->x, point2->y, lineStyle,
                                     matrixStyle(matrix));
}

// Thickness 4 gives a buffer of 8 and offsets of 4.
double KtShapeLine::get_strokeBuffer() { return 2 * lineThickness(); }
double KtShapeLine::getStrokeOffsetX() { return get_strokeBuffer() * 0.5; }
double KtShapeLine::getStrokeOffsetY() { return get_strokeBuffer() * 0.5; }

}  // namespace kite::addons::display::shapes
