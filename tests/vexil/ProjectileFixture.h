#pragma once

#include <memory>
#include <string>

#include "vexil/BattleModelFixture.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil::test {

// A battle over the test map with Brannoc standing at (1, 1), and makers of attacks, enemies
// and projectiles.
class ProjectileFixture : public BattleModelFixture {
 protected:
  void SetUp() override {
    BattleModelFixture::SetUp();
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
    m = battle("test_map", "easy");
    at(m->get__mcguffin(), 19, 11);
    shooter = m->placeDefender(ox, nullptr, 1, 1, false);
    at(shooter, 1, 1);
    if (!shooter->cStats) shooter->cStats = vellum::core::make<CreatureStats>();
    shooter->cStats->range = 8;
    ProjectileSprite::resetIDs();
  }

  // An attack of the type flying `speed` squares a second, hitting for `damage`.
  static Ref<CreatureAttack> attack(const std::string& type, double speed = 8, double damage = 3) {
    auto a = vellum::core::make<CreatureAttack>("bolt", type, 0.0, speed);
    a->final_damage = damage;
    a->range = 8;
    return a;
  }

  // A standing mire rat at (x, y), walking on from there.
  Ref<EnemySprite> enemy(double x, double y) {
    auto e = m->spawnEnemyManually("mire_rat", 1, "a");
    m->placeEnemy(e, int32_t(x), int32_t(y), false);
    at(e, x, y);
    e->endSpawn();
    e->alive = true;
    e->dying = false;
    e->walkOffsetX = e->walkOffsetY = 0;
    return e;
  }

  // A projectile of the attack launched from (x, y) with the launch arguments.
  Ref<ProjectileSprite> launch(const Ref<CreatureAttack>& a, double x, double y,
                               const Ref<CreatureSprite>& target,
                               const ProjectileSprite::PointRef& aim = nullptr,
                               const std::string& word = "",
                               const ProjectileSprite::PointRef& point = nullptr) {
    return vellum::core::make<ProjectileSprite>(m, a, vellum::geom::Point(x, y), target, aim, word,
                                                point);
  }

  Ref<BattleModel> m;
  Ref<DefenderSprite> shooter;
};

}  // namespace com::corvanta::vexil::test
