/*
 * Draws a filled, outlined rectangle by stretching and tinting five sprites. Control runs from
 * init, which makes the sprites, to drawSpecificShape, which sizes them, and then to set_x and
 * set_y, which place them from those sizes and borderOff. After a drawing that changes the size or
 * stroke, both setters have to run again.
 */
#include "vexil/effects/VEXILShapeBox.h"

#include "kite/KtG.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Num.h"
#include "vexil/effects/VEXILShapeDonut.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using vellum::core::make;
using vellum::core::Num;

// The sprites are made before the base's init and the drawing, because drawSpecificShape uses them
// unchecked.
void VEXILShapeBox::init(double x, double y, double w, double h, const LineStyle& style,
                         uint32_t fill) {
  borderOff = 0;
  for (Sprite* s : {&box, &borderN, &borderS, &borderW, &borderE}) *s = make<KtSprite>(0.0, 0.0);
  KtShapeBox::init(x, y, w, h, style, fill);
  redrawShape();
}

void VEXILShapeBox::makePix() {
  if (kite::KtG::bitmap->get(PIXEL_KEY)) return;
  kite::KtG::bitmap->create(1, 1, 0xFFFFFFFFu, true, std::string(PIXEL_KEY));
}

void VEXILShapeBox::drawSpecificShape(const kite::math::KtMatrix*) {
  makePix();
  width = shapeWidth;
  height = shapeHeight;
  for (Sprite* s : {&borderN, &borderS, &borderW, &borderE}) (*s)->loadGraphic(std::string(PIXEL_KEY));
  for (Sprite* s : {&borderN, &borderS, &borderW, &borderE}) {
    (*s)->set_color(lineColor() & 0xFFFFFFu);
    (*s)->set_alpha((lineColor() >> 24) / 255.0);
  }
  // An even w makes half exact. A 100 x 60 box with thickness 3 gets w = 4: north and south bars
  // 104 wide, side bars 56 high, fill 96 x 56. The side bars fit between the other two, so a
  // translucent outline is not painted twice at the corners.
  const int32_t w = VEXILShapeDonut::strokeWidthOf(lineThickness());
  const int32_t half = w / 2;
  borderN->scale->set(shapeWidth + w, w);
  borderS->scale->set(shapeWidth + w, w);
  borderW->scale->set(w, shapeHeight - w);
  borderE->scale->set(w, shapeHeight - w);
  for (Sprite* s : {&borderN, &borderS, &borderW, &borderE}) (*s)->updateHitbox();
  box->loadGraphic(std::string(PIXEL_KEY));
  // The low 24 bits tint and the top byte fades: 0x80FF0000 gives red at 128 / 255, about 0.5.
  box->set_color(fillColor & 0xFFFFFFu);
  box->set_alpha((fillColor >> 24) / 255.0);
  box->scale->set(Num::toInt(shapeWidth - w), Num::toInt(shapeHeight - w));
  box->updateHitbox();
  borderOff = half;
  const bool shows = VEXILShapeDonut::outlineShows(lineStyle);
  for (Sprite* s : {&borderE, &borderW, &borderS, &borderN}) (*s)->set_visible(shows);
}

double VEXILShapeBox::set_x(double v) {
  KtShapeBox::set_x(v);
  if (!box) return x;
  box->set_x(v + borderOff);
  borderN->set_x(v - borderOff);
  borderW->set_x(v - borderOff);
  // Starts where the fill ends, so box has to be placed first.
  borderE->set_x(box->x + box->width);
  borderS->set_x(v - borderOff);
  return x;
}

double VEXILShapeBox::set_y(double v) {
  KtShapeBox::set_y(v);
  if (!box) return y;
  box->set_y(v + borderOff);
  borderN->set_y(v - borderOff);
  borderW->set_y(v + borderOff);
  borderE->set_y(v + borderOff);
  borderS->set_y(box->y + box->height);
  return y;
}

void VEXILShapeBox::draw() {
  if (!box) return;
  if (borderN->visible)
    for (Sprite* s : {&borderN, &borderS, &borderW, &borderE}) (*s)->draw();
  box->draw();
}

void VEXILShapeBox::destroy() {
  KtShapeBox::destroy();
  if (!box) return;
  for (Sprite* s : {&box, &borderN, &borderS, &borderW, &borderE}) {
    (*s)->destroy();
    *s = nullptr;
  }
}

}  // namespace com::corvanta::vexil
