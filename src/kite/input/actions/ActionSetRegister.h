#pragma once

#include <cstdint>
#include <vector>

#include "kite/input/actions/KtActionSet.h"
#include "kite/input/actions/KtInputDevice.h"
#include "vellum/core/Object.h"

namespace kite::input::actions {

// Which set index serves the mouse, the keyboard, all gamepads or one gamepad. A negative
// entry, or one past the manager's list, names no set.
class ActionSetRegister : public vellum::core::Object {
  VELLUM_CLASS(ActionSetRegister)
 public:
  using Sets = std::vector<vellum::core::Ref<KtActionSet>>;

  int32_t mouseSet = 0;
  int32_t keyboardSet = 0;
  int32_t gamepadAllSet = -1;
  int32_t steamControllerAllSet = -1;
  std::vector<int32_t> gamepadSets;
  std::vector<int32_t> steamControllerSets;

  virtual void activate(int32_t index, KtInputDevice device,
                        int32_t deviceID = KtInputDeviceID::FIRST_ACTIVE);
  // Sets the entries equal to the index (all of them for -1) to -1.
  virtual void clearSetFromArray(int32_t index, std::vector<int32_t>& entries);
  // Every set inactive, then active for each device entry naming it.
  virtual void markActiveSets(const Sets& sets);
  virtual void syncDevice(KtInputDevice device, const Sets& sets);
  virtual void update(const Sets& sets);
  virtual void destroy();

 private:
  void activateIn(int32_t index, int32_t deviceID, int32_t firstActive, int32_t& all,
                  std::vector<int32_t>& entries);
};

}  // namespace kite::input::actions
