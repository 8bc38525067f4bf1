#include "vexil/Factory_Enemy.h"

#include "vellum/core/Reflect.h"
#include "vexil/EnemyParams.h"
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

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Enemy, "com.corvanta.vexil.Factory_Enemy",
                    com::corvanta::vexil::Factory_Creature) {
  c.constructor();
}
