// Projectile launches of the battle model and the factories: single and spread shots, an
// enemy's shot, the start points and pooling of the factories, and retargeting.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "vexil/ProjectileFixture.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyAttackStats.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/creatures/ProjectileGraphics.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/util/StructStringPoint.h"

namespace com::corvanta::vexil {
namespace {

using kite::math::KtPoint;
using kite::math::KtVector;
using vellum::core::make;
using vellum::core::Ref;

// The tests launch shots through the model or take them straight from the two factories, then
// either step the battle until something is struck or inspect the projectile at once. Spent
// projectiles stay in the model's group as dead members for later shots to revive, so the helpers
// look at living ones only.
class BattleModelProjectileTest : public test::ProjectileFixture {
 protected:
  // The projectiles of the group that are alive.
  std::vector<Ref<ProjectileSprite>> flying() const {
    std::vector<Ref<ProjectileSprite>> out;
    for (const auto& p : *m->_projectiles->members)
      if (p && p->alive) out.push_back(p);
    return out;
  }
  // Steps the battle until the creature is hit by the launcher (at most `steps` steps).
  int stepsUntilHit(const Ref<CreatureSprite>& victim, const Ref<CreatureSprite>& by,
                    int steps = 240) {
    // The result is the number of the step that struck, from 1, or -1 when none did; 240 steps are
    // four seconds of battle. A victim already marked by the same launcher returns 1 at once, so
    // each call needs a victim this launcher has not hit before.
    for (int i = 1; i <= steps; ++i) {
      m->doUpdate(1.0 / 60);
      if (victim->creatureWhoHitMe.lock() == by) return i;
    }
    return -1;
  }
  // The range goes into both the stats and the attack, and the final damage is set by hand,
  // because no enemy's own numbers are applied to this attack.
  Ref<EnemyAttack> enemyAttack(const std::string& type, double range = 6) {
    auto stats = make<EnemyAttackStats>(range, 4.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    auto a = make<EnemyAttack>(std::string("spit"), type, stats, 0.0, 6.0);
    a->final_damage = 4;
    a->range = range;
    return a;
  }
};

TEST_F(BattleModelProjectileTest, ASingleShotFliesToItsTargetAndStrikes) {
  auto e = enemy(7, 1);
  m->fireProjectile(shooter, e, attack("guided_projectile", 8, 3));
  auto shots = flying();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FALSE(shots[0]->recycled);
  EXPECT_EQ(shots[0]->owner_type, "defender");
  EXPECT_GT(stepsUntilHit(e, shooter), 0);
  // The strike spends the projectile, which makes it the dead member that the second shot can
  // take.
  EXPECT_FALSE(shots[0]->alive);
  // The next shot revives the spent one: it is not added again.
  const size_t members = m->_projectiles->members->size();
  // An unchanged member count together with the recycled flag shows that the same sprite came
  // back.
  m->fireProjectile(shooter, e, attack("guided_projectile", 8, 3));
  EXPECT_EQ(m->_projectiles->members->size(), members);
  EXPECT_TRUE(shots[0]->alive);
  EXPECT_TRUE(shots[0]->recycled);
}

TEST_F(BattleModelProjectileTest, ASpreadFansOutSymmetricallyAboutTheTargetLine) {
  auto e = enemy(9, 1);
  struct Case {
    int n;
    std::vector<double> degrees;  // relative to the target line
  };
  // From two shots up the whole fan is 11.25 + 2.8125 * (n - 1) degrees wide, divided evenly and
  // centred on the target line. For four shots that is 19.6875, so they start at -9.84375 and
  // stand 6.5625 apart. Shots are listed from the lowest angle to the highest.
  const Case cases[] = {
      {0, {}},
      {1, {0}},  // a fan of one is the straight shot
      {2, {-7.03125, 7.03125}},
      {3, {-8.4375, 0, 8.4375}},
      {4, {-9.84375, -3.28125, 3.28125, 9.84375}},
      {5, {-11.25, -5.625, 0, 5.625, 11.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Shots of the row before must be dead, or flying() would count them as part of this fan.
    for (const auto& p : *m->_projectiles->members) p->kill();
    auto a = attack("spread_projectile");
    a->num_attacks = c.n;
    // The vector handed in points down, yet the angles below are measured from the line to the
    // enemy, which lies level with the shooter: with a target, the target sets the direction.
    m->fireSpreadProjectile(shooter, e, a, make<KtVector>(0.0, 1.0));
    auto shots = flying();
    ASSERT_EQ(shots.size(), c.degrees.size());
    for (size_t i = 0; i < shots.size(); ++i) {
      const double deg = std::atan2(shots[i]->vector->y, shots[i]->vector->x) * 180 / std::numbers::pi;
      EXPECT_NEAR(deg, c.degrees[i], 1e-9) << i;
      // Turning a shot away from the line must not change the length of its direction, or the
      // outer shots would differ from the middle one.
      EXPECT_NEAR(std::hypot(shots[i]->vector->x, shots[i]->vector->y), 1, 1e-12);
    }
  }
  // Without a target nothing is fired.
  for (const auto& p : *m->_projectiles->members) p->kill();
  auto a = attack("spread_projectile");
  a->num_attacks = 3;
  m->fireSpreadProjectile(shooter, nullptr, a);
  EXPECT_TRUE(flying().empty());
}

TEST_F(BattleModelProjectileTest, ASpreadStrikesTheEnemyOnItsLine) {
  auto e = enemy(6, 2);
  e->mult_walk_speed = 0;  // the shots fly straight: it must stay on their line
  auto a = attack("spread_projectile");
  // An odd number puts the middle shot exactly on the target line; with two, both would leave at
  // about 7 degrees to its sides.
  a->num_attacks = 3;
  m->fireSpreadProjectile(shooter, e, a);
  EXPECT_EQ(flying().size(), 3u);
  EXPECT_GT(stepsUntilHit(e, shooter), 0);
}

TEST_F(BattleModelProjectileTest, AnEnemyShotFliesToADefenderAndStrikes) {
  auto e = enemy(6, 4);
  auto& factory = *hub->factory_enemy;
  // The factory only builds the shot; launchProjectile then sends it off in the model. Here the
  // roles are swapped, and the fixture's shooter is the victim.
  auto shot = factory.getProjectile(m, enemyAttack("guided_projectile"), e, shooter);
  m->launchProjectile(shot);
  EXPECT_EQ(shot->owner_type, "enemy");
  EXPECT_DOUBLE_EQ(shot->range, 6);
  EXPECT_EQ(flying().size(), 1u);
  EXPECT_GT(stepsUntilHit(shooter, e), 0);
  EXPECT_FALSE(shot->alive);
}

// The sample archer's "shot" (its own arrow sheet, one arrow at the first level, a fan of
// three at the second) and the mire rat's "spit" (the "spit_glob" effect) from the data.
TEST_F(BattleModelProjectileTest, TheSampleArchersShotsAndTheRatsSpitStrike) {
  auto archer = m->placeDefender(bow1, nullptr, 1, 3, false);
  at(archer, 1, 3);
  // The enemies below stand at (7, 3), six squares from the archer, so a range of 8 lets the
  // arrows reach them.
  archer->cStats->range = 8;
  auto attacks = hub->factory_defender->getCharacterAttacks(bow1);
  ASSERT_EQ(attacks->size(), 1u);
  // Damage and shot count are changed below, so the test works on a copy and leaves the attack in
  // the factory's list as it was.
  auto shot = (*attacks)[0]->copy();
  EXPECT_EQ(shot->name, "shot");
  auto sheet = vellum::core::cast<ProjectileGraphics>(shot->pjGfx);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->name, "arrow");
  EXPECT_FALSE(sheet->useEffect);
  shot->final_damage = 3;
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    for (const auto& p : *m->_projectiles->members) p->kill();
    auto e = enemy(7, 3);
    e->mult_walk_speed = 0;
    shot->num_attacks = n;
    m->fireSpreadProjectile(archer, e, shot);
    auto shots = flying();
    ASSERT_EQ(shots.size(), size_t(n));
    for (const auto& p : shots) {
      EXPECT_EQ(p->owner_type, "defender");
      EXPECT_GT(p->frameHeight, 0) << "the arrow sheet is loaded";
    }
    EXPECT_GT(stepsUntilHit(e, archer), 0);
    // The next round places its enemy on the same spot; one left standing there could catch the
    // arrows meant for it.
    e->kill();
  }
  auto spit = hub->factory_enemy->getEnemyAttack("spit");
  ASSERT_TRUE(spit);
  auto glob = vellum::core::cast<ProjectileGraphics>(spit->pjGfx);
  ASSERT_TRUE(glob);
  EXPECT_EQ(glob->name, "spit_glob");
  EXPECT_TRUE(glob->useEffect);
  // Its projectile is an effect: the effect factory draws it.
  if (!hub->factory_effect) hub->factory_effect = make<Factory_Effect>(hub.get());
  auto rat = enemy(6, 1);
  auto a = vellum::core::cast<EnemyAttack>(spit->copy());
  a->final_damage = 2;
  a->range = 6;
  auto p = hub->factory_enemy->getProjectile(m, a, rat, shooter);
  m->launchProjectile(p);
  EXPECT_EQ(p->owner_type, "enemy");
  EXPECT_GT(stepsUntilHit(shooter, rat), 0);
}

TEST_F(BattleModelProjectileTest, TheEnemyFactoryStartsAtTheZoneCentreAndTheMuzzle) {
  auto e = enemy(6, 4);
  // The muzzle offset is looked up by graphic name and facing, so the name set here has to match
  // the "mire_rat_left" entry below.
  e->graphicName = "mire_rat";
  auto a = enemyAttack("unguided_projectile");
  a->list_offsets = std::make_shared<EnemyAttack::Offsets>();
  a->list_offsets->push_back(make<StructStringPoint>(std::string("mire_rat_left"),
                                                     std::make_shared<vellum::geom::Point>(-0.5, 0.25)));
  // The enemy stands at (6, 4) and y grows downwards. A level vector to the right raises the start
  // by half a square to 3.5, one straight up raises it by a whole square to 3, and the other
  // vectors leave it. Facing left adds the offset (-0.5, 0.25), giving (5.5, 4.25); there is no
  // entry for the right, so nothing is added.
  struct Case {
    const char* name;
    bool hasVector;
    double vx, vy;
    bool flip;
    double x, y;
  } const cases[] = {
      {"no vector", false, 0, 0, false, 6, 4},
      {"(1, 0) half a square up", true, 1, 0, false, 6, 3.5},
      {"(0, -1) a square up", true, 0, -1, false, 6, 3},
      {"(0, 1) stays", true, 0, 1, false, 6, 4},
      {"(1, 1) stays", true, 1, 1, false, 6, 4},
      {"facing left adds the muzzle", false, 0, 0, true, 5.5, 4.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same enemy is used for all rows, so the facing is written each time and not carried over
    // from the row before.
    e->flipX = c.flip;
    auto p = hub->factory_enemy->getProjectile(m, a, e, nullptr,
                                               c.hasVector ? make<KtPoint>(c.vx, c.vy) : nullptr);
    EXPECT_DOUBLE_EQ(p->origin_pt->x, c.x);
    EXPECT_DOUBLE_EQ(p->origin_pt->y, c.y);
    p->kill();
  }
}

TEST_F(BattleModelProjectileTest, FactoriesReviveOnlyTheTypesTheyMay) {
  auto e = enemy(6, 4);
  // A dead projectile of the type, then a shot of the attack type: revived or not.
  struct Case {
    const char* name;
    bool enemySide;
    const char* dead;
    const char* fired;
    bool revived;
  } const cases[] = {
      {"defender guided reuses guided", false, "guided_projectile", "guided_projectile", true},
      {"defender guided never a spread", false, "spread_projectile", "guided_projectile", false},
      {"defender splash reuses splash", false, "splash", "splash", true},
      {"defender splash never a guided", false, "guided_projectile", "splash", false},
      {"defender melee never reuses", false, "melee", "melee", false},
      {"enemy guided reuses a spread", true, "spread_projectile", "guided_projectile", true},
      {"enemy spread never reuses", true, "spread_projectile", "spread_projectile", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<ProjectileSprite> dead;
    Ref<ProjectileSprite> got;
    if (c.enemySide) {
      // An empty group per case leaves the one dead projectile as the only candidate for reviving.
      hub->factory_enemy->group_projectiles = make<BattleModel::Group<ProjectileSprite>>();
      dead = hub->factory_enemy->getProjectile(m, enemyAttack(c.dead), e, shooter);
      dead->kill();
      got = hub->factory_enemy->getProjectile(m, enemyAttack(c.fired), e, shooter);
    } else {
      // A pool of its own for each case.
      m->_projectiles = make<BattleModel::Group<ProjectileSprite>>();
      // The factory searches the group it was given, while the model launches into its own, so
      // both must be pointed at the new one; otherwise the dead projectile would never be found.
      hub->factory_defender->setGroups(m->_defenders, m->_projectiles, m->_overlay);
      dead = hub->factory_defender->getProjectile(m, attack(c.dead), shooter, e);
      m->launchProjectile(dead);
      dead->kill();
      got = hub->factory_defender->getProjectile(m, attack(c.fired), shooter, e);
    }
    // The flag has to agree with the identity: a revived sprite reports itself as recycled and a
    // new one does not.
    EXPECT_EQ(got == dead, c.revived);
    EXPECT_EQ(got->recycled, c.revived);
  }
}

TEST_F(BattleModelProjectileTest, TheDefenderFactoryStartsAtTheShooterOrASquareHigher) {
  auto a = attack("unguided_projectile");
  // The shooter stands at y 1, so an upward vector starts the shot at 0. The word "up" does the
  // same without a vector, and a level vector leaves the start at 1, unlike the enemy factory's
  // half square.
  auto p = hub->factory_defender->getProjectile(m, a, shooter, nullptr, make<KtVector>(0.0, -1.0));
  EXPECT_DOUBLE_EQ(p->origin_pt->y, 0);
  // The factory writes the launcher's range into the attack it is handed, so one attack object
  // changes with each shooter; the call without a shooter below turns the same 8 into 1.
  EXPECT_DOUBLE_EQ(a->range, 8);  // the shooter's range
  p = hub->factory_defender->getProjectile(m, a, shooter, nullptr, nullptr, "up");
  EXPECT_DOUBLE_EQ(p->origin_pt->y, 0);
  p = hub->factory_defender->getProjectile(m, a, shooter, nullptr, make<KtVector>(1.0, 0.0));
  EXPECT_DOUBLE_EQ(p->origin_pt->y, 1);
  // Without a shooter: from (0, 0), range 1.
  p = hub->factory_defender->getProjectile(m, a, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(p->origin_pt->x, 0);
  EXPECT_DOUBLE_EQ(p->origin_pt->y, 0);
  EXPECT_DOUBLE_EQ(a->range, 1);
}

TEST_F(BattleModelProjectileTest, RetargetingTakesTheNearestEnemyStrictlyAhead) {
  auto p = launch(attack("guided_projectile"), 5, 5, nullptr);
  p->speed_x = 1;
  p->speed_y = 1;  // moving right and down
  struct Case {
    const char* name;
    double x, y;
  };
  // An enemy has to lie beyond the projectile on both axes in the direction of motion. From (5, 5)
  // the first two differ by 0 on one axis and the third lies the wrong way in y, so none
  // qualifies.
  const Case candidates[] = {{"level in y", 8, 5}, {"level in x", 5, 8}, {"above", 7, 3}};
  for (const auto& c : candidates) enemy(c.x, c.y);
  // It lies to the left while the projectile moves right, so it is passed over until the motion is
  // reversed at the end.
  auto behind = enemy(3, 7);
  EXPECT_FALSE(m->retargetProjectile(p));
  EXPECT_FALSE(p->target);
  // Both stand at (6, 6), ahead and nearer than all later candidates, so only their state can
  // exclude them.
  auto phased = enemy(6, 6);
  phased->phasedOut = true;
  auto dying = enemy(6, 6);
  dying->dying = true;
  EXPECT_FALSE(m->retargetProjectile(p));
  // Of two at the same distance the first wins; a nearer one beats both.
  auto first = enemy(7, 8), second = enemy(8, 7);
  EXPECT_TRUE(m->retargetProjectile(p));
  EXPECT_EQ(p->target, Ref<CreatureSprite>(first));
  auto nearer = enemy(6, 7);
  EXPECT_TRUE(m->retargetProjectile(p));
  EXPECT_EQ(p->target, Ref<CreatureSprite>(nearer));
  (void)second;
  // A motion of 0 counts as positive; moving left looks left and down.
  p->currLoc->set(5, 5);
  // Now x must be below 5 and y above 5: the enemy at (3, 7) fits, while the one at (5, 8) still
  // fails with a difference of 0 in x.
  p->speed_x = -1;
  p->speed_y = 0;
  EXPECT_TRUE(m->retargetProjectile(p));
  EXPECT_EQ(p->target, Ref<CreatureSprite>(behind));
}

}  // namespace
}  // namespace com::corvanta::vexil
