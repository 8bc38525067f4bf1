#pragma once

#include <cstdint>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/events/EventDispatcher.h"
#include "vellum/ui/GameInputDevice.h"

namespace vellum::ui {

// The game-input service. The device list is one for the whole process; every service object
// reads it and dispatches "deviceAdded" and "deviceRemoved" (GameInputEvent) when it changes.
// A removed device leaves no gap: the devices after it move up one position.
//
// The platform's controller layer (loom::ui::GameControllers) adds and removes its devices
// here as they are plugged in and out; tests add scripted devices the same way.
class GameInput : public events::EventDispatcher {
  VELLUM_CLASS(GameInput)
 public:
  ~GameInput() override;
  void init();

  int32_t get_numDevices() const;
  // The device at the position; null outside the list.
  core::Ref<GameInputDevice> getDeviceAt(int32_t index) const;
  // Whether any game-input device can be reported at all.
  static bool get_isSupported() { return true; }

  // Appends a device (ignored when it is null or listed already) and tells every service.
  static void addDevice(const core::Ref<GameInputDevice>& device);
  // Takes a listed device out and tells every service; the device is disabled.
  static void removeDevice(const core::Ref<GameInputDevice>& device);
  // Removes every device, last first (for shutdown and tests).
  static void removeAllDevices();
  static const std::vector<core::Ref<GameInputDevice>>& devices();

 private:
  static void dispatchToAll(const char* type, const core::Ref<GameInputDevice>& device);
};

}  // namespace vellum::ui
