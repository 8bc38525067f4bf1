#pragma once

#include <cstdint>

#include "loom/ui/GameController.h"

namespace loom::ui {

// The controllers SDL has opened for the game-input service. The application starts SDL's
// game-controller layer, opens what is connected and forwards plug-in and removal events
// here; each opened controller is listed with vellum::ui::GameInput.
class GameControllers {
 public:
  GameControllers() = delete;

  // Opens the joystick at SDL's device index when it is a game controller not yet open, and
  // adds it to the service. Returns the device, or null.
  static vellum::core::Ref<GameController> open(int32_t deviceIndex);
  // Opens every connected game controller.
  static void openAll();
  // Removes the controller with SDL's instance id from the service and closes it.
  static void close(int32_t instanceId);
  // Removes and closes every controller opened here (before SDL's layer stops).
  static void closeAll();
  // After each frame: buttons tapped during it read as their state again.
  static void endFrame();
  // Plugs in one of SDL's virtual joysticks shaped as a standard game controller (every axis
  // and button) under the name, for a run without a real pad; its device index, or -1 (SDL's
  // error says why). SDL's layer must be running.
  static int32_t attachVirtual(const char* name);
  // The open controller with the instance id; null when none.
  static vellum::core::Ref<GameController> find(int32_t instanceId);
};

}  // namespace loom::ui
