// Target queries and checks of the battle model: ranges with their squared distances and the
// furthest giving way, the random pick, spell needs, the enemy attacks' defender and enemy
// targets, and the counts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Random.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyAttackStats.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/party/Skill.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellAction.h"
#include "vexil/util/ArrayStringPair.h"

namespace com::corvanta::vexil {
namespace {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

// Places creatures at exact points and asks the model for targets, without running model steps.
// Results come in group order, so the order in which a test places its creatures matters.
class BattleModelTargetsTest : public test::BattleModelFixture {
 protected:
  void SetUp() override {
    BattleModelFixture::SetUp();
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
    m = battle("test_map", "easy");
    // The model brings its own keeper, which takes part in the defender queries and so is often
    // moved out of reach first.
    keeperSprite = m->get__mcguffin();
  }
  void TearDown() override {
    // A test may have installed a source that refers to one of its local variables. It is dropped
    // before anything else can draw a number through it.
    vellum::core::Random::setSource(nullptr);
    BattleModelFixture::TearDown();
  }

  Ref<DefenderSprite> defender(const Ref<Character>& hero, double x, double y) {
    // Placed on a fixed square first and then moved, so fractional and negative coordinates can be
    // used.
    return at(m->placeDefender(hero, nullptr, 1, 1, false), x, y);
  }
  Ref<EnemySprite> enemy(double x, double y) {
    return at(m->spawnEnemyManually("mire_rat", 1, "a"), x, y);
  }
  static Ref<EnemyAttack> attack(double radius) {
    auto a = make<EnemyAttack>("bite", "melee", make<EnemyAttackStats>());
    // The radius is the one value the target checks here vary; the stats stay at their defaults.
    a->radius = radius;
    return a;
  }
  static Ref<Spell> spell(const std::string& actions) {
    // The actions are wrapped in one parent element, because the parser takes the list from a
    // parent. An empty string thus gives a spell without actions.
    auto list = SpellAction::arrayFromXML(
        vellum::xml::XmlElement::parse("<s>" + actions + "</s>", "test").element("s"));
    return make<Spell>("zap", "test_spell", 1, "1", "", 0.0, 0.0, 0.0, 0, "",
                       vellum::core::Dynamic(), nullptr, false, list);
  }

