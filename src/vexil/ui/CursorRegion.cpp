/*
 * Passes position and size unchanged to the base region's init.
 */
#include "vexil/ui/CursorRegion.h"

namespace com::corvanta::vexil {

void CursorRegion::init(double x, double y, double width, double height) {
  KtUIRegion::init(x, y, width, height);
}

}  // namespace com::corvanta::vexil
