#pragma once

#include "vexil/ui/CustomUIGroup.h"

namespace com::corvanta::vexil {

// The party screen's rewards panel: the layout fills it and the screen shows or hides it.
class UI_RewardsMenu : public CustomUIGroup {
 public:
  void init();
};

}  // namespace com::corvanta::vexil
