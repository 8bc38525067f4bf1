#pragma once

#include "vexil/Factory_Creature.h"

namespace vellum::display {
class BitmapData;
}

namespace com::corvanta::vexil {

class VEXILEntitySprite;
class Character;
class DefenderStats;
}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {

class Character;

// A battle factory. Its parameters, graphics and bake protocol come with the battle; so far it
// only has its clean-up between battles.
class Factory_Defender : public Factory_Creature {
  VELLUM_CLASS(Factory_Defender)
 public:
  void init() {}
  // Releases what the factory holds for the last battle, the base's part first.
  void clean() override;
  // The head of a party member drawn `size` pixels high; none until the defenders' art is
  // built.
  virtual vellum::core::Ref<vellum::display::BitmapData> getHead(
      const vellum::core::Ref<Character>& character, double size);
  // The level-up table's stats of the character's class at its level, plus with items the
  // stats of every worn item. A new block; none when the table has no stats for the class.
  virtual vellum::core::Ref<DefenderStats> getAdjustedCharacterStats(
      const vellum::core::Ref<Character>& c, bool includeItems = true);
  // The hero's placement preview on a battle square of `size` pixels: the given sprite, or a
  // new one. It shows no art until the defenders' graphics are built.
  virtual vellum::core::Ref<VEXILEntitySprite> getIconForBattle(
      const vellum::core::Ref<Character>& hero, double size,
      vellum::core::Ref<VEXILEntitySprite> sprite = nullptr, bool flag1 = true, bool flag2 = false);
};

}  // namespace com::corvanta::vexil
