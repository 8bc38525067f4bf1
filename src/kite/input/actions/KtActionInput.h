#pragma once

#include <cstdint>

#include "kite/input/actions/KtInputDevice.h"
#include "kite/input/actions/KtInputType.h"
#include "vellum/core/Object.h"

namespace kite::input::actions {

class KtAction;

// One input of an action: a control of one device with the state that triggers it (an input
// state: -1 just released, 0 released, 1 pressed, 2 just pressed). The base never fires.
class KtActionInput : public vellum::core::Object {
  VELLUM_CLASS(KtActionInput)
 public:
  void init(KtInputType type = KtInputType::DIGITAL, KtInputDevice device = KtInputDevice::UNKNOWN,
            int32_t inputID = 0, int32_t trigger = 0,
            int32_t deviceID = KtInputDeviceID::FIRST_ACTIVE);

  KtInputType type = KtInputType::DIGITAL;
  KtInputDevice device = KtInputDevice::UNKNOWN;
  int32_t deviceID = KtInputDeviceID::FIRST_ACTIVE;
  bool destroyed = false;
  int32_t inputID = 0;
  int32_t trigger = 0;

  // Reads the device; nothing in the base.
  virtual void update() {}
  virtual void destroy() { destroyed = true; }
  // Whether the input meets its trigger this frame; the action passes itself.
  virtual bool check(KtAction* action);
  // The analog inputs' state matching: whether a record in the first state counts as the
  // second.
  virtual bool compareState(int32_t first, int32_t second) const;
};

}  // namespace kite::input::actions
