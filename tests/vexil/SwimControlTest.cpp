#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/SwimControl.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// An enemy 40 pixels high whose effects are plain sprites, listed with their group.
class SwimmingEnemy : public EnemySprite {
 public:
  std::vector<std::string> shown;
  int32_t swims = 0;
  void init() {
    EnemySprite::init();
    // Other checks count on this size: at 40 high the half-depth crop is 7 pixels, and at 32 wide
    // the effects are centred 16 from the left edge.
    makeGraphic(32, 40, 0xFF808080);
  }
  Ref<kite::KtSprite> showEffect(const std::string& name, bool, bool front) override {
    shown.push_back(name + (front ? "" : " (back)"));
    auto e = make<kite::KtSprite>();
    // Half of this 16 by 8 size is what the wave's expected position subtracts.
    e->makeGraphic(16, 8, 0xFFFFFFFF);
    return e;
  }
  void onStartSwim() override { ++swims; }
};

// Notes the sound ids in order and does not call the base, so nothing is played.
class RecordingSound : public SoundManager {
 public:
  std::vector<std::string> played;
  void playSFX(const std::string& id, bool) override { played.push_back(id); }
};

class SwimControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sound manager is a global shared with other tests; it is kept here and put back in
    // TearDown.
    saved = SoundManager::GAME;
    sound = make<RecordingSound>();
    SoundManager::GAME = sound;
    enemy = make<SwimmingEnemy>();
    swim = make<SwimControl>();
    swim->init(enemy);
    swim->waterType = "pond";
  }
  void TearDown() override { SoundManager::GAME = saved; }
  Ref<SoundManager> saved;
  Ref<RecordingSound> sound;
  Ref<SwimmingEnemy> enemy;
  Ref<SwimControl> swim;
};

TEST_F(SwimControlTest, WalkingDownIntoWaterSinksPastTheThresholdAndSplashesOnce) {
  enemy->walkDirY = 1;
  swim->pre = true;
  swim->update(0.05);
  EXPECT_FALSE(swim->yes);
  EXPECT_EQ(enemy->cropPixels, 0);
  EXPECT_TRUE(enemy->shown.empty());
  swim->update(0.55);
  EXPECT_TRUE(swim->yes);
  // Walking down enters at 0.1, so progress 0.55 gives (0.55 - 0.1) / 0.9 = 0.5.
  EXPECT_DOUBLE_EQ(swim->amount, 0.5);
  EXPECT_EQ(enemy->cropPixels, 7) << "0.175 of 40, cut";
  EXPECT_DOUBLE_EQ(swim->waveEffect->alpha, 0.5);
  // A further step in the water must add no effect, sound or swim start; the lists below are
  // compared whole.
  swim->update(0.8);
  EXPECT_EQ(enemy->shown, (std::vector<std::string>{"wave_pond", "splash_front_pond",
                                                    "splash_back_pond (back)"}));
  EXPECT_EQ(sound->played, std::vector<std::string>{"splash_enter"});
  EXPECT_EQ(enemy->swims, 1);
  EXPECT_TRUE(swim->hasEffect);
  EXPECT_DOUBLE_EQ(swim->wavePoint->y, 40);
}

TEST_F(SwimControlTest, WalkingUpOutOfWaterSplashesFirstAndRisesToTheExit) {
  enemy->walkDirY = -1;
  // Starts at full depth without walking in, so the exit splash is the first sound recorded.
  swim->set(true, 1);
  swim->post = true;
  swim->update(0.1);
  EXPECT_EQ(sound->played, std::vector<std::string>{"splash_exit"});
  // Walking up leaves at 0.5, and depth falls in proportion up to there: 0.1 gives 0.8, 0.25 gives
  // 0.5, and 0.5 ends the swim.
  EXPECT_DOUBLE_EQ(swim->amount, 1 - 0.1 / 0.5);
  swim->update(0.25);
  EXPECT_DOUBLE_EQ(swim->amount, 0.5);
  EXPECT_EQ(sound->played.size(), 1u);
  swim->update(0.5);
  EXPECT_FALSE(swim->post);
  EXPECT_FALSE(swim->yes);
  EXPECT_EQ(enemy->cropPixels, 0);
  EXPECT_FALSE(swim->waveEffect) << "the wave is killed and dropped";
}

TEST_F(SwimControlTest, ThresholdsFollowTheWalkDirection) {
  struct Case {
    int32_t dx, dy;
    double entry, exit;
  };
  // Any sideways step uses the horizontal thresholds, even on a diagonal: (1,-1) matches (1,0).
  // Standing still has both at 0.
  const Case cases[] = {{1, 0, 0.667, 0.333}, {-1, 0, 0.667, 0.667}, {0, 1, 0.1, 0.1},
                        {0, 0, 0, 0},         {0, -1, 0.9, 0.5},     {1, -1, 0.667, 0.333}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    enemy->walkDirX = c.dx;
    enemy->walkDirY = c.dy;
    // One control serves all rows, so the entering and leaving flags are set anew for each.
    swim->post = false;
    swim->pre = true;
    swim->justSplashed = true;
    swim->update(c.entry);
    EXPECT_FALSE(swim->yes) << "not past the entry";
    // Entry is strict: exactly at the threshold is still dry, just past it is in. Walking up, 0.91
    // gives 0.01 / (1 - 0.9), about 0.1. The exit differs, as reaching it is enough.
    swim->update(c.entry + 0.01);
    EXPECT_TRUE(swim->yes);
    EXPECT_NEAR(swim->amount, 0.01 / (1 - c.entry), 1e-12);
    swim->pre = false;
    swim->post = true;
    swim->update(c.exit);
    EXPECT_FALSE(swim->post) << "out at the exit";
  }
}

TEST_F(SwimControlTest, DepthIsClampedAndEffectsArePlacedAtTheFeet) {
  swim->set(true, 2);
  EXPECT_DOUBLE_EQ(swim->amount, 1);
  swim->set(true, -1);
  EXPECT_DOUBLE_EQ(swim->amount, 0);
  EXPECT_DOUBLE_EQ(swim->waveEffect->alpha, 0) << "still shown, at alpha 0";
  swim->setPtSize(2);
  // 1.7 at point size 2 is 3.4, given as the whole number 3.
  EXPECT_EQ(swim->ipt(1.7), 3);
  enemy->set_x(100);
  enemy->set_y(50);
  swim->update(0);
  swim->splash(true);
  swim->updateEffects();
  // With the enemy at (100,50) the wave lands at (108,48), the back splash at y 32 and the front
  // one at y 46; the splashes subtract their full height of 8, the wave half of it.
  EXPECT_DOUBLE_EQ(swim->waveEffect->x, 100 + 16 - 8);
  EXPECT_DOUBLE_EQ(swim->waveEffect->y, 50 + 2 - 4);
  EXPECT_DOUBLE_EQ(swim->splashBack->y, 50 - 10 - 8);
  EXPECT_DOUBLE_EQ(swim->splashFront->y, 50 + 4 - 8);
  EXPECT_DOUBLE_EQ(swim->splashFront->offset->y, -40);
  swim->splashFront->kill();
  swim->updateEffects();
  EXPECT_FALSE(swim->splashFront) << "a finished effect is forgotten";
  EXPECT_TRUE(swim->hasEffect) << "until the next update";
  swim->clear();
  // The flag would be refreshed by a working update, so its staying true shows that update
  // returned early.
  swim->update(0.5);
  EXPECT_TRUE(swim->hasEffect) << "without a target update does nothing";
  swim->destroy();
  EXPECT_FALSE(swim->wavePoint);
}

}  // namespace
}  // namespace com::corvanta::vexil
