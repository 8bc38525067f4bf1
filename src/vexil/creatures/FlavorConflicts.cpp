/*
 * Tells whether a flavour clashes with the statuses a creature carries, from a small table of
 * opposed flavour groups.
 */
#include "vexil/creatures/FlavorConflicts.h"

#include <algorithm>

#include "vexil/creatures/CreatureSprite.h"

namespace com::corvanta::vexil {

bool FlavorConflicts::isFlavorConflict(const std::string& a, const std::string& b) {
  struct Row {
    std::vector<std::string> first, second;
  };
  // Two names in the same group do not clash: "chill" with "freeze" gives false, "freeze" with
  // "burn" gives true. A further clash needs only another row.
  static const Row rows[] = {{{"chill", "freeze"}, {"burn"}}};
  auto in = [](const std::vector<std::string>& group, const std::string& name) {
    return std::find(group.begin(), group.end(), name) != group.end();
  };
  for (const Row& row : rows) {
    if (in(row.first, a) && in(row.second, b)) return true;
    if (in(row.second, a) && in(row.first, b)) return true;
  }
  return false;
}

bool FlavorConflicts::checkFlavorConflict(CreatureSprite* creature, const std::string& flavor) {
  if (!creature || creature->checkImmune(flavor)) return false;
  for (const std::string& status : creature->getStatuses())
    if (isFlavorConflict(status, flavor)) return true;
  return false;
}

}  // namespace com::corvanta::vexil
