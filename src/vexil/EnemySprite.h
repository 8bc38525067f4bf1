#pragma once

#include <string>

#include "vexil/CreatureSprite.h"

namespace com::corvanta::vexil {

// An enemy on the battle field. So far it holds what the battle rules read of it.
class EnemySprite : public CreatureSprite {
 public:
  void init();

  std::string unique_id;
  // Its offset from the square it walks on, in squares.
  double walkOffsetX = 0;
  double walkOffsetY = 0;
};

}  // namespace com::corvanta::vexil
