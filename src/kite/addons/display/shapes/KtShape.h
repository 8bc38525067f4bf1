#pragma once

#include <cstdint>

#include "kite/KtSprite.h"
#include "kite/addons/display/shapes/KtShapeType.h"
#include "kite/math/KtMatrix.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtSpriteUtil.h"

namespace kite::addons::display::shapes {

// A sprite whose one frame is a canvas holding a vector shape drawn with a line style and a
// fill. The canvas is the shape plus a stroke margin (`get_strokeBuffer`); the hit box covers
// the shape itself and `offset` shifts the picture so the margin falls outside it. Changes only
// set `shapeDirty`; the next `draw` redraws once (`redrawShape` → `drawSpecificShape`). The
// line style is shared with the caller, and the drawing functions fill its missing entries.
//
// Construction runs through `init`, which calls the virtual hooks (`newShape`, the stroke
// rules, `fixBoundaries`) of the most derived class: a subclass stores the fields its hooks
// read before it calls the base's `init`.
class KtShape : public KtSprite {
 public:
  using LineStyle = kite::util::LineStyle;
  using DrawStyle = kite::util::DrawStyle;

  void init(double x = 0, double y = 0, double canvasWidth = 0, double canvasHeight = 0,
            const LineStyle& lineStyle = nullptr, uint32_t fillColor = 0, double shapeWidth = 0,
            double shapeHeight = 0);

  LineStyle lineStyle;
  uint32_t fillColor = 0;
  double shapeWidth = 0;
  double shapeHeight = 0;
  KtShapeType shape_id = KtShapeType::UNKNOWN;
  bool shapeDirty = false;
  // A default draw style (smoothing on) that no shape reads; kept for subclasses.
  DrawStyle _drawStyle;

  void destroy() override;
  void draw() override;

  // x and y are not used: the sprite is placed by init.
  virtual void newShape(double x, double y, double canvasWidth, double canvasHeight,
                        const LineStyle& lineStyle, uint32_t fillColor, double shapeWidth = 0,
                        double shapeHeight = 0);
  // Draws into the canvas; the matrix, when given, places the geometry in it.
  virtual void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) { (void)matrix; }
  virtual void redrawShape();
  virtual void fixBoundaries(double trueWidth, double trueHeight);
  virtual double getStrokeOffsetX();
  virtual double getStrokeOffsetY();
  // Twice the thickness here.
  virtual double get_strokeBuffer();
  // Reset to identity, then moved by half the stroke buffer on both axes.
  virtual kite::math::KtMatrix& getStrokeOffsetMatrix(kite::math::KtMatrix& matrix);
  virtual uint32_t set_fillColor(uint32_t value);
  virtual LineStyle set_lineStyle(const LineStyle& value);
  virtual double set_shapeWidth(double value);
  virtual double set_shapeHeight(double value);

  // The line style's thickness, 0 when it has none; no line style raises the null-reference
  // error.
  double lineThickness() const { return thicknessOf(lineStyle); }
  // The line style's colour, opaque black when it has none (as the drawing functions take it).
  uint32_t lineColor() const { return colorOf(lineStyle); }
  static double thicknessOf(const LineStyle& style);
  static uint32_t colorOf(const LineStyle& style);
  // A new line style record of a thickness and an ARGB colour.
  static LineStyle makeLineStyle(double thickness, uint32_t color);
  // A new draw style holding only the matrix (none when null): the copy is not smoothed.
  static DrawStyle matrixStyle(const kite::math::KtMatrix* matrix);

 protected:
  // Makes the canvas of newShape at the hit box's size; a shape drawn elsewhere puts it there.
  virtual void newShapeBitmap();
  // This sprite as the drawing functions take it.
  vellum::core::Ref<KtSprite> self();
  // The matrix lent to drawSpecificShape: the shape's own, so a redraw never disturbs the
  // sprite's transform.
  kite::math::KtMatrix _strokeMatrix;
};

}  // namespace kite::addons::display::shapes
