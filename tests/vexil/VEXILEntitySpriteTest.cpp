/*
 * Checks three sides of VEXILEntitySprite: the callback tween it counts down itself, its motion
 * and animation, and the bitmaps it takes from the session. Tweens run on the argument of
 * update(), while velocity and animation frames follow the static GameClock::elapsed, so the tests
 * drive the two separately. The bitmap test fills GameSessionData::SESSION before it builds a
 * sprite, since construction is when the session's pictures reach the KtG::bitmap cache. Graphics
 * come from inline XML over generated sheets, whose flat colours tell which source a pixel came
 * from.
 */
#include "vexil/creatures/VEXILEntitySprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/addons/ui/AssetFixture.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntityGraphicsTestUtil.h"
#include "kite/editors/EntitySkin.h"
#include "kite/graphics/KtGraphic.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil {
namespace {

using kite::editors::EntityGraphics;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

class VEXILEntitySpriteTest : public kite::addons::ui::testing::AssetFixture {
 protected:
  // SESSION is static and would carry one test's bitmaps into the next, so it is cleared here.
  void TearDown() override {
    GameSessionData::SESSION = nullptr;
    AssetFixture::TearDown();
  }
  static Ref<EntityGraphics> read(const std::string& graphic) {
    return kite::editors::testing::readGraphics(graphic);
  }
  // Four frames of 4 × 4 in a row and a cloak of the same size over them.
  void addHero() {
    // 16 pixels hold four frames of 4, the range 0-3 of the animation. The dark body and white
    // cloak differ from the session's green and blue sheets.
    auto body = make<BitmapData>(16, 4, true, 0xFF202020u);
    addImage("assets/gfx/hero/body.png", body);
    addImage("assets/gfx/hero/cloak.png", make<BitmapData>(16, 4, true, 0xFFFFFFFFu));
  }
  // The layers_stacked mode makes the cloak a layer sprite of its own and lets the session's
  // bitmaps in. At framerate 10 a frame lasts 0.1.
  static constexpr const char* STACKED = R"(<graphic><skin name="a" path="hero" asset_src="body"
      width="4" height="4"><colors mode="layers_stacked"><layer name="none"/>
      <layer name="cloak" asset_src="cloak"/><color value="0xFF336699"/></colors></skin>
      <anim name="go" framerate="10" looped="true"><frame range="0-3"/></anim></graphic>)";
};

