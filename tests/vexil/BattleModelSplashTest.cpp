// The battle model's splash attacks: firing a defender's splash over the field, its area and
// targets, the pooled splashes, the end, the flavour clean-up and the heal attack's damage box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vexil/SplashFixture.h"
#include "vexil/battle/BattleField.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/effects/Effect.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/spells/CreatureAttackFlavor.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// An enemy that keeps the damage it is dealt.
struct Struck : EnemySprite {
  // One entry per hit, so both the amount and the number of hits can be checked.
  std::vector<double> dealt;
  // Neither lowers the health nor calls the base class, so an enemy that was struck stays standing
  // and later hits are logged as well.
  bool takeDamage(double damage, const std::shared_ptr<Flavors>&, bool, bool, bool, bool showNumbers,
                  int32_t, bool, bool, bool, const Ref<CreatureSprite>&) override {
    // Checked on all hits a test deals to such an enemy, whichever attack they come from.
    EXPECT_TRUE(showNumbers);
    dealt.push_back(damage);
    return true;
  }
};

// Supplies a ready-made splash attack and enemies at exact places, so a test can fire through the
// model and inspect the resulting splash in its group.
class BattleModelSplashTest : public test::SplashFixture {
 protected:
  // The sample splash attack: embers with a burst at the centre and a crackle now and then.
  Ref<CreatureAttack> emberSplash(double radius = 1.5) {
    auto a = make<CreatureAttack>(std::string("ember_splash"), std::string(CreatureAttack::SPLASH));
    a->splash_radius = radius;
    // The two damages differ on purpose: the amount an enemy logs tells which of them an attack
    // used.
    a->final_damage = 4;
    a->alt_final_damage = 3;
    a->chance_hit = 1;
    a->sfx_splash = "ember_splash";
    // Of these four entries two become particles, the burst and the ember, which is why the tests
    // expect a list of two. The time and the sound entry add none.
    a->list_effects = fx({{"time", 0.3}, {"ember", 2}, {"prime_ember_burst", 0}, {"sfx:ember=ember", 0.5}});
    return a;
  }
  Ref<EnemySprite> enemyAt(double x, double y) {
    auto e = make<Struck>();
    // This enemy does not come through the spawning code, so its model and its zone are set by
    // hand before it joins the group.
    e->_model = m;
    e->zone = make<Zone>(e);
    m->addEnemy(e);
    m->placeEnemy(e, 0, 0, false);
    // The position is written after placeEnemy, which places the enemy itself. The zone has its
    // own centre, and both are set so that position and zone agree.
    e->currLoc->set(x, y);
    e->zone->set_centerX(x);
    e->zone->set_centerY(y);
    return e;
  }
  // Looks for this very object, not for an equal one.
  bool onField(const Ref<kite::KtSprite>& s) {
    return std::find(field->_effects.begin(), field->_effects.end(), s) != field->_effects.end();
  }
  std::shared_ptr<BattleModel::SplashTargets> targets(std::initializer_list<Ref<CreatureSprite>> list) {
    return std::make_shared<BattleModel::SplashTargets>(list);
  }
};

