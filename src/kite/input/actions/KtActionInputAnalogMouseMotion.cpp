/*
 * Turns the mouse position into travel per update: the difference from the stored last position is
 * inverted if asked, scaled, cut by the dead zone and handed to updateVals.
 */
#include "kite/input/actions/KtActionInputAnalogMouseMotion.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputAnalogMouseMotion,
                    "kite.input.actions.KtActionInputAnalogMouseMotion",
                    kite::input::actions::KtActionInputAnalog) {
  c.constructor();
}

namespace kite::input::actions {

void KtActionInputAnalogMouseMotion::init(int32_t trigger_, int32_t axis_, int32_t pixelsPerUnit_,
                                          double deadZone_, bool invertY_, bool invertX_) {
  // The value is a divisor later, so 0 and negative numbers become 1.
  pixelsPerUnit = pixelsPerUnit_ < 1 ? 1 : pixelsPerUnit_;
  deadZone = deadZone_;
  invertY = invertY_;
  invertX = invertX_;
  KtActionInputAnalog::init(KtInputDevice::MOUSE, -1, trigger_, axis_);
}

void KtActionInputAnalogMouseMotion::update() {
  const auto& mouse = kite::KtG::mouse;
  if (!mouse) return;
  updateXYPosition(mouse->x, mouse->y);
}

void KtActionInputAnalogMouseMotion::updateXYPosition(double mouseX, double mouseY) {
  double dx = mouseX - lastX;
  double dy = mouseY - lastY;
  // The position is stored before the dead zone applies, so small steps are dropped, not saved up.
  // At 10 pixels per unit and a dead zone of 0.1, 25 pixels give 2.5 and half a pixel gives 0.
  lastX = mouseX;
  lastY = mouseY;
  if (invertX) dx = -dx;
  if (invertY) dy = -dy;
  dx /= pixelsPerUnit;
  dy /= pixelsPerUnit;
  if (std::fabs(dx) < deadZone) dx = 0;
  if (std::fabs(dy) < deadZone) dy = 0;
  updateVals(dx, dy);
}

}  // namespace kite::input::actions
