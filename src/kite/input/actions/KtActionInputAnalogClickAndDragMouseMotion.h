#pragma once

#include <cstdint>

#include "kite/input/actions/KtActionInputAnalogMouseMotion.h"

namespace kite::input::actions {

// Mouse motion counted only while a mouse button (-1 left, -2 middle, -3 right) is held; the
// last position follows the mouse all the time, so a drag shows no jump when the button goes
// down. Any other button id is never held.
class KtActionInputAnalogClickAndDragMouseMotion : public KtActionInputAnalogMouseMotion {
  VELLUM_CLASS(KtActionInputAnalogClickAndDragMouseMotion)
 public:
  void init(int32_t button = -1, int32_t trigger = 1, int32_t axis = KtInputAxis::EITHER_AXIS,
            int32_t pixelsPerUnit = 10, double deadZone = 0.1, bool invertY = false,
            bool invertX = false);

  int32_t button = -1;

  void updateVals(double xValue, double yValue) override;
};

}  // namespace kite::input::actions
