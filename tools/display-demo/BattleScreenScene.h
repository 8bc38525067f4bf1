#pragma once

#include "vexil/State_Battle.h"

namespace displayDemo {

// The battle screen scene: the game's start-up over the asset folder, the sample party (the
// keeper, who is protected, Brannoc the berserker and two archers), then the battle screen
// over the sample map at "easy", with the berserker and one archer placed before the first
// wave. The engine's generator takes one seed, so every run shows the same battle.
class BattleScreenState : public com::corvanta::vexil::State_Battle {
  VELLUM_CLASS(BattleScreenState)
 public:
  static constexpr const char* MAP_ID = "harrow_ford";
  static constexpr int32_t SEED = 9;

  void init();
  void create() override;
};

}  // namespace displayDemo
