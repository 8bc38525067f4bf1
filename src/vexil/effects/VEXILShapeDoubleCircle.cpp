/*
 * Extends the ring with a filled centre, a separately coloured inner outline and two text labels.
 * init stores the styles and labels and then lets the base build and draw; drawSpecificShape makes
 * the texts on its first run and puts the stored values on them. The setters keep each value and
 * pass fonts and labels on to a text that already exists. The positions depend on the texts'
 * sizes, so set_x and set_y belong after the drawing.
 */
#include "vexil/effects/VEXILShapeDoubleCircle.h"

#include <cmath>

#include "kite/util/KtSpriteUtil.h"
#include "vellum/core/Num.h"

namespace com::corvanta::vexil {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Num;

// The base's init comes last because it draws, and that drawing reads the fields set here.
void VEXILShapeDoubleCircle::init(double x, double y, double radiusOut, double radiusIn,
                                  const LineStyle& outer, const LineStyle& inner,
                                  uint32_t fillInner, uint32_t fillOuter, const Font& fontInner,
                                  const Font& fontOuter, const std::string& outerLabel,
                                  const std::string& innerLabel) {
  fillColor2 = fillInner;
  lineStyleInner = inner;
  shapeDirty = true;
  set_labelOuter(outerLabel);
  set_labelInner(innerLabel);
  set_fontStyleInner(fontInner);
  set_fontStyleOuter(fontOuter);
  VEXILShapeDonut::init(x, y, radiusOut, radiusIn, outer, fillOuter);
}

// The base goes first: it loads the inner outline's images and tints them in the outer style, and
// the loop below replaces that tint and visibility. The image and scale remain those chosen from
// the outer stroke.
void VEXILShapeDoubleCircle::drawSpecificShape(const kite::math::KtMatrix* matrix) {
  VEXILShapeDonut::drawSpecificShape(matrix);
  // The placeholder words are replaced by the stored labels right below.
  if (!textOuter) textOuter = make<kite::text::KtText>(0.0, 0.0, width, std::string("OUTER"));
  if (!textInner)
    textInner = make<kite::text::KtText>(0.0, 0.0, 2 * radius_in, std::string("INNER"));
  textOuter->set_text(labelOuter);
  textInner->set_text(labelInner);
  if (fontStyleInner) fontStyleInner->applyKt(textInner);
  if (fontStyleOuter) fontStyleOuter->applyKt(textOuter);
  // Inner borders that never got an image (the outer outline failed its test) stay hidden.
  const bool shows = outlineShows(lineStyleInner) && innerBorderSE->graphic;
  for (Sprite* s : {&innerBorderNW, &innerBorderNE, &innerBorderSW, &innerBorderSE}) {
    (*s)->set_visible(shows);
    if (!shows) continue;
    (*s)->set_color(colorOf(lineStyleInner) & 0xFFFFFFu);
    (*s)->set_alpha((colorOf(lineStyleInner) >> 24) / 255.0);
  }
}

void VEXILShapeDoubleCircle::drawWedge(Points& inner, Points& outer) {
  VEXILShapeDonut::drawWedge(inner, outer);
  // With the centre at both ends the arc becomes a pie slice: 18 arc points give 20 corners. An
  // empty arc leaves the two centres alone, and nothing is filled.
  inner.push_back(make<KtPoint>(0.0, 0.0));
  inner.insert(inner.begin(), make<KtPoint>(0.0, 0.0));
  if (inner.size() < 3) return;
  kite::util::KtSpriteUtil::drawPolygon(quadSE, inner, fillColor2);
}

double VEXILShapeDoubleCircle::set_x(double v) {
  if (textOuter) {
    const int32_t c = Num::toInt(std::ceil(width));
    // Centres the text on the ring, at a whole pixel: width 100, v = 10 and a text 30 wide give
    // 100 + 10 - 50 - 15 = 45, so its middle is at 60.
    textOuter->set_x(Num::toInt(c + v - width / 2 - textOuter->width / 2));
    if (textInner) textInner->set_x(Num::toInt(c + v - width / 2 - textInner->width / 2));
  }
  return VEXILShapeDonut::set_x(v);
}

double VEXILShapeDoubleCircle::set_y(double v) {
  if (textInner) {
    // With height 100, v = 10, radii 50 and 20 and texts 12 high, the outer text goes to 4 and the
    // inner to 34. Their middles, 10 and 40, are the tops of the two circles.
    const int32_t c = Num::toInt(std::ceil(height / 2));
    if (textOuter) textOuter->set_y(Num::toInt(c + v - radius_out - textOuter->height / 2));
    textInner->set_y(Num::toInt(c + v - radius_in - textInner->height / 2));
  }
  return VEXILShapeDonut::set_y(v);
}

void VEXILShapeDoubleCircle::draw() {
  VEXILShapeDonut::draw();
  if (textOuter && textOuter->visible) textOuter->draw();
  if (textInner && textInner->visible) textInner->draw();
}

void VEXILShapeDoubleCircle::destroy() {
  VEXILShapeDonut::destroy();
  fontStyleInner = nullptr;
  fontStyleOuter = nullptr;
  textOuter = nullptr;
  textInner = nullptr;
}

// Takes effect at the next drawing, unlike the font and label setters, which update an existing
// text at once.
VEXILShapeDoubleCircle::LineStyle VEXILShapeDoubleCircle::set_lineStyleInner(const LineStyle& v) {
  lineStyleInner = v;
  shapeDirty = true;
  return lineStyleInner;
}

// A null font is stored but leaves an existing text's look unchanged.
VEXILShapeDoubleCircle::Font VEXILShapeDoubleCircle::set_fontStyleInner(const Font& v) {
  fontStyleInner = v;
  if (v && textInner) v->applyKt(textInner);
  return fontStyleInner;
}

VEXILShapeDoubleCircle::Font VEXILShapeDoubleCircle::set_fontStyleOuter(const Font& v) {
  fontStyleOuter = v;
  if (v && textOuter) v->applyKt(textOuter);
  return fontStyleOuter;
}

std::string VEXILShapeDoubleCircle::set_labelOuter(const std::string& v) {
  labelOuter = v;
  if (textOuter) textOuter->set_text(v);
  return labelOuter;
}

std::string VEXILShapeDoubleCircle::set_labelInner(const std::string& v) {
  labelInner = v;
  if (textInner) textInner->set_text(v);
  return labelInner;
}

}  // namespace com::corvanta::vexil
