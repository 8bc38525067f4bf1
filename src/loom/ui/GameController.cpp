/*
 * Wraps one SDL controller handle as a game-input device whose controls are read from SDL on
 * demand. Presses noted between frames are kept in a bit mask that `sampleControl` checks before
 * SDL's live state, so a short tap is not lost. Once closed, the object stays usable and every
 * control reads 0.
 */
#include "loom/ui/GameController.h"

#include <SDL.h>

#include <algorithm>

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(loom::ui::GameController, "loom.ui.GameController",
                    vellum::ui::GameInputDevice) {}

namespace loom::ui {

namespace {

std::string nameOf(SDL_GameController* controller) {
  const char* name = controller ? SDL_GameControllerName(controller) : nullptr;
  return name ? name : "";
}

std::string idOf(SDL_GameController* controller) {
  if (!controller) return "";
  // 32 hexadecimal digits and the terminating null.
  char guid[33] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller)), guid,
                            sizeof(guid));
  return guid;
}

}  // namespace

GameController::~GameController() {
  close();
}

void GameController::init(_SDL_GameController* controller, int32_t instanceId) {
  GameInputDevice::init(idOf(controller), nameOf(controller));
  addStandardControls();
  _controller = controller;
  _instanceId = instanceId;
}

// Clearing the handle makes a second call harmless, as when the destructor follows an explicit
// close.
void GameController::close() {
  if (_controller) SDL_GameControllerClose(_controller);
  _controller = nullptr;
}

double GameController::sampleControl(int32_t index) const {
  if (!_controller || index < 0 || index >= STANDARD_CONTROLS) return 0;
  if (index < STANDARD_AXES) {
    auto axis = static_cast<SDL_GameControllerAxis>(SDL_CONTROLLER_AXIS_LEFTX + index);
    // Full left is -32768 / 32767, just below -1, hence the clamp. Indices 0 to 3 are sticks;
    // later axes are triggers, which start at 0.
    double raw = SDL_GameControllerGetAxis(_controller, axis);
    // SDL's range is -32768 .. 32767; both ends read as full deflection.
    return std::clamp(raw / 32767.0, index < 4 ? -1.0 : 0.0, 1.0);
  }
  // Buttons follow the axes: with six axes, index 6 is button A.
  auto button =
      static_cast<SDL_GameControllerButton>(SDL_CONTROLLER_BUTTON_A + index - STANDARD_AXES);
  if ((_tapped >> button) & 1u) return 1.0;
  return SDL_GameControllerGetButton(_controller, button) ? 1.0 : 0.0;
}

// The range check also keeps the shift within the mask.
void GameController::notePress(int32_t button) {
  if (button >= 0 && button < STANDARD_BUTTONS) _tapped |= 1u << button;
}

}  // namespace loom::ui
