#pragma once

#include "kite/addons/display/shapes/KtShape.h"
#include "kite/math/KtCallbackPoint.h"
#include "kite/math/KtPoint.h"

namespace kite::addons::display::shapes {

// A straight line between two end points in the shape's canvas coordinates. The end points are
// callback points: changing a coordinate resizes the shape (the span of the points, 0 raised
// to 1) and marks it dirty. Margin 2t, offsets t: the base rules shift a thick line back.
class KtShapeLine : public KtShape {
 public:
  // a and b are copied (and released when weak).
  void init(double x, double y, const vellum::core::Ref<kite::math::KtPoint>& a,
            const vellum::core::Ref<kite::math::KtPoint>& b, const LineStyle& lineStyle);

  vellum::core::Ref<kite::math::KtCallbackPoint> point;
  vellum::core::Ref<kite::math::KtCallbackPoint> point2;

  // The end points' callback; the argument is not read.
  virtual void onSetPoint(kite::math::KtPoint& changed);
  virtual void updatePoint();
  // Clears the end points' callbacks, so a kept reference no longer reaches the shape.
  void destroy() override;
  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
  double getStrokeOffsetX() override;
  double getStrokeOffsetY() override;
  double get_strokeBuffer() override;

 protected:
  // Both end points at (0, 0), reporting to onSetPoint.
  void makePoints();
  // Copies the argument into the end point coordinate by coordinate, then releases it.
  static void copyPoint(const vellum::core::Ref<kite::math::KtCallbackPoint>& into,
                        const vellum::core::Ref<kite::math::KtPoint>& from);
};

}  // namespace kite::addons::display::shapes
