#pragma once

#include <cstdint>

namespace com::corvanta::vexil {

// The game's clock, which the screens, the battle and its sprites run on. The screens keep it:
// each frame sets `elapsed`, and a new screen or dialog sets `timeMult` back to 1.
class GameClock {
 public:
  // The game's frame time in seconds: the engine's times timeMult (0 while paused).
  static inline double elapsed = 0;
  // The game-speed factor.
  static inline double timeMult = 1;

  // The running screen's frames a second; 0 without one.
  static int32_t fps() { return fpsSource ? fpsSource() : 0; }
  // Installed by the screens' base.
  static inline int32_t (*fpsSource)() = nullptr;
};

}  // namespace com::corvanta::vexil