TEST_F(BattleModelSplashTest, ASampleDefendersSplashFiresStrikesAndEnds) {
  // The local name hides the fixture's hero, hence the explicit this.
  auto ox = m->placeDefender(this->ox, nullptr, 4, 5, false);
  m->startWaves();
  m->doUpdate(1.0 / 60);
  m->doUpdate(1.0 / 60);
  // Two steps are enough for the first wave to send its one enemy. The rat is a real enemy, so its
  // health does drop when it is struck.
  ASSERT_EQ(m->_enemies->length, 1);
  Ref<EnemySprite> rat = (*m->_enemies->members)[0];
  // Moved onto the splash centre by position and by zone, as both describe where it stands.
  rat->currLoc->set(4, 5);
  rat->zone->set_centerX(4);
  rat->zone->set_centerY(5);
  const double before = rat->health;
  // Eleven squares away in x alone, far outside the radius of 1.5.
  auto far = enemyAt(15, 2);
  auto list = targets({rat, far});
  m->fireSplash(ox, emberSplash(), list, 0.5, make<kite::math::KtPoint>(4.0, 5.0));
  EXPECT_EQ(list->size(), 2u) << "the caller's list is not changed";
  ASSERT_EQ(m->_splashEffects->length, 1);
  auto splash = std::dynamic_pointer_cast<SplashEffect>((*m->_splashEffects->members)[0]);
  ASSERT_TRUE(splash);
  // The assertion guards the index on the next line.
  ASSERT_EQ(splash->targets->size(), 1u) << "the enemy outside the area is dropped";
  EXPECT_EQ((*splash->targets)[0], rat);
  EXPECT_EQ(splash->owner_type, "defender");
  // The splash is carried by a projectile, which names the defender as its owner.
  EXPECT_EQ(m->_projectiles->length, 1);
  EXPECT_EQ(splash->projectile->owner, ox);
  // The burst, one ember per entry, on the field; the highlight at its square's pixels.
  ASSERT_EQ(splash->list_effects->size(), 2u);
  for (const auto& p : *splash->list_effects) EXPECT_TRUE(onField(p));
  ASSERT_TRUE(splash->hilight);
  EXPECT_TRUE(onField(splash->hilight));
  // The left edge of the area is 4 - 1.5 = 2.5. Squares are centred on whole coordinates, so 0.5
  // is added to get from there to pixels: column 3 times the square width, plus the field's own x.
  EXPECT_EQ(splash->hilight->x, (4 - 1.5 + 0.5) * m->getSquareWidth() + field->get_x());
  // A copy of the list and a reference to the highlight are kept, so that both can still be looked
  // up on the field after the splash has ended.
  auto particles = *splash->list_effects;
  auto hilight = splash->hilight;
  int steps = 0;
  // The limit of 600 steps, ten seconds of play, turns a splash that does not end into a failure
  // instead of an endless loop.
  while (m->_splashEffects->length > 0 && steps < 600) {
    m->doUpdate(1.0 / 60);
    ++steps;
  }
  EXPECT_LT(steps, 600);
  EXPECT_LT(rat->health, before) << "struck";
  EXPECT_FALSE(splash->alive);
  for (const auto& p : particles) EXPECT_FALSE(onField(p));
  EXPECT_FALSE(onField(hilight));
  // The projectile remains a member of its group, but dead.
  EXPECT_FALSE((*m->_projectiles->members)[0]->alive) << "the carrier is free for the next shot";
}

TEST_F(BattleModelSplashTest, TheAreaComesFromTheZoneOrThePointOrTheMapsCentre) {
  auto ox = m->placeDefender(this->ox, nullptr, 4, 5, false);
  ox->zone->shape = std::string("double_circle");
  // A double circle splashes as a circle, centred on the defender; its own zone is unchanged.
  m->fireSplash(ox, emberSplash(2), nullptr);
  ASSERT_EQ(m->_splashEffects->length, 1);
  auto s = std::dynamic_pointer_cast<SplashEffect>((*m->_splashEffects->members)[0]);
  EXPECT_EQ(s->zone->shape, "circle");
  EXPECT_EQ(s->zone->radius, 2);
  EXPECT_EQ(s->zone->centerX, ox->zone->centerX);
  EXPECT_EQ(*ox->zone->shape, "double_circle");
  // Ended by hand, which empties the group at once without a model step.
  m->endSplashEffect(s);
  EXPECT_EQ(m->_splashEffects->length, 0);
  // The protected hero splashes on the map's centre; a point wins over the defender.
  auto keeper = m->placeDefender(this->keeper, nullptr, 1, 1, false);
  // The flag on the class, not the placing at (1, 1), is what moves the centre.
  keeper->charClass->isMcguffin = true;
  m->fireSplash(keeper, emberSplash(), nullptr);
  s = std::dynamic_pointer_cast<SplashEffect>((*m->_splashEffects->members).back());
  // Coordinates count from the centre of the first square, so a map of 20 by 12 has its middle at
  // (9.5, 5.5), far from the hero at (1, 1).
  EXPECT_EQ(s->zone->centerX, 20 * 0.5 - 0.5);
  EXPECT_EQ(s->zone->centerY, 12 * 0.5 - 0.5);
  m->endSplashEffect(s);
  // The defender stands at (4, 5), so a centre of (7, 3) can come from nothing but the point.
  m->fireSplash(ox, emberSplash(), nullptr, 0, make<kite::math::KtPoint>(7.0, 3.0));
  s = std::dynamic_pointer_cast<SplashEffect>((*m->_splashEffects->members).back());
  EXPECT_EQ(s->zone->centerX, 7);
  EXPECT_EQ(s->zone->centerY, 3);
  // No defender: the attack's shape, the point.
  auto boxed = emberSplash();
  boxed->shape = std::string("square");
  m->fireSplash(nullptr, boxed, nullptr, 0, make<kite::math::KtPoint>(2.0, 2.0));
  // The splash before this one was not ended, so the newest has to be taken from the back of the
  // group.
  s = std::dynamic_pointer_cast<SplashEffect>((*m->_splashEffects->members).back());
  EXPECT_EQ(s->zone->shape, "square");
  EXPECT_EQ(s->owner_type, "unknown");
}

