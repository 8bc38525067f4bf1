// The projectile's set-up, step, course, keep-going, range end and retargeting rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "vellum/core/Dynamic.h"
#include "vexil/ProjectileFixture.h"
#include "vexil/creatures/PosPoints.h"
#include "vexil/creatures/ProjectileGraphics.h"
#include "vexil/data/OptionsData.h"
#include "vexil/data/SquareScale.h"

namespace com::corvanta::vexil {
namespace {

using kite::math::KtPoint;
using kite::math::KtVector;
using vellum::core::make;
using vellum::core::Ref;

// Counts its course recalculations.
class CountingFlight : public ProjectileSprite {
 public:
  // Counts first and then runs the real calculation, so the flight under test still gets its
  // normal course and speed.
  void calcPath() override {
    ++paths;
    ProjectileSprite::calcPath();
  }
  int paths = 0;
};

// A model whose forced hits are counted and refused.
class RefusingModel : public BattleModel {
 public:
  // The base version is not called, so a forced hit touches neither the creature nor the
  // projectile and the counter is its only effect.
  void forceProjCollision(const Ref<ProjectileSprite>&, const Ref<CreatureSprite>&,
                          const std::string&) override {
    ++forced;
  }
  int forced = 0;
};

class ProjectileSpriteTest : public test::ProjectileFixture {};

TEST_F(ProjectileSpriteTest, SetUpGivesRangeIdsAndHidesUntilTheEndOfTheSecondStep) {
  auto idle = make<ProjectileSprite>();
  EXPECT_EQ(idle->owner_type, "defender");
  EXPECT_EQ(idle->d2_target, -1);

  auto a = attack("unguided_projectile");
  a->range = 3;
  // The id takes the counter's value before it moves on: this launch gets 4, the setup after it 5,
  // and after resetIDs the next one gets 0.
  ProjectileSprite::ID_COUNT = 4;
  auto p = launch(a, 2, 2, nullptr);
  // Half a square is added to the attack's range, 3 + 0.5 = 3.5, and the maximum is a quarter
  // more, 3.5 * 1.25 = 4.375.
  EXPECT_DOUBLE_EQ(p->range, 3.5);
  EXPECT_DOUBLE_EQ(p->max_range, 4.375);
  // The first id carries the name of the flight before (none yet).
  EXPECT_EQ(p->unique_id, "_4");
  p->setup(m, a, vellum::geom::Point(2, 2), nullptr);
  EXPECT_EQ(p->unique_id, "bolt_5");
  ProjectileSprite::resetIDs();
  p->setup(m, a, vellum::geom::Point(2, 2), nullptr);
  EXPECT_EQ(p->unique_id, "bolt_0");

  EXPECT_TRUE(p->justBorn);
  EXPECT_FALSE(p->visible);
  p->updateFromModel(1.0 / 60);
  EXPECT_FALSE(p->visible);
  p->updateFromModel(1.0 / 60);
  EXPECT_TRUE(p->visible);
  EXPECT_FALSE(p->justBorn);
}

TEST_F(ProjectileSpriteTest, TheCourseIsRecalculatedOncePerPeriodWithTheRemainderCarried) {
  auto p = make<CountingFlight>(m, attack("unguided_projectile"), vellum::geom::Point(2, 2),
                                nullptr, make<KtPoint>(1.0, 0.0));
  // Cleared after construction so that only recalculations made by the steps below are counted.
  p->paths = 0;
  p->updateFromModel(1.0 / 60);
  // One step of 1/60 s is 0.0167 s, short of the 0.025 s period. The second brings the sum to
  // 0.0333 s, which passes the period once.
  EXPECT_EQ(p->paths, 0);
  p->updateFromModel(1.0 / 60);
  EXPECT_EQ(p->paths, 1);
  EXPECT_NEAR(p->move_time, 1.0 / 120, 1e-12);  // 0.0333 - 0.025 = 0.00833 carried
  // A step of 0 or on a dead projectile changes nothing.
  const double x = p->currLoc->x, travelled = p->distance_travelled;
  p->updateFromModel(0);
  p->kill();
  p->updateFromModel(1.0 / 60);
  EXPECT_EQ(p->currLoc->x, x);
  EXPECT_EQ(p->distance_travelled, travelled);
  EXPECT_EQ(p->paths, 1);
}

TEST_F(ProjectileSpriteTest, TheLaunchAimsAtTheCreatureThenThePointThenAlongTheAim) {
  auto e = enemy(6, 2);
  struct Case {
    const char* name;
    const char* type;
    bool target, point, aim;
    bool keepsTarget;
    double vx, vy;  // the free-flight vector when there is one
    bool hasVector;
  };
  // All rows start from (2, 2). The point (2, 7) lies 5 squares down, and its offset (0, 5) is
  // normalised to (0, 1). The aim (3, 4) has length 5 and is kept as it is. A kept creature leaves
  // the vector null, because the course then follows the target.
  const Case cases[] = {
      {"creature before point", "guided_projectile", true, true, false, true, 0, 0, false},
      {"point before aim, normalised", "guided_projectile", false, true, true, false, 0, 1, true},
      {"aim unnormalised", "guided_projectile", false, false, true, false, 3, 4, true},
      {"nothing: zero", "guided_projectile", false, false, false, false, 0, 0, true},
      {"spread drops its target for the aim", "spread_projectile", true, false, true, false, 3, 4,
       true},
  };
  // The second pass sends every row after the first through refurbish on one projectile. State
  // left from the row before would show: the zero row, for example, follows one that ended with
  // the vector (3, 4).
  for (bool reused : {false, true}) {
    Ref<ProjectileSprite> p;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (reused ? " (reused)" : ""));
      auto a = attack(c.type);
      const Ref<CreatureSprite> target = c.target ? Ref<CreatureSprite>(e) : nullptr;
      const auto point = c.point ? make<KtPoint>(2.0, 7.0) : nullptr;
      const auto aim = c.aim ? make<KtPoint>(3.0, 4.0) : nullptr;
      if (reused && p)
        p->refurbish(m, a, vellum::geom::Point(2, 2), target, aim, "", point);
      else
        p = launch(a, 2, 2, target, aim, "", point);
      EXPECT_EQ(p->target != nullptr, c.keepsTarget);
      // Fatal on mismatch, because the lines below dereference the vector.
      ASSERT_EQ(p->vector != nullptr, c.hasVector);
      if (c.hasVector) {
        EXPECT_NEAR(p->vector->x, c.vx, 1e-12);
        EXPECT_NEAR(p->vector->y, c.vy, 1e-12);
      }
      if (!reused) p = nullptr;
    }
  }
}

