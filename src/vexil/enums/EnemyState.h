#pragma once

namespace com::corvanta::vexil::enums {

// What an enemy is doing at the moment.
enum class EnemyState { WALK = 0, END = 1, KNOCK = 2, SIT = 3, ATTACK = 4, ANIM_OFF = 5 };

}  // namespace com::corvanta::vexil::enums
