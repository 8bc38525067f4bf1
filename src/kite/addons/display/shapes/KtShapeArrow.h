#pragma once

#include <memory>

#include "kite/addons/display/shapes/KtShape.h"
#include "kite/math/KtCallbackPoint.h"
#include "kite/math/KtPoint.h"

namespace kite::addons::display::shapes {

// A shaft from `point` to `point2` with a filled triangular head whose tip sits on `point2`,
// optionally over an outline drawn first in a second (wider) line style. The canvas is sized
// on every redraw so a head of `arrowSize` fits even on a short or axis-parallel arrow; the hit
// box is the end points' span, centred in the canvas. Margin 3t, offsets t/2, drawn t in.
class KtShapeArrow : public KtShape {
 public:
  // The end points are copied (and released when weak); outlineStyle may be none.
  void init(double x, double y, const vellum::core::Ref<kite::math::KtPoint>& point1,
            const vellum::core::Ref<kite::math::KtPoint>& point2, double arrowSize,
            const LineStyle& lineStyle, const LineStyle& outlineStyle = nullptr);

  LineStyle outlineStyle;
  double arrowSize = 0;
  vellum::core::Ref<kite::math::KtCallbackPoint> point;
  vellum::core::Ref<kite::math::KtCallbackPoint> point2;
  // Places the head; made by the first redraw.
  std::unique_ptr<kite::math::KtMatrix> _matrix2;

  virtual void onSetPoint(kite::math::KtPoint& changed);
  virtual void updatePoint();
  virtual double set_arrowSize(double value);
  virtual LineStyle set_outlineStyle(const LineStyle& value);
  void destroy() override;
  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
  void fixBoundaries(double trueWidth, double trueHeight) override;
  double getStrokeOffsetX() override;
  double getStrokeOffsetY() override;
  double get_strokeBuffer() override;
  kite::math::KtMatrix& getStrokeOffsetMatrix(kite::math::KtMatrix& matrix) override;
};

}  // namespace kite::addons::display::shapes
