#include "vexil/CreatureSprite.h"

#include <algorithm>

#include "vellum/core/Num.h"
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
  cropPixels = 0;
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

void CreatureSprite::cropHeight(double fraction) {
  cropPixels = vellum::core::Num::toInt(std::clamp(fraction, 0.0, 1.0) * get_height());
}

vellum::core::Ref<kite::KtSprite> CreatureSprite::showEffect(const std::string&, bool, bool) {
  return nullptr;
}

void CreatureSprite::killEffect(const vellum::core::Ref<kite::KtSprite>& effect) {
  if (effect) effect->kill();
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
