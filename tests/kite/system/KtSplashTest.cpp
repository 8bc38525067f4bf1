/*
 * Starts the game with its splash and checks the settings the splash applies, its timeline, its
 * hand-over to the initial state and what is put back when it is left early. startWithSplash
 * starts the game and returns the current state as a KtSplash, and runUntil then steps 10 ms
 * frames up to a point on the time line. LoggingState and the gameStarted listener write to the
 * same log, so the order of its entries shows which came first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kite/GameFixture.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/system/KtSplash.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/display/Sprite.h"
#include "vellum/text/TextField.h"

namespace kite::testing {
namespace {

using kite::system::KtSplash;
using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;
using Log = std::vector<std::string>;

class KtSplashTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The state logs through a static pointer, so it must point at this test's vector before the
    // game starts. TearDown clears it because the vector dies with the fixture object.
    LoggingState::log = &log;
  }
  void TearDown() override {
    LoggingState::log = nullptr;
    loom::Assets::reset();
    // The display list's sound cache outlives the libraries: a jingle one test loaded must
    // not play in the next.
    vellum::Assets::cache.clear();
    GameFixture::TearDown();
  }
  Ref<KtSplash> startWithSplash() {
    start(&LoggingState::staticClass(), false);
    // Adding the listener after start is early enough: gameStarted is held back until the splash
    // hands over.
    KtG::signals->gameStarted->add(Callable<void()>([] { LoggingState::note("gameStarted"); }));
    return vellum::core::cast<KtSplash>(game->_state);
  }
  // Frames of 10 ms until `seconds` of engine time have passed since the start.
  void runUntil(double seconds) {
    // Adding 0.01 repeatedly can land just below the target, and without the tolerance one frame
    // too many would run. The target is absolute, not a length: after runUntil(0.64),
    // runUntil(2.14) runs 150 more frames.
    while (played + 1e-9 < seconds) {
      frame(10);
      played += 0.01;
    }
  }
  bool onStage(const vellum::display::DisplayObject* o) const {
    // A null object counts as off the stage, so the check also holds once a splash has let go of
    // its parts.
    return o && o->get_parent() == stage.get();
  }

  Log log;
  double played = 0;
};

TEST_F(KtSplashTest, FirstResetShowsTheSplashWithItsSettings) {
  auto splash = startWithSplash();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(KtSplash::nextState, &LoggingState::staticClass());
  EXPECT_TRUE(log.empty()) << "neither the initial state nor gameStarted yet";
  EXPECT_FALSE(KtG::fixedTimestep);
  EXPECT_FALSE(KtG::autoPause);
  EXPECT_FALSE(KtG::keys->enabled);
  EXPECT_EQ(KtG::camera->bgColor, 0xFF000000u);
  ASSERT_TRUE(onStage(splash->sprite().get()));
  ASSERT_TRUE(onStage(splash->text().get()));
  EXPECT_GT(stage->getChildIndex(splash->text()), stage->getChildIndex(splash->sprite()));
  EXPECT_EQ(splash->sprite()->get_x(), 400);
  EXPECT_EQ(splash->sprite()->get_y(), 280);
  EXPECT_EQ(splash->text()->get_x(), 0);
  EXPECT_EQ(splash->text()->get_y(), 360);
  EXPECT_EQ(splash->text()->get_width(), 800);
  EXPECT_EQ(splash->text()->get_text(), "Kite");
  EXPECT_EQ(splash->text()->get_textColor(), 0xFFFFFFu);
  // At time 0 no part is due, so nothing has been drawn.
  EXPECT_TRUE(splash->sprite()->get_graphics()->commands().empty());
}

TEST_F(KtSplashTest, PartsAppearOnTheirTimesAndTheSplashHandsOver) {
  auto splash = startWithSplash();
  struct Mark {
    double at;
    int parts;
    uint32_t color;
  };
  // The rows sample the state between the steps: no part and white text at 0.03 s, one part and
  // its colour at 0.05 s, and so on up to five.
  const Mark marks[] = {{0.03, 0, 0xFFFFFF}, {0.05, 1, 0x00B922}, {0.19, 2, 0xFFC132},
                        {0.34, 3, 0xF5274E}, {0.50, 4, 0x3641FF}, {0.64, 5, 0x04CDFB}};
  for (const auto& m : marks) {
    runUntil(m.at);
    EXPECT_EQ(splash->curPart(), m.parts) << "at " << m.at << " s";
    EXPECT_EQ(splash->text()->get_textColor(), m.color) << "at " << m.at << " s";
  }
  // Quadratic ease-out: half-way through the fade the alpha is 1 - 0.75.
  runUntil(0.64 + 1.5);
  EXPECT_NEAR(splash->sprite()->get_alpha(), 0.25, 0.02);
  EXPECT_NEAR(splash->text()->get_alpha(), 0.25, 0.02);
  // Half the fade takes 1.5 s, so the whole takes 3 s and ends near 0.64 + 3 = 3.64 s. The checks
  // at 3.62 s and 3.70 s stand on either side of that.
  runUntil(3.62);
  EXPECT_EQ(game->_state, splash);
  EXPECT_TRUE(log.empty());
  runUntil(3.70);
  ASSERT_NE(vellum::core::cast<LoggingState>(game->_state), nullptr);
  // gameStarted comes after the initial state's create.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "state.create");
  EXPECT_EQ(log[1], "gameStarted");
  EXPECT_TRUE(KtG::fixedTimestep);
  EXPECT_TRUE(KtG::autoPause);
  EXPECT_TRUE(KtG::keys->enabled);
  EXPECT_FALSE(onStage(splash->sprite().get()));
}

TEST_F(KtSplashTest, LaterResetsGoStraightToTheInitialState) {
  startWithSplash();
  runUntil(3.8);
  // Drops the entries of the first start, so that the count below sees only the reset.
  log.clear();
  KtG::resetGame();
  frame(17);
  EXPECT_NE(vellum::core::cast<LoggingState>(game->_state), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "gameStarted"), 0)
      << "after a splash, a reset does not announce a new start";
}

TEST_F(KtSplashTest, LeavingEarlyByAResetPutsEverythingBack) {
  auto splash = startWithSplash();
  runUntil(0.2);
  // The references are taken before the switch, so the checks below look at the real objects
  // whatever the splash does with its own.
  auto sprite = splash->sprite();
  auto text = splash->text();
  KtG::resetGame();
  frame(10);
  EXPECT_NE(vellum::core::cast<LoggingState>(game->_state), nullptr);
  EXPECT_TRUE(KtG::keys->enabled);
  EXPECT_TRUE(KtG::fixedTimestep);
  EXPECT_FALSE(onStage(sprite.get()));
  EXPECT_FALSE(onStage(text.get()));
  // The splash's timers and tweens went with the switch.
  runUntil(5);
  // An undisturbed splash has handed over by 3.7 s, so a timer left behind would have fired before
  // 5 s.
  EXPECT_NE(vellum::core::cast<LoggingState>(game->_state), nullptr);
}

TEST_F(KtSplashTest, LeavingEarlyByASwitchPutsEverythingBack) {
  auto splash = startWithSplash();
  runUntil(0.1);
  auto sprite = splash->sprite();
  KtG::switchState(make<LoggingState>());
  frame(10);
  EXPECT_TRUE(KtG::keys->enabled);
  EXPECT_TRUE(KtG::fixedTimestep) << "the engine steps at a fixed rate again";
  EXPECT_TRUE(KtG::autoPause);
  EXPECT_FALSE(onStage(sprite.get()));
  EXPECT_FALSE(onStage(splash->text().get()));
}

TEST_F(KtSplashTest, JingleOnlyWhenNotMuted) {
  auto lib = make<loom::AssetLibrary>();
  lib->entries["kite/sounds/kite.ogg"] = {"SOUND", {}, {}};
  loom::Assets::registerLibrary("default", lib);
  KtSplash::mute = true;
  startWithSplash();
  EXPECT_EQ(KtG::sound->list->length, 0);
  TearDown();
  SetUp();
  // TearDown reset the asset libraries, so the library is registered again. The muted half ran no
  // timed frames, so played is still 0 and runUntil(3.8) counts from this start.
  loom::Assets::registerLibrary("default", lib);
  startWithSplash();
  EXPECT_EQ(KtG::sound->list->length, 1) << "loaded; this platform then cannot play it";
  runUntil(3.8);
  EXPECT_NE(vellum::core::cast<LoggingState>(game->_state), nullptr);
}

TEST_F(KtSplashTest, MissingJingleStillRuns) {
  startWithSplash();
  EXPECT_EQ(KtG::sound->list->length, 0);
  runUntil(3.8);
  EXPECT_NE(vellum::core::cast<LoggingState>(game->_state), nullptr);
}

TEST_F(KtSplashTest, ResizeFollowsTheGameScale) {
  auto splash = startWithSplash();
  game->set_scaleX(2);
  game->set_scaleY(2);
  // The middle of 1600 by 1200 is (800, 600). The sprite stands 20 units above it and the text 60
  // below, both scaled by 2: 600 - 40 = 560 and 600 + 120 = 720.
  splash->onResize(1600, 1200);
  EXPECT_EQ(splash->sprite()->get_x(), 800);
  EXPECT_EQ(splash->sprite()->get_y(), 560);
  EXPECT_EQ(splash->text()->get_y(), 720);
  EXPECT_EQ(splash->text()->get_scaleX(), 2);
  EXPECT_EQ(splash->sprite()->get_scaleY(), 2);
  EXPECT_EQ(splash->text()->get_width(), 1600) << "800 units, scaled twice";
}

}  // namespace
}  // namespace kite::testing
