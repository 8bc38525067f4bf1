#include "vexil/Factory_Enemy.h"

#include "vellum/core/Reflect.h"
#include "vellum/core/Error.h"
#include "vexil/EnemyParams.h"
#include "vexil/EnemySprite.h"
#include "vexil/EnemyStats.h"
#include "vexil/Zone.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"

namespace com::corvanta::vexil {

void Factory_Enemy::clean() {
  Factory_Creature::clean();
}

vellum::core::Ref<EnemyParams> Factory_Enemy::getEnemyParams(const std::string& id, bool copy,
                                                             bool casual) {
  if (!Main::OMNI || !Main::OMNI->list_enemies) return nullptr;
  for (const auto& params : *Main::OMNI->list_enemies) {
    if (!params || !params->name || *params->name != id) continue;
    return copy || casual ? params->copy() : params;
  }
  return nullptr;
}

vellum::core::Ref<EnemySprite> Factory_Enemy::get(const std::string& type, int32_t level,
                                                  const std::string&,
                                                  const vellum::core::Ref<BattleModel>&, double) {
  auto params = getEnemyParams(type);
  if (!params) throw vellum::core::Error("no enemy type \"" + type + "\"");
  auto enemy = vellum::core::make<EnemySprite>();
  enemy->name = type;
  enemy->level = level;
  enemy->_types = std::make_shared<std::vector<std::string>>();
  if (params->list_types) *enemy->_types = *params->list_types;
  enemy->isBoss = enemy->checkHasType("boss");
  if (params->stats) enemy->cStats = params->stats->copy();
  enemy->zone = vellum::core::make<Zone>(enemy);
  return enemy;
}

vellum::core::Ref<EnemySprite> Factory_Enemy::getBoss(const std::string& name, int32_t level,
                                                      const vellum::geom::Point& loc,
                                                      const vellum::core::Ref<BattleModel>& model,
                                                      double size) {
  auto enemy = get(name, level, std::string(), model, size);
  enemy->currLoc->set(loc.x, loc.y);
  return enemy;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Enemy, "com.corvanta.vexil.Factory_Enemy",
                    com::corvanta::vexil::Factory_Creature) {
  c.constructor();
}
