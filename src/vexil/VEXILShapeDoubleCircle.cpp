/*
 * Keeps the inner disc's values and the texts itself, then hands the position, radii, outer
 * outline and ring fill to the donut's init, so the ring's colour lands in the base and the disc's
 * in fillColor2.
 */
#include "vexil/VEXILShapeDoubleCircle.h"

namespace com::corvanta::vexil {

void VEXILShapeDoubleCircle::init(double x, double y, double radiusOut, double radiusIn,
                                  const LineStyle& outer, const LineStyle& inner,
                                  uint32_t fillInner, uint32_t fillOuter, const Font& fontInner,
                                  const Font& fontOuter, const std::string& outerLabel,
                                  const std::string& innerLabel) {
  fillColor2 = fillInner;
  lineStyleInner = inner;
  labelOuter = outerLabel;
  labelInner = innerLabel;
  fontStyleInner = fontInner;
  fontStyleOuter = fontOuter;
  VEXILShapeDonut::init(x, y, radiusOut, radiusIn, outer, fillOuter);
}

}  // namespace com::corvanta::vexil
