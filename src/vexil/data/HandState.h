#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// What the game's hand (the keys' or a pad's finger) carries from one screen or dialog to the
// next. The hub owns the game's one (`OmniData::hand`) and gives it to the module of each screen
// and dialog at its making (VEXILStateModule::handState); the modules alone read and write it, so one
// hand state decides for all that share it, and a module given another shares nothing of it.
class HandState : public vellum::core::Object {
  VELLUM_CLASS(HandState)
 public:
  // A screen or dialog built again as another went (the map behind the options, a page made
  // anew for the window's new size): its finger lands on the widget of that name, the `nth` of
  // its name in reading order, which the one before it stood on. Noted as a screen or dialog
  // goes with the keys or the pad in use, taken by the first of that class to show its finger,
  // dropped at the player's next key or press.
  struct Return {
    std::string owner;
    std::string widget;
    size_t nth = 0;
    // The screen or dialog that went: none of it is built again while it is still there.
    std::weak_ptr<vellum::core::Object> was;
  };
  std::vector<Return> returns;

  // The kind of the last input (GameInput's LAST_INPUT_MOUSE 0, _GAMEPAD 1, _KEYBOARD 2), kept
  // through the frames without any: the device that leads.
  int32_t lastInputMoved = 0;

  // The pointer's last move was the pointer keys' (W, A, S, D), not a mouse's: the player is on
  // the keys, so a screen or dialog opening next shows its hand.
  bool pointerKeysMovedLast = false;

  // Whether the pointer may light the button it rests on, as the last module to step decided
  // (not while the finger shows elsewhere); the module tells the engine's game object.
  bool pointerLights = true;

  // The steps left after the player's press of the hand (Return, A, Back, B): a screen or dialog
  // that opens meanwhile was opened by it. Any other hot key ends them.
  static constexpr int HAND_PRESS_STEPS = 120;
  int handPressSteps = 0;

  void init() {}
};

}  // namespace com::corvanta::vexil