TEST_F(VEXILEntitySpriteTest, TheTweenTicksByTheTimeGivenAndEndsInItsLastStep) {
  auto s = make<VEXILEntitySprite>();
  std::vector<double> ticks;
  int ends = 0;
  // A tick gets the amount run before its step is counted: four steps of 0.25 over a length of 1
  // give 0, 0.25, 0.5 and 0.75, and the fourth, having used up the time, also calls the end.
  // Quarters add up exactly in binary, so no rounding is left over.
  s->safeTween([&ticks](double f) { ticks.push_back(f); }, [&ends] { ++ends; }, 1);
  for (int i = 0; i < 4; ++i) s->update(0.25);
  EXPECT_EQ(ticks, (std::vector<double>{0, 0.25, 0.5, 0.75}));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(s->tweenTime, 0);
  EXPECT_EQ(s->tweenTimeMax, 0);
  s->update(0.25);
  EXPECT_EQ(ticks.size(), 4u);
  EXPECT_EQ(ends, 1);

  // A step past the end ticks once and ends in the same step.
  s->safeTween([&ticks](double f) { ticks.push_back(f); }, [&ends] { ++ends; }, 0.5);
  s->update(2);
  EXPECT_EQ(ticks.back(), 0);
  EXPECT_EQ(ends, 2);

  // Replaced or stopped, a tween's end is never called.
  s->safeTween([](double) {}, [&ends] { ends += 10; }, 1);
  // The 10 of the first end would show in the count if replacing a tween called it.
  s->safeTween([](double) {}, [&ends] { ++ends; }, 2);
  EXPECT_EQ(s->tweenTimeMax, 2);
  // A null tick stops the running tween, whatever length comes with it.
  s->safeTween(nullptr, nullptr, 5);
  s->update(3);
  EXPECT_EQ(ends, 2);

  // An end that starts the next tween keeps it.
  s->safeTween([](double) {}, [&] { s->safeTween([](double) {}, nullptr, 1); }, 0.1);
  // The old tween must be cleared before its end runs, or the clearing would wipe the new one. The
  // 0.1 by which this step overshoots is not taken from the new tween, which still has its full 1.
  s->update(0.2);
  EXPECT_EQ(s->tweenTime, 1);

  // A tick that starts the next tween hands over to it; one that stops its tween is not put back.
  std::vector<std::string> calls;
  // The callback replaces its own tween while it runs, so the step must not write the old
  // remaining time over the new one.
  s->safeTween([&](double) {
    calls.push_back("first");
    s->safeTween([&](double) { calls.push_back("second"); }, nullptr, 1);
  }, nullptr, 1);
  s->update(0.1);
  s->update(0.1);
  s->update(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
  s->safeTween([&](double) {
    calls.push_back("stops");
    s->safeTween(nullptr, nullptr, 0);
  }, nullptr, 1);
  s->update(0.1);
  EXPECT_EQ(s->tweenTime, 0);
  EXPECT_TRUE(s->tweenTick == nullptr);
  s->update(0.1);
  EXPECT_EQ(calls.back(), "stops");
  // One first, two second and one stops: the last update found no tween to tick.
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(VEXILEntitySpriteTest, MotionAndAnimationRunOnTheGamesScaledTime) {
  addHero();
  auto s = make<VEXILEntitySprite>(0.0, 0.0, read(STACKED));
  EXPECT_EQ(s->get_locX(), 0);
  EXPECT_EQ(s->get_locY(), 0);
  s->currLoc->set(2.5, 3.25);
  EXPECT_EQ(s->get_locX(), 2.5);
  EXPECT_EQ(s->get_locY(), 3.25);

  s->velocity->set(100, 0);
  s->animation->play(std::string("go"));
  s->update(0.5);
  const int32_t frame = s->animation->frameIndex;
  // Paused: the update runs, yet nothing moves.
  GameClock::elapsed = 0;
  for (int i = 0; i < 5; ++i) s->update(0.5);
  EXPECT_EQ(s->x, 0);
  EXPECT_EQ(s->animation->frameIndex, frame);
  // 0.15 at a velocity of 100 moves 15 and passes one frame length of 0.1 but not two. The 0 given
  // to update plays no part.
  GameClock::elapsed = 0.15;
  s->update(0);
  EXPECT_DOUBLE_EQ(s->x, 15);
  EXPECT_EQ(s->animation->frameIndex, frame + 1);
  // The layer moved, and shows the base's frame when drawn.
  auto cloak = (*s->_layerSprites->_sprites)[0];
  EXPECT_DOUBLE_EQ(cloak->x, 15);
  s->draw();
  EXPECT_EQ(cloak->animation->frameIndex, frame + 1);

  s->destroy();
  EXPECT_TRUE(s->tweenTick == nullptr);
  // The location can still be read after destroy.
  EXPECT_EQ(s->get_locX(), 2.5);
}

TEST_F(VEXILEntitySpriteTest, AStackedSkinIsSeededFromTheSessionBeforeItLoads) {
  addHero();
  GameSessionData::SESSION = make<GameSessionData>();
  auto g = read(STACKED);
  // Scale 2 turns the 16 × 4 sheet into 32 × 8 and a frame of 4 into 8, so the session's bitmaps
  // are made at the scaled size and keyed with the scale's suffix.
  g->scaleX = g->scaleY = 2;
  const std::string suffix = g->getScaleSuffix();
  const std::string bodyKey = "assets/gfx/hero/body.png" + suffix;
  const std::string cloakKey = "assets/gfx/hero/cloak.png" + suffix;
  auto body = make<BitmapData>(32, 8, true, 0xFF00FF00u);
  auto cloak = make<BitmapData>(32, 8, true, 0xFF0000FFu);
  GameSessionData::SESSION->entityBitmaps[bodyKey] = body;
  GameSessionData::SESSION->entityBitmaps[cloakKey] = cloak;

  auto s = make<VEXILEntitySprite>(0.0, 0.0, g);
  Ref<kite::graphics::KtGraphic> seeded = kite::KtG::bitmap->get(bodyKey);
  ASSERT_TRUE(seeded);
  // Copies: the session keeps its own.
  EXPECT_NE(seeded->bitmap, body);
  EXPECT_EQ(seeded->bitmap->getPixel32(0, 0), 0xFF00FF00u);
  EXPECT_EQ(s->graphic, seeded);
  EXPECT_EQ(s->frameWidth, 8);
  ASSERT_EQ(s->_layerSprites->_sprites->size(), 1u);
  EXPECT_EQ((*s->_layerSprites->_sprites)[0]->get_pixels()->getPixel32(0, 0), 0xFF0000FFu);

  // A second sprite finds the cache filled and adds nothing.
  const size_t entries = kite::KtG::bitmap->_cache->size();
  make<VEXILEntitySprite>(0.0, 0.0, g);
  EXPECT_EQ(kite::KtG::bitmap->_cache->size(), entries);
  EXPECT_EQ(kite::KtG::bitmap->get(bodyKey), seeded);

  // Another mode takes nothing from the session.
  auto plain = read(R"(<graphic><skin name="a" path="hero" asset_src="cloak" width="4"
      height="4"/></graphic>)");
  // Scale 3 gives a key the sprites above have not cached, so a green pixel could come only from
  // the session entry placed under it.
  plain->scaleX = plain->scaleY = 3;
  GameSessionData::SESSION->entityBitmaps[plain->get_scaledColorKey()] = body;
  auto other = make<VEXILEntitySprite>(0.0, 0.0, plain);
  EXPECT_NE(other->get_pixels()->getPixel32(0, 0), 0xFF00FF00u);
}

}  // namespace
}  // namespace com::corvanta::vexil
