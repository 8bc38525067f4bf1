#pragma once

#include "vexil/Factory_Creature.h"

namespace vellum::display {
class BitmapData;
}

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
};

}  // namespace com::corvanta::vexil
