#pragma once

#include "vexil/Factory_Creature.h"

namespace com::corvanta::vexil {
class Character;
class DefenderStats;
}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {

// A battle factory. Its parameters, graphics and bake protocol come with the battle; so far it
// only has its clean-up between battles.
class Factory_Defender : public Factory_Creature {
  VELLUM_CLASS(Factory_Defender)
 public:
  void init() {}
  // Releases what the factory holds for the last battle, the base's part first.
  void clean() override;
  // The level-up table's stats of the character's class at its level, plus with items the
  // stats of every worn item. A new block; none when the table has no stats for the class.
  virtual vellum::core::Ref<DefenderStats> getAdjustedCharacterStats(
      const vellum::core::Ref<Character>& c, bool includeItems = true);
};

}  // namespace com::corvanta::vexil
