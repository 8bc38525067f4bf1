#pragma once

#include <string>

namespace com::corvanta::vexil {

class CreatureSprite;

// Which flavours clash with the statuses a creature carries.
class FlavorConflicts {
 public:
  FlavorConflicts() = delete;

  // "chill" and "freeze" clash with "burn", either way round, letter case included.
  static bool isFlavorConflict(const std::string& a, const std::string& b);
  // Whether one of the creature's statuses clashes with the flavour; never when the creature is
  // immune to it.
  static bool checkFlavorConflict(CreatureSprite* creature, const std::string& flavor);
};

}  // namespace com::corvanta::vexil
