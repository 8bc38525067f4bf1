// Collisions of the battle model: reach passes, projectile and splash hits with guiding,
// piercing and phasing, the melee, thorn and spell routes, and forced projectile hits.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vexil/BattleModelFixture.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/qtree/FlatQuadTree.h"
#include "vexil/battle/qtree/QuadTree.h"
#include "vexil/battle/qtree/XY.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/creatures/qtree/AABB.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/effects/SplashEffect.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Remembers every enemy that came into its reach, with the selector.
class ReachDefender : public DefenderSprite {
 public:
  void onOverlap(CreatureSprite& enemy, int32_t selector, const Ref<CreatureAttack>&) override {
    seen.push_back({dynamic_cast<EnemySprite*>(&enemy), selector});
  }
  std::vector<std::pair<EnemySprite*, int32_t>> seen;
};

// Remembers every defender that came into its reach.
class ReachEnemy : public EnemySprite {
 public:
  void onOverlap(const Ref<DefenderSprite>& defender) override { seen.push_back(defender.get()); }
  std::vector<DefenderSprite*> seen;
};

// A projectile that counts its flight's hooks instead of flying.
class CountingProjectile : public ProjectileSprite {
 public:
  void keepGoing() override { ++goneOn; }
  void onInvalidTarget() override { ++invalid; }
  int goneOn = 0;
  int invalid = 0;
};

class PierceSounds : public SoundManager {
 public:
  int32_t checkSoundNum(const std::string& id) override { return id == "x" ? 2 : 0; }
  void playSFX(const std::string& id, bool) override { played.push_back(id); }
  std::vector<std::string> played;
};

class SpellScreen : public State_Battle {
 public:
  bool castEnemySpell(const Ref<EnemySprite>&, const Ref<EnemyAttack>&) override {
    ++enemySpells;
    return true;
  }
  bool castCreatureSpell(const Ref<Spell>&, const Ref<CreatureSprite>&,
                         const Ref<CreatureAttack>&) override {
    return answer;
  }
  int enemySpells = 0;
  bool answer = false;
};

class BattleModelCollisionsTest : public test::BattleModelFixture {
 protected:
  void SetUp() override {
    BattleModelFixture::SetUp();
    savedSound = SoundManager::GAME;
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
    m = battle("test_map", "easy");
    // The keeper stands far off so that it meets nothing.
    at(m->get__mcguffin(), 19, 11);
    owner = m->placeDefender(ox, nullptr, 1, 1, false);
  }
  void TearDown() override {
    SoundManager::GAME = savedSound;
    BattleModelFixture::TearDown();
  }

  Ref<EnemySprite> enemy(double x, double y) {
    auto e = at(m->spawnEnemyManually("mire_rat", 1, "a"), x, y);
    e->endSpawn();
    e->alive = true;
    e->dying = false;
    return e;
  }
  // The step's quad tree as the per-step updates fill it: standing creatures, in member order.
  void fillTree() {
    m->_qtree = make<qtree::FlatQuadTree>(make<qtree::AABB>(10.0, 6.0, 10.5, 6.5));
    const auto& enemies = *m->_enemies->members;
    for (size_t k = 0; k < enemies.size(); ++k)
      if (enemies[k] && enemies[k]->alive && !enemies[k]->dying)
        m->_qtree->insert(qtree::XY(enemies[k]->zone->centerX, enemies[k]->zone->centerY, 2,
                                    int32_t(k)));
    const auto& defenders = *m->_defenders->members;
    for (size_t k = 0; k < defenders.size(); ++k)
      if (defenders[k] && defenders[k]->alive && !defenders[k]->dying)
        m->_qtree->insert(qtree::XY(defenders[k]->currLoc->x, defenders[k]->currLoc->y, 1,
                                    int32_t(k)));
  }
  // A live projectile of the side at (x, y) with a hit circle of the radius.
  Ref<CountingProjectile> projectile(const std::string& side, double x, double y, double r = 1.5) {
    auto p = make<CountingProjectile>();
    p->owner_type = side;
    p->owner = owner;
    p->alive = true;
    p->exists = true;
    p->zone = Zone::make("circle", x, y, r);
    p->attack = make<CreatureAttack>();
    m->_projectiles->add(p);
    return p;
  }
  // Who was hit by a projectile: a hit names the projectile's owner as the last hitter.
  bool hitBy(const Ref<CreatureSprite>& c, const Ref<CreatureSprite>& by) {
    return c->creatureWhoHitMe.lock() == by;
  }

  Ref<BattleModel> m;
  Ref<DefenderSprite> owner;
  Ref<SoundManager> savedSound;
};

