/*
 * Draws a ring by filling one quarter as a polygon and reusing it mirrored, with ready-made images
 * for the outlines. Control runs from init or redrawShape to drawSpecificShape, which traces the
 * arcs, fills the wedge, loads the outline images and shares the quarter with the other quadrants.
 * set_x and set_y then lay the sprites out from their sizes, the radii and borderOff, so they have
 * to run again after a drawing that changes these.
 */
#include "vexil/effects/VEXILShapeDonut.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "kite/util/KtSpriteUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Num;

// Being even, the result halves without a remainder: 2.9 gives 2, 3.2 gives 4, and 0.9 or NaN
// gives 0.
int32_t VEXILShapeDonut::strokeWidthOf(double thickness) {
  int32_t w = thickness >= 1 ? Num::toInt(thickness) : 0;
  if (w % 2 != 0) ++w;
  return w;
}

// A diameter of 100 runs through 16, 32 and 64 to 128; one of 2000 stops at 1024, because the last
// doubling starts from 512.
int32_t VEXILShapeDonut::borderImageSize(double d) {
  int32_t s = 16;
  if (d > 16)
    while (s < d && s <= 512) s *= 2;
  return s;
}

bool VEXILShapeDonut::outlineShows(const LineStyle& style) {
  return style && thicknessOf(style) > 0 && colorOf(style) >= 0x01000000u;
}

std::vector<VEXILShapeDonut::Sprite*> VEXILShapeDonut::allSprites() {
  return {&quadNW,        &quadNE,        &quadSW,        &quadSE,
          &innerBorderNW, &innerBorderNE, &innerBorderSW, &innerBorderSE,
          &outerBorderNW, &outerBorderNE, &outerBorderSW, &outerBorderSE};
}

// Sprites and detail are set before the base's init, because the overrides that build and draw the
// quarter use them unchecked.
void VEXILShapeDonut::init(double x, double y, double radiusOut, double radiusIn,
                           const LineStyle& style, uint32_t fill, double arcDetail) {
  first = true;
  borderOff = 0;
  for (Sprite* s : allSprites()) *s = make<KtSprite>(0.0, 0.0);
  detail = arcDetail;
  KtShapeDonut::init(x, y, radiusOut, radiusIn, style, fill);
  drawSpecificShape(nullptr);
}

void VEXILShapeDonut::newShapeBitmap() {
  // Only the south-east quarter is rasterised; the ring itself has no bitmap.
  quadSE->makeGraphic(Num::toInt(width * 0.5), Num::toInt(height * 0.5), 0x00000000, true);
}

// Raises when quadSE has no bitmap, so redrawShape calls it after makeGraphic.
void VEXILShapeDonut::fixBoundaries(double trueWidth, double trueHeight) {
  if (!quadSE->get_pixels()) vellum::core::raiseNullReference("BitmapData");
  width = trueWidth;
  height = trueHeight;
  offset->set(getStrokeOffsetX(), getStrokeOffsetY());
  shapeDirty = true;
}

VEXILShapeDonut::Points VEXILShapeDonut::getArcPoints(int32_t count, double r) {
  Points points;
  if (count <= 0) return points;
  // The points span count - 1 gaps: 3 points lie at 0, 45 and 90 degrees. A single point takes
  // step 0, which avoids dividing by zero.
  const double step = count > 1 ? (std::numbers::pi / 2) / (count - 1) : 0;
  double angle = 0;
  for (int32_t i = 0; i < count; ++i) {
    points.push_back(make<KtPoint>(std::cos(angle) * r, std::sin(angle) * r));
    angle += step;
  }
  return points;
}

