// The splash effect on its own: the particle budget, the particles' placement and end, the
// delayed hit, the sound index, the highlight and the flavour repair.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kite/addons/display/shapes/KtShapeCircle.h"
#include "vexil/SplashFixture.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/VEXILShapeBox.h"
#include "vexil/spells/CreatureAttackFlavor.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// A splash that measures the frame rate it is told.
struct SplashAt : SplashEffect {
  static inline int32_t rate = 60;
  int32_t measuredFps() override { return rate; }
};

// A creature that counts the projectile hits it takes.
struct Target : CreatureSprite {
  int hits = 0;
  void hitByProjectile(const Ref<ProjectileSprite>&) override { ++hits; }
};

class SplashEffectTest : public test::SplashFixture {
 protected:
  Ref<SplashEffect> splash(const std::shared_ptr<SplashEffect::Effects>& effects, double r,
                           double delay = 0, const std::shared_ptr<SplashEffect::Targets>& ts = none(),
                           const std::string& shape = "circle", double cx = 10, double cy = 6) {
    return make<SplashAt>(m.get(), effects, Zone::make(shape, cx, cy, r), ts, shot(), delay, true);
  }
  void TearDown() override {
    SplashAt::rate = 60;
    SplashFixture::TearDown();
  }
};

TEST_F(SplashEffectTest, TheParticleBudgetFollowsTheFrameRateAndIsCappedAtOne) {
  struct Case {
    int32_t fps;
    double radius, particles, sq2;
    int32_t count;
  };
  // Radius 1.5 at 60 fps: n 1, int(pi x 2.25 / 0.25) = 28, capped to 1. A new splash below 5 fps
  // squares its 196.
  for (const Case& c : {Case{60, 1.5, 1, 0.25, 1}, Case{25, 1.5, 1, 0.36, 1}, Case{15, 1.5, 1, 0.49, 1},
                        Case{5, 1.5, 1, 0.64, 1}, Case{4, 1.5, 1, 38416, 0}, Case{60, 1.5, 0, 0.25, 0},
                        Case{60, 0.2, 1, 0.25, 0}}) {
    SplashAt::rate = c.fps;
    hub->options = testing::optionsOf({{"video.graphics.particles", std::to_string(c.particles)}});
    auto s = splash(fx({{"time", 0.5}, {"ember", 1}, {"prime_ember_burst", 0}}), c.radius);
    EXPECT_NEAR(s->sq2_per_eff, c.sq2, 1e-12) << c.fps;
    EXPECT_EQ(s->count, c.count) << c.fps << " " << c.radius << " " << c.particles;
    // The prime effect, one particle per weighted entry, then the random ones.
    EXPECT_EQ(s->list_effects->size(), 2u + size_t(c.count));
    EXPECT_EQ((*s->list_effects)[0], s->prime_effect);
    s->destroy();
  }
}

TEST_F(SplashEffectTest, ARecycledSplashBelowFiveFramesKeepsItsAreaPerParticle) {
  auto s = splash(fx({{"ember", 1}}), 1.5);
  ASSERT_EQ(s->sq2_per_eff, 0.25);
  SplashAt::rate = 3;
  s->refurbish(fx({{"ember", 1}}), Zone::make("circle", 5, 5, 1.5), none(), shot());
  EXPECT_TRUE(s->recycled);
  EXPECT_EQ(s->sq2_per_eff, 0.25);
  EXPECT_EQ(s->count, 1);
}

TEST_F(SplashEffectTest, EntriesSetTheLoopTheCountTheTimeAndTheSoundIndex) {
  auto s = splash(fx({{"sfx_loop:ember_loop", 0}, {"particle_count", 3}, {"time", 0.4},
                      {"sfx:ember=ember", 0.5}, {"ember", 1}}),
                  1.5, 0.5);
  EXPECT_EQ(s->sfx_loop, "ember_loop");
  EXPECT_EQ(s->particle_count, 3);
  EXPECT_EQ(s->max_time, 0.4);
  EXPECT_DOUBLE_EQ(s->delay_time, 0.2);
  ASSERT_TRUE(s->effect_sound_index);
  ASSERT_TRUE(s->effect_sound_index->count("ember"));
  EXPECT_EQ(s->effect_sound_index->at("ember")->str, "ember");
  EXPECT_EQ(s->effect_sound_index->at("ember")->num, 0.5);
  // The loop entry also lands in the index, mapping its sound's name to no sound.
  EXPECT_EQ(s->effect_sound_index->at("ember_loop")->str, "");
  // Without "time" the lifetime stays 1 and no hit is scheduled.
  auto plain = splash(fx({{"ember", 1}}), 1.5, 0.5);
  EXPECT_EQ(plain->max_time, 1.0);
  EXPECT_EQ(plain->delay_time, -1);
}