TEST_F(BattleModelCollisionsTest, ADualRangeTellsRingFromHole) {
  // A circle of radius 5 with a hole of radius 2: 1 square away is in the hole (melee and
  // splash), 3 away in the ring (projectiles), 6 away outside.
  auto d = make<ReachDefender>();
  d->character = bow1;
  d->charClass = cls("archer");
  d->zone = make<Zone>(d);
  d->dual_range = true;
  m->placeDefender(bow1, d, 10, 6, false);
  at(d, 10, 6);
  d->zone->shape = "circle";
  d->zone->set_radius(5);
  d->zone->set_min_radius(2);
  auto near = enemy(11, 6), mid = enemy(10, 9), far = enemy(4, 6);
  fillTree();
  m->updateDefenderCollisions();
  std::map<EnemySprite*, int32_t> got(d->seen.begin(), d->seen.end());
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(got[near.get()], 1);
  EXPECT_EQ(got[mid.get()], 0);
  EXPECT_EQ(got.count(far.get()), 0u);
  // Without a dual range the hole is left out and the selector asks any attack.
  d->seen.clear();
  d->dual_range = false;
  m->updateDefenderCollisions();
  ASSERT_EQ(d->seen.size(), 1u);
  EXPECT_EQ(d->seen[0], std::make_pair(mid.get(), -1));
  // A dying defender meets nothing; an empty slot at a point's index is passed over.
  d->seen.clear();
  d->dying = true;
  (*m->_enemies->members)[0] = nullptr;
  m->updateDefenderCollisions();
  EXPECT_TRUE(d->seen.empty());
}

TEST_F(BattleModelCollisionsTest, AnEnemyThatOverridesItsReachHookHearsTheDefendersInIt) {
  // The plain enemies' hook is empty and skipped; one that overrides it is still asked, for
  // each defender inside its zone, while it stands and has an attack.
  auto e = make<ReachEnemy>();
  e->zone = Zone::make("circle", 10, 6, 2);
  e->alive = e->exists = true;
  auto strike = make<CreatureAttack>();
  strike->damage = 1;
  e->list_attacks = std::make_shared<CreatureSprite::Attacks>(CreatureSprite::Attacks{strike});
  m->addEnemy(e);
  enemy(10, 6);
  auto inReach = m->placeDefender(bow1, nullptr, 11, 6, false);
  auto alsoIn = m->placeDefender(bow2, nullptr, 10, 7, false);
  fillTree();
  m->updateEnemyCollisions();
  EXPECT_EQ(std::set<DefenderSprite*>(e->seen.begin(), e->seen.end()),
            (std::set<DefenderSprite*>{inReach.get(), alsoIn.get()}));
  EXPECT_EQ(e->seen.size(), 2u);
  // Without an attack that deals damage, or dying, it is not asked.
  e->seen.clear();
  strike->damage = 0;
  m->updateEnemyCollisions();
  EXPECT_TRUE(e->seen.empty());
  strike->damage = 1;
  e->dying = true;
  m->updateEnemyCollisions();
  EXPECT_TRUE(e->seen.empty());
}

TEST_F(BattleModelCollisionsTest, AProjectileBetweenTwoEnemiesHitsTheFirstTheTreeAnswers) {
  auto first = enemy(5, 5), second = enemy(5.5, 5);
  auto p = projectile("defender", 5.25, 5);
  fillTree();
  m->updateProjectileCollisions();
  EXPECT_TRUE(hitBy(first, owner));
  EXPECT_FALSE(hitBy(second, owner));
  EXPECT_FALSE(p->alive);
  // A dead projectile is not tested again.
  m->updateProjectileCollisions();
  EXPECT_FALSE(hitBy(second, owner));
}