VEXILShapeDonut::Points VEXILShapeDonut::getQuadrant(const Points& a, Points& b) {
  // The outline runs along a from east to south and must come back along b from south to east.
  // Unreversed, it would jump from a's south end to b's east end and cross itself.
  std::reverse(b.begin(), b.end());
  Points out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Reverses outer through getQuadrant but leaves inner as it was, and VEXILShapeDoubleCircle's
// override goes on to use inner.
void VEXILShapeDonut::drawWedge(Points& inner, Points& outer) {
  Points polygon = getQuadrant(inner, outer);
  // A polygon needs three corners: fewer arc points fill nothing.
  if (polygon.size() < 3) return;
  kite::util::KtSpriteUtil::drawPolygon(quadSE, polygon, fillColor);
}

void VEXILShapeDonut::drawSpecificShape(const kite::math::KtMatrix*) {
  const int32_t n = Num::toInt(detail * 36);
  const int32_t w = strokeWidthOf(lineThickness());
  // Half of half the stroke, in whole pixels: w = 4 gives 1, w = 2 gives 0.
  borderOff = (w / 2) / 2;
  // A later drawing reuses the bitmap, so the old wedge is wiped first; a translucent fill would
  // otherwise build up.
  if (!first) {
    auto bitmap = quadSE->get_pixels();
    if (bitmap) bitmap->fillRect(bitmap->rect(), 0);
    quadSE->dirty = true;
  }
  Points inner = getArcPoints(n, radius_in), outer = getArcPoints(n, radius_out);
  drawWedge(inner, outer);
  first = false;
  if (outlineShows(lineStyle)) {
    for (Sprite* s : {&innerBorderNW, &innerBorderNE, &innerBorderSW, &innerBorderSE,
                      &outerBorderNW, &outerBorderNE, &outerBorderSW, &outerBorderSE})
      (*s)->set_visible(true);
    for (Sprite* s : {&innerBorderSE, &innerBorderSW, &innerBorderNW, &innerBorderNE})
      loadBorderSprite(*s, w, radius_in);
    for (Sprite* s : {&outerBorderSE, &outerBorderSW, &outerBorderNW, &outerBorderNE})
      loadBorderSprite(*s, w, radius_out);
    // The south-east sprites stay unflipped, so the image serves as that quarter: north flips
    // vertically, west horizontally, north-west both ways.
    outerBorderNE->set_flipY(true);
    innerBorderNE->set_flipY(true);
    outerBorderSW->set_flipX(true);
    innerBorderSW->set_flipX(true);
    for (Sprite* s : {&outerBorderNW, &innerBorderNW}) {
      (*s)->set_flipX(true);
      (*s)->set_flipY(true);
    }
    for (Sprite* s : {&innerBorderNW, &innerBorderNE, &innerBorderSW, &innerBorderSE,
                      &outerBorderNW, &outerBorderNE, &outerBorderSW, &outerBorderSE}) {
      (*s)->set_color(lineColor() & 0xFFFFFFu);
      (*s)->set_alpha((lineColor() >> 24) / 255.0);
    }
  } else {
    for (Sprite* s : {&innerBorderNW, &innerBorderNE, &innerBorderSW, &innerBorderSE,
                      &outerBorderNW, &outerBorderNE, &outerBorderSW, &outerBorderSE})
      (*s)->set_visible(false);
  }
  // Has to follow the outline block, which has just made the inner quarters visible.
  if (radius_in <= 1)
    for (Sprite* s : {&innerBorderNW, &innerBorderNE, &innerBorderSW, &innerBorderSE})
      (*s)->set_visible(false);
  // Reloaded at each drawing, since redrawShape may have given quadSE a new graphic.
  for (Sprite* s : {&quadNE, &quadSW, &quadNW}) (*s)->loadGraphic(quadSE->graphic);
  quadNE->set_flipY(true);
  quadSW->set_flipX(true);
  quadNW->set_flipX(true);
  quadNW->set_flipY(true);
}

void VEXILShapeDonut::loadBorderSprite(const Sprite& sprite, int32_t w, double r) {
  // The stroke class is 4 for w = 2 and 8 from w = 4 up. With radius 50 and w = 2, d is 100, the
  // image is 128_4.png and the scale is (100 + 2) / 128, about 0.8.
  const int32_t t = std::min(2 * w, 8);
  const double d = 2 * r;
  const int32_t s = borderImageSize(d);
  sprite->loadGraphic(std::string(BORDER_FOLDER) + std::to_string(s) + "_" + std::to_string(t) +
                      ".png");
  const double k = (d + t / 2.0) / s;
  sprite->scale->set(k, k);
  sprite->set_antialiasing(true);
  sprite->updateHitbox();
}

double VEXILShapeDonut::set_x(double v) {
  KtShapeDonut::set_x(v);
  if (!quadSE) return x;
  quadNW->set_x(v);
  quadNE->set_x(quadNW->x + quadNW->width);
  quadSW->set_x(v);
  quadSE->set_x(quadSW->x + quadSW->width);
  outerBorderNW->set_x(v + borderOff);
  outerBorderNE->set_x(outerBorderNW->x + outerBorderNW->width);
  outerBorderSW->set_x(v + borderOff);
  outerBorderSE->set_x(outerBorderSW->x + outerBorderSW->width);
  // The inner circle's square starts the band's width further in: radii 50 and 20 with v = 100
  // give 130 + borderOff. The western sprites are placed first, as the eastern ones continue from
  // their right edges.
  innerBorderNW->set_x(radius_out - radius_in + v + borderOff);
  innerBorderNE->set_x(innerBorderNW->x + innerBorderNW->width);
  innerBorderSW->set_x(innerBorderNW->x);
  innerBorderSE->set_x(innerBorderSW->x + innerBorderSW->width);
  return x;
}

double VEXILShapeDonut::set_y(double v) {
  KtShapeDonut::set_y(v);
  if (!quadSE) return y;
  quadNW->set_y(v);
  quadNE->set_y(v);
  quadSW->set_y(quadNW->y + quadNW->height);
  quadSE->set_y(quadNE->y + quadSE->height);
  outerBorderNW->set_y(v + borderOff);
  outerBorderNE->set_y(v + borderOff);
  outerBorderSW->set_y(outerBorderNW->y + outerBorderNW->height);
  outerBorderSE->set_y(outerBorderNE->y + outerBorderNE->height);
  innerBorderNW->set_y(radius_out - radius_in + v + borderOff);
  innerBorderNE->set_y(innerBorderNW->y);
  innerBorderSW->set_y(innerBorderNW->y + innerBorderNW->height);
  innerBorderSE->set_y(innerBorderNE->y + innerBorderNE->height);
  return y;
}

void VEXILShapeDonut::draw() {
  if (!quadSE) return;
  if (visible)
    for (Sprite* s : {&quadNW, &quadNE, &quadSW, &quadSE}) (*s)->draw();
  if (innerBorderSE->visible)
    for (Sprite* s : {&innerBorderNW, &innerBorderNE, &innerBorderSW, &innerBorderSE}) (*s)->draw();
  if (outerBorderSE->visible)
    for (Sprite* s : {&outerBorderNW, &outerBorderNE, &outerBorderSW, &outerBorderSE}) (*s)->draw();
}

void VEXILShapeDonut::redrawShape() {
  // The quarter is rebuilt when twice its size misses the shape's by a whole pixel or more: a 50
  // wide quarter fits a shape of 100, while a shape of 120 needs a new one of 60. Otherwise the
  // bitmap is just cleared.
  const int32_t dw = Num::toInt(shapeWidth - 2 * quadSE->width);
  const int32_t dh = Num::toInt(shapeHeight - 2 * quadSE->height);
  if (dw != 0 || dh != 0) {
    quadSE->makeGraphic(Num::toInt(shapeWidth * 0.5), Num::toInt(shapeHeight * 0.5), 0x00000000,
                        true);
    fixBoundaries(shapeWidth, shapeHeight);
  } else {
    auto bitmap = quadSE->get_pixels();
    if (bitmap) bitmap->fillRect(bitmap->rect(), 0);
    quadSE->dirty = true;
  }
  if (lineThickness() > 1)
    drawSpecificShape(&getStrokeOffsetMatrix(_strokeMatrix));
  else
    drawSpecificShape(nullptr);
}

void VEXILShapeDonut::destroy() {
  KtShapeDonut::destroy();
  if (!quadSE) return;
  for (Sprite* s : allSprites()) {
    (*s)->destroy();
    *s = nullptr;
  }
}

}  // namespace com::corvanta::vexil
