#pragma once

#include <cstdint>

#include "kite/KtSprite.h"
#include "kite/addons/display/shapes/KtLineStyle.h"
#include "kite/addons/display/shapes/KtShapeType.h"

namespace kite::addons::display::shapes {

// The base of the vector shapes: a sprite positioned by the top-left corner of its bounds and
// sized as the shape, so a caller can centre it on anything, with its kind, outline and fill.
// So far it keeps what it is made with and draws nothing; the rasterising comes with the
// vector shapes.
class KtShape : public KtSprite {
 public:
  KtShapeType shapeType = KtShapeType::UNKNOWN;
  KtLineStyle lineStyle;
  uint32_t fillColor = 0;
  double shapeWidth = 0;
  double shapeHeight = 0;
  bool shapeDirty = true;

  // Nothing yet: the shape is not rasterised, and a sprite's default picture would change
  // its size.
  void draw() override {}

 protected:
  void initShape(KtShapeType type, double x, double y, double w, double h,
                 const KtLineStyle& style, uint32_t fill);
};

}  // namespace kite::addons::display::shapes
