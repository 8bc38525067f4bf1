/*
 * Tracks x and y movement as two KtInput records and decides from them whether an analog input is
 * met. A value given to updateVals presses or releases its axis's record; check reads the records
 * under the axis mode and passes the values on to the action. updateVals therefore has to come
 * first in a frame.
 */
#include "kite/input/actions/KtActionInputAnalog.h"

#include "kite/input/actions/KtAction.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputAnalog,
                    "kite.input.actions.KtActionInputAnalog", kite::input::actions::KtActionInput) {
  c.field("x", &KtActionInputAnalog::x).field("y", &KtActionInputAnalog::y).constructor();
}

namespace kite::input::actions {

using vellum::core::make;

void KtActionInputAnalog::init(KtInputDevice device_, int32_t inputID_, int32_t trigger_,
                               int32_t axis_, int32_t deviceID_) {
  KtActionInput::init(KtInputType::ANALOG, device_, inputID_, trigger_, deviceID_);
  axis = axis_;
  xMoved = make<kite::input::KtInput>(0);
  yMoved = make<kite::input::KtInput>(1);
}

void KtActionInputAnalog::updateVals(double xValue, double yValue) {
  // A NaN is no 0, so it counts as movement.
  if (!(xValue == 0)) xMoved->press(); else xMoved->release();
  if (!(yValue == 0)) yMoved->press(); else yMoved->release();
  // Kept as given, sign and size included; the records hold only whether an axis moved.
  x = xValue;
  y = yValue;
}

bool KtActionInputAnalog::checkAxis(bool axisFlag, int32_t state) const {
  const auto& record = axisFlag == A_X ? xMoved : yMoved;
  return compareState(static_cast<int32_t>(record->current), state);
}

bool KtActionInputAnalog::check(KtAction* action) {
  auto cx = [this](int32_t s) { return checkAxis(A_X, s); };
  auto cy = [this](int32_t s) { return checkAxis(A_Y, s); };
  bool met = false;
  switch (axis) {
    case KtInputAxis::X_AXIS: met = cx(trigger); break;
    case KtInputAxis::Y_AXIS: met = cy(trigger); break;
    case KtInputAxis::BOTH_AXES: met = cx(trigger) && cy(trigger); break;
    // Triggers 1 and 0 need just one matching axis. Triggers 2 and -1 also look at the other axis,
    // which must match 0 or, for 2, may match 2 as well.
    case KtInputAxis::EITHER_AXIS:
      switch (trigger) {
        case 1: met = cx(1) || cy(1); break;
        case 0: met = cx(0) || cy(0); break;
        case 2: met = (cx(2) && cy(2)) || (cx(2) && cy(0)) || (cx(0) && cy(2)); break;
        case -1: met = (cx(-1) && cy(0)) || (cx(0) && cy(-1)); break;
        default: break;
      }
      break;
    default: break;
  }
  if (!met) return false;
  if (action) {
    // Set only when still empty. KtAction walks its list from the end, so with two met inputs the
    // values of the one later in the list stay.
    if (!action->_x) action->_x = x;
    if (!action->_y) action->_y = y;
  }
  return true;
}

}  // namespace kite::input::actions