TEST_F(ProjectileSpriteTest, DirectionWordsTurnAndShiftTheStart) {
  auto a = attack("unguided_projectile");
  // The offsets are given in the order up, down, left, right, with y growing downwards. Launched
  // from (2, 2), down starts at 2 + 0.5 = 2.5 in y and left at (1.75, 2.1). A word outside the
  // four, such as north, gets angle 0 and no shift.
  a->pos_points = make<PosPoints>(std::make_shared<vellum::geom::Point>(0, -0.5),
                                  std::make_shared<vellum::geom::Point>(0, 0.5),
                                  std::make_shared<vellum::geom::Point>(-0.25, 0.1),
                                  std::make_shared<vellum::geom::Point>(0.25, 0.1));
  struct Case {
    const char* word;
    double angle, x, y;
  } const cases[] = {{"down", 0, 2, 2.5},    {"left", 90, 1.75, 2.1}, {"up", 180, 2, 1.5},
                     {"right", 270, 2.25, 2.1}, {"north", 0, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    auto p = launch(a, 2, 2, nullptr, nullptr, c.word);
    EXPECT_EQ(p->direction_str, c.word);
    EXPECT_EQ(p->angle, c.angle);
    EXPECT_NEAR(p->currLoc->x, c.x, 1e-12);
    EXPECT_NEAR(p->currLoc->y, c.y, 1e-12);
  }
}

TEST_F(ProjectileSpriteTest, TheLauncherSetsTheSideEvenWithoutATarget) {
  auto e = enemy(6, 2);
  auto p = launch(attack("unguided_projectile"), 2, 2, nullptr);
  // The launch had no target to infer a side from, so the change to enemy can only come from the
  // owner passed here.
  p->setOwner(e);
  EXPECT_EQ(p->owner_type, "enemy");
  p->setOwner(shooter);
  EXPECT_EQ(p->owner_type, "defender");
  // A launcher of neither side leaves it.
  p->setOwner(e);
  p->setOwner(nullptr);
  EXPECT_EQ(p->owner_type, "enemy");
}

TEST_F(ProjectileSpriteTest, ASplashProjectileScalesItsSplashDamage) {
  auto a = attack("unguided_projectile", 8, 10);
  a->splashProjectile = true;
  a->splash_mult = 0.5;
  a->splashDamageAttack = attack("splash");
  auto p = launch(a, 2, 2, nullptr);
  EXPECT_TRUE(p->doSplash);
  EXPECT_EQ(p->splashAttack, a->splashDamageAttack);
  // The splash damage comes from the main attack's damage, 10 * 0.5 = 5, and replaces the 3 the
  // splash attack was made with. It is written into the attack's own splash object, not a copy, as
  // the check above shows.
  EXPECT_DOUBLE_EQ(p->splashAttack->final_damage, 5);
}

TEST_F(ProjectileSpriteTest, ANearMissWithinTwoPeriodsOfFlightForcesTheHit) {
  // Speed 8 and a period of 0.025 s: a radius of 0.4 squares.
  for (double gap : {0.3, 0.5}) {
    SCOPED_TRACE(gap);
    auto e = enemy(6, 4);
    // The gap is measured from the apparent location, the position the homing distance is taken
    // from, so the squared distance comes out as exactly gap * gap.
    const double tx = e->get_apparentLocX(), ty = e->get_apparentLocY();
    auto p = launch(attack("guided_projectile"), tx - gap, ty, e);
    p->setOwner(shooter);
    // -1 stands for no distance recorded yet, so the next call has nothing to compare with and
    // cannot count as a miss.
    p->d2_target = -1;
    p->calcPath();  // the first only records the distance
    EXPECT_NEAR(p->d2_target, gap * gap, 1e-12);
    // Cleared so that a hit seen below can only come from the second call. With a gap of 0.3 it
    // lies inside 0.4 and the shot is spent; with 0.5 the shot flies on.
    e->creatureWhoHitMe.reset();
    p->calcPath();  // no closer than before
    const bool hit = gap < 0.4;
    EXPECT_EQ(e->creatureWhoHitMe.lock() == Ref<CreatureSprite>(shooter), hit);
    EXPECT_EQ(p->alive, !hit);
    // Homing in the same column still moves at full speed.
    if (!hit) {
      // Two squares straight above the target the x difference is 0, so the whole speed of 8 must
      // go into y.
      p->currLoc->set(tx, ty - 2);
      p->calcPath();
      EXPECT_NEAR(p->speed_x, 0, 1e-12);
      EXPECT_NEAR(p->speed_y, 8, 1e-12);
    }
  }
}

TEST_F(ProjectileSpriteTest, APiercingShotDropsItsTargetAndSnapsToTheRowOnlyNearIt) {
  struct Case {
    double targetY;
    // The shot starts at y 3.2. A target at 3.9 is 0.7 away and the course is flattened to (1, 0);
    // one at 4.3 is 1.1 away and the course keeps its slope.
    bool snapped;
  } const cases[] = {{3.9, true}, {4.3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.targetY);
    auto e = enemy(9, c.targetY);
    // Puts the owner at the launch point, so shooter and shot share the same row.
    shooter->currLoc->set(1, 3.2);
    auto a = attack("unguided_projectile");
    a->is_pierce = true;
    a->pierce_targets = 2;
    a->is_orthogonal = true;
    auto p = launch(a, 1, 3.2, e);
    p->setOwner(shooter);
    p->calcPath();
    EXPECT_FALSE(p->target);
    if (c.snapped) {
      EXPECT_EQ(p->vector->x, 1);
      EXPECT_EQ(p->vector->y, 0);
    } else {
      EXPECT_GT(p->vector->y, 0.05);
    }
    // Flattened or sloping, the course is flown at the attack's full speed of 8.
    EXPECT_NEAR(std::hypot(p->speed_x, p->speed_y), 8, 1e-9);
  }
  shooter->currLoc->set(1, 1);
}

TEST_F(ProjectileSpriteTest, KeepGoingSnapsSteepPierceCoursesAndFacesItsVector) {
  struct Case {
    double x, y;
    // Expected vector. A course close to an axis becomes 0.99 along it, keeping that sign, and
    // 0.01 across it; (0.8, 0.4) is too diagonal and stays unchanged.
    double ex, ey;
  } const cases[] = {{0.9, 0.2, 0.99, 0.01},  {-0.9, 0.2, -0.99, 0.01}, {0.2, -0.9, 0.01, -0.99},
                     {0.8, 0.4, 0.8, 0.4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    auto a = attack("unguided_projectile");
    a->is_pierce = true;
    a->is_orthogonal = true;
    auto p = launch(a, 2, 2, nullptr, make<KtPoint>(c.x, c.y));
    // A made-up earlier distance, there to show that keepGoing forgets it by going back to -1.
    p->d2_target = 2;
    p->keepGoing();
    EXPECT_NEAR(p->vector->x, c.ex, 1e-12);
    EXPECT_NEAR(p->vector->y, c.ey, 1e-12);
    EXPECT_EQ(p->d2_target, -1);
  }
  // No vector and a zero slide: off to the right.
  auto p = launch(attack("unguided_projectile"), 2, 2, nullptr);
  p->vector = nullptr;
  p->keepGoing();
  EXPECT_EQ(p->vector->x, 1);
  EXPECT_EQ(p->vector->y, 0);
  EXPECT_EQ(p->angle, 270);
  // A zero vector (no target, point or aim) faces right too.
  auto still = launch(attack("unguided_projectile"), 2, 2, nullptr);
  still->keepGoing();
  EXPECT_EQ(still->angle, 270);

  struct Degrees {
    double x, y, deg;
  } const degrees[] = {{0, 1, 360}, {-1, 0, 90}, {0, -1, 180}, {1, 0, 270}, {1, 1, 315}};
  for (const auto& d : degrees) EXPECT_NEAR(p->degreesOf(d.x, d.y), d.deg, 1e-9) << d.x << "," << d.y;
}

TEST_F(ProjectileSpriteTest, AGuidedShotOutOfRangeTurnsUnguidedOnceAndFliesOn) {
  auto e = enemy(15, 1);
  auto a = attack("guided_projectile");
  a->range = 0.5;  // max range 1.25
  auto p = launch(a, 2, 1, e);
  p->setOwner(shooter);
  // The first step of 1/60 s is shorter than the 0.025 s period and recalculates nothing, so the
  // course is set by hand to make the first step count.
  p->calcPath();
  int steps = 0;
  // The limit of 30 ends the loop even if the type never changes; the step count check then fails
  // instead of the test hanging.
  while (steps < 30 && p->type == "guided_projectile") {
    p->updateFromModel(1.0 / 60);
    ++steps;
  }
  EXPECT_EQ(steps, 10);  // 8 / 60 squares a step: 1.25 is reached on the tenth
  EXPECT_EQ(p->type, "unguided_projectile");
  EXPECT_FALSE(p->target);
  EXPECT_TRUE(p->alive);
  // From then on it flies along its slide vector and onInvalidTarget changes nothing.
  const double vx = p->vector->x;
  p->onInvalidTarget();
  EXPECT_EQ(p->type, "unguided_projectile");
  EXPECT_EQ(p->vector->x, vx);
}

TEST_F(ProjectileSpriteTest, WithRetargetingAValidTargetIsForcedTenTimesThenDropped) {
  // The collisions are refused, so the projectile lives through every forced hit.
  m->destroy();
  field->destroy();
  // Replaces the fixture's battle, which is torn down first. With the normal model a forced hit
  // could end the flight before the limit is reached.
  auto refusing = battle<RefusingModel>("test_map", "easy");
  // Ahead of the shot on both axes, so that a retarget finds it.
  auto e = at(refusing->spawnEnemyManually("mire_rat", 1, "a"), 8, 3);
  e->endSpawn();
  auto p = make<ProjectileSprite>(refusing, attack("guided_projectile"), vellum::geom::Point(2, 1),
                                  e);
  p->does_retarget = true;
  // Runs MAX_FORCE - 1 times, and each call forces one hit while the target is kept.
  for (int i = 1; i < ProjectileSprite::MAX_FORCE; ++i) {
    p->onInvalidTarget();
    EXPECT_EQ(refusing->forced, i);
  }
  EXPECT_EQ(p->target, Ref<CreatureSprite>(e));
  // The tenth drops the target, finds the same enemy ahead and homes on it again.
  p->onInvalidTarget();
  // The counter has not moved, which is what shows that this call dropped the target; the target
  // alone would look the same before and after.
  EXPECT_EQ(refusing->forced, ProjectileSprite::MAX_FORCE - 1);
  EXPECT_EQ(p->target, Ref<CreatureSprite>(e));
}

TEST_F(ProjectileSpriteTest, PiercedCreaturesAreRememberedByIdentity) {
  // Both stand on the same spot and are of the same kind, so only object identity can tell them
  // apart.
  auto a = enemy(5, 5), b = enemy(5, 5);
  auto p = launch(attack("unguided_projectile"), 2, 2, nullptr);
  p->addPierceTargetImmune(a);
  // Adding the same creature twice is harmless.
  p->addPierceTargetImmune(a);
  EXPECT_TRUE(p->checkAlreadyPierced(a.get()));
  EXPECT_FALSE(p->checkAlreadyPierced(b.get()));
  p->setup(m, attack("unguided_projectile"), vellum::geom::Point(2, 2), nullptr);
  // Setting the projectile up again empties the memory, so a reused one can hit creatures its last
  // flight pierced.
  EXPECT_FALSE(p->checkAlreadyPierced(a.get()));
}

TEST_F(ProjectileSpriteTest, AHighDefinitionSheetHasSquareFramesAsHighAsTheImage) {
  // The sample "psi_get" sheet: 64 pixels high in high definition, ten frames in a row.
  auto tree = vellum::core::Dynamic::map(), video = vellum::core::Dynamic::map(),
       graphics = vellum::core::Dynamic::map();
  graphics->set("sprites", "hd");
  video->set("graphics", vellum::core::Dynamic(graphics));
  tree->set("video", vellum::core::Dynamic(video));
  // Must be in place before the launch, since the frame size and radius are worked out during it.
  hub->options = make<OptionsData>(vellum::core::Dynamic(tree));
  const double square = hub->GRAPHICS->getHeight("square");
  auto record = make<ProjectileGraphics>();
  record->name = "psi_get";
  record->width = 16;
  record->height = static_cast<int32_t>(square);  // one square high
  record->frames = 10;
  auto a = attack("unguided_projectile");
  a->pjGfx = record;
  auto p = launch(a, 2, 2, nullptr);
  // The radius is half the record's height in squares: one square gives 0.5, and the half square
  // set further down gives 0.25.
  EXPECT_DOUBLE_EQ(p->unitRadius, 0.5);
  // Drawn as high as the original style draws a square's art: at the creatures' whole step.
  EXPECT_EQ(p->frameHeight,
            static_cast<int32_t>(square * SquareScale::originalSquareScale(m->getSquareHeight())));
  // The frame is square although the record's width is 16, so its width follows the height here.
  EXPECT_EQ(p->frameWidth, p->frameHeight);
  // The zone takes the radius the graphics gave; a reused projectile keeps its zone.
  EXPECT_DOUBLE_EQ(p->zone->radius, 0.5);
  record->height = static_cast<int32_t>(square / 2);
  p->refurbish(m, a, vellum::geom::Point(2, 2), nullptr);
  EXPECT_DOUBLE_EQ(p->unitRadius, 0.25);
  EXPECT_DOUBLE_EQ(p->zone->radius, 0.5);
}

TEST(ProjectileSprite, SafeAngleDistIsAtMostAHalfTurn) {
  auto p = make<ProjectileSprite>();
  // The plain difference is 340, and the short way round is 360 - 340 = 20. Angles outside 0 to
  // 360 are wrapped too: 370 and 10 are the same direction.
  EXPECT_EQ(p->safeAngleDist(10, 350), 20);
  EXPECT_EQ(p->safeAngleDist(370, 10), 0);
  EXPECT_EQ(p->safeAngleDist(-90, 90), 180);
}

}  // namespace
}  // namespace com::corvanta::vexil
