#pragma once

#include "kite/KtState.h"
#include "vexil/battle/BattleField.h"

namespace displayDemo {

// The battlefield scene: the game's start-up over the asset folder, then the sample map read
// through BattleField::init with the map index's tiles per square and tileset style, at the
// art style's square height, in a view of the window's size, its placement grid shown.
class BattlefieldState : public kite::KtState {
  VELLUM_CLASS(BattlefieldState)
 public:
  static constexpr const char* MAP_ID = "harrow_ford";

  void create() override;

 private:
  vellum::core::Ref<com::corvanta::vexil::BattleField> _field;
};

}  // namespace displayDemo
