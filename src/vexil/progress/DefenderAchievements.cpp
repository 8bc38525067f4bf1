// Installs the defenders' achievement report: a boost level asked for unlocks
// "BOOST_TECH_<value>" on the hub's achievement checker, when it has one.

#include <string>

#include "vexil/creatures/DefenderSprite.h"
#include "vexil/data/OmniData.h"
#include "vexil/progress/AchievementChecker.h"

namespace com::corvanta::vexil {
namespace {

void reportBoost(OmniData& hub, int32_t value) {
  if (hub.achievementChecker)
    hub.achievementChecker->unlockAchievement("BOOST_TECH_" + std::to_string(value));
}

const bool boostInstalled = (DefenderSprite::boostReported = &reportBoost, true);

}  // namespace
}  // namespace com::corvanta::vexil
