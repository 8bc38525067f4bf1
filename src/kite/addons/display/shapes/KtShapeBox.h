#pragma once

#include "kite/addons/display/shapes/KtShape.h"

namespace kite::addons::display::shapes {

// A rectangle of the given size.
class KtShapeBox : public KtShape {
 public:
  void init(double x = 0, double y = 0, double width = 10, double height = 10,
            const KtLineStyle& lineStyle = {}, uint32_t fillColor = 0xFFFFFFFFu);

  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
};

}  // namespace kite::addons::display::shapes
