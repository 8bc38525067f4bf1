#pragma once

#include <cstdint>

namespace com::corvanta::vexil::enums {

// The codes of the events an enemy sends to the battle model.
struct EnemySignal {
  static constexpr int32_t REACH_END = 0;
  static constexpr int32_t START_KILL = 1;
  static constexpr int32_t END_KILL = 2;
  static constexpr int32_t START_KILL_EXALTED = 3;
  static constexpr int32_t END_KILL_EXALTED = 4;
  static constexpr int32_t MAKE_REWARD = 5;
  static constexpr int32_t REACH_NODE = 6;
  static constexpr int32_t START_SWIM = 7;
};

}  // namespace com::corvanta::vexil::enums
