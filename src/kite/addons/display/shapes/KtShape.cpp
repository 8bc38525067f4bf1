/*
 * Keeps a vector shape as a bitmap that is redrawn only on demand: setters store their value and
 * raise shapeDirty, and the next draw has redrawShape clear or remake the canvas and call
 * drawSpecificShape for the picture. The canvas has room for the stroke, while fixBoundaries cuts
 * the hit box back to the true size and sets the offset to match.
 */
#include "kite/addons/display/shapes/KtShape.h"

#include <algorithm>
#include <memory>

#include "kite/math/KtPoint.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Matrix.h"

namespace kite::addons::display::shapes {

using vellum::core::Dynamic;
using vellum::core::Num;

void KtShape::init(double x, double y, double canvasWidth, double canvasHeight,
                   const LineStyle& style, uint32_t fill, double trueWidth, double trueHeight) {
  shapeDirty = false;
  shape_id = KtShapeType::UNKNOWN;
  KtSprite::init(x, y);
  newShape(x, y, canvasWidth, canvasHeight, style, fill, trueWidth, trueHeight);
}

void KtShape::newShape(double, double, double canvasWidth, double canvasHeight,
                       const LineStyle& style, uint32_t fill, double trueWidth,
                       double trueHeight) {
  lineStyle = style;
  fillColor = fill;
  shapeDirty = true;
  // A canvas size of 0 is worked out from the true size: 50 wide with a thickness of 3 gives 56.
  if (canvasWidth == 0 && trueWidth != 0) canvasWidth = get_strokeBuffer() + trueWidth;
  if (canvasHeight == 0 && trueHeight != 0) canvasHeight = get_strokeBuffer() + trueHeight;
  // Keeps the bitmap at one pixel or more each way, even when both sizes are 0.
  canvasWidth = std::max(1.0, canvasWidth);
  canvasHeight = std::max(1.0, canvasHeight);
  shapeWidth = trueWidth;
  shapeHeight = trueHeight;
  shapeDirty = true;
  width = canvasWidth;
  height = canvasHeight;
  newShapeBitmap();
  _drawStyle = Dynamic::map();
  _drawStyle->set("matrix", nullptr);
  _drawStyle->set("colorTransform", nullptr);
  _drawStyle->set("blendMode", "normal");
  _drawStyle->set("clipRect", nullptr);
  _drawStyle->set("smoothing", true);
  // The hit box shrinks to the true size only if the canvas is larger in both directions;
  // otherwise it stays the canvas.
  if (trueWidth != 0 && trueHeight != 0 && trueWidth < canvasWidth && trueHeight < canvasHeight)
    fixBoundaries(trueWidth, trueHeight);
  shapeDirty = true;
}

void KtShape::newShapeBitmap() {
  // Making the graphic sets the hit box to the canvas's whole pixels.
  makeGraphic(Num::toInt(width), Num::toInt(height), 0x00000000, true);
}

void KtShape::destroy() {
  lineStyle = nullptr;
  shapeDirty = true;
  KtSprite::destroy();
}

void KtShape::draw() {
  if (shapeDirty) {
    redrawShape();
    shapeDirty = false;
  }
  KtSprite::draw();
}

void KtShape::fixBoundaries(double trueWidth, double trueHeight) {
  if (!get_pixels()) vellum::core::raiseNullReference("BitmapData");
  width = trueWidth;
  height = trueHeight;
  offset->set(getStrokeOffsetX(), getStrokeOffsetY());
  shapeDirty = true;
}

void KtShape::redrawShape() {
  const auto bitmap = get_pixels();
  if (!bitmap) vellum::core::raiseNullReference("BitmapData");
  const int32_t tw = Num::toInt(shapeWidth), th = Num::toInt(shapeHeight);
  // The bitmap is reused only if it measures the shape's own size in whole pixels, as with a
  // thickness of 0. A canvas with a wider stroke margin fails this test and is made anew.
  if (bitmap->height() == th && bitmap->width() == tw) {
    bitmap->fillRect(bitmap->rect(), 0);
    dirty = true;
  } else {
    // From the hit box before this redraw: a resized shape gets its canvas one redraw late.
    const double buffer = get_strokeBuffer();
    makeGraphic(Num::toInt(width + buffer), Num::toInt(height + buffer), 0x00000000, true);
    // Has to follow makeGraphic, which has just set the hit box to the canvas size.
    fixBoundaries(shapeWidth, shapeHeight);
  }
  // Above a thickness of 1 the picture is shifted right and down, leaving room for the stroke at
  // the left and top edges.
  if (lineThickness() > 1)
    drawSpecificShape(&getStrokeOffsetMatrix(_strokeMatrix));
  else
    drawSpecificShape(nullptr);
}

// For a thickness of 4 the buffer is 8, the sprite offset 2 and the shift in getStrokeOffsetMatrix
// 4.
double KtShape::get_strokeBuffer() { return 2 * lineThickness(); }
double KtShape::getStrokeOffsetX() { return get_strokeBuffer() * 0.25; }
double KtShape::getStrokeOffsetY() { return get_strokeBuffer() * 0.25; }

kite::math::KtMatrix& KtShape::getStrokeOffsetMatrix(kite::math::KtMatrix& matrix) {
  matrix.identity();
  const double d = get_strokeBuffer() * 0.5;
  matrix.translate(d, d);
  return matrix;
}

uint32_t KtShape::set_fillColor(uint32_t value) {
  fillColor = value;
  shapeDirty = true;
  return value;
}

KtShape::LineStyle KtShape::set_lineStyle(const LineStyle& value) {
  lineStyle = value;
  shapeDirty = true;
  return value;
}

double KtShape::set_shapeWidth(double value) {
  shapeWidth = value;
  shapeDirty = true;
  return value;
}

double KtShape::set_shapeHeight(double value) {
  shapeHeight = value;
  shapeDirty = true;
  return value;
}

// Needs a style record. A thickness that is not a number counts as 0.
double KtShape::thicknessOf(const LineStyle& style) {
  const Dynamic t = style->get("thickness");
  return t.isNumber() ? t.asFloat() : 0;
}

// A null colour means opaque black. makeLineStyle stores colours as signed integers, so opaque
// ones are negative in the record, and the cast here gives the same 32 bits back.
uint32_t KtShape::colorOf(const LineStyle& style) {
  const Dynamic c = style->get("color");
  return c.isNull() ? 0xFF000000u : static_cast<uint32_t>(c.asInt());
}

KtShape::LineStyle KtShape::makeLineStyle(double thickness, uint32_t color) {
  auto record = Dynamic::map();
  record->set("thickness", thickness);
  record->set("color", static_cast<int32_t>(color));
  return record;
}

KtShape::DrawStyle KtShape::matrixStyle(const kite::math::KtMatrix* matrix) {
  auto record = Dynamic::map();
  record->set("matrix", matrix ? vellum::core::box<vellum::geom::Matrix>(*matrix) : Dynamic());
  return record;
}

// The shape must already be owned by a shared pointer when this is called.
vellum::core::Ref<KtSprite> KtShape::self() {
  return std::static_pointer_cast<KtSprite>(shared_from_this());
}

}  // namespace kite::addons::display::shapes
