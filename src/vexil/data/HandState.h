#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/data/OptionsData.h"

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
  // At most one a class of screen or dialog, and no more than these.
  static constexpr size_t MAX_RETURNS = 64;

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

  // ---- Which device leads: one rule, which every screen asks.
  // The settings keep the device in force ("controls.device") and whether the player chose it
  // on the Controls page (DEVICE_CHOSEN). A device chosen there leads; while none is, the device
  // last pressed leads and is written unmarked, so that the next start takes it as the last
  // press again and not as a choice. A file that names a device without the mark (one written
  // before the mark was kept) reads so too.
  static constexpr const char* DEVICE = "controls.device";
  static constexpr const char* DEVICE_CHOSEN = "controls.device_chosen";
  // The player chose a device on the Controls page.
  static bool deviceChosen(OptionsData& options);
  // The player chose the keyboard there: the pad drives the options and their pages, the map's
  // menu and the Start that opens them, and nothing else.
  static bool keyboardChosen(OptionsData& options);
  // The pad is the device in force (chosen or last pressed).
  static bool padInForce(OptionsData& options);

  void init() {}
};

}  // namespace com::corvanta::vexil
