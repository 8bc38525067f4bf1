/*
 * Fills and empties the record of a creature's reflected damage.
 */
#include "vexil/spells/Thorns.h"

namespace com::corvanta::vexil {

void Thorns::init(const std::shared_ptr<Flavors>& flavors_, const std::shared_ptr<Types>& vsTypes_,
                  double damageMult_, double rate_) {
  flavors = flavors_;
  vsTypes = vsTypes_;
  damageMult = damageMult_;
  rate = rate_;
  sound = "";
}

void Thorns::destroy() {
  // `init` keeps the caller's list, not a copy, so any other holder sees it emptied too.
  if (flavors) flavors->clear();
  if (vsTypes) vsTypes->clear();
  flavors = nullptr;
  vsTypes = nullptr;
}

}  // namespace com::corvanta::vexil
