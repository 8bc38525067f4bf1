// The battlefield's nearest-target searches: reach, ties, filters, the spell's class flags and
// the seeded blur of a low scrutiny.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/spells/SpellAction.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Every test runs inside a started battle, with the keeper moved to the far square (19, 6). It is
// already a defender before a test places its own, so a search for defenders without a filter can
// return it.
class BattleFieldSearchTest : public test::BattleModelFixture {
 protected:
  void SetUp() override {
    BattleModelFixture::SetUp();
    // The random source is global and the last but one test replaces it, so it is kept here and
    // put back in TearDown for the suites that follow.
    savedRandom = kite::KtG::random;
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
    m = battle("test_map", "easy");
    keeperSprite = m->get__mcguffin();
    at(keeperSprite, 19, 6);
  }
  void TearDown() override {
    kite::KtG::random = savedRandom;
    BattleModelFixture::TearDown();
  }
  // Spawns a creature by the debug route, moves it to the wanted square and ends its spawning, so
  // that tests begin with an enemy that has arrived.
  Ref<EnemySprite> enemy(double x, double y) {
    auto e = at(m->spawnEnemyManually("mire_rat", 1, "a"), x, y);
    e->endSpawn();
    return e;
  }
  // Builds the action from attribute text through the XML reader, so the flags are parsed and not
  // set by hand. The root element is there because arrayFromXML takes the parent of the actions;
  // the first one is returned.
  static Ref<SpellAction> spell(const std::string& values) {
    auto list = SpellAction::arrayFromXML(
        vellum::xml::XmlElement::parse("<s><action verb=\"zap\" " + values + "/></s>", "test").element("s"));
    return (*list)[0];
  }

  Ref<BattleModel> m;
  Ref<DefenderSprite> keeperSprite;
  Ref<kite::math::KtRandom> savedRandom;
};

// Squares' centres lie at +0.5: an enemy at (4, 4) is measured from (4.5, 4.5).

TEST_F(BattleFieldSearchTest, EnemiesByReachTiesPhaseTypeAndIgnore) {
  // The centres are (4.5, 4.5) and (6.5, 4.5), so the point (5.5, 4.5) is exactly 1 from both:
  // reach 0.9 misses them and reach 1 finds them.
  auto a = enemy(4, 4), b = enemy(6, 4);
  EXPECT_EQ(field->findClosestEnemy(), nullptr) << "the default point (-1, -1) finds nothing";
  EXPECT_EQ(field->findClosestEnemy(5.5, 4.5, 2), a) << "equal distances: the first";
  EXPECT_EQ(field->findClosestEnemy(5.5, 4.5, 0.9), nullptr);
  EXPECT_EQ(field->findClosestEnemy(5.5, 4.5, 1), a) << "the reach's edge counts";
  EXPECT_EQ(field->findClosestEnemy(100, 100, 0), b) << "reach 0: any distance";
  BattleField::Ignore ignore{a};
  EXPECT_EQ(field->findClosestEnemy(5.5, 4.5, 2, "", nullptr, &ignore), b);
  // A phased-out enemy is passed over even at distance 0, and b, 2 squares away, is found at the
  // very edge of the reach. The last argument, false, lets phased-out enemies in again.
  a->phasedOut = true;
  EXPECT_EQ(field->findClosestEnemy(4.5, 4.5, 2), b);
  EXPECT_EQ(field->findClosestEnemy(4.5, 4.5, 2, "", nullptr, nullptr, false), a);
  a->phasedOut = false;
  b->_types->push_back("armoured");
  EXPECT_EQ(field->findClosestEnemy(4.5, 4.5, 0, "armoured"), b);
  a->dying = true;
  EXPECT_EQ(field->findClosestEnemy(4.5, 4.5, 0), b);
}

