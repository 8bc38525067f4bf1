#pragma once

namespace com::corvanta::vexil::enums {

// The events a defender sends to the battle model.
enum class DefenderSignal { START_KILL = 0, END_KILL = 1, DAMAGED = 2 };

}  // namespace com::corvanta::vexil::enums
