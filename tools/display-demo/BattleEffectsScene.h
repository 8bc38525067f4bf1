#pragma once

#include <vector>

#include "kite/KtState.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/creatures/InteractiveSprite.h"
#include "vexil/effects/NumberEffect.h"
#include "vexil/effects/TargetEffect.h"

namespace displayDemo {

// The battle effects scene: the game's start-up over the asset folder, then a floating number
// of every kind in both art styles (the original style on the left, high definition on the
// right, each over a 64-pixel square), a psi ball flying along the bottom and a 3-second bomb
// counting down beside it. Numbers start again when they end; the bomb prints "bomb" when it
// triggers.
class BattleEffectsState : public kite::KtState {
  VELLUM_CLASS(BattleEffectsState)
 public:
  static constexpr double SQUARE = 64;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;

 private:
  vellum::core::Ref<com::corvanta::vexil::Factory_Effect> _factory;
  vellum::core::Ref<com::corvanta::vexil::TargetEffect> _psi;
  vellum::core::Ref<com::corvanta::vexil::InteractiveSprite> _bomb;
};

}  // namespace displayDemo
