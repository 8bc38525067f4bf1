#pragma once

#include <string>

#include "vexil/CreatureSprite.h"

namespace com::corvanta::vexil {

// An enemy on the battle field. So far it holds what the battle rules read of it.
class EnemySprite : public CreatureSprite {
  VELLUM_CLASS(EnemySprite)
 public:
  void init(double x = 0, double y = 0,
            const vellum::core::Ref<kite::editors::EntityGraphics>& graphics = nullptr,
            const vellum::core::Ref<BattleModel>& model = nullptr);
};

}  // namespace com::corvanta::vexil
