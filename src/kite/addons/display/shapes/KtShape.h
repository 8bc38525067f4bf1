#pragma once

#include <cstdint>

#include "kite/KtSprite.h"
#include "kite/addons/display/shapes/KtLineStyle.h"
#include "kite/addons/display/shapes/KtShapeType.h"
#include "kite/math/KtMatrix.h"
#include "kite/util/KtSpriteUtil.h"

namespace kite::addons::display::shapes {

// The base of the vector shapes: a sprite positioned by the top-left corner of its bounds and
// sized as the shape, so a caller can centre it on anything, with its kind, outline and fill.
// Its bitmap holds the shape plus a stroke margin; `draw` rasterises it again whenever
// `shapeDirty` is set. Subclasses draw in `drawSpecificShape`.
class KtShape : public KtSprite {
 public:
  KtShapeType shapeType = KtShapeType::UNKNOWN;
  KtLineStyle lineStyle;
  uint32_t fillColor = 0;
  double shapeWidth = 0;
  double shapeHeight = 0;
  bool shapeDirty = false;
  kite::util::DrawStyle _drawStyle;

  void destroy() override;
  void draw() override;

  // The bitmap's margin around the shape: twice the line's thickness.
  virtual double get_strokeBuffer();
  virtual double getStrokeOffsetX();
  virtual double getStrokeOffsetY();
  // Reset to identity, then moved by half the stroke buffer.
  virtual kite::math::KtMatrix& getStrokeOffsetMatrix(kite::math::KtMatrix& matrix);
  virtual void newShape(const KtLineStyle& lineStyle, uint32_t fillColor, double canvasWidth,
                        double canvasHeight, double trueWidth = 0, double trueHeight = 0);
  virtual void fixBoundaries(double width, double height);
  virtual void redrawShape();
  // Draws into the sprite's bitmap; the matrix, when given, places the shape in it.
  virtual void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) { (void)matrix; }

 protected:
  // The shape's construction: at (x, y), a canvas (0 on an axis: the true size plus the stroke
  // buffer) and the true size.
  void initShape(double x, double y, double canvasWidth, double canvasHeight,
                 const KtLineStyle& style, uint32_t fill, double trueWidth = 0,
                 double trueHeight = 0);
  // The canvas bitmap of newShape, as big as the sprite; a shape drawn elsewhere puts it there.
  virtual void newShapeBitmap();
  // The line style as the drawing functions read it; none without a thickness.
  kite::util::LineStyle lineStyleRecord() const;
  kite::math::KtMatrix _strokeMatrix;
};

}  // namespace kite::addons::display::shapes