  Ref<BattleModel> m;
  Ref<DefenderSprite> keeperSprite;
  // Measured from here, the squared distance of a creature is simply x * x + y * y.
  Ref<KtPoint> origin = make<KtPoint>(0.0, 0.0);
};

// The keeper stands at (19, 6) throughout; the others are placed in each test.

TEST_F(BattleModelTargetsTest, DefendersInRangeAreThoseStrictlyInsideWithTheirDistances) {
  // The keeper comes first in the group and is moved away so that the range excludes it.
  at(keeperSprite, 50, 50);
  auto a = defender(ox, 1.9, 0);
  // Exactly at the range of 2, and so left out: this query treats its edge as outside, unlike the
  // attack checks further down.
  auto b = defender(bow1, 0, 2);
  auto c = defender(bow2, 0.5, 0.5);
  auto found = m->getAllDefendersInRange(*origin, 2);
  EXPECT_EQ(found, (std::vector<Ref<DefenderSprite>>{a, c}));
  // The query leaves the squared distance on the defender, here 1.9 * 1.9 = 3.61, for picking the
  // furthest later without measuring again.
  EXPECT_DOUBLE_EQ(a->scratchF, 1.9 * 1.9);
  EXPECT_DOUBLE_EQ(c->scratchF, 0.5);
  // A negative range and one that is no number take every standing defender, in group order.
  for (double range : {-1.0, std::nan("")}) {
    // Cleared before each call, so the 4 found afterwards must have been written by that call.
    b->scratchF = 0;
    EXPECT_EQ(m->getAllDefendersInRange(*origin, range),
              (std::vector<Ref<DefenderSprite>>{keeperSprite, a, b, c}));
    EXPECT_DOUBLE_EQ(b->scratchF, 4);
  }
  // Protected heroes, allies and dying defenders are left out.
  EXPECT_EQ(m->getAllDefendersInRange(*origin, -1, -1, true),
            (std::vector<Ref<DefenderSprite>>{a, b, c}));
  // Each defender holds its own copy of its class.
  b->charClass->isAlly = true;
  // Alive but dying is enough to be left out, and no flag of the call is needed for it.
  c->dying = true;
  EXPECT_EQ(m->getAllDefendersInRange(*origin, -1, -1, true, true),
            (std::vector<Ref<DefenderSprite>>{a}));
}

// Once the list is full, a newcomer takes the slot of the furthest one taken, without being
// compared with it. With distances 1, 3, 2 and a maximum of 2, the third replaces the one at 3;
// with 1, 2, 3 it replaces the one at 2 though it stands further off. A maximum of 0 takes none,
// and -1 sets no limit.
TEST_F(BattleModelTargetsTest, PastTheMaximumTheFurthestTakenGivesWay) {
  struct Case {
    std::vector<double> distances;
    int32_t max;
    std::vector<int> kept;  // indexes into the placed defenders
  };
  const Case cases[] = {
      {{1, 3, 2}, 2, {0, 2}},
      {{1, 2, 3}, 2, {0, 2}},  // the one at 2 gives way to the one at 3
      {{1, 2, 3}, 0, {}},
      {{1, 2, 3}, -1, {0, 1, 2}},
  };
  at(keeperSprite, 50, 50);
  std::vector<Ref<DefenderSprite>> placed = {defender(ox, 0, 0), defender(bow1, 0, 0),
                                             defender(bow2, 0, 0)};
  for (const Case& c : cases) {
    // Moving the same three keeps their group order, so just the distances differ between the
    // cases.
    for (size_t k = 0; k < 3; ++k) at(placed[k], c.distances[k], 0);
    std::vector<Ref<DefenderSprite>> want;
    for (int k : c.kept) want.push_back(placed[static_cast<size_t>(k)]);
    EXPECT_EQ(m->getAllDefendersInRange(*origin, 10, c.max), want) << c.max;
  }
  // Entries at distance 0 are never replaced; the first of equal maxima is.
  auto z = make<DefenderSprite>();
  std::vector<Ref<DefenderSprite>> zeros = {z, z};
  // The search for the furthest wants a distance above 0, so a list of zeros comes back unchanged
  // and the newcomer is dropped.
  EXPECT_EQ(m->replaceFurthestDefender(zeros, placed[0]), (std::vector<Ref<DefenderSprite>>{z, z}));
  // Set directly, as replaceFurthestDefender reads the stored distances and does not measure.
  placed[1]->scratchF = placed[2]->scratchF = 4;
  std::vector<Ref<DefenderSprite>> equal = {placed[1], placed[2]};
  EXPECT_EQ(m->replaceFurthestDefender(equal, placed[0]),
            (std::vector<Ref<DefenderSprite>>{placed[0], placed[2]}));
}

TEST_F(BattleModelTargetsTest, EnemiesInRangeLeaveOutThePhasedAndANaNRangeTakesNone) {
  auto a = enemy(1, 0), b = enemy(0, 1.5), c = enemy(3, 0);
  // Within reach at 1.5, so its absence from the first result can be due to the phasing alone.
  b->phasedOut = true;
  EXPECT_EQ(m->getAllEnemiesInRange(*origin, 2), (std::vector<Ref<EnemySprite>>{a}));
  EXPECT_EQ(m->getAllEnemiesInRange(*origin, 2, true), (std::vector<Ref<EnemySprite>>{a, b}));
  EXPECT_EQ(m->getAllEnemiesInRange(*origin, -1, true),
            (std::vector<Ref<EnemySprite>>{a, b, c}));
  // Comparisons with NaN are false, so no enemy passes as inside. The defender query treats the
  // same value as no limit.
  EXPECT_TRUE(m->getAllEnemiesInRange(*origin, std::nan("")).empty());
  // The maximum of 2 works as for defenders: the one at 3 arrives last and takes the slot of the
  // one at 1.5.
  EXPECT_EQ(m->getAllEnemiesInRange(*origin, -1, true, 2),
            (std::vector<Ref<EnemySprite>>{a, c}));
}

TEST_F(BattleModelTargetsTest, TheRandomPickTakesOnlyQualifyingCreatures) {
  auto rat = enemy(1, 1);
  rat->dying = true;
  EXPECT_FALSE(m->getRandomCreature("enemy"));
  // One qualifying enemy among fifty creatures.
  for (int k = 0; k < 48; ++k) enemy(2, 2)->dying = true;
  auto standing = enemy(3, 3);
  // A fixed seed makes the draw the same on each run.
  kite::KtG::random->set_initialSeed(5);
  EXPECT_EQ(m->getRandomCreature("enemy"), standing);
  standing->phasedOut = true;
  EXPECT_FALSE(m->getRandomCreature("enemy"));
  // With the last flag false a phased creature qualifies again.
  EXPECT_EQ(m->getRandomCreature("enemy", true, true, false), standing);
  standing->_types = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"rat"});
  const std::vector<std::string> noRats = {"rat"};
  // A single type shared with the list is enough to rule the creature out.
  EXPECT_FALSE(m->getRandomCreature("enemy", true, true, false, &noRats));
  // The first flag rules out stationary creatures; the call after next passes false and finds this
  // one again.
  standing->isStationary = true;
  EXPECT_FALSE(m->getRandomCreature("enemy", true, true, false));
  EXPECT_EQ(m->getRandomCreature("enemy", false, true, false), standing);
  // The keeper is the only defender: never picked with the defaults.
  EXPECT_FALSE(m->getRandomCreature("defender"));
  // The second flag is what rules out the protected hero.
  EXPECT_EQ(m->getRandomCreature("defender", true, false), keeperSprite);
}

