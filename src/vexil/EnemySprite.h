#pragma once

#include <string>

#include "vexil/CreatureSprite.h"

namespace com::corvanta::vexil {

// An enemy on the battle field. So far it holds what the battle rules read of it.
class EnemySprite : public CreatureSprite {
 public:
  void init();

  std::string unique_id;
};

}  // namespace com::corvanta::vexil