TEST_F(BattleModelCollisionsTest, GuidingAndPiercingDecideWhoIsHit) {
  struct Case {
    const char* name;
    const char* type;
    bool pierce;
    bool aimAtOther;  // target the second enemy (else the first, or none when both false)
    bool aimAtFirst;
    bool firstHit;
    bool alive;  // the projectile after meeting the first enemy
  };
  const Case cases[] = {
      {"guided at another passes by", "guided_projectile", false, true, false, false, true},
      {"guided without target hits", "guided_projectile", false, false, false, true, false},
      {"guided at this one hits", "melee", false, false, true, true, false},
      {"unguided hits whatever it meets", "straight", false, true, false, true, false},
      {"guided piercing hits on its way", "guided_projectile", true, true, false, true, true},
      {"guided piercing ends at its target", "guided_projectile", true, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = enemy(5, 5), b = enemy(15, 5);
    a->creatureWhoHitMe.reset();
    auto p = projectile("defender", 5, 5);
    p->type = c.type;
    p->isPierce = c.pierce;
    p->pierceTargets = 1;
    if (c.aimAtOther) p->target = b;
    if (c.aimAtFirst) p->target = a;
    m->projectileCollision(p, a);
    EXPECT_EQ(hitBy(a, owner), c.firstHit);
    EXPECT_EQ(p->alive, c.alive);
    // Guided projectiles count no pierces.
    EXPECT_EQ(p->pierceTargets, 1);
  }
}

TEST_F(BattleModelCollisionsTest, AnUnguidedPiercerHitsThreeOncePlayingItsNumberedSounds) {
  auto sounds = make<PierceSounds>();
  SoundManager::GAME = sounds;
  auto a = enemy(3, 5), b = enemy(4, 5), c = enemy(5, 5);
  auto p = projectile("defender", 4, 5);
  p->isPierce = true;
  p->pierceTargets = 3;
  p->attack->sfx_pierce = "x";
  m->projectileCollision(p, a);
  m->projectileCollision(p, b);
  m->projectileCollision(p, a);  // gone through already: nothing
  EXPECT_TRUE(p->alive);
  EXPECT_EQ(p->pierceTargets, 1);
  m->projectileCollision(p, c);
  EXPECT_FALSE(p->alive);
  EXPECT_EQ(p->goneOn, 3);
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"x_1", "x_2", "x_2"}));
  EXPECT_EQ(p->pierce_counter, 3);
  // Without a pierce sound nothing plays and the counter stays.
  auto q = projectile("defender", 4, 5);
  q->isPierce = true;
  q->pierceTargets = 2;
  m->projectileCollision(q, a);
  EXPECT_EQ(q->pierce_counter, 0);
  EXPECT_EQ(sounds->played.size(), 3u);
  EXPECT_TRUE(q->alive);
}

TEST_F(BattleModelCollisionsTest, MissingDeadDyingAndPhasedVictimsOfBothSides) {
  // A defenders' projectile: no enemy ends it unless it pierces; a dead or dying enemy leaves
  // it be; a phased-out one is hit only by an "area" flavour.
  auto p = projectile("defender", 5, 5);
  m->projectileCollision(p, nullptr);
  EXPECT_FALSE(p->alive);
  auto piercer = projectile("defender", 5, 5);
  piercer->isPierce = true;
  m->projectileCollision(piercer, nullptr);
  EXPECT_TRUE(piercer->alive);

  auto e = enemy(5, 5);
  for (bool dead : {true, false}) {
    e->alive = !dead;
    e->dying = !dead;
    auto q = projectile("defender", 5, 5);
    m->projectileCollision(q, e);
    EXPECT_TRUE(q->alive);
    EXPECT_EQ(q->invalid, 0);
    EXPECT_FALSE(hitBy(e, owner));
  }
  e->alive = true;
  e->dying = false;
  e->phasedOut = true;
  auto plain = projectile("defender", 5, 5);
  plain->flavors = std::make_shared<ProjectileSprite::Flavors>();
  plain->flavors->push_back(make<CreatureAttackFlavor>(std::string("areal")));
  m->projectileCollision(plain, e);
  EXPECT_EQ(plain->invalid, 1);
  EXPECT_FALSE(hitBy(e, owner));
  auto area = projectile("defender", 5, 5);
  area->flavors = std::make_shared<ProjectileSprite::Flavors>();
  area->flavors->push_back(make<CreatureAttackFlavor>(std::string("area")));
  m->projectileCollision(area, e);
  EXPECT_TRUE(hitBy(e, owner));
  EXPECT_FALSE(area->alive);

  // An enemies' projectile: no defender ends it; a dying one sends it elsewhere unharmed.
  auto shooter = enemy(8, 8);
  auto ep = projectile("enemy", 1, 1);
  ep->owner = shooter;
  m->enemyProjectileCollision(ep, nullptr);
  EXPECT_FALSE(ep->alive);
  auto victim = m->placeDefender(bow1, nullptr, 2, 2, false);
  victim->dying = true;
  auto ep2 = projectile("enemy", 2, 2);
  ep2->owner = shooter;
  m->enemyProjectileCollision(ep2, victim);
  EXPECT_EQ(ep2->invalid, 1);
  EXPECT_TRUE(ep2->alive);
  EXPECT_FALSE(hitBy(victim, shooter));
  victim->dying = false;
  m->enemyProjectileCollision(ep2, victim);
  EXPECT_TRUE(hitBy(victim, shooter));
  EXPECT_FALSE(ep2->alive);
}

TEST_F(BattleModelCollisionsTest, TheProjectilePassTestsOnlyTheOtherSideOfKnownOwners) {
  auto e = enemy(5, 5);
  auto d = m->placeDefender(bow1, nullptr, 5, 5, false);
  at(d, 5, 5);
  auto stray = projectile("neutral", 5, 5);
  auto ours = projectile("defender", 5, 5);
  auto theirs = projectile("enemy", 5, 5);
  theirs->owner = e;
  fillTree();
  m->updateProjectileCollisions();
  EXPECT_TRUE(stray->alive);
  EXPECT_FALSE(ours->alive);
  EXPECT_TRUE(hitBy(e, owner));
  EXPECT_FALSE(theirs->alive);
  EXPECT_TRUE(hitBy(d, e));
}

