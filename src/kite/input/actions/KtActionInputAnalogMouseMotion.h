#pragma once

#include <cstdint>

#include "kite/input/actions/KtActionInputAnalog.h"

namespace kite::input::actions {

// Mouse travel between two updates, in units of `pixelsPerUnit` pixels; a scaled value below
// the dead zone in magnitude counts as 0.
class KtActionInputAnalogMouseMotion : public KtActionInputAnalog {
  VELLUM_CLASS(KtActionInputAnalogMouseMotion)
 public:
  void init(int32_t trigger = 2, int32_t axis = KtInputAxis::EITHER_AXIS,
            int32_t pixelsPerUnit = 10, double deadZone = 0.1, bool invertY = false,
            bool invertX = false);

  double lastX = 0;
  double lastY = 0;
  int32_t pixelsPerUnit = 10;
  double deadZone = 0.1;
  bool invertX = false;
  bool invertY = false;

  void update() override;
  virtual void updateXYPosition(double mouseX, double mouseY);
};

}  // namespace kite::input::actions
