#pragma once

#include "vexil/VEXILEntitySprite.h"

namespace com::corvanta::vexil {

// A projectile on the battle map; its flight comes with the projectiles themselves.
class ProjectileSprite : public VEXILEntitySprite {};

}  // namespace com::corvanta::vexil