TEST_F(BattleModelTargetsTest, ASpellFindsTargetsByWhatItsActionsNeed) {
  auto heal = spell("<action verb=\"heal\" target_type=\"defender\" heal=\"3\"/>");
  auto bow = defender(bow1, 2, 2);
  // A healthy defender is present but does not count, as healing needs a wounded one.
  EXPECT_FALSE(m->checkSpellHasTargets(heal));
  bow->wounded = true;
  EXPECT_TRUE(m->checkSpellHasTargets(heal));
  // A wounded protected hero is no healing target.
  bow->wounded = false;
  keeperSprite->wounded = true;
  EXPECT_FALSE(m->checkSpellHasTargets(heal));
  struct Case {
    const char* actions;
    bool withEnemy;
    bool found;
  };
  // An action counts when a creature of its target type stands and it may take at least one
  // target. A target count of 0, a boost, an interactive target and an empty spell find nothing
  // even with an enemy there. Damage to defenders needs no enemy, since the bow is standing.
  const Case cases[] = {
      {"<action verb=\"damage\" target_type=\"enemy\" damage=\"3\"/>", false, false},
      {"<action verb=\"damage\" target_type=\"enemy\" damage=\"3\"/>", true, true},
      {"<action verb=\"damage\" target_type=\"enemy\" targets=\"0\" damage=\"3\"/>", true, false},
      {"<action verb=\"give_status\" target_type=\"any\" status=\"chill\"/>", true, true},
      {"<action verb=\"boost\" target_type=\"enemy\"/>", true, false},
      {"<action verb=\"damage\" target_type=\"interactive\" damage=\"3\"/>", true, false},
      {"<action verb=\"damage\" target_type=\"defender\" damage=\"3\"/>", false, true},
      {"", true, false},
  };
  for (const Case& c : cases) {
    Ref<EnemySprite> e = c.withEnemy ? enemy(1, 1) : nullptr;
    EXPECT_EQ(m->checkSpellHasTargets(spell(c.actions)), c.found) << c.actions;
    // Put out of play so that it cannot serve as a target for the cases after it.
    if (e) e->alive = false;
  }
  // No spell is answered with false, not with a failure.
  EXPECT_FALSE(m->checkSpellHasTargets(nullptr));
}