TEST_F(SplashEffectTest, WeightsThatReachNoDrawMakeNoParticle) {
  // Weights of 0 divide into no usable weight: the random particle is skipped, not made nameless.
  auto s = splash(fx({{"ember", 0}, {"ember_burst", 0}}), 1.5);
  EXPECT_EQ(s->count, 1);
  EXPECT_EQ(s->list_effects->size(), 2u);
}

TEST_F(SplashEffectTest, TheDelayedHitFiresOnceOnLivingTargetsButTheOneAlreadyHit) {
  struct Case {
    double delay;
    int firstStep;  // 1-based step of the hit at 0.1 s a step, "time" 0.5
  };
  for (const Case& c : {Case{1, 6}, Case{2, 6}, Case{-1, 1}, Case{0.5, 3}}) {
    auto alive = make<Target>(), dead = make<Target>(), dying = make<Target>(), hit = make<Target>(),
         late = make<Target>();
    dead->alive = false;
    dying->dying = true;
    auto ts = std::make_shared<SplashEffect::Targets>(SplashEffect::Targets{alive, dead, dying, hit});
    auto s = splash(fx({{"time", 0.5}, {"ember", 1}}), 1.5, c.delay, ts);
    s->already_hit = hit;
    s->targets->push_back(late);
    int step = 0;
    while (alive->hits == 0 && step < 20) {
      s->updateEffects(0.1);
      ++step;
    }
    EXPECT_EQ(step, c.firstStep) << c.delay;
    if (c.delay >= 1) {
      EXPECT_TRUE(s->timeup) << "the hit and the time-up share the step";
    }
    for (int k = 0; k < 10 && s->zone; ++k) s->updateEffects(0.1);
    EXPECT_EQ(alive->hits, 1);
    EXPECT_EQ(late->hits, 1);
    EXPECT_EQ(dead->hits + dying->hits + hit->hits, 0);
    // The caller's list is a copy.
    EXPECT_EQ(ts->size(), 4u);
  }
}

TEST_F(SplashEffectTest, ParticlesNearTheOpenCentreOrOffTheGridStayHidden) {
  // A radius below 0.75: every circle particle falls in the open centre.
  auto small = splash(fx({{"ember", 1}, {"ember", 1}}), 0.5);
  // Centred off the grid: every particle lands outside it.
  auto outside = splash(fx({{"ember", 1}, {"ember", 1}}), 1.5, 0, none(), "square", -5, -5);
  // A box zone of radius 3: some particles show.
  auto box = splash(fx({{"ember", 1}, {"ember", 1}, {"ember", 1}}), 3, 0, none(), "square");
  int shownBox = 0;
  for (int k = 0; k < 30; ++k) {
    for (const auto& s : {small, outside, box}) s->updateEffects(1.0 / 60);
    for (const auto& p : *small->list_effects) EXPECT_FALSE(p->visible);
    for (const auto& p : *outside->list_effects) EXPECT_FALSE(p->visible);
    for (const auto& p : *box->list_effects) shownBox += p->visible ? 1 : 0;
  }
  EXPECT_GT(shownBox, 0);
  // A shown particle sits on the field: origin (0, 0), square height h, y raised a quarter of
  // its height.
  const double h = m->getSquareHeight();
  for (const auto& p : *box->list_effects) {
    if (!p->visible) continue;
    EXPECT_GE(p->x, 7 * h - 1);
    EXPECT_LE(p->x, 13 * h + 1);
  }
}