TEST_F(BattleFieldSearchTest, DefendersByClassPrefixAndTheSpellsClassFlags) {
  auto archer1 = at(m->placeDefender(bow1, nullptr, 2, 2, false), 2, 2);
  auto archer2 = at(m->placeDefender(bow2, nullptr, 3, 2, false), 3, 2);
  auto brute = at(m->placeDefender(ox, nullptr, 2, 3, false), 2, 3);
  EXPECT_EQ(field->findClosestDefender(3.5, 2.5, 0, "arch"), archer2);
  // The point is the centre of the brute's own square, but the class filter rules the brute out;
  // archer1 is 1 away and archer2 about 1.41.
  EXPECT_EQ(field->findClosestDefender(2.5, 3.5, 0, "arch"), archer1) << "both archers count";
  EXPECT_EQ(field->findClosestDefender(2.5, 3.5, 0, "archers"), nullptr);
  EXPECT_EQ(field->findClosestDefender(19.5, 6.5, 0), keeperSprite);
  // With the keeper ruled out, the squared distances are 272 for archer2, 298 for the brute and
  // 305 for archer1.
  EXPECT_EQ(field->findClosestDefender(19.5, 6.5, 0, "", spell("not_mcguffin=\"true\"")), archer2);
  EXPECT_EQ(field->findClosestDefender(2.5, 2.5, 0, "", spell("mcguffin=\"true\"")), keeperSprite);
  // Each defender holds its own copy of its class.
  brute->charClass->isAlly = true;
  EXPECT_EQ(field->findClosestDefender(2.5, 2.5, 0, "", spell("ally=\"true\"")), brute);
  EXPECT_EQ(field->findClosestDefender(2.5, 3.5, 0, "", spell("not_ally=\"true\"")), archer1);
}

TEST_F(BattleFieldSearchTest, ACreatureSearchPrefersTheDefenderOnATie) {
  auto e = enemy(4, 4);
  auto d = at(m->placeDefender(ox, nullptr, 6, 4, false), 6, 4);
  EXPECT_EQ(field->findClosestCreature(5.5, 4.5, 2), d);
  // Moved 0.1 to the left, the enemy is 0.9 away and the defender 1.1, so the preference for
  // defenders decides equal distances only.
  EXPECT_EQ(field->findClosestCreature(5.4, 4.5, 2), e);
  EXPECT_EQ(field->findClosestCreature(9, 9, 0.1), nullptr);
}

TEST_F(BattleFieldSearchTest, ALowScrutinyBlursBySeededDrawsXFirst) {
  auto e = enemy(4, 4);
  Ref<kite::math::KtRandom> random = make<kite::math::KtRandom>(int32_t(7));
  kite::KtG::random = random;
  // Scrutiny 1 draws nothing and answers the same every time.
  const auto before = random->get_currentSeed();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(field->findClosestEnemy(4.5, 4.5, 0.01, "", spell("scrutiny=\"1\"")), e);
  EXPECT_EQ(random->get_currentSeed(), before);
  // Scrutiny 0.5 on the 20 x 12 map moves the place by up to 5 across and 3 down or up.
  auto twin = make<kite::math::KtRandom>(int32_t(7));
  // The twin has the same seed and so foretells the two draws. The declarators are evaluated from
  // left to right, which makes x the first draw.
  const double rx = twin->float_(-0.5, 0.5), ry = twin->float_(-0.5, 0.5);
  BattleField::Search search;
  search.locX = 0;
  search.locY = 0;
  search.best_d2 = 1e9;
  search.scrutiny = 0.5;
  field->distanceTest(search, *e);
  // With the search at (0, 0), dx and dy are the negated place of the enemy after the blur, whose
  // centre is 4.5 on both axes.
  EXPECT_DOUBLE_EQ(search.dx, -(4.5 + rx * 0.5 * 20));
  EXPECT_DOUBLE_EQ(search.dy, -(4.5 + 12 * 0.5 * ry));
  // Equal seeds afterwards show that exactly two numbers were drawn.
  EXPECT_EQ(random->get_currentSeed(), twin->get_currentSeed());
  EXPECT_EQ(search.best, e);
}

TEST_F(BattleFieldSearchTest, SpritesAreMeasuredInPixelsWithAReachOfZeroMeaningExact) {
  auto s = make<kite::KtSprite>(0.0, 0.0);
  const double side = field->squareHeight;
  // The query point is the top-left pixel of the square centred on (x, y).
  s->x = field->get_x() + 2 * side - 0.5;
  s->y = field->get_y() + 3 * side - 0.5;
  std::vector<Ref<kite::KtSprite>> list{s};
  EXPECT_EQ(field->findClosestSprite(2.5, 3.5, 0, list), s);
  // One pixel off is already too far for a reach of 0, whereas the enemy and defender searches
  // take 0 as no limit.
  s->x += 1;
  EXPECT_EQ(field->findClosestSprite(2.5, 3.5, 0, list), nullptr);
  EXPECT_EQ(field->findClosestSprite(2.5, 3.5, 1, list), s);
  s->alive = false;
  EXPECT_EQ(field->findClosestSprite(2.5, 3.5, 1, list), nullptr);
}

}  // namespace
}  // namespace com::corvanta::vexil
