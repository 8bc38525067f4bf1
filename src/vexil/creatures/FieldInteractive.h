#pragma once

#include <cstdint>
#include <string>

#include "kite/KtSprite.h"
#include "vellum/core/Ref.h"

namespace com::corvanta::vexil {

// An interactive map object: its index id, sprite and square, the terrain it gives the square
// and the one the square had before. The battlefield holds it (as BattleField::Interactive);
// the sprite placed for it keeps it weakly.
struct FieldInteractive {
  std::string id;
  vellum::core::Ref<kite::KtSprite> sprite;
  int32_t x = 0;
  int32_t y = 0;
  std::string terrain;
  std::string terrainGround;
};

}  // namespace com::corvanta::vexil
