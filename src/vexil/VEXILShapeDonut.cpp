/*
 * Starts a donut shape by storing its arc detail, then delegating to the base.
 */
#include "vexil/VEXILShapeDonut.h"

namespace com::corvanta::vexil {

void VEXILShapeDonut::init(double x, double y, double radiusOut, double radiusIn,
                           const LineStyle& style, uint32_t fill, double arcDetail) {
  // Set first so that the base init already runs with this value.
  detail = arcDetail;
  KtShapeDonut::init(x, y, radiusOut, radiusIn, style, fill);
}

}  // namespace com::corvanta::vexil
