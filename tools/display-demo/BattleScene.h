#pragma once

#include "kite/KtState.h"
#include "vexil/battle/BattleSim.h"

namespace displayDemo {

// The sample battle while it runs: the game's start-up over the asset folder, a party of every
// sample hero, the battle over Harrow Ford as the battle tests replay it (seed 1, Brannoc at
// 4,5), its field drawn and its model stepped by the frame time: the rats and the hulk fade in,
// walk the meadow with their shadows and, once hurt, their health bars.
class BattleState : public kite::KtState {
  VELLUM_CLASS(BattleState)
 public:
  void create() override;
  void update(double elapsed) override;
  void destroy() override;

 private:
  vellum::core::Ref<com::corvanta::vexil::BattleSim> _sim;
};

}  // namespace displayDemo