TEST_F(BattleModelCollisionsTest, ForcedHitsGoOnlyToTheOtherSide) {
  auto e = enemy(5, 5);
  auto d = m->placeDefender(bow1, nullptr, 5, 5, false);
  auto p = projectile("defender", 0, 0);
  m->forceProjCollision(p, d, "defender");
  m->forceProjCollision(p, e, "sideways");
  EXPECT_TRUE(p->alive);
  m->forceProjCollision(p, e, "defender");
  EXPECT_FALSE(p->alive);
  EXPECT_TRUE(hitBy(e, owner));
  auto q = projectile("enemy", 0, 0);
  q->owner = e;
  m->forceProjCollision(q, e, "enemy");
  EXPECT_TRUE(q->alive);
  m->forceProjCollision(q, d, "enemy");
  EXPECT_TRUE(hitBy(d, e));
}

TEST_F(BattleModelCollisionsTest, ASplashHitsEachEnemyInItsAreaOnce) {
  auto inside = enemy(5, 5), outside = enemy(12, 5);
  auto splash = make<SplashEffect>();
  splash->alive = true;
  splash->owner_type = "defender";
  splash->zone = Zone::make("circle", 5, 5, 2);
  splash->targets = std::make_shared<SplashEffect::Targets>();
  auto carried = projectile("defender", 0, 0);
  carried->isPierce = true;  // the splash's projectile outlives its hits
  carried->pierceTargets = 10;
  splash->projectile = carried;
  m->_splashEffects->add(splash);
  fillTree();
  m->updateSplashCollisions();
  EXPECT_EQ(*splash->targets, (SplashEffect::Targets{inside}));
  EXPECT_TRUE(hitBy(inside, owner));
  EXPECT_FALSE(hitBy(outside, owner));
  // Still inside on the next step: not hit again. One that walks in later is hit once.
  inside->creatureWhoHitMe.reset();
  at(outside, 5.5, 5);
  fillTree();
  m->updateSplashCollisions();
  EXPECT_FALSE(hitBy(inside, owner));
  EXPECT_TRUE(hitBy(outside, owner));
  EXPECT_EQ(splash->targets->size(), 2u);
  // An enemies' splash is not tested here.
  splash->owner_type = "enemy";
  auto late = enemy(5, 4.5);
  fillTree();
  m->updateSplashCollisions();
  EXPECT_FALSE(hitBy(late, owner));
}

TEST_F(BattleModelCollisionsTest, MeleeRoutesSkipUnhittableVictimsAndThornsReachThePhased) {
  auto attack = make<CreatureAttack>();
  auto e = enemy(5, 5);
  struct Case {
    const char* name;
    bool alive, dying, phased;
    bool melee, thorns;
  };
  const Case cases[] = {
      {"standing", true, false, false, true, true},
      {"dying", true, true, false, false, false},
      {"dead", false, false, false, false, false},
      {"phased out", true, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e->alive = c.alive;
    e->dying = c.dying;
    e->phasedOut = c.phased;
    e->creatureWhoHitMeMelee.reset();
    m->fireMelee(owner, e, attack, make<kite::math::KtVector>(1.0, 0.0), "right");
    EXPECT_EQ(e->creatureWhoHitMeMelee.lock() == owner, c.melee);
    e->creatureWhoHitMeMelee.reset();
    m->fireThorns(owner, attack, e);
    EXPECT_EQ(e->creatureWhoHitMeMelee.lock() == owner, c.thorns);
  }
  // The enemy's blow lands on a standing defender; none at all is no error.
  e->alive = true;
  e->dying = e->phasedOut = false;
  m->fireEnemyMelee(e, owner, attack);
  EXPECT_EQ(owner->creatureWhoHitMeMelee.lock(), e);
  m->fireEnemyMelee(e, nullptr, attack);
  m->fireMelee(owner, nullptr, attack);
  m->fireThorns(owner, attack, nullptr);
}

TEST_F(BattleModelCollisionsTest, SpellRoutesGoToTheScreen) {
  auto screen = make<SpellScreen>();
  m->_ptr_state = screen;
  auto e = enemy(5, 5);
  m->fireEnemySpell(e, nullptr);
  EXPECT_EQ(screen->enemySpells, 1);
  EXPECT_FALSE(m->fireCreatureSpell(nullptr, owner, nullptr));
  screen->answer = true;
  EXPECT_TRUE(m->fireCreatureSpell(nullptr, owner, nullptr));
  m->_ptr_state = state;
}

}  // namespace
}  // namespace com::corvanta::vexil
