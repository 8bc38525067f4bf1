// A rat sent by hand onto the sample map fades in over its spawning and then draws its body on
// screen, not its shadow alone.
#include <gtest/gtest.h>

#include "vellum/display/BitmapData.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/battle/BattleField.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil::test {
namespace {

class EnemySpriteDrawTest : public BattleScreenFixture {
 protected:
  Ref<vellum::display::BitmapData> shot() {
    step();
    auto b = vellum::core::make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    b->draw(*game);
    return b;
  }
  // How many screen pixels the sprite's body changes.
  int32_t bodyPixels(CreatureSprite& sprite) {
    auto with = shot();
    sprite.show_body = false;
    auto without = shot();
    sprite.show_body = true;
    int32_t n = 0;
    for (int32_t y = 0; y < 600; ++y)
      for (int32_t x = 0; x < 800; ++x) n += with->getPixel32(x, y) != without->getPixel32(x, y);
    return n;
  }
};

TEST_F(EnemySpriteDrawTest, ASpawnedRatDrawsItsBodyOnceItHasFadedIn) {
  auto s = openBattle();
  ASSERT_FALSE(s->_battlefield->startLocs.empty());
  auto rat = s->_model->spawnEnemyManually("mire_rat", 1, s->_battlefield->startLocs.front()->name);
  ASSERT_TRUE(rat);
  EXPECT_TRUE(rat->spawning);
  EXPECT_EQ(rat->alpha, 0) << "it fades in";
  for (int32_t i = 0; i < 90 && rat->spawning; ++i) step();
  ASSERT_FALSE(rat->spawning);
  EXPECT_EQ(rat->alpha, 1);
  GameClock::timeMult = 0;  // the battle holds still between the pictures
  // The rat's frame is 32 × 24 with a body of some 200 pixels.
  EXPECT_GT(bodyPixels(*rat), 100);
}

}  // namespace
}  // namespace com::corvanta::vexil::test
