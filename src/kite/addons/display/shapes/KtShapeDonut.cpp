/*
 * Paints a disc and, for a positive inner radius, cuts a hole in it and outlines the hole. The
 * outer radius sets the square shape size, while the inner one matters only when redrawing. The
 * cut goes through a temporary mask sprite that lives for one redraw.
 */
#include "kite/addons/display/shapes/KtShapeDonut.h"

#include "kite/addons/display/shapes/KtShapeCircle.h"
#include "vellum/core/Dynamic.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/BitmapDataChannel.h"
#include "vellum/geom/Point.h"

namespace kite::addons::display::shapes {

using vellum::core::make;
using vellum::display::BitmapData;
using vellum::display::BitmapDataChannel;

void KtShapeDonut::init(double x, double y, double radiusOut, double radiusIn,
                        const LineStyle& style, uint32_t fill) {
  radius_out = radiusOut;
  radius_in = radiusIn;
  KtShape::init(x, y, 0, 0, style, fill, 2 * radiusOut, 2 * radiusOut);
  shapeWidth = shapeHeight = 2 * radiusOut;
  shapeDirty = true;
  shape_id = KtShapeType::DONUT;
}

double KtShapeDonut::get_strokeBuffer() { return lineThickness(); }
double KtShapeDonut::getStrokeOffsetX() { return get_strokeBuffer() * 0.5; }
double KtShapeDonut::getStrokeOffsetY() { return get_strokeBuffer() * 0.5; }

double KtShapeDonut::set_radius_out(double value) {
  radius_out = value;
  shapeWidth = shapeHeight = 2 * value;
  shapeDirty = true;
  return value;
}

double KtShapeDonut::set_radius_in(double value) {
  radius_in = value;
  shapeDirty = true;
  return value;
}

void KtShapeDonut::drawSpecificShape(const kite::math::KtMatrix* matrix) {
  using kite::util::KtSpriteUtil;
  const double cx = KtShapeCircle::centreOf(width), cy = KtShapeCircle::centreOf(height);
  KtSpriteUtil::drawCircle(self(), cx, cy, radius_out, fillColor, lineStyle, matrixStyle(matrix));
  // Zero, negative and NaN radii stop here and leave a full disc.
  if (!(radius_in > 0)) return;
  // The hole goes through the alpha channel: the canvas's alpha into an opaque white bitmap's
  // blue, a black disc over it, and the blue back into the alpha; colours stay as they are.
  const auto canvas = get_pixels();
  auto mask = make<KtSprite>(0.0, 0.0);
  // The mask has the canvas's exact size, so both channel copies line up pixel for pixel.
  mask->makeGraphic(canvas->width(), canvas->height(), 0xFFFFFFFFu, true);
  const auto maskBitmap = mask->get_pixels();
  const vellum::geom::Point origin(0, 0);
  maskBitmap->copyChannel(*canvas, canvas->rect(), origin, BitmapDataChannel::ALPHA,
                          BitmapDataChannel::BLUE);
  auto smooth = matrixStyle(matrix);
  smooth->set("smoothing", true);
  // No line style, and the same matrix as the visible circles, so the hole is concentric with
  // them.
  KtSpriteUtil::drawCircle(mask, cx, cy, radius_in, 0xFF000000u, nullptr, smooth);
  // Under the black disc blue is 0, so alpha becomes 0; elsewhere an alpha of 128 comes back as
  // 128.
  canvas->copyChannel(*maskBitmap, maskBitmap->rect(), origin, BitmapDataChannel::BLUE,
                      BitmapDataChannel::ALPHA);
  dirty = true;
  mask->destroy();
  // Drawn after the cut, which would otherwise erase the inner half of this outline.
  KtSpriteUtil::drawCircle(self(), cx, cy, radius_in, 0, lineStyle, matrixStyle(matrix));
}

}  // namespace kite::addons::display::shapes