TEST_F(BattleModelTargetsTest, ADefendersSpellAttackAsksItsSkillsSpell) {
  // The sample "zap" damages one enemy; "surge" only boosts, which needs nothing.
  auto bow = defender(bow1, 2, 2);
  // Builds the chain the check follows: the attack points to a skill, and the skill info holds the
  // spell name under the key "spell".
  auto attackOf = [](const std::string& spellName) {
    auto skill = make<Skill>();
    skill->skillInfo = ArrayStringPair::_new();
    ArrayStringPair::push(skill->skillInfo, "spell", spellName);
    auto a = make<CreatureAttack>("cast");
    a->skill_ptr = skill;
    return a;
  };
  // No enemy is on the field yet, so the spell is found but has nothing to strike.
  EXPECT_FALSE(m->checkDefenderSpell(attackOf("zap"), bow));
  enemy(1, 1);
  EXPECT_TRUE(m->checkDefenderSpell(attackOf("zap"), bow));
  EXPECT_FALSE(m->checkDefenderSpell(attackOf("surge"), bow));
  EXPECT_FALSE(m->checkDefenderSpell(attackOf("no_such_spell"), bow));
  // An attack without a skill has no spell to look up and gives false.
  EXPECT_FALSE(m->checkDefenderSpell(make<CreatureAttack>("cast"), bow));
}

TEST_F(BattleModelTargetsTest, AnEnemyAttackAimsAtATauntingDefenderInReachFirst) {
  at(keeperSprite, 50, 50);
  // This one and the third stand at distance 1 on either side, so the group order settles the tie.
  auto near = defender(ox, 1, 0);
  auto far = defender(bow1, 3, 0);
  auto sameAsNear = defender(bow2, -1, 0);
  EXPECT_EQ(m->checkDefenderTargets(attack(4), 0, 0), near);  // the first of equal distances
  far->isTaunting = true;
  EXPECT_EQ(m->checkDefenderTargets(attack(4), 0, 0), far);
  EXPECT_EQ(m->checkDefenderTargets(attack(3), 0, 0), far);  // the edge is inside
  // At 3 the taunter is now out of reach, and the choice falls back to the nearest defender.
  EXPECT_EQ(m->checkDefenderTargets(attack(2.9), 0, 0), near);
  // A taunter no nearer than the taunter found stays behind it; a nearer one takes over.
  sameAsNear->isTaunting = true;
  EXPECT_EQ(m->checkDefenderTargets(attack(4), 0, 0), far);
  at(sameAsNear, -0.5, 0);
  EXPECT_EQ(m->checkDefenderTargets(attack(4), 0, 0), sameAsNear);
  // The nearest defender stands at 0.5, so not even a taunter is found within 0.4.
  EXPECT_FALSE(m->checkDefenderTargets(attack(0.4), 0, 0));
}

TEST_F(BattleModelTargetsTest, TheClosestDefenderWithDirectionChanceAndLeaveOut) {
  at(keeperSprite, 50, 50);
  auto right = defender(ox, 1, 0);
  auto left = defender(bow1, -2, 0);
  EXPECT_EQ(m->findClosestDefender(0, 0, 5), right);
  // The nearest is named as the one to leave out, and the next at distance 2 is returned.
  EXPECT_EQ(m->findClosestDefender(0, 0, 5, false, 1, 0, right), left);
  EXPECT_EQ(m->findClosestDefender(0, 0, 1), right);  // the edge is inside
  // Direction 1 avoids the right side once a defender is found; found first, the right one stays.
  EXPECT_EQ(m->findClosestDefender(0, 0, 5, false, 1, 1), right);
  defender(bow2, -3, 0);
  at(right, 0.5, 0);
  // Taking the defender out and adding it again changes nothing but its place in the group. The
  // left one is now met first, which the direction and chance checks below depend on.
  m->unaddDefender(right);
  m->addDefender(right);  // now last in the group
  EXPECT_EQ(m->findClosestDefender(0, 0, 5, false, 1, 1), left);
  EXPECT_EQ(m->findClosestDefender(0, 0, 5, false, 1, 0), right);
  EXPECT_EQ(m->findClosestDefender(0, 0, 5, true, 1, -1), right);
  // A nearer defender after the first found needs chance × 0.75 + 0.25 above the fraction.
  double draw = 0.7;
  // The source reads the variable at each draw, so assigning to it sets the next result.
  vellum::core::Random::setSource([&draw] { return draw; });
  // The chance of 0.5 gives 0.5 * 0.75 + 0.25 = 0.625. A draw of 0.7 is above it and the left one
  // found first stays; 0.6 is below it and the nearer right one takes over.
  EXPECT_EQ(m->findClosestDefender(0, 0, 5, false, 0.5, 0), left);
  draw = 0.6;
  EXPECT_EQ(m->findClosestDefender(0, 0, 5, false, 0.5, 0), right);
  // Below 0 the chance is a quarter.
  draw = 0.3;
  // The chance of -4 counts as 0, which leaves 0.25, and the draw of 0.3 is above that.
  EXPECT_EQ(m->findClosestDefender(0, 0, 5, false, -4, 0), left);
  // Inactive defenders are skipped.
  right->active = false;
  EXPECT_EQ(m->findClosestDefender(0, 0, 5), left);
}

