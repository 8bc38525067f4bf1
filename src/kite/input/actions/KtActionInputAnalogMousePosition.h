#pragma once

#include <cstdint>

#include "kite/input/actions/KtActionInputAnalog.h"

namespace kite::input::actions {

// The mouse's world position; a movement record is pressed while its value changed since the
// previous update, whatever the value.
class KtActionInputAnalogMousePosition : public KtActionInputAnalog {
  VELLUM_CLASS(KtActionInputAnalogMousePosition)
 public:
  void init(int32_t trigger = 1, int32_t axis = KtInputAxis::EITHER_AXIS);

  void update() override;
  void updateVals(double xValue, double yValue) override;
};

}  // namespace kite::input::actions
