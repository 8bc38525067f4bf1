#include "kite/addons/display/shapes/KtShape.h"

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::display::shapes {

using vellum::core::Dynamic;
using vellum::core::Num;

void KtShape::initShape(double x, double y, double canvasWidth, double canvasHeight,
                        const KtLineStyle& style, uint32_t fill, double trueWidth,
                        double trueHeight) {
  shapeDirty = false;
  shapeType = KtShapeType::UNKNOWN;
  KtSprite::init(x, y);
  newShape(style, fill, canvasWidth, canvasHeight, trueWidth, trueHeight);
}

void KtShape::destroy() {
  lineStyle = KtLineStyle{};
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

double KtShape::get_strokeBuffer() { return lineStyle.thickness * 2; }
double KtShape::getStrokeOffsetX() { return get_strokeBuffer() * 0.25; }
double KtShape::getStrokeOffsetY() { return get_strokeBuffer() * 0.25; }

kite::math::KtMatrix& KtShape::getStrokeOffsetMatrix(kite::math::KtMatrix& matrix) {
  matrix.identity();
  matrix.translate(get_strokeBuffer() * 0.5, get_strokeBuffer() * 0.5);
  return matrix;
}

void KtShape::newShape(const KtLineStyle& style, uint32_t fill, double canvasWidth,
                       double canvasHeight, double trueWidth, double trueHeight) {
  lineStyle = style;
  fillColor = fill;
  shapeDirty = true;
  if (canvasWidth == 0 && trueWidth != 0) canvasWidth = get_strokeBuffer() + trueWidth;
  if (canvasHeight == 0 && trueHeight != 0) canvasHeight = get_strokeBuffer() + trueHeight;
  canvasWidth = std::max(1.0, canvasWidth);
  shapeWidth = trueWidth;
  shapeHeight = trueHeight;
  width = canvasWidth;
  height = std::max(1.0, canvasHeight);
  newShapeBitmap();
  _drawStyle = Dynamic::map();
  _drawStyle->set("matrix", nullptr);
  _drawStyle->set("colorTransform", nullptr);
  _drawStyle->set("blendMode", "normal");
  _drawStyle->set("clipRect", nullptr);
  _drawStyle->set("smoothing", true);
  if (shapeWidth != 0 && shapeHeight != 0 && shapeWidth < canvasWidth && shapeHeight < height)
    fixBoundaries(shapeWidth, shapeHeight);
  shapeDirty = true;
}

void KtShape::newShapeBitmap() {
  const double w = width, h = height;
  makeGraphic(Num::toInt(w), Num::toInt(h), 0x00000000, true);
  width = w;
  height = h;
}

void KtShape::fixBoundaries(double w, double h) {
  width = w;
  height = h;
  offset->set(getStrokeOffsetX(), getStrokeOffsetY());
  shapeDirty = true;
}

void KtShape::redrawShape() {
  auto bitmap = get_pixels();
  if (bitmap && Num::toInt(shapeWidth) == bitmap->width() &&
      Num::toInt(shapeHeight) == bitmap->height()) {
    bitmap->fillRect(bitmap->rect(), 0);
    dirty = true;
  } else {
    const double buffer = get_strokeBuffer();
    makeGraphic(Num::toInt(width + buffer), Num::toInt(height + buffer), 0x00000000, true);
    fixBoundaries(shapeWidth, shapeHeight);
  }
  if (lineStyle.thickness > 1)
    drawSpecificShape(&getStrokeOffsetMatrix(_strokeMatrix));
  else
    drawSpecificShape(nullptr);
}

kite::util::LineStyle KtShape::lineStyleRecord() const {
  if (!(lineStyle.thickness > 0)) return nullptr;
  auto record = Dynamic::map();
  record->set("thickness", lineStyle.thickness);
  record->set("color", static_cast<int32_t>(lineStyle.color));
  return record;
}

}  // namespace kite::addons::display::shapes
