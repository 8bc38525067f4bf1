#pragma once

#include "vellum/core/Object.h"
#include "vellum/geom/Rectangle.h"

namespace kite::math {
class KtPoint;
}

namespace com::corvanta::vexil {

// The battle screen, as far as the battlefield asks it so far: the psi the player holds.
class State_Battle : public vellum::core::Object {
 public:
  double psi = 0;
  virtual double getPSI() { return psi; }
  // The battlefield's position and size in pixels, once it is built.
  vellum::geom::Rectangle battleFieldBounds;
  // How far the battlefield's centre lies from the screen's: popups are shifted by it so they
  // stand over the field. A point of the pool.
  virtual vellum::core::Ref<kite::math::KtPoint> getPopupOffset();
};

}  // namespace com::corvanta::vexil