TEST_F(BattleModelSplashTest, ADeadSplashIsRefurbishedAndNotAddedTwice) {
  auto ox = m->placeDefender(this->ox, nullptr, 4, 5, false);
  m->fireSplash(ox, emberSplash(), nullptr);
  auto first = (*m->_splashEffects->members)[0];
  // Killing leaves the splash in the group as a dead member, which the next shot can take up
  // again; endSplashEffect would have taken it out.
  first->kill();
  m->fireSplash(ox, emberSplash(), nullptr, 0, nullptr, true, nullptr, "ember_loop");
  ASSERT_EQ(m->_splashEffects->length, 1);
  auto s = std::dynamic_pointer_cast<SplashEffect>((*m->_splashEffects->members)[0]);
  // The same object comes back, and the length of 1 above shows that it was not added a second
  // time.
  EXPECT_EQ(s, first);
  EXPECT_TRUE(s->recycled);
  EXPECT_TRUE(s->harmless);
  EXPECT_EQ(s->sfx_loop, "ember_loop");
  // The flag must start out false for the new use, whatever the earlier use left in it.
  EXPECT_FALSE(s->played_sfx_loop);
  // Two and not four: the particles of the first use are not carried over.
  EXPECT_EQ(s->list_effects->size(), 2u);
  // A killed splash lost its scratch vector; refurbished, it places its particles again.
  EXPECT_NO_THROW(for (int k = 0; k < 30; ++k) m->updateSplash(1.0 / 60));
  EXPECT_TRUE(s->vector);
}

// A flavour with "area" anywhere in its name, as in "big_area", makes the attack an area attack.
// Flavours with "ranged" in their names then go, "ranged_x" included, and the rest keep their
// order. Without an area flavour nothing is removed.
TEST_F(BattleModelSplashTest, AnAreaAttackLosesItsRangedFlavours) {
  struct Case {
    std::vector<const char*> in, out;
  };
  for (const Case& c : {Case{{"area_burst", "ranged", "burn"}, {"area_burst", "burn"}},
                        Case{{"ranged", "burn"}, {"ranged", "burn"}},
                        Case{{"ranged_x", "big_area", "ranged"}, {"big_area"}}}) {
    auto a = emberSplash();
    a->list_flavors = std::make_shared<CreatureAttack::Flavors>();
    for (const char* f : c.in) a->list_flavors->push_back(make<CreatureAttackFlavor>(f, 1));
    // The attack is changed in place; nothing is returned.
    m->fixSplashFlavors(a);
    std::vector<std::string> got;
    for (const auto& f : *a->list_flavors) got.push_back(f->flavor);
    EXPECT_EQ(got, std::vector<std::string>(c.out.begin(), c.out.end()));
  }
  auto none = emberSplash();
  none->list_flavors = nullptr;
  // An absent list is accepted and stays absent instead of becoming an empty one.
  m->fixSplashFlavors(none);
  EXPECT_FALSE(none->list_flavors);
}

