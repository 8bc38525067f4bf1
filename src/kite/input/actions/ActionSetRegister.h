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

  void init();

  virtual void activate(int32_t index, KtInputDevice device,
                        int32_t deviceID = KtInputDeviceID::FIRST_ACTIVE);
  // The set at the index left the list: entries naming it name no set, entries past it move
  // down one, so they follow their sets.
  virtual void removeIndex(int32_t index);
  // Sets the entries equal to the index (all of them for -1) to -1.
  virtual void clearSetFromArray(int32_t index, std::vector<int32_t>& entries);
  // Every set inactive, then active for each device entry naming it.
  virtual void markActiveSets(const Sets& sets);
  virtual void syncDevice(KtInputDevice device, const Sets& sets);
  // Updates the sets active as the update starts: one that a callback activates on the way
  // waits for the next update, so the press that activated it (a dialog's cancel giving the
  // screen's set back) is not read again by the set it woke.
  virtual void update(const Sets& sets);
  // No Steam controller service is linked: there is nothing to poll.
  virtual void updateSteam() {}
  virtual void updateSteamInputs() {}
  // Moves a controller's Steam inputs to the set at the index (which must be valid) from the
  // set the controller has now; the hooks report none.
  virtual void changeSteamControllerActionSet(int32_t controllerHandle, int32_t index,
                                              const Sets& sets);
  virtual void destroy();

 private:
  // Which sets were active as the update began; kept between updates so none allocates.
  std::vector<char> _activeAtStart;
  void activateIn(int32_t index, int32_t deviceID, int32_t firstActive, int32_t& all,
                  std::vector<int32_t>& entries);
};

}  // namespace kite::input::actions
