#include "kite/addons/display/shapes/KtShapeBox.h"

namespace kite::addons::display::shapes {

void KtShapeBox::init(double x, double y, double w, double h, const KtLineStyle& style,
                      uint32_t fill) {
  initShape(KtShapeType::BOX, x, y, w, h, style, fill);
}

}  // namespace kite::addons::display::shapes