TEST_F(BattleModelSplashTest, TheHealAttackDamagesEveryStandingEnemyInItsBoxEdgesIncluded) {
  auto healer = m->placeDefender(this->ox, nullptr, 6, 6, false);
  // Around (6, 6) a radius of 2 gives a box from 4 to 8 on both axes.
  healer->zone->set_radius(2);
  // x, y, whether it is struck.
  struct Case {
    double x, y;
    bool struck;
  };
  // The corner (4, 4) lies about 2.83 from the centre, beyond the radius, and is still struck, so
  // the area is a square and not a circle. The two misses lie just 0.01 past an edge.
  const std::vector<Case> cases = {{8, 6, true}, {4, 4, true}, {8, 8, true}, {8.01, 6, false},
                                   {6, 3.99, false}, {7, 5, true}};
  std::vector<Ref<EnemySprite>> enemies;
  for (const Case& c : cases) enemies.push_back(enemyAt(c.x, c.y));
  // Stands at the very centre, so being left out can be due to its dying alone.
  auto dying = enemyAt(6, 6);
  dying->dying = true;
  auto heal = emberSplash();
  m->damageEnemiesHealAttack(heal, healer);
  for (size_t i = 0; i < cases.size(); ++i) {
    // The static cast is valid because enemyAt makes nothing but Struck enemies.
    auto e = std::static_pointer_cast<Struck>(enemies[i]);
    // The amount is the alternative damage of 3, not the final damage of 4, and the list of one
    // shows a single hit.
    EXPECT_EQ(e->dealt, cases[i].struck ? std::vector<double>{3} : std::vector<double>{})
        << cases[i].x << ", " << cases[i].y;
  }
  EXPECT_TRUE(std::static_pointer_cast<Struck>(dying)->dealt.empty());
  // And the harmless splash around the healer.
  ASSERT_EQ(m->_splashEffects->length, 1);
  auto s = std::dynamic_pointer_cast<SplashEffect>((*m->_splashEffects->members)[0]);
  EXPECT_TRUE(s->harmless);
  // The box deals the damage itself. With no targets the splash cannot strike the same enemies a
  // second time.
  EXPECT_TRUE(s->targets->empty());
}

TEST_F(BattleModelSplashTest, AProjectileThatSplashesStrikesTheEnemiesInRangeOnce) {
  auto ox = m->placeDefender(this->ox, nullptr, 4, 5, false);
  auto hit = enemyAt(8, 6), near = enemyAt(9, 6), far = enemyAt(12, 6);
  auto shot = hub->factory_defender->getProjectile(m, emberSplash(), ox);
  // With no damage of its own the projectile matters here just for the splash it sets off.
  shot->damage = 0;
  shot->doSplash = true;
  shot->splashAttack = emberSplash(1.5);
  // The hit fires the splash and takes the attack off the projectile, so a second hit has nothing
  // left to fire.
  hit->hitByProjectile(shot);
  EXPECT_FALSE(shot->doSplash) << "a projectile splashes once";
  EXPECT_FALSE(shot->splashAttack);
  ASSERT_EQ(m->_splashEffects->length, 1);
  auto s = std::dynamic_pointer_cast<SplashEffect>((*m->_splashEffects->members)[0]);
  // The struck enemy is the one already hit; the splash finds the others in its radius.
  EXPECT_EQ(s->already_hit, hit);
  EXPECT_EQ(s->zone->centerX, 8);
  std::vector<Ref<CreatureSprite>> inRange(s->targets->begin(), s->targets->end());
  // From the centre at (8, 6) the distances are 0, 1 and 4 against a radius of 1.5. The enemy hit
  // directly stays among the targets; already_hit is what marks it.
  EXPECT_EQ(inRange, (std::vector<Ref<CreatureSprite>>{hit, near}));
  (void)far;
}

}  // namespace
}  // namespace com::corvanta::vexil
