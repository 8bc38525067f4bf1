/*
 * Passes the mouse position to its own updateVals, which presses or releases the movement records
 * by comparing it with the previous one. Without a mouse, values and records stay as they are.
 */
#include "kite/input/actions/KtActionInputAnalogMousePosition.h"

#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputAnalogMousePosition,
                    "kite.input.actions.KtActionInputAnalogMousePosition",
                    kite::input::actions::KtActionInputAnalog) {
  c.constructor();
}

namespace kite::input::actions {

void KtActionInputAnalogMousePosition::init(int32_t trigger_, int32_t axis_) {
  KtActionInputAnalog::init(KtInputDevice::MOUSE, -1, trigger_, axis_);
}

void KtActionInputAnalogMousePosition::update() {
  const auto& mouse = kite::KtG::mouse;
  if (!mouse) return;
  updateVals(mouse->x, mouse->y);
}

void KtActionInputAnalogMousePosition::updateVals(double xValue, double yValue) {
  // Both comparisons need the old x and y, so these are stored last. Going from 40 to 42 presses
  // xMoved; staying at 42 releases it on the next update.
  if (xValue != x)
    xMoved->press();
  else
    xMoved->release();
  if (yValue != y)
    yMoved->press();
  else
    yMoved->release();
  x = xValue;
  y = yValue;
}

}  // namespace kite::input::actions
