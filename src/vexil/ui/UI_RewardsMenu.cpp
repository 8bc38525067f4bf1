/*
 * Sets up the rewards group by starting its base with zeros.
 */
#include "vexil/ui/UI_RewardsMenu.h"

namespace com::corvanta::vexil {

void UI_RewardsMenu::init() { CustomUIGroup::init(0, 0); }

}  // namespace com::corvanta::vexil
