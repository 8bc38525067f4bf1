#pragma once

namespace com::corvanta::vexil::enums {

// The aspect-ratio classes of the game's screen.
enum class ScreenRatio { FourByThree = 0, SixteenByNine = 1, Unknown = 2 };

}  // namespace com::corvanta::vexil::enums
