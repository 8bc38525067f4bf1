#pragma once

#include "kite/addons/display/shapes/KtShapeBox.h"

namespace com::corvanta::vexil {

// The battle map's square area (a square reach, a splash highlight). So far it keeps what it is
// made with and its size; the fill and border sprites come with the box shape itself.
class VEXILShapeBox : public kite::addons::display::shapes::KtShapeBox {
 public:
  using LineStyle = kite::addons::display::shapes::KtLineStyle;
};

}  // namespace com::corvanta::vexil
