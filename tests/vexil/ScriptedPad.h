#pragma once
#include <cstdint>
#include <utility>
#include "kite/input/gamepad/id/XInputID.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"

// A standard pad plugged into the game's input, as the tests drive it: a press holds a control
// down for some frames, then lets it go for some, each frame by the fixture's own step. The test
// unplugs it (or its fixture removes every device).
class ScriptedPad {
 public:
  // With `alone`, every other device goes first: one left by another test would be the first
  // active one.
  explicit ScriptedPad(vellum::core::Callable<void()> step, bool alone = false)
      : device(vellum::core::make<vellum::ui::GameInputDevice>("Pad", "Pad")), _step(std::move(step)) {
    if (alone) vellum::ui::GameInput::removeAllDevices();
    device->addStandardControls();
    vellum::ui::GameInput::addDevice(device);
  }

  void press(int32_t control, int framesDown = 1, int framesUp = 1) {
    device->setControlValue(control, 1);
    for (int i = 0; i < framesDown; ++i) _step();
    device->setControlValue(control, 0);
    for (int i = 0; i < framesUp; ++i) _step();
  }
  // The first press makes the pad the first active one.
  void pressA(int framesDown = 1, int framesUp = 1) {
    press(kite::input::gamepad::id::XInputID::A, framesDown, framesUp);
  }

  void unplug() { vellum::ui::GameInput::removeDevice(device); }

  vellum::core::Ref<vellum::ui::GameInputDevice> device;

 private:
  vellum::core::Callable<void()> _step;
};
