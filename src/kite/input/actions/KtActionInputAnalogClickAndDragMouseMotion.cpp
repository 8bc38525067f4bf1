/*
 * Lets mouse motion through only while a chosen button is down. It does so by overriding
 * updateVals, so the base classes work on the filtered values.
 */
#include "kite/input/actions/KtActionInputAnalogClickAndDragMouseMotion.h"

#include "kite/input/mouse/KtMouseButton.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputAnalogClickAndDragMouseMotion,
                    "kite.input.actions.KtActionInputAnalogClickAndDragMouseMotion",
                    kite::input::actions::KtActionInputAnalogMouseMotion) {
  c.field("button", &KtActionInputAnalogClickAndDragMouseMotion::button).constructor();
}

namespace kite::input::actions {

void KtActionInputAnalogClickAndDragMouseMotion::init(int32_t button_, int32_t trigger_,
                                                      int32_t axis_, int32_t pixelsPerUnit_,
                                                      double deadZone_, bool invertY_,
                                                      bool invertX_) {
  KtActionInputAnalogMouseMotion::init(trigger_, axis_, pixelsPerUnit_, deadZone_, invertY_,
                                       invertX_);
  button = button_;
}

void KtActionInputAnalogClickAndDragMouseMotion::updateVals(double xValue, double yValue) {
  // Looked up at each call, so a change to button takes effect at the next update; an id with no
  // record counts as released.
  auto record = kite::input::mouse::KtMouseButton::getByID(button);
  const auto s = record ? static_cast<int32_t>(record->current) : 0;
  // 1 is pressed and 2 just pressed. In the frame of the release the state is -1, so zeros are
  // passed on and the base sees no motion, however far the mouse moved.
  if (s == 1 || s == 2)
    KtActionInputAnalogMouseMotion::updateVals(xValue, yValue);
  else
    KtActionInputAnalogMouseMotion::updateVals(0, 0);
}

}  // namespace kite::input::actions
