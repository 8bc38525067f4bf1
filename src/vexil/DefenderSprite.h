#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kite/editors/Facing.h"
#include "vexil/CreatureSprite.h"

namespace com::corvanta::vexil {

class Character;
class CharacterClass;
class EnemySprite;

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

  // --- what the battle model and the saved formation read and call ---
  // Its current boost level.
  int32_t boost = 0;
  bool isMainMcguffin = false;
  bool dual_range = false;
  // A target-priority code (enums::TargetType).
  int32_t target_priority = 0;
  bool target_chance = false;
  bool target_effect = false;
  bool target_cheap = false;
  bool target_boss = false;
  bool target_bulldog = false;
  // Indexes of the attacks the player has switched off.
  std::vector<int32_t> disabledAttacks;

  // Plays the summoning; until the defenders' art exists it does nothing.
  virtual void startSummon() {}
  virtual void updateHealTargets() {}
  // An enemy inside the reach: selector 0 asks projectile attacks, 1 melee and splash ones
  // (the hole of a dual range), -1 any; the attacks come with the defender's targeting.
  virtual void onOverlap(const vellum::core::Ref<EnemySprite>& enemy, int32_t selector) {
    (void)enemy;
    (void)selector;
  }
  // A new list of the level-up table's MAX_BOOST flags, true at each
  // switched-off attack; it grows to hold an index beyond it. Negative indexes are skipped.
  virtual std::vector<bool> getDisabledAttacks();
};

}  // namespace com::corvanta::vexil
