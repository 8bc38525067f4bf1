#pragma once

#include "vexil/VEXILEntitySprite.h"

namespace com::corvanta::vexil {

// A projectile on the battle map; its flight comes with the projectiles themselves.
class ProjectileSprite : public VEXILEntitySprite {
 public:
  // The reach of its hit, in map units.
  double unitRadius = 0;
};

}  // namespace com::corvanta::vexil
