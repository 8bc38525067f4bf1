#include "vexil/CreatureSprite.h"

#include "vexil/CreatureAttackFlavor.h"
#include "vexil/CreatureStats.h"
#include "vexil/Zone.h"

namespace com::corvanta::vexil {

void CreatureSprite::init() {
  VEXILEntitySprite::init();
  squareX = squareY = 0;
  alive = true;
  dying = false;
  battleObjectType.clear();
  isStationary = false;
  isBoss = false;
  stats = nullptr;
}

double CreatureSprite::applyFlavor(const vellum::core::Ref<CreatureAttackFlavor>&, double damage) {
  return damage;
}

bool CreatureSprite::checkImmune(const std::string& flavor) {
  if (!stats || !stats->immune) return false;
  for (const std::string& name : *stats->immune)
    if (name == flavor || (name == "stun" && flavor == "single_stun")) return true;
  return false;
}

std::vector<std::string> CreatureSprite::getStatuses() {
  return {};
}

void CreatureSprite::destroy() {
  if (zone) zone->destroy();
  zone = nullptr;
  VEXILEntitySprite::destroy();
}

bool CreatureSprite::checkHasType(const std::string& type) {
  for (const std::string& t : _types)
    if (t == type) return true;
  return false;
}

}  // namespace com::corvanta::vexil
