#pragma once

#include <cstdint>
#include <string>

#include "vellum/ui/GameInputDevice.h"

struct _SDL_GameController;

namespace loom::ui {

// A game controller opened through SDL's game-controller layer, in the standard layout:
// SDL's six axes, then its first fifteen buttons, in SDL's order (which is the layout's).
// Values are sampled from SDL's state when read: sticks scaled to -1 .. 1, triggers to 0 .. 1;
// a button pressed in the current frame reads as down for the frame.
class GameController : public vellum::ui::GameInputDevice {
  VELLUM_CLASS(GameController)
 public:
  ~GameController() override;
  // Takes over an opened controller; closes it when closed or destroyed.
  void init(_SDL_GameController* controller, int32_t instanceId);

  int32_t instanceId() const { return _instanceId; }
  bool isOpen() const { return _controller != nullptr; }
  void close();

  double sampleControl(int32_t index) const override;
  // The application reports each button press event (SDL's button number); the button
  // reads as down until `endFrame`, even when it was let go before the frame sampled it.
  void notePress(int32_t button);
  void endFrame() { _tapped = 0; }

 private:
  _SDL_GameController* _controller = nullptr;
  int32_t _instanceId = -1;
  uint32_t _tapped = 0;  // bit per SDL button pressed since the last frame ended
};

}  // namespace loom::ui
