#pragma once

#include <cstdint>

#include "kite/input/KtInput.h"
#include "kite/input/actions/KtActionInput.h"

namespace kite::input::actions {

// Axis modes of an analog input.
struct KtInputAxis {
  static constexpr int32_t X_AXIS = 0;
  static constexpr int32_t Y_AXIS = 1;
  static constexpr int32_t BOTH_AXES = 2;
  static constexpr int32_t EITHER_AXIS = 3;
};

// The base of the inputs with an x/y value: each update's values press their movement record
// when not 0 and release it otherwise; the check matches the records against the trigger
// under the axis mode and hands x and y to the action.
class KtActionInputAnalog : public KtActionInput {
  VELLUM_CLASS(KtActionInputAnalog)
 public:
  static constexpr bool A_X = true;
  static constexpr bool A_Y = false;

  void init(KtInputDevice device = KtInputDevice::UNKNOWN, int32_t inputID = 0, int32_t trigger = 0,
            int32_t axis = KtInputAxis::EITHER_AXIS,
            int32_t deviceID = KtInputDeviceID::FIRST_ACTIVE);

  int32_t axis = KtInputAxis::EITHER_AXIS;
  double x = 0;
  double y = 0;
  vellum::core::Ref<kite::input::KtInput> xMoved;
  vellum::core::Ref<kite::input::KtInput> yMoved;

  bool check(KtAction* action) override;
  virtual bool checkAxis(bool axisFlag, int32_t state) const;
  virtual void updateVals(double xValue, double yValue);
};

}  // namespace kite::input::actions
