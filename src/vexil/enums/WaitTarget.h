#pragma once

namespace com::corvanta::vexil::enums {

// What a running cutscene command waits for before the scene goes on. The index order is
// fixed: the frame update and the undo records compare and store these values.
enum class WaitTarget {
  NONE = 0,
  USER_CLICK = 1,
  BACKGROUND_FADE = 2,
  LEFT_ENTER = 3,
  MID_ENTER = 4,
  LEFT_ENTER_FADE = 5,
  MID_ENTER_FADE = 6,
  LEFT_EXIT = 7,
  LEFT_EXIT_FADE = 8,
  MID_EXIT = 9,
  MID_EXIT_FADE = 10,
  RIGHT_ENTER = 11,
  RIGHT_ENTER_FADE = 12,
  RIGHT_EXIT = 13,
  RIGHT_EXIT_FADE = 14,
  BOTH_EXIT = 15,
  BOTH_EXIT_FADE = 16
};

}  // namespace com::corvanta::vexil::enums