TEST_F(BattleModelTargetsTest, AnEnemysSupportAimsAtTheNearestEnemyInReach) {
  // The first is the furthest and the other two tie at distance 1, so neither being first nor
  // being nearest can be mistaken for the other.
  auto a = enemy(2, 0), b = enemy(1, 0), c = enemy(-1, 0);
  EXPECT_EQ(m->checkEnemyTargets(attack(3), 0, 0), b);  // the first of equal distances
  b->phasedOut = true;
  // With the phased one out, the other at distance 1 follows, not the one placed first.
  EXPECT_EQ(m->checkEnemyTargets(attack(3), 0, 0), c);
  a->wounded = true;
  // The requirement comes before the distance: the wounded one at 2 wins over a healthy one at 1.
  EXPECT_EQ(m->checkEnemyTargets(attack(3), 0, 0, "wounded"), a);
  // The edge is inside here as well: a reach of 2 finds the enemy at 2, and 1.9 does not.
  EXPECT_EQ(m->checkEnemyTargets(attack(2), 0, 0, "wounded"), a);
  EXPECT_FALSE(m->checkEnemyTargets(attack(1.9), 0, 0, "wounded"));
}

TEST_F(BattleModelTargetsTest, CountsOfStandingMembers) {
  auto boss = enemy(1, 1);
  boss->isStationary = true;
  for (int k = 0; k < 3; ++k) enemy(2, 2);
  // Left out of all the counts below, whichever flags are passed.
  enemy(3, 3)->dying = true;
  // The three ordinary rats. The stationary one is left out by default and makes it 4 when the
  // flag is false.
  EXPECT_EQ(m->countEnemies(), 3);
  EXPECT_EQ(m->countEnemies("", false), 4);
  EXPECT_EQ(m->countEnemies("no_such_enemy"), 0);
  boss->wounded = true;
  // The one wounded enemy is stationary, so the default count is 0.
  EXPECT_EQ(m->countWoundedEnemies(), 0);
  EXPECT_EQ(m->countWoundedEnemies(false), 1);
  auto brannoc = defender(ox, 2, 2);
  brannoc->boost = 2;
  keeperSprite->wounded = true;
  // The one wounded defender is the protected keeper, which the default leaves out; passing false
  // counts it.
  EXPECT_EQ(m->countWoundedDefenders(), 0);
  EXPECT_EQ(m->countWoundedDefenders(false), 1);
  // The plain count includes the keeper, unlike the count of the wounded; the second argument set
  // to true takes it out.
  EXPECT_EQ(m->countDefenders(), 2);
  EXPECT_EQ(m->countDefenders("berserker"), 1);
  EXPECT_EQ(m->countDefenders("", true), 1);
  // Gives the boost of 2 and not the number of defenders, which would be 1.
  EXPECT_EQ(m->countDefenderBoost("berserker"), 2);
  EXPECT_EQ(m->countDefenderBoost("", "ox"), 2);
  // No defender of this class stands, so the result is 0.
  EXPECT_EQ(m->countDefenderBoost("archer"), 0);
}

}  // namespace
}  // namespace com::corvanta::vexil