TEST_F(SplashEffectTest, TheSplashAsksForItsEndOnceItsParticlesAreOut) {
  // Two particles end as soon as one is out after the time; a splash with none ends at its time.
  for (auto effects : {fx({{"time", 0.2}, {"ember", 1}, {"prime_ember_burst", 0}}), fx({{"time", 0.2}})}) {
    auto s = make<SplashEffect>(m.get(), effects, Zone::make("circle", 10, 6, 1.5), none(), shot());
    m->_splashEffects->add(s);
    const int steps = runSplashes();
    EXPECT_LT(steps, 600);
    EXPECT_GT(steps, 12) << "not before the time is up";
    EXPECT_EQ(m->_splashEffects->length, 0);
    EXPECT_FALSE(s->zone);
    EXPECT_FALSE(s->alive);
    s->destroy();  // a second time is harmless
  }
}

TEST_F(SplashEffectTest, TheHighlightIsACircleOrABoxInTheSplashColour) {
  const double h = m->getSquareHeight();
  auto round = splash(fx({{"ember", 1}}), 1.5);
  auto circle = std::dynamic_pointer_cast<kite::addons::display::shapes::KtShapeCircle>(round->hilight);
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->radius, 1.5 * h);
  EXPECT_EQ(circle->lineColor(), 0x40FFFFFFu);
  EXPECT_EQ(circle->fillColor, 0x20FFFFFFu);
  ASSERT_TRUE(round->hilight_loc);
  EXPECT_EQ(round->hilight_loc->x, 10 - 1.5 + 0.5);
  EXPECT_EQ(round->hilight_loc->y, 6 - 1.5 + 0.5);
  auto square = splash(fx({{"ember", 1}}), 2, 0, none(), "square");
  auto box = std::dynamic_pointer_cast<VEXILShapeBox>(square->hilight);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->shapeWidth, 4 * h);
  // Without the option there is none.
  hub->options = testing::optionsOf({{"video.graphics.particles", "1"}});
  EXPECT_FALSE(splash(fx({{"ember", 1}}), 1.5)->hilight);
}

TEST_F(SplashEffectTest, FlavoursUsedUpByHitsAreRestoredFromTheAttack) {
  auto attack = make<CreatureAttack>();
  attack->list_flavors = std::make_shared<CreatureAttack::Flavors>();
  for (const char* f : {"burn", "area"}) attack->list_flavors->push_back(make<CreatureAttackFlavor>(f, 2));
  auto s = splash(fx({{"ember", 1}}), 1.5);
  s->projectile->attack = attack;
  s->projectile->flavors = std::make_shared<ProjectileSprite::Flavors>();
  s->projectile->flavors->push_back((*attack->list_flavors)[0]);
  auto before = s->projectile->flavors;
  s->checkFixFlavors();
  ASSERT_EQ(s->projectile->flavors->size(), 2u);
  EXPECT_NE(s->projectile->flavors, before);
  EXPECT_TRUE(before->empty());
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NE((*s->projectile->flavors)[i], (*attack->list_flavors)[i]);
    EXPECT_EQ((*s->projectile->flavors)[i]->flavor, (*attack->list_flavors)[i]->flavor);
  }
  // As many flavours as the attack: nothing changes.
  auto same = s->projectile->flavors;
  s->checkFixFlavors();
  EXPECT_EQ(s->projectile->flavors, same);
}

TEST_F(SplashEffectTest, ASeededSplashPlacesItsParticlesAlike) {
  // Seed 11 (the fixture's), three embers and the burst over a circle of 2 at (10, 6), ten steps.
  auto s = splash(fx({{"time", 1}, {"ember", 1}, {"ember", 1}, {"ember", 1}, {"prime_ember_burst", 0}}), 2);
  for (int k = 0; k < 10; ++k) s->updateEffects(1.0 / 60);
  std::vector<std::pair<double, double>> at;
  for (const auto& p : *s->list_effects) at.emplace_back(p->x, p->y);
  // The burst at the centre, three embers on the field, one random ember still waiting unplaced.
  const std::vector<std::pair<double, double>> pinned = {
      {320, 192}, {334, 150}, {351, 207}, {294, 212}, {0, 0}};
  EXPECT_EQ(at, pinned);
}

}  // namespace
}  // namespace com::corvanta::vexil
