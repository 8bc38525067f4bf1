#pragma once

#include <string>

#include "vexil/VEXILEntitySprite.h"

namespace com::corvanta::vexil {

// A projectile on the battle map; its flight comes with the projectiles themselves.
class ProjectileSprite : public VEXILEntitySprite {
 public:
  // The reach of its hit, in map units.
  double unitRadius = 0;
  // "defender" or "enemy": who fired it.
  std::string owner_type;
  // Its flight in one battle step; it comes with the projectiles themselves.
  virtual void updateFromModel(double dt) { (void)dt; }
};

}  // namespace com::corvanta::vexil
