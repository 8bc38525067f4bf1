#pragma once

#include "vexil/CreatureSprite.h"

namespace com::corvanta::vexil {

class Character;
class CharacterClass;

// A defender on the battle field. So far it holds what the battle rules read of it.
class DefenderSprite : public CreatureSprite {
  VELLUM_CLASS(DefenderSprite)
 public:
  void init(double x = 0, double y = 0,
            const vellum::core::Ref<kite::editors::EntityGraphics>& graphics = nullptr,
            const vellum::core::Ref<BattleModel>& model = nullptr);

  // The class of the defender's character; tells the protected hero apart. May be absent.
  vellum::core::Ref<CharacterClass> charClass;
  // The hero the defender stands for; may be absent.
  vellum::core::Ref<Character> character;
  // Its current boost level.
  int32_t boost = 0;
};

}  // namespace com::corvanta::vexil
